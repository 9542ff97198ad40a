/*
 * Logs the set-up calls as text and keeps the latest owner and parent window for a test to read.
 * The owner also picks the caption: 0 gives the client search, another value the transaction
 * search.
 */
#include "support/FakeSearch.h"

#include "support/FakeBody.h"

FakeSearch::FakeSearch(QWidget* parent) : SearchApi(parent)
{
    FakeBody::buildBody(*this, QStringLiteral("frmSearch"), QStringLiteral("Search Record"));
}

void FakeSearch::SetupSearchBy(long Owner)
{
    m_calls << QStringLiteral("SetupSearchBy(%1)").arg(Owner);
    m_owner = Owner;
    setWindowTitle(Owner == 0 ? QStringLiteral("Search Client Information")
                              : QStringLiteral("Search into Transactions"));
}

void FakeSearch::PressShowAll()
{
    m_calls << QStringLiteral("PressShowAll()");
}

void FakeSearch::setParentForm(QWidget* ParentForm)
{
    // A null parent is logged as "setParentForm(nothing)"; a window without an object name leaves
    // the brackets empty.
    m_calls << QStringLiteral("setParentForm(%1)")
                   .arg(ParentForm ? ParentForm->objectName() : QStringLiteral("nothing"));
    // Held in a QPointer, so parentForm() gives null once that window is deleted.
    m_parentForm = ParentForm;
}
