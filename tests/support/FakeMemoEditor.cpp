/*
 * Gives the common fake body this window's design name and caption, and adds no behaviour.
 */
#include "support/FakeMemoEditor.h"

#include "support/FakeBody.h"

FakeMemoEditor::FakeMemoEditor(QWidget* parent) : MemoEditorApi(parent)
{
    FakeBody::buildBody(*this, QStringLiteral("addMemo"), QStringLiteral("Add New Memo"));
}
