#pragma once

#include "services/ServiceFactory.h"

#include <QDialog>

// The preferences dialog (frmPreferences, caption "Preferences"). The File
// menu creates it, shows it modally through ModalRunner, then reads
// SettingsChanged, and releases it.
class PreferencesApi : public QDialog {
    Q_OBJECT
public:
    // True when the dialog's save changed DatabasePath, DateFormat or
    // Currency. The dialog has then already closed the client workspace
    // (ParentForm is empty), and the main window opens a new one.
    virtual bool SettingsChanged() const = 0;

protected:
    explicit PreferencesApi(QWidget* parent = nullptr) : QDialog(parent) {}
};

QUORVALE_SERVICE_WINDOW(Preferences)
