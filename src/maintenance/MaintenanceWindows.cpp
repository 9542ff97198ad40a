#include "maintenance/MaintenanceWindows.h"

#include "maintenance/UpdateCheck.h"
#include "maintenance/frmBackup.h"
#include "workspace/ServiceWindows.h"

void registerMaintenanceWindows()
{
    ServiceWindows::setBackupFactory([] { return std::make_unique<frmBackup>(); });
    ServiceWindows::setUpdateCheckFactory([] { return std::make_unique<UpdateCheck>(); });
}
