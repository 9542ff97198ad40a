#pragma once

#include "platform/Currency.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <optional>

// The texts the reports print that are made from values: money in its
// several forms, dates, and the prepared-by and web-site footers. Builders
// keep money as Currency while they sum it and call these only to show it;
// nothing is ever read back from a text made here.
//
// Money forms, with the symbol "$" (any symbol, of any length, is put in as
// it stands):
//
//   kind         5        0        -5        1234.5     no value
//   Amount       $05.00   $00.00   $-05.00   $1234.50   ""
//   Total        $05.00   $00.00   $-05.00   $1234.50   $00.00
//   SignedSum    $05.00   $00.00   -$05.00   $1234.50   ""
//   BalanceLine  $5.00    $0.00    $-5.00    $1234.50   $0.00
//   LedgerAmount $05.00   0        $-05.00   $1234.50   ""
//
// Amount is one amount in a column (a check, a deposit, a running balance);
// Total a total label, which reads 0 when nothing was summed; SignedSum a
// client's balance, with the minus sign in front of the symbol and empty
// when the client has no items to sum; BalanceLine the balance lines at the
// end of the complete checks and deposits list; LedgerAmount the check and
// deposit columns of the ledgers, where the column a row does not use
// reads 0. Amounts have at least two integer digits (one for BalanceLine)
// and two decimals, rounded half away from zero, and no thousands
// separators.
class ReportText {
public:
    enum class Money { Amount, Total, SignedSum, BalanceLine, LedgerAmount };

    static QString money(Money kind, const std::optional<Currency>& value, const QString& symbol);
    // The same for a value, in UTF-8 as a report row keeps its texts, with
    // `symbol` in UTF-8: written into `buffer`, whose room the rows of a
    // long report use again, so that a row makes no string for its amounts.
    // The bytes hold until `buffer` changes.
    static QByteArrayView moneyUtf8(Money kind, Currency value, QByteArrayView symbol, QByteArray& buffer);
    // Shorthands.
    static QString amount(Currency value, const QString& symbol) { return money(Money::Amount, value, symbol); }
    static QString total(Currency value, const QString& symbol) { return money(Money::Total, value, symbol); }
    // Whether an item's stored status (UTF-8) says cleared: "C" in either
    // case, as the queries read it.
    static bool isCleared(QByteArrayView storedStatus)
    {
        return storedStatus.size() == 1 && (storedStatus.front() == 'C' || storedStatus.front() == 'c');
    }
    static QString signedSum(const std::optional<Currency>& value, const QString& symbol)
    {
        return money(Money::SignedSum, value, symbol);
    }

    // The print date of a report: "MM/dd/yyyy" (03/05/2024).
    static QString printDate(const QDate& date);
    // An end of a date range: "mmm dd, yyyy" (Mar 05, 2024).
    static QString rangeDate(const QDate& date);
    // A date in a report's rows, as the workspace shows it: in the
    // DateFormat setting `dateFormat`, with a four-digit year (rowDatePattern);
    // empty for no date.
    static QString fieldDate(const QDate& date, const QString& dateFormat);
    // The pattern of the rows' dates: `dateFormat` with a two-digit year
    // made four digits ("MM/dd/yy" gives "MM/dd/yyyy", "dd/MM/yyyy" stays);
    // an empty setting is "MM/dd/yyyy".
    static QString rowDatePattern(const QString& dateFormat);

    // "Prepared by : " followed by the firm's name (just "Prepared by : "
    // when it is empty).
    static QString preparedBy(const QString& businessName);
    // The web-site footer of the list reports: the program's name, " - " and
    // the web address.
    static QString webSiteLine(const QString& programName, const QString& webSite);
};
