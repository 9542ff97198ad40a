#pragma once

#include "services/ServiceWindows.h"

// Empty dialogs in place of the preferences and the backup windows, for tests
// of the main window and the start-up that only need such a window to open
// and close: they carry the design names ("frmPreferences", "frmBackup") that
// ScriptedPrompts::expectDialog matches. Registered for the object's life:
//
//     PlainMaintenanceDialogs dialogs;   // e.g. a member made in init()
class PlainPreferences : public PreferencesApi {
public:
    PlainPreferences() { setObjectName(QStringLiteral("frmPreferences")); }
    bool SettingsChanged() const override { return false; }
};

class PlainBackup : public BackupApi {
public:
    PlainBackup() { setObjectName(QStringLiteral("frmBackup")); }
};

class PlainMaintenanceDialogs {
public:
    PlainMaintenanceDialogs() = default;

private:
    ServiceWindows::ScopedFactory<PreferencesApi> m_preferences{[] { return std::make_unique<PlainPreferences>(); }};
    ServiceWindows::ScopedFactory<BackupApi> m_backup{[] { return std::make_unique<PlainBackup>(); }};
};
