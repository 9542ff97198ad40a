#pragma once

#include "platform/Currency.h"

#include <QString>

class Database;

// Whose a Trans row is, as the row itself records it: the client's id, the
// row's own copies of the file number and the client's name, and when asked
// for, one of its amounts. An edited check or deposit is saved with
// these, whatever the dialog was opened with.
class TransOwner {
public:
    qint64 clientId = 0;
    QString fileNo;
    QString clientName;
    Currency amount; // the `amountColumn` read, if any

    // Reads row `transId` (and its `amountColumn`, "Debit" or "Deposit",
    // when one is named); a row that is gone raises RowGone(Entry), and a
    // row whose client is gone RowGone(Client).
    static TransOwner read(Database& db, qint64 transId, const QString& amountColumn = QString());
    // Raises RowGone(Entry) (for an update that changed no row).
    [[noreturn]] static void rowGone();
};
