/*
 * Implements the MemoEditorApi dialog, handing buildBody the object to fill, a name and a title.
 */
#include "workspace/standins/StandInMemoEditor.h"

#include "workspace/standins/StandInBody.h"

StandInMemoEditor::StandInMemoEditor(QWidget* parent) : MemoEditorApi(parent)
{
    StandIns::buildBody(*this, QStringLiteral("addMemo"), QStringLiteral("Add New Memo"));
}
