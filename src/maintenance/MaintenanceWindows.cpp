#include "maintenance/MaintenanceWindows.h"

#include "maintenance/UpdateCheck.h"
#include "maintenance/frmAbout.h"
#include "maintenance/frmBackup.h"
#include "services/ServiceWindows.h"

void registerMaintenanceWindows()
{
    ServiceWindows::setBackupFactory([] { return std::make_unique<frmBackup>(); });
    ServiceWindows::setAboutFactory([] { return std::make_unique<frmAbout>(); });
    ServiceWindows::setUpdateCheckFactory([] { return std::make_unique<UpdateCheck>(); });
}
