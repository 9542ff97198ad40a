#pragma once

#include "pages/PageFont.h"

#include <QCoreApplication>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

// What is worked out once for a text in a font and kept for the next time the
// same text comes in that font: a report measures and draws the same texts
// again and again (dates, names, captions, amounts). `FontData` is made once
// per font from its QFont (its metrics, or the QFont itself); `Value` once per
// text (a width, shaped glyphs).
//
// One cache for the program (kept()): pages are measured and drawn on the
// main thread only, where Qt keeps its fonts. A long report has many texts
// that come once, so the texts kept are bounded.
template <typename FontData, typename Value>
class TextsByFont {
public:
    struct Font {
        PageFont font;
        FontData data;
        QHash<QString, Value> texts;
    };

    // The cache, a plain static: the program starts no thread of its own.
    // It is emptied before the application (and its fonts) goes.
    static TextsByFont& kept()
    {
        static TextsByFont cache = [] {
            if (QCoreApplication::instance())
                qAddPostRoutine([] { kept() = TextsByFont(); });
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
