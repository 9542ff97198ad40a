/*
 * Writes each set-up call down as one line of text, arguments included, so a test can compare both
 * the calls and their order.
 */
#include "support/FakeCheck.h"

#include "support/FakeBody.h"

FakeCheck::FakeCheck(QWidget* parent) : CheckApi(parent)
{
    FakeBody::buildBody(*this, QStringLiteral("frmCheck"), QStringLiteral("Write Check"));
}

void FakeCheck::AddNew(long ClientID, const QString& ClientName, const QString& FileNo)
{
    // The name and file number go in with one arg call, so a "%3" inside ClientName is kept as
    // text.
    m_calls << QStringLiteral("AddNew(%1, %2, %3)").arg(ClientID).arg(ClientName, FileNo);
}

void FakeCheck::EditRecord(long TransID, long ClientID)
{
    m_calls << QStringLiteral("EditRecord(%1, %2)").arg(TransID).arg(ClientID);
}
