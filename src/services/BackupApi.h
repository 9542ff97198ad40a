#pragma once

#include "services/ServiceFactory.h"

#include <QDialog>

// The backup and restore dialog (frmBackup, caption "Backup & Restore
// Data"). Opened only while the shared connection is closed: by the File
// menu and by the exit handler when the user asks for a backup. It is only
// shown: created, shown modally through ModalRunner, released.
class BackupApi : public QDialog {
    Q_OBJECT
protected:
    explicit BackupApi(QWidget* parent = nullptr) : QDialog(parent) {}
};

QUORVALE_SERVICE_WINDOW(Backup)
