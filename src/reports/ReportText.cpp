#include "reports/ReportText.h"

#include "platform/DateText.h"

QString ReportText::money(Money kind, const std::optional<Currency>& value, const QString& symbol)
{
    static const QString twoDigits = QStringLiteral("00.00");
    static const QString oneDigit = QStringLiteral("0.00");

    if (!value) {
        switch (kind) {
        case Money::Total:
            return symbol + Currency().format(twoDigits);
        case Money::BalanceLine:
            return symbol + Currency().format(oneDigit);
        case Money::Amount:
        case Money::SignedSum:
        case Money::LedgerAmount:
            return QString();
        }
        return QString();
    }

    const Currency v = *value;
    switch (kind) {
    case Money::Amount:
    case Money::Total:
        return symbol + v.format(twoDigits);
    case Money::LedgerAmount:
        if (v.isZero())
            return QStringLiteral("0");
        return symbol + v.format(twoDigits);
    case Money::BalanceLine:
        return symbol + v.format(oneDigit);
    case Money::SignedSum: {
        // The sign goes in front of the symbol; decided after rounding, so an
        // amount that rounds to nothing shows no sign.
        const QString digits = v.format(twoDigits);
        if (digits.startsWith(u'-'))
            return u'-' + symbol + digits.mid(1);
        return symbol + digits;
    }
    }
    return QString();
}

QString ReportText::printDate(const QDate& date)
{
    return DateText::format(date, u"MM/dd/yyyy");
}

QString ReportText::rangeDate(const QDate& date)
{
    return DateText::format(date, u"mmm dd, yyyy");
}

QString ReportText::fieldDate(const QDate& date)
{
    return date.isValid() ? DateText::shortDate(date) : QString();
}

QString ReportText::preparedBy(const QString& businessName)
{
    return QStringLiteral("Prepared by : ") + businessName;
}

QString ReportText::webSiteLine(const QString& programName, const QString& webSite)
{
    return programName + QStringLiteral(" - ") + webSite;
}
