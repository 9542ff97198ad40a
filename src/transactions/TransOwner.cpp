/*
 * Reads a Trans row's owner in one query, then checks that the client still exists. Either check
 * throws before an owner is returned, so a caller never gets a half-filled one.
 */
#include "transactions/TransOwner.h"

#include "core/RowGone.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

TransOwner TransOwner::read(Database& db, qint64 transId, const QString& amountColumn)
{
    QString columns = QStringLiteral("ClientID, FileNo, CName");
    // A column name cannot be bound like the id, so it is joined into the statement.
    if (!amountColumn.isEmpty())
        columns += QStringLiteral(", ") + amountColumn;
    Recordset rs = db.query(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM Trans WHERE TransID = ?"),
                            {transId});
    if (rs.eof())
        rowGone();
    TransOwner owner;
    owner.clientId = rs.integer("ClientID");
    owner.fileNo = rs.text("FileNo");
    owner.clientName = rs.text("CName");
    if (!amountColumn.isEmpty())
        owner.amount = rs.currency(amountColumn);
    RowGone::requireClient(db, owner.clientId);
    return owner;
}

void TransOwner::rowGone()
{
    throw RowGone(RowGone::Entry);
}
