#pragma once

#include <QString>
#include <QVariant>

class Recordset;

// Comma-separated text of a client's transactions, as the workspace's
// export writes it:
//
//     "TransDate","CName","ChkNo","PayTo","Details","Debit","Credit","Status"
//     "1/2/2021","alice Brown","","","Retainer","0","1000","C"
//
// Every value stands between double quotes, a double quote inside a value
// is doubled, a Null value is written as NULLStr, and lines are joined by
// CR LF. Values take their plain forms: dates as M/d/yyyy (with the time
// when it is not midnight), amounts without symbol, grouping or trailing
// zeros (150, 12.5), texts as stored, except that a text that a
// spreadsheet would run as a formula gets a leading apostrophe
// (guardFormula). Amounts and dates are never touched.
class TransactionCsv {
public:
    // The export query of one client.
    static QString query();

    // The text of one value as the file shows it, not yet quoted.
    static QString valueText(const QVariant& typedValue);
    // Text a user typed, made safe for spreadsheets: a text starting with
    // "=", "+", "-", "@" (or their full-width forms), after any blanks, or
    // with a tab or a carriage return would be taken for a formula, so it
    // gets a leading apostrophe. Other text is returned as is.
    static QString guardFormula(const QString& text);
    // The value between quotes, with its quotes doubled.
    static QString quoted(const QString& text);

    // The rows from the recordset's current one to its end (the field names
    // first when showColumnNames), without a final line end. The recordset
    // is left at its end.
    static QString fromRecordset(Recordset& rs, bool showColumnNames, const QString& nullText);

    // Writes text and CR LF as UTF-8. Replacing goes through a temporary
    // file in the same folder that is renamed over filePath only when
    // everything was written, so a failure leaves the old file as it was.
    // False on failure, with the reason in *error.
    static bool write(const QString& filePath, const QString& text, bool append, QString* error = nullptr);
};
