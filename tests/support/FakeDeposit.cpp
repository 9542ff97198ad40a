/*
 * Keeps a text log of how the deposit window was set up, one entry for each call, in the order the
 * calls came.
 */
#include "support/FakeDeposit.h"

#include "support/FakeBody.h"

FakeDeposit::FakeDeposit(QWidget* parent) : DepositApi(parent)
{
    FakeBody::buildBody(*this, QStringLiteral("frmDeposit"), QStringLiteral("Deposit"));
}

void FakeDeposit::AddNew(long ClientID, const QString& ClientName, const QString& FileNo)
{
    // ClientName and FileNo are filled in together, so a place marker inside the name is not
    // replaced by the file number.
    m_calls << QStringLiteral("AddNew(%1, %2, %3)").arg(ClientID).arg(ClientName, FileNo);
}

void FakeDeposit::EditRecord(long TransID, long ClientID)
{
    m_calls << QStringLiteral("EditRecord(%1, %2)").arg(TransID).arg(ClientID);
}
