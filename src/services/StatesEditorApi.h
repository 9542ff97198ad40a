#pragma once

#include "services/ServiceFactory.h"

#include <QDialog>

// The states editor (frmStates, caption "States"), opened by the preferences
// dialog: create it, call exactly one of Addnew() or setEditMode(ID), show it
// modally through ModalRunner, release it.
class StatesEditorApi : public QDialog {
    Q_OBJECT
public:
    // Add mode: both boxes empty, a new States row is entered.
    virtual void Addnew() = 0;
    // Loads the States row with that ID for editing; an ID without a row
    // leaves the boxes empty and the editor in view mode.
    virtual void setEditMode(long ID) = 0;

Q_SIGNALS:
    // After a save, just before the editor closes.
    void DatabaseUpdated();

protected:
    explicit StatesEditorApi(QWidget* parent = nullptr) : QDialog(parent) {}
};

QUORVALE_SERVICE_WINDOW(StatesEditor)
