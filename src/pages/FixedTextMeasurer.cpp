/*
 * Multiplies the text's UTF-16 length and the point size by two constants, so family, bold and
 * italic never change a measurement.
 */
#include "pages/FixedTextMeasurer.h"

FixedTextMeasurer::FixedTextMeasurer(double advancePerPoint, double linePerPoint)
    : m_advance(advancePerPoint)
    , m_line(linePerPoint)
{
}

double FixedTextMeasurer::width(const PageFont& font, const QString& text) const
{
    return text.size() * m_advance * font.pointSize;
}

double FixedTextMeasurer::lineHeight(const PageFont& font) const
{
    return m_line * font.pointSize;
}
