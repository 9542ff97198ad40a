#include "printing/FontTextMeasurer.h"

#include "printing/TextsByFont.h"

#include <QFontMetricsF>

namespace {

// Metrics in twips: a font whose pixel size is given in twips, measured on a
// device of 1440 dots per inch, measures in twips. Measuring shapes the text
// each time, so each text's width is kept.
using Widths = TextsByFont<QFontMetricsF, double>;

} // namespace

double FontTextMeasurer::width(const PageFont& font, const QString& text) const
{
    Widths& widths = Widths::ofThisThread();
    return widths.value(widths.font(font), text,
                        [](const QFontMetricsF& metrics, const QString& t) { return metrics.horizontalAdvance(t); });
}

double FontTextMeasurer::lineHeight(const PageFont& font) const
{
    return Widths::ofThisThread().font(font).data.lineSpacing();
}
