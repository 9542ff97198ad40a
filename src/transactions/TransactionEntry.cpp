/*
 * Sets the entry's client, row and mode together. startNew() leaves m_transId as it was, and
 * saved() copies the owner's identity but not its amount.
 */
#include "transactions/TransactionEntry.h"

void TransactionEntry::startNew(long clientId, const QString& clientName, const QString& fileNo, long newMode)
{
    m_owner.clientId = clientId;
    m_owner.clientName = clientName;
    m_owner.fileNo = fileNo;
    m_editMode = newMode;
}

void TransactionEntry::saved(const TransOwner& owner, qint64 transId, long editMode)
{
    m_owner.clientId = owner.clientId;
    m_owner.fileNo = owner.fileNo;
    m_owner.clientName = owner.clientName;
    m_transId = long(transId);
    m_editMode = editMode;
}
