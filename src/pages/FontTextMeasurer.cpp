#include "pages/FontTextMeasurer.h"

#include "pages/ShapedTexts.h"

// Metrics in twips: a font whose pixel size is given in twips, measured on a
// device of 1440 dots per inch, measures in twips. A text is measured by
// shaping it, and drawn from the same shaping: each text's width and glyphs
// are kept together.

double FontTextMeasurer::width(const PageFont& font, const QString& text) const
{
    return ShapedTexts::width(ShapedTexts::font(font), text);
}

double FontTextMeasurer::lineHeight(const PageFont& font) const
{
    return ShapedTexts::font(font).data.lineSpacing;
}
