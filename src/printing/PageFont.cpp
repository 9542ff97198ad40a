#include "printing/PageFont.h"

#include <cmath>

QFont PageFont::toQFont() const
{
    QFont font(family.isEmpty() ? QStringLiteral("Arial") : family);
    // One point is 20 twips, and the painter's unit is the twip.
    font.setPixelSize(qMax(1, int(std::lround(pointSize * 20.0))));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}
