#include "reports/ReportText.h"

#include "platform/DateText.h"

namespace {

// The amount with two decimals, rounded half away from zero, at least
// `integerDigits` integer digits and no grouping, at the end of `buffer`;
// returns where it starts. "-" goes in front of the digits when it is
// negative after rounding, unless `signFirst`: then `signInFront` says that
// the sign goes in front of the symbol. The digits are those of
// Currency::format("00.00") or ("0.00"), made without reading a pattern:
// long reports make one per row.
int fixedDigits(char (&buffer)[32], Currency value, int integerDigits, bool signFirst, bool& signInFront)
{
    const qint64 units = value.units();
    const quint64 magnitude = units < 0 ? quint64(0) - quint64(units) : quint64(units);
    const quint64 cents = magnitude / 100 + (magnitude % 100 >= 50 ? 1 : 0);
    int at = 32;
    quint64 whole = cents / 100;
    const int fraction = int(cents % 100);
    buffer[--at] = char('0' + fraction % 10);
    buffer[--at] = char('0' + fraction / 10);
    buffer[--at] = '.';
    int digits = 0;
    do {
        buffer[--at] = char('0' + whole % 10);
        whole /= 10;
        ++digits;
    } while (whole != 0);
    while (digits < integerDigits) {
        buffer[--at] = '0';
        ++digits;
    }
    const bool negative = units < 0 && cents != 0;
    if (negative && !signFirst)
        buffer[--at] = '-';
    signInFront = negative && signFirst;
    return at;
}

// The symbol and the digits of fixedDigits(), in one allocation.
QString fixed(const QString& symbol, Currency value, int integerDigits, bool signFirst = false)
{
    char buffer[32];
    bool signInFront = false;
    const int at = fixedDigits(buffer, value, integerDigits, signFirst, signInFront);
    QString text;
    text.reserve(symbol.size() + (32 - at) + 1);
    if (signInFront)
        text += u'-';
    text += symbol;
    text.append(QLatin1StringView(buffer + at, 32 - at));
    return text;
}

// How a kind shows a value it has.
struct MoneyForm {
    int integerDigits = 2;
    bool signFirst = false;
    bool zeroAsNought = false; // "0" for zero
};

MoneyForm formOf(ReportText::Money kind)
{
    switch (kind) {
    case ReportText::Money::Amount:
    case ReportText::Money::Total:
        return {};
    case ReportText::Money::LedgerAmount:
        return {2, false, true};
    case ReportText::Money::BalanceLine:
        return {1, false, false};
    case ReportText::Money::SignedSum:
        // The sign goes in front of the symbol; decided after rounding, so an
        // amount that rounds to nothing shows no sign.
        return {2, true, false};
    }
    return {};
}

} // namespace

QString ReportText::money(Money kind, const std::optional<Currency>& value, const QString& symbol)
{
    if (!value) {
        switch (kind) {
        case Money::Total:
            return fixed(symbol, Currency(), 2);
        case Money::BalanceLine:
            return fixed(symbol, Currency(), 1);
        case Money::Amount:
        case Money::SignedSum:
        case Money::LedgerAmount:
            return QString();
        }
        return QString();
    }
    const MoneyForm form = formOf(kind);
    if (form.zeroAsNought && value->isZero())
        return QStringLiteral("0");
    return fixed(symbol, *value, form.integerDigits, form.signFirst);
}

QByteArrayView ReportText::moneyUtf8(Money kind, Currency value, QByteArrayView symbol, QByteArray& buffer)
{
    buffer.resize(0); // keeps its room
    const MoneyForm form = formOf(kind);
    if (form.zeroAsNought && value.isZero()) {
        buffer.append('0');
        return buffer;
    }
    char digits[32];
    bool signInFront = false;
    const int at = fixedDigits(digits, value, form.integerDigits, form.signFirst, signInFront);
    if (signInFront)
        buffer.append('-');
    buffer.append(symbol);
    buffer.append(digits + at, 32 - at);
    return buffer;
}

QString ReportText::printDate(const QDate& date)
{
    return DateText::format(date, u"MM/dd/yyyy");
}

QString ReportText::rangeDate(const QDate& date)
{
    return DateText::format(date, u"mmm dd, yyyy");
}

QString ReportText::fieldDate(const QDate& date, const QString& dateFormat)
{
    return date.isValid() ? DateText::format(date, rowDatePattern(dateFormat)) : QString();
}

QString ReportText::rowDatePattern(const QString& dateFormat)
{
    if (dateFormat.trimmed().isEmpty())
        return QStringLiteral("MM/dd/yyyy");
    // A run of exactly two year letters outside quotes and after no
    // backslash; a longer run is left as written.
    QString pattern;
    pattern.reserve(dateFormat.size() + 2);
    bool quoted = false;
    for (qsizetype i = 0; i < dateFormat.size(); ++i) {
        const QChar c = dateFormat.at(i);
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (quoted || c == QLatin1Char('"')) {
            pattern += c;
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < dateFormat.size()) {
            pattern += c;
            pattern += dateFormat.at(++i);
            continue;
        }
        if (c.toLower() != QLatin1Char('y')) {
            pattern += c;
            continue;
        }
        qsizetype run = 1;
        while (i + run < dateFormat.size() && dateFormat.at(i + run).toLower() == QLatin1Char('y'))
            ++run;
        pattern += run == 2 ? QStringLiteral("yyyy") : dateFormat.mid(i, run);
        i += run - 1;
    }
    return pattern;
}

QString ReportText::preparedBy(const QString& businessName)
{
    return QStringLiteral("Prepared by : ") + businessName;
}

QString ReportText::webSiteLine(const QString& programName, const QString& webSite)
{
    return programName + QStringLiteral(" - ") + webSite;
}
