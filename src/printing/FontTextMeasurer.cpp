#include "printing/FontTextMeasurer.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QThread>

#include <memory>
#include <vector>

namespace {

// The metrics of the fonts measured on one thread, and the widths measured
// with them. QFontMetricsF may be used only on the thread that made it
// (fonts are cached per thread), so every thread that measures (the window,
// a background print) keeps its own: nothing is shared, nothing needs a
// lock. They go with the thread.
class MetricsCache {
public:
    const QFontMetricsF& metricsFor(const PageFont& font) { return entryFor(font).metrics; }

    // A report measures the same texts again and again (amounts, names,
    // dates), and measuring shapes the text each time: each is measured once.
    double width(const PageFont& font, const QString& text)
    {
        Entry& entry = entryFor(font);
        const auto found = entry.widths.constFind(text);
        if (found != entry.widths.constEnd())
            return *found;
        // A long report has many texts that come once: the widths kept are
        // bounded.
        if (m_widthsKept >= WidthsKept) {
            for (const auto& e : m_entries)
                e->widths.clear();
            m_widthsKept = 0;
        }
        const double width = entry.metrics.horizontalAdvance(text);
        entry.widths.insert(text, width);
        ++m_widthsKept;
        return width;
    }

private:
    struct Entry {
        PageFont font;
        QFontMetricsF metrics;
        QHash<QString, double> widths;
    };
    static constexpr qsizetype WidthsKept = 20000;

    Entry& entryFor(const PageFont& font)
    {
        // Few fonts, each asked for often: a short list, the one asked for
        // last tried first (texts come in runs of one font).
        if (m_last && m_last->font == font)
            return *m_last;
        for (const auto& entry : m_entries) {
            if (entry->font == font) {
                m_last = entry.get();
                return *m_last;
            }
        }
        // Metrics in twips: a font whose pixel size is given in twips,
        // measured on a device of 1440 dots per inch, measures in twips.
        m_entries.push_back(std::make_unique<Entry>(Entry{font, QFontMetricsF(font.toQFont()), {}}));
        m_last = m_entries.back().get();
        return *m_last;
    }

    std::vector<std::unique_ptr<Entry>> m_entries;
    Entry* m_last = nullptr;
    qsizetype m_widthsKept = 0;
};

MetricsCache& cacheOfThisThread();

void forgetMetrics()
{
    cacheOfThisThread() = MetricsCache();
}

MetricsCache& cacheOfThisThread()
{
    // One per thread, see MetricsCache. The main thread's goes before the
    // application (and its fonts) does.
    thread_local MetricsCache cache = [] {
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
            qAddPostRoutine(forgetMetrics);
        return MetricsCache();
    }();
    return cache;
}

} // namespace

double FontTextMeasurer::width(const PageFont& font, const QString& text) const
{
    return cacheOfThisThread().width(font, text);
}

double FontTextMeasurer::lineHeight(const PageFont& font) const
{
    return cacheOfThisThread().metricsFor(font).lineSpacing();
}
