#pragma once

#include "services/BackupApi.h"

// Stands in for the backup and restore dialog until it lands: only shown.
class StandInBackup : public BackupApi {
    Q_OBJECT
public:
    explicit StandInBackup(QWidget* parent = nullptr);
};
