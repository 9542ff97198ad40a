#pragma once

#include <QFont>
#include <QString>

// A font on a printed page: a family and a size in points. Everything on a
// page is measured in twips (20 per point), so the same font gives the same
// text on the screen, in a PDF and on paper.
//
// Layouts name the fonts of the platform they were drawn for; each is set
// in a face of the same metrics (faceFor), so texts take the room the
// layouts give them: Arial in Liberation Sans, Times New Roman in
// Liberation Serif, Courier New in Liberation Mono (fonts-liberation) and
// Verdana in DejaVu Sans, the Vera face drawn to its proportions.
struct PageFont {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    // The Qt font for a painter whose unit is the twip, in faceFor(family)
    // (the family itself where that face is missing).
    QFont toQFont() const;

    // The face that prints `family`; a family without a known stand-in is
    // its own face.
    static QString faceFor(const QString& family);

    bool operator==(const PageFont&) const = default;
};
