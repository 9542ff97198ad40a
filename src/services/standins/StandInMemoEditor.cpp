/*
 * Gives the shared body builder the name addMemo and the caption.
 */
#include "services/standins/StandInMemoEditor.h"

#include "services/standins/StandInBody.h"

StandInMemoEditor::StandInMemoEditor(QWidget* parent) : MemoEditorApi(parent)
{
    StandIns::buildBody(*this, QStringLiteral("addMemo"), QStringLiteral("Add New Memo"));
}
