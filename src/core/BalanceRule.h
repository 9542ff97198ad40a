#pragma once

#include "platform/Currency.h"

#include <QString>
#include <functional>

class Database;

// The balance rule: trust money is never overdrawn without the user
// knowing. It measures every save that takes money out of a client: a check,
// a negative deposit (a correction), a deposit edited down, a negative first
// deposit of a new client.
//
// Before a check is written its amount is measured against the client's
// balance, the sum of Deposit minus the sum of Debit over all the client's
// Trans rows, cleared or not (0 when the client has none). A check being
// edited is measured against that balance plus the amount the check holds
// in the database now; an edit that does not raise the amount of the check
// passes whatever the balance, so saving an unchanged check never trips the
// rule.
//
// When the money available is not enough, the BalanceExceed setting decides:
//   not 0 (refuse): a critical box with OK,
//       "Balance for this Client is $120.50" CR LF
//       "Can't write Check more than the Balance for this Client"
//     and the check is refused;
//   0 (warn): a question with Yes (the default) and No,
//       "ALERT..." CR LF CR LF "Balance for this Client is $120.50" CR LF
//       "Balance for this Client is not enough to write this Check, Do you want to Continue?"
//     and Yes lets the check through.
// The balance shown is always the stored balance with the Currency symbol
// before it, formatted "0.00" ("$-20.00" for an overdrawn client).
// An amount equal to the money available passes silently.
//
// A deposit that lowers the balance gets the same boxes, speaking of the
// deposit: the refusal ends "Can't save a Deposit that takes more than the
// Balance for this Client", the warning "Balance for this Client is not
// enough for this Deposit, Do you want to Continue?".
namespace BalanceRule {

// What the boxes speak of.
enum class Entry { Check, Deposit };

// What one save takes out of a client's balance: a check's amount less what
// the check being edited takes now (what it adds to the debits), or what a
// deposit lowers the balance by (what it takes off the deposits).
// An amount of 0 or less takes nothing out and always passes.
struct Lowering {
    qint64 clientId = 0;
    Currency amount;
    Entry entry = Entry::Check;
};

// The client's balance. Throws DbError when it cannot be read (also when the
// sum would not fit in a Currency).
Currency ClientBalance(Database& db, qint64 ClientID);

// The two texts above for a stored balance.
QString RefusalText(const Currency& Balance, Entry entry = Entry::Check);
QString WarningText(const Currency& Balance, Entry entry = Entry::Check);

// Whether a save that adds `deposits` to a client's deposits and `debits` to
// its debits (less than 0 where an edit lowers them) leaves every sum made of
// them within the range of a Currency: the client's deposits, debits and
// balance, and those of the whole book. Every save that adds money asks it
// before it writes: a check, a deposit, a new client's first deposit (a
// ClientID of no client: its sums are what the save adds). Throws DbError
// when a sum cannot be read now.
bool FitsTotals(Database& db, qint64 ClientID, const Currency& deposits, const Currency& debits);
// The refusal of a save that does not fit, naming the range.
QString TotalsRefusalText(Entry entry);

// True when the check of `Amount` may be written for the client; shows the
// refusal or the warning itself. `StoredAmount` is the Debit the check being
// edited holds now (0 for a new check). A failure to read the balance is
// reported (source "fCheck.CheckBalanceStatus line No:") and refuses the
// check without any other message. The first form works on the shared
// connection.
bool CheckBalanceStatus(qint64 ClientID, const Currency& Amount, const Currency& StoredAmount = Currency());
bool CheckBalanceStatus(Database& db, qint64 ClientID, const Currency& Amount,
                        const Currency& StoredAmount = Currency());

// The box for a save the balance does not cover, for a stored balance of
// `Balance`: under BalanceExceed not 0 the refusal (false); else the warning,
// true when it is answered Yes.
bool AskOverBalance(const Currency& Balance, Entry entry = Entry::Check);

// A save measured by the rule inside its own write transaction, so that no
// other connection can change the balance between the measure and the write:
// the transaction is taken (BEGIN IMMEDIATE) before anything is read; then
// `measure` says what the save takes out of whose balance (it may read the
// row being edited). A save that would take a sum past the range of an
// amount (FitsTotals: a check adds its lowering to the debits, a deposit
// takes it off the deposits) is rolled back and refused with
// TotalsRefusalText, and nothing is asked. Else the balance is read, and when
// it covers the amount, `write` runs and the transaction commits.
// When the balance does not cover it, everything is rolled back before a box
// is shown (the database is never held while a question waits), the box is
// shown, and a Yes to the warning does it all again in a new transaction:
// it then goes through when the balance is no lower than the one the user
// was shown, else the user is asked again with the balance as it now stands.
// True when written; false when refused or answered No. Whatever `measure`
// or `write` throw (and a failure to read the balance) is thrown on with
// nothing written.
bool SaveMeasured(Database& db, const std::function<Lowering(Database&)>& measure,
                  const std::function<void(Database&)>& write);

} // namespace BalanceRule
