/*
 * Records which set-up calls came, in order, without touching any States row.
 */
#include "services/standins/StandInStatesEditor.h"

#include "services/standins/StandInBody.h"

StandInStatesEditor::StandInStatesEditor(QWidget* parent) : StatesEditorApi(parent)
{
    StandIns::buildBody(*this, QStringLiteral("frmStates"), QStringLiteral("States"));
}

void StandInStatesEditor::Addnew()
{
    m_calls << QStringLiteral("Addnew()");
}

void StandInStatesEditor::setEditMode(long ID)
{
    // The entry for ID 5 reads "EditMode(5)", without the "set" of the method's name.
    m_calls << QStringLiteral("EditMode(%1)").arg(ID);
}
