/*
 * Records the set-up calls as text and keeps their latest arguments, so both the order and the
 * final state can be read.
 */
#include "services/standins/StandInClientMaster.h"

#include "services/standins/StandInBody.h"

StandInClientMaster::StandInClientMaster(QWidget* parent) : ClientMasterApi(parent)
{
    StandIns::buildBody(*this, QStringLiteral("frmClientMaster"), QStringLiteral("Client Master"));
}

void StandInClientMaster::AddNEw()
{
    m_calls << QStringLiteral("AddNEw()");
    m_editMode = 1;
}

void StandInClientMaster::SetClientRecordset(const QString& SqlString, long ClientID)
{
    // One arg() call fills both places, so a "%2" inside the SQL text stays as it is; this form
    // takes strings, hence QString::number.
    m_calls << QStringLiteral("SetClientRecordset(%1, %2)").arg(SqlString, QString::number(ClientID));
    m_sqlString = SqlString;
    m_recordsetClientId = ClientID;
}

void StandInClientMaster::EditRecord(long ClientID)
{
    m_calls << QStringLiteral("EditRecord(%1)").arg(ClientID);
    m_editedClientId = ClientID;
    // 2 marks editing and 1 adding; the later call wins.
    m_editMode = 2;
}
