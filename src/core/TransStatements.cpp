/*
 * Each method runs one parameterised statement on Trans or Client through the Database it is given
 * and keeps no state of its own. Inserts give back the new row's id, the others the count of rows
 * touched, so 0 tells the caller that no row matched. Values are bound by position: each list must
 * keep the order of the question marks in its statement.
 */
#include "core/TransStatements.h"

#include "platform/Database.h"

// ChkNo, PayTo and Debit are not named, so a check number or payee set in `entry` is ignored. The
// id is read straight after the insert, because another insert on the same connection would
// replace it.
qint64 TransStatements::insertDeposit(Database& db, const Fields& entry)
{
    db.execute(
        QStringLiteral("INSERT INTO Trans (ClientID, TransDate, FileNo, CName, Details, Deposit, Status) "
                       "VALUES (?, ?, ?, ?, ?, ?, 'NC')"),
        {entry.clientId, entry.date, entry.fileNo, entry.clientName, entry.details, QVariant::fromValue(entry.amount)});
    return db.lastInsertId();
}

qint64 TransStatements::insertCheck(Database& db, const Fields& entry)
{
    db.execute(QStringLiteral("INSERT INTO Trans (ClientID, TransDate, FileNo, CName, ChkNo, Details, PayTo, Debit, "
                              "Status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'NC')"),
               {entry.clientId, entry.date, entry.fileNo, entry.clientName, entry.chkNo, entry.details, entry.payTo,
                QVariant::fromValue(entry.amount)});
    return db.lastInsertId();
}

// Status is left out, so editing a cleared deposit keeps it cleared.
int TransStatements::updateDeposit(Database& db, qint64 transId, const Fields& entry)
{
    return db.execute(QStringLiteral("UPDATE Trans SET ClientID = ?, TransDate = ?, FileNo = ?, CName = ?, "
                                     "Details = ?, Deposit = ? WHERE TransID = ?"),
                      {entry.clientId, entry.date, entry.fileNo, entry.clientName, entry.details,
                       QVariant::fromValue(entry.amount), transId});
}

// Deposit is not touched: run on a deposit's row, this would leave the row with both amounts.
int TransStatements::updateCheck(Database& db, qint64 transId, const Fields& entry)
{
    return db.execute(QStringLiteral("UPDATE Trans SET ClientID = ?, TransDate = ?, FileNo = ?, CName = ?, "
                                     "ChkNo = ?, Details = ?, PayTo = ?, Debit = ? WHERE TransID = ?"),
                      {entry.clientId, entry.date, entry.fileNo, entry.clientName, entry.chkNo, entry.details,
                       entry.payTo, QVariant::fromValue(entry.amount), transId});
}

int TransStatements::copyClientNames(Database& db, qint64 clientId, const QString& fileNo, const QString& clientName)
{
    return db.execute(QStringLiteral("UPDATE Trans SET FileNo = ?, CName = ? WHERE ClientID = ?"),
                      {fileNo, clientName, clientId});
}

int TransStatements::markStatus(Database& db, qint64 transId, const QString& status)
{
    return db.execute(QStringLiteral("UPDATE Trans SET Status = ? WHERE TransID = ?"), {status, transId});
}

// The second condition makes the TransID of another client's entry match nothing, which gives 0.
int TransStatements::markStatusOfClient(Database& db, qint64 transId, qint64 clientId, const QString& status)
{
    return db.execute(QStringLiteral("UPDATE Trans Set Status = ? WHERE TransID = ? AND ClientID = ?"),
                      {status, transId, clientId});
}

int TransStatements::deleteEntry(Database& db, qint64 transId)
{
    return db.execute(QStringLiteral("Delete From Trans Where TransID = ?"), {transId});
}

int TransStatements::deleteClient(Database& db, qint64 clientId)
{
    return db.execute(QStringLiteral("Delete From Client where ClientID = ?"), {clientId});
}
