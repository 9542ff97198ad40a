#pragma once

#include "platform/Currency.h"

#include <QString>

class Database;

// The balance rule of the check dialog: trust money is never overdrawn
// without the user knowing.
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
namespace BalanceRule {

// The client's balance. Throws DbError when it cannot be read (also when the
// sum would not fit in a Currency).
Currency ClientBalance(Database& db, qint64 ClientID);

// The two texts above for a stored balance.
QString RefusalText(const Currency& Balance);
QString WarningText(const Currency& Balance);

// True when the check of `Amount` may be written for the client; shows the
// refusal or the warning itself. `StoredAmount` is the Debit the check being
// edited holds now (0 for a new check). A failure to read the balance is
// reported (source "fCheck.CheckBalanceStatus line No:") and refuses the
// check without any other message. The first form works on the shared
// connection.
bool CheckBalanceStatus(qint64 ClientID, const Currency& Amount, const Currency& StoredAmount = Currency());
bool CheckBalanceStatus(Database& db, qint64 ClientID, const Currency& Amount,
                        const Currency& StoredAmount = Currency());

} // namespace BalanceRule
