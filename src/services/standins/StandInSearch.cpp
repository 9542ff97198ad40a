/*
 * Records the set-up calls as text and keeps the latest owner and parent window beside them.
 */
#include "services/standins/StandInSearch.h"

#include "services/standins/StandInBody.h"

StandInSearch::StandInSearch(QWidget* parent) : SearchApi(parent)
{
    StandIns::buildBody(*this, QStringLiteral("frmSearch"), QStringLiteral("Search Record"));
}

void StandInSearch::SetupSearchBy(long Owner)
{
    m_calls << QStringLiteral("SetupSearchBy(%1)").arg(Owner);
    m_owner = Owner;
    setWindowTitle(Owner == 0 ? QStringLiteral("Search Client Information")
                              : QStringLiteral("Search into Transactions"));
}

void StandInSearch::PressShowAll()
{
    m_calls << QStringLiteral("PressShowAll()");
}

void StandInSearch::setParentForm(QWidget* ParentForm)
{
    // The name is read now, so the entry still tells which window it was after that window is
    // gone.
    m_calls << QStringLiteral("setParentForm(%1)")
                   .arg(ParentForm ? ParentForm->objectName() : QStringLiteral("nothing"));
    // The guarded pointer makes parentForm() give null once the window is destroyed.
    m_parentForm = ParentForm;
}
