#include "pages/PageFont.h"

#include <QStringList>

#include <cmath>

QString PageFont::faceFor(const QString& family)
{
    static const struct {
        const char* family;
        const char* face;
    } faces[] = {
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Verdana", "DejaVu Sans"},
    };
    for (const auto& f : faces) {
        if (family.compare(QLatin1String(f.family), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(f.face);
    }
    return family;
}

// An empty family is taken as Arial. A size of 8.25 points becomes 165 pixels, and the lower bound
// of 1 keeps a zero size valid for Qt.
QFont PageFont::toQFont() const
{
    const QString named = family.isEmpty() ? QStringLiteral("Arial") : family;
    const QString face = faceFor(named);
    QFont font(face);
    if (face != named)
        font.setFamilies({face, named});
    // One point is 20 twips, and the painter's unit is the twip.
    font.setPixelSize(qMax(1, int(std::lround(pointSize * 20.0))));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}
