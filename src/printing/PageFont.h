#pragma once

#include <QFont>
#include <QString>

// A font on a printed page: a family and a size in points. Everything on a
// page is measured in twips (20 per point), so the same font gives the same
// text on the screen, in a PDF and on paper.
struct PageFont {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    // The Qt font for a painter whose unit is the twip.
    QFont toQFont() const;

    bool operator==(const PageFont&) const = default;
};
