/*
 * Both set-up calls set the kind and the caption together, so a later call replaces the earlier
 * one completely.
 */
#include "services/standins/StandInFilterTrans.h"

#include "services/standins/StandInBody.h"

StandInFilterTrans::StandInFilterTrans(QWidget* parent) : FilterTransApi(parent)
{
    StandIns::buildBody(*this, QStringLiteral("frmFilterTrans"), QString());
}

void StandInFilterTrans::proSetCreditReportFrm()
{
    m_kind = 0;
    setWindowTitle(QStringLiteral("Transaction List Credit Report"));
}

void StandInFilterTrans::proSetDebitReportFrm()
{
    m_kind = 1;
    setWindowTitle(QStringLiteral("Transaction List Debit Report"));
}
