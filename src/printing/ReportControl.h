#pragma once

#include "printing/PageFont.h"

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
// and its section grows with it. Setters return the control, so a layout
// reads as its table:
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
    bool filled = false;               // a shape's light-grey fill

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
    ReportControl& filledGrey() { filled = true; return *this; }

    bool showsText() const { return kind == Kind::Label || kind == Kind::TextBox; }
};
