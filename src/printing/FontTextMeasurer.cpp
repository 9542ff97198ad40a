#include "printing/FontTextMeasurer.h"

#include <QFontMetricsF>
#include <QHash>

namespace {

// Metrics in twips: a font whose pixel size is given in twips, measured on
// a device of 1440 dots per inch, measures in twips.
const QFontMetricsF& metricsFor(const PageFont& font)
{
    // Texts come in runs of one font: the last one is tried first.
    thread_local PageFont lastFont;
    thread_local const QFontMetricsF* lastMetrics = nullptr;
    if (lastMetrics && lastFont == font)
        return *lastMetrics;
    static QHash<QString, QFontMetricsF*> cache;
    const QString key = QStringLiteral("%1|%2|%3%4%5")
                            .arg(font.family)
                            .arg(font.pointSize)
                            .arg(font.bold)
                            .arg(font.italic)
                            .arg(font.underline);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, new QFontMetricsF(font.toQFont()));
    lastFont = font;
    lastMetrics = *it;
    return **it;
}

} // namespace

double FontTextMeasurer::width(const PageFont& font, const QString& text) const
{
    return metricsFor(font).horizontalAdvance(text);
}

double FontTextMeasurer::lineHeight(const PageFont& font) const
{
    return metricsFor(font).lineSpacing();
}
