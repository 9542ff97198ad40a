/*
 * Hands ServiceWindows four factories, each making a fresh object on the heap whenever it is
 * called, so registering builds no window and whoever calls a factory receives ownership through
 * the unique_ptr.
 */
#include "maintenance/MaintenanceWindows.h"

#include "maintenance/UpdateCheck.h"
#include "maintenance/frmAbout.h"
#include "maintenance/frmBackup.h"
#include "maintenance/frmPreferences.h"
#include "services/ServiceWindows.h"

void registerMaintenanceWindows()
{
    ServiceWindows::setPreferencesFactory([] { return std::make_unique<frmPreferences>(); });
    ServiceWindows::setBackupFactory([] { return std::make_unique<frmBackup>(); });
    ServiceWindows::setAboutFactory([] { return std::make_unique<frmAbout>(); });
    ServiceWindows::setUpdateCheckFactory([] { return std::make_unique<UpdateCheck>(); });
}
