#pragma once

#include "services/ServiceFactory.h"

#include <QDialog>

// The memo phrase editor (addMemo, caption "Add New Memo"), opened modally by
// the check dialog's "Add New Memo" button; the check dialog refills its
// memo list when it closes. It has no members of its own: it is only shown.
class MemoEditorApi : public QDialog {
    Q_OBJECT
protected:
    explicit MemoEditorApi(QWidget* parent = nullptr) : QDialog(parent) {}
};

QUORVALE_SERVICE_WINDOW(MemoEditor)
