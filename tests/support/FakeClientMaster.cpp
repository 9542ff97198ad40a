/*
 * Notes each call as text and also keeps the latest arguments and mode, so a test can check the
 * order of calls as well as the state they lead to. SetClientRecordset leaves the mode alone, and
 * nothing here sets it back to 0.
 */
#include "support/FakeClientMaster.h"

#include "support/FakeBody.h"

FakeClientMaster::FakeClientMaster(QWidget* parent) : ClientMasterApi(parent)
{
    FakeBody::buildBody(*this, QStringLiteral("frmClientMaster"), QStringLiteral("Client Master"));
}

void FakeClientMaster::AddNEw()
{
    m_calls << QStringLiteral("AddNEw()");
    m_editMode = 1;
}

void FakeClientMaster::SetClientRecordset(const QString& SqlString, long ClientID)
{
    // Both values go in with one arg call, so a "%2" inside the SQL, as in a LIKE pattern, is kept
    // as text.
    m_calls << QStringLiteral("SetClientRecordset(%1, %2)").arg(SqlString, QString::number(ClientID));
    m_sqlString = SqlString;
    m_recordsetClientId = ClientID;
}

void FakeClientMaster::EditRecord(long ClientID)
{
    m_calls << QStringLiteral("EditRecord(%1)").arg(ClientID);
    m_editedClientId = ClientID;
    m_editMode = 2;
}
