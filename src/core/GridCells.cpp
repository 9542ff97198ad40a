/*
 * Writes amounts as text and picks the column alignment for the general and the transaction
 * layout.
 */
#include "core/GridCells.h"

#include "platform/FlexGrid.h"

namespace GridCells {

// The same text as Currency::format(u"#0.00"), written directly because a
// fill formats two amounts a row.
QString moneyText(const Currency& amount)
{
    const qint64 cents = amount.roundedToCents().units() / 100;
    // Tested after rounding, so a tiny negative amount such as -0.004 shows no minus sign.
    if (cents == 0)
        return QStringLiteral("0.00");
    const bool negative = cents < 0;
    // Adding 1 before negating keeps even the lowest qint64 from overflowing.
    const quint64 magnitude = negative ? quint64(-(cents + 1)) + 1 : quint64(cents);
    char buffer[MoneyTextMax];
    qsizetype pos = MoneyTextMax;
    quint64 rest = magnitude;
    buffer[--pos] = char('0' + rest % 10);
    rest /= 10;
    buffer[--pos] = char('0' + rest % 10);
    rest /= 10;
    buffer[--pos] = '.';
    // Runs at least once to give the leading zero. Digits fill the buffer from its end: -1250
    // cents gives "05.21-" in writing order, read as "-12.50".
    do {
        buffer[--pos] = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (negative)
        buffer[--pos] = '-';
    return QString(QLatin1StringView(buffer + pos, MoneyTextMax - pos));
}

int columnAlignment(FieldKind kind, QStringView fieldName)
{
    if (kind == FieldKind::Money)
        return -1;
    const bool right = kind == FieldKind::Date || fieldName == QLatin1String("ChkNo");
    return right ? FlexGrid::AlignRightCenter : FlexGrid::AlignLeftCenter;
}

int transactionAlignment(bool number)
{
    return number ? FlexGrid::AlignRightCenter : FlexGrid::AlignLeftCenter;
}

} // namespace GridCells
