/*
 * Writes each set-up call as one text entry, in call order; the arguments are kept nowhere else.
 */
#include "services/standins/StandInDeposit.h"

#include "services/standins/StandInBody.h"

StandInDeposit::StandInDeposit(QWidget* parent) : DepositApi(parent)
{
    StandIns::buildBody(*this, QStringLiteral("frmDeposit"), QStringLiteral("Deposit"));
}

void StandInDeposit::AddNew(long ClientID, const QString& ClientName, const QString& FileNo)
{
    // The two texts are filled in together, so AddNew(7, "A%3", "F-1") is recorded as "AddNew(7,
    // A%3, F-1)".
    m_calls << QStringLiteral("AddNew(%1, %2, %3)").arg(ClientID).arg(ClientName, FileNo);
}

void StandInDeposit::EditRecord(long TransID, long ClientID)
{
    m_calls << QStringLiteral("EditRecord(%1, %2)").arg(TransID).arg(ClientID);
}
