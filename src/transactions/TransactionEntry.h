#pragma once

#include "transactions/TransOwner.h"

#include <QString>

// Which Trans row a check or deposit dialog writes, and whose it is: the
// state the two dialogs keep alike. Each dialog gives its own numbers to
// its modes (EditMode()).
class TransactionEntry {
public:
    long EditMode() const { return m_editMode; }
    long ClientID() const { return long(m_owner.clientId); }
    // The row: set by EditRecord, or by the first save of a new entry.
    long TransID() const { return m_transId; }
    QString FileNo() const { return m_owner.fileNo; }
    QString ClientName() const { return m_owner.clientName; }

protected:
    // A new entry for that client, in the dialog's mode `newMode`.
    void startNew(long clientId, const QString& clientName, const QString& fileNo, long newMode);
    // A save has landed: row `transId` of `owner`, now in mode `editMode`.
    void saved(const TransOwner& owner, qint64 transId, long editMode);

    long m_editMode = 0;
    long m_transId = 0;
    TransOwner m_owner;
    // A save found the client or the row deleted since the window opened.
    bool m_rowGone = false;
};
