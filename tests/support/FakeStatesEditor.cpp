/*
 * Logs whether the editor was opened for a new state or for an existing one.
 */
#include "support/FakeStatesEditor.h"

#include "support/FakeBody.h"

FakeStatesEditor::FakeStatesEditor(QWidget* parent) : StatesEditorApi(parent)
{
    FakeBody::buildBody(*this, QStringLiteral("frmStates"), QStringLiteral("States"));
}

void FakeStatesEditor::Addnew()
{
    m_calls << QStringLiteral("Addnew()");
}

void FakeStatesEditor::setEditMode(long ID)
{
    // The entry reads "EditMode", not the method's name, so expected texts must use that form.
    m_calls << QStringLiteral("EditMode(%1)").arg(ID);
}
