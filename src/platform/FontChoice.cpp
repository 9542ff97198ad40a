/*
 * Converts a font choice to a QFont and back; an empty name or size 0 keeps Qt's default, and a
 * font sized in pixels reads back as 0.
 */
#include "platform/FontChoice.h"

QFont FontChoice::toQFont() const
{
    QFont font;
    if (!name.isEmpty())
        font.setFamily(name);
    if (pointSize > 0)
        font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

FontChoice FontChoice::fromQFont(const QFont& font)
{
    FontChoice choice;
    choice.name = font.family();
    choice.pointSize = font.pointSizeF() > 0 ? font.pointSizeF() : 0;
    choice.bold = font.bold();
    choice.italic = font.italic();
    return choice;
}
