/*
 * Reads typed money to two decimals and picks the widest display form that fits the box: at 7
 * characters 1234.5 shows as 1234.50, not 1,234.50.
 */
#include "core/AmountText.h"

namespace AmountText {

std::optional<Currency> read(const QString& text)
{
    return Currency::parseRounded(text, 2);
}

QString shown(const Currency& amount, int maxLength, const QString& typed)
{
    const QString grouped = amount.format(u"#,##0.00");
    if (grouped.size() <= maxLength)
        return grouped;
    const QString plain = amount.format(u"0.00");
    if (plain.size() <= maxLength)
        return plain;
    return typed;
}

} // namespace AmountText
