/*
 * Converts typed preference text to numbers and back through the C locale, so the user's regional
 * settings never change the decimal point. The two lists come straight from Module1, and
 * leadingNumber relies on sizeText for its final form.
 */
#include "maintenance/PreferenceRules.h"

#include "core/Settings.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace PreferenceRules {

QStringList dateFormats()
{
    return Module1::OfferedDateFormats();
}

QStringList currencies()
{
    return Module1::OfferedCurrencies();
}

std::optional<int> zipLength(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // Rounding comes before the range test: "2.5" gives 2, "3.5" gives 4, and "32767.5" becomes
    // 32768 and is refused. The test also keeps the cast to int defined.
    const double rounded = std::nearbyint(value); // the default rounding mode: half to even
    if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return int(rounded);
}

QString leadingNumber(const QString& text)
{
    // No exponent is matched, so "1e3" gives "1"; "12.50 pt" captures "12.50", which sizeText
    // shortens to "12.5".
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+))"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return QStringLiteral("0");
    return sizeText(QLocale::c().toDouble(m.captured(1)));
}

QString sizeText(double pointSize)
{
    return QLocale::c().toString(pointSize, 'g', 15);
}

QString defaultStateCaption(const QString& stateName)
{
    return QStringLiteral("Default - ") + stateName;
}

} // namespace PreferenceRules
