/*
 * Records each set-up call as one line of text, in call order.
 */
#include "services/standins/StandInCheck.h"

#include "services/standins/StandInBody.h"

StandInCheck::StandInCheck(QWidget* parent) : CheckApi(parent)
{
    StandIns::buildBody(*this, QStringLiteral("frmCheck"), QStringLiteral("Write Check"));
}

void StandInCheck::AddNew(long ClientID, const QString& ClientName, const QString& FileNo)
{
    // Name and file number go in through one arg() call, so a "%3" inside a client name stays as
    // typed.
    m_calls << QStringLiteral("AddNew(%1, %2, %3)").arg(ClientID).arg(ClientName, FileNo);
}

void StandInCheck::EditRecord(long TransID, long ClientID)
{
    m_calls << QStringLiteral("EditRecord(%1, %2)").arg(TransID).arg(ClientID);
}
