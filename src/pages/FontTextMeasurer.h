#pragma once

#include "pages/TextMeasurer.h"

// Measures with the real fonts, as they are drawn on a PDF or a printer.
class FontTextMeasurer : public TextMeasurer {
public:
    double width(const PageFont& font, const QString& text) const override;
    double lineHeight(const PageFont& font) const override;
};
