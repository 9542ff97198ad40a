#pragma once

#include <QFont>
#include <QString>

// A font as the font dialog presets and answers it: name and point size
// (fractions such as 10.5 are kept), bold and italic.
struct FontChoice {
    QString name;
    qreal pointSize = 0;   // 0: not given
    bool bold = false;
    bool italic = false;

    QFont toQFont() const;
    static FontChoice fromQFont(const QFont& font);

    bool operator==(const FontChoice&) const = default;
};
