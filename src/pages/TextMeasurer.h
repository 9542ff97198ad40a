#pragma once

#include "pages/PageFont.h"

#include <QString>
#include <QStringList>

// Measures text for layout, in twips. Layout code (check composition, report
// pagination) asks one of these instead of a font metrics object, so tests
// can use FixedTextMeasurer and never depend on the fonts installed.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;

    // Advance width of `text` on one line.
    virtual double width(const PageFont& font, const QString& text) const = 0;
    // Distance from one line's top to the next line's top.
    virtual double lineHeight(const PageFont& font) const = 0;

    // `text` broken into lines no wider than `maxWidth`: at its own line
    // breaks, then at spaces; a word wider than the line is broken between
    // characters. An empty text is one empty line.
    QStringList wrap(const PageFont& font, const QString& text, double maxWidth) const;

    // The measurer the program uses: the real fonts.
    static const TextMeasurer& standard();
};
