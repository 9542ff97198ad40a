#pragma once

#include "pages/PageFont.h"

#include <QCoreApplication>
#include <QHash>
#include <QString>
#include <QThread>

#include <memory>
#include <vector>

// What is worked out once for a text in a font and kept for the next time the
// same text comes in that font: a report measures and draws the same texts
// again and again (dates, names, captions, amounts). `FontData` is made once
// per font from its QFont (its metrics, or the QFont itself); `Value` once per
// text (a width, shaped glyphs).
//
// Fonts and what is made from them may be used only on the thread that made
// them (Qt caches fonts per thread), so each thread keeps its own cache
// (ofThisThread): nothing is shared and nothing needs a lock. A long report
// has many texts that come once, so the texts kept are bounded.
template <typename FontData, typename Value>
class TextsByFont {
public:
    struct Font {
        PageFont font;
        FontData data;
        QHash<QString, Value> texts;
    };

    // This thread's cache. The main thread's is emptied before the
    // application (and its fonts) goes; other threads' go with the thread.
    static TextsByFont& ofThisThread()
    {
        thread_local TextsByFont cache = [] {
            if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
                qAddPostRoutine([] { ofThisThread() = TextsByFont(); });
            return TextsByFont();
        }();
        return cache;
    }

    // The font's entry; it stays where it is for as long as the cache lives.
    Font& font(const PageFont& font)
    {
        // Few fonts, each asked for often: a short list, the one asked for
        // last tried first (texts come in runs of one font).
        if (m_last && m_last->font == font)
            return *m_last;
        for (const auto& entry : m_fonts) {
            if (entry->font == font) {
                m_last = entry.get();
                return *m_last;
            }
        }
        m_fonts.push_back(std::make_unique<Font>(Font{font, FontData(font.toQFont()), {}}));
        m_last = m_fonts.back().get();
        return *m_last;
    }

    // The text's value in `font`, made by make(font.data, text) the first
    // time. The reference holds until the next text is made.
    template <typename Make>
    const Value& value(Font& font, const QString& text, Make make)
    {
        const auto found = font.texts.constFind(text);
        if (found != font.texts.constEnd())
            return *found;
        if (m_count >= Kept) {
            for (const auto& entry : m_fonts)
                entry->texts.clear();
            m_count = 0;
        }
        ++m_count;
        return *font.texts.insert(text, make(font.data, text));
    }

private:
    static constexpr qsizetype Kept = 20000;
    std::vector<std::unique_ptr<Font>> m_fonts;
    Font* m_last = nullptr;
    qsizetype m_count = 0;
};
