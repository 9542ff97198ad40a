#pragma once

#include "pages/PageFont.h"

#include <QRect>
#include <QString>

#include <optional>

// One control of a report section, placed in twips from the section's
// top-left (the section starts at the page's left margin):
//
//   Label    its caption: fixed text, or a text the report's captions set;
//            "%p" in it prints the page number
//   TextBox  the text of one field of the current row, by field name
//   Line     a straight line from (left, top) to (left + width, top + height)
//   Shape    a rectangle with a thin black border, filled light grey when
//            marked so
//
// Labels and text boxes are cut off at their box unless they grow: a
// growing one is wrapped at its width and made as tall as its lines need,
// and its section grows with it. A text kept whole (an amount) is never cut
// nor wrapped: it keeps a little space free on the side away from its
// alignment, so that the columns beside it never run into it; wider than
// that it is set smaller, down to MinimumPoints, and wider still it
// reaches out of its box on that side. Setters return the control, so a
// layout reads as its table:
//
//     section.label("Label8", "Transaction List (Credit) Report", 3060, 180, 3816, 270)
//         .centred().font("Arial", 12, true);
struct ReportControl {
    enum class Kind { Label, TextBox, Line, Shape };

    Kind kind = Kind::Label;
    QString name;
    QString text;                      // a label's caption, a text box's field name
    QRect rect;                        // left, top, width, height
    Qt::Alignment alignment = Qt::AlignLeft;
    std::optional<PageFont> pageFont;  // none: the layout's default font
    bool grows = false;
    bool keptWhole = false;            // an amount: never cut nor wrapped
    bool filled = false;               // a shape's light-grey fill

    // The smallest size a text kept whole is set in, and the space it keeps
    // free beside it, in twips.
    static constexpr double MinimumPoints = 6;
    static constexpr int WholeTextMargin = 60;

    ReportControl& alignLeft() { alignment = Qt::AlignLeft; return *this; }
    ReportControl& alignRight() { alignment = Qt::AlignRight; return *this; }
    ReportControl& centred() { alignment = Qt::AlignHCenter; return *this; }
    ReportControl& font(const QString& family, double pointSize, bool bold = false)
    {
        PageFont f;
        f.family = family;
        f.pointSize = pointSize;
        f.bold = bold;
        pageFont = f;
        return *this;
    }
    ReportControl& growing() { grows = true; return *this; }
    ReportControl& wholeAmount()
    {
        keptWhole = true;
        return *this;
    }
    ReportControl& filledGrey() { filled = true; return *this; }

    bool showsText() const { return kind == Kind::Label || kind == Kind::TextBox; }
};
