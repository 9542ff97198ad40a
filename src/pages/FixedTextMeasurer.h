#pragma once

#include "pages/TextMeasurer.h"

// Every character is `advancePerPoint` twips wide per point of the font's
// size, and a line is `linePerPoint` twips per point: 10-point text is 120
// twips a character and 240 twips a line by default. For tests of layout
// that must not depend on the fonts installed.
class FixedTextMeasurer : public TextMeasurer {
public:
    explicit FixedTextMeasurer(double advancePerPoint = 12, double linePerPoint = 24);
    double width(const PageFont& font, const QString& text) const override;
    double lineHeight(const PageFont& font) const override;

private:
    double m_advance;
    double m_line;
};
