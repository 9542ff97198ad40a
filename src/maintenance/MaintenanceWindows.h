#pragma once

// Installs the maintenance subsystem's real windows in the window factory
// (services/ServiceWindows.h): the backup and restore window frmBackup,
// the preferences dialog frmPreferences, the about box frmAbout and the
// update check. main() calls
// it before the main window is made; tests call it before they open these
// windows through the main window.
void registerMaintenanceWindows();
