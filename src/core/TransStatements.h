#pragma once

#include "platform/Currency.h"

#include <QDate>
#include <QString>

class Database;

// The statements that write the entries of a client (the Trans rows) as
// the program's windows write them: the deposit and check windows, the
// Client Master (its first deposit, the file number and name copied into
// the client's entries), the status marks of the workspace and the master
// ledger, the workspace's deletes. A restore tries every one of them on the
// file before it takes it (RestoreTrial).
class TransStatements {
public:
    // One entry as a window saves it: whose it is (the row's own copies of
    // the client's file number and name), its date, texts and amount (the
    // Deposit of a deposit, the Debit of a check).
    struct Fields {
        qint64 clientId = 0;
        QDate date;
        QString fileNo;
        QString clientName;
        QString chkNo; // a check's only
        QString details;
        QString payTo; // a check's only
        Currency amount;
    };

    // A new deposit or check, not cleared; gives the new row's TransID.
    static qint64 insertDeposit(Database& db, const Fields& entry);
    static qint64 insertCheck(Database& db, const Fields& entry);
    // An edit of row `transId`; gives the number of rows changed.
    static int updateDeposit(Database& db, qint64 transId, const Fields& entry);
    static int updateCheck(Database& db, qint64 transId, const Fields& entry);
    // The client's file number and name copied into every entry of the
    // client; gives the number of rows changed.
    static int copyClientNames(Database& db, qint64 clientId, const QString& fileNo, const QString& clientName);
    // Marks an entry ("C" cleared, "NC" not): the master ledger's, by
    // TransID alone; the workspace's, of the client it shows. Give the
    // number of rows changed.
    static int markStatus(Database& db, qint64 transId, const QString& status);
    static int markStatusOfClient(Database& db, qint64 transId, qint64 clientId, const QString& status);
    // Deletes one entry, or one Client row (its entries stay); gives the
    // number of rows deleted.
    static int deleteEntry(Database& db, qint64 transId);
    static int deleteClient(Database& db, qint64 clientId);
};
