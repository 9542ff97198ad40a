#pragma once

#include "platform/Currency.h"

#include <QDate>
#include <QString>

class Database;

// The check being printed: handed from the check dialog to the check editor,
// which places these items on the three copies of the check page.
// Each hand-off (Module1::StoreCheckData) overwrites every field; the editor
// may set Memo afterwards. Memo lines are separated by CR LF.
struct CheckData {
    QString ChkNo;         // the check number as typed
    QDate ChkDate;         // the check date
    QString OrderOf;       // the payee as typed
    Currency Amount;       // exact amount, shown "#0.00"
    QString AmountInWords; // "<words> And <cents>/100"
    QString Memo;
};

namespace Module1 {

// The one application-wide check record, empty at start.
extern ::CheckData CheckData;

// The memo options of a layout (Template.MemoData, GetClientData's What).
enum MemoMode : int {
    MemoBlank = 0,         // "Blank Memo"
    MemoNameAddress = 1,   // "Name && Address"
    MemoNameFileNo = 2,    // "Name && File #"
    MemoCheckDetails = 3,  // "Check Memo"
};

// Fills CheckData: number, date, payee, amount, the amount in words (cMoney's
// words of the whole amount, " And ", its two-digit cents, "/100"; for 1234.5
// "One Thousand Two Hundred Thirty-Four And 50/100") and the memo.
// An amount cMoney refuses (negative, more than two decimals) gives
// "Invalid Dollar Amount. And /100" and the result false; such a text must
// never be printed on a check. A failing step is reported (source
// "fTemplate.StoreCheckData", parameters naming every value and
// " Error Line: <n>") and the next step runs.
bool StoreCheckData(const QString& ChkNo, const QDate& ChkDate, const QString& OrderOf, const Currency& Amount,
                    const QString& Memo);

// The memo text of a memo option for a client and a transaction:
//   0  empty;
//   1  FName, CR LF, each address line that is not blank followed by CR LF,
//      then City + " ", State + " " and ZipCode, each only when not blank
//      (no line end after the last);
//   2  FName, CR LF, "File #: ", FileNo;
//   3  the transaction's Details and CR LF;
//   any other mode, or no client row: empty.
// A Null field adds nothing. A failing read (mode 3 for a transaction that
// does not exist) is reported (source "Module1.GetClientData Error Line:")
// and the text built so far is returned.
QString GetClientData(qint64 ClientID, qint64 TransID, int What);
QString GetClientData(Database& db, qint64 ClientID, qint64 TransID, int What);

} // namespace Module1
