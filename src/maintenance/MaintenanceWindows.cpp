#include "maintenance/MaintenanceWindows.h"

#include "maintenance/frmBackup.h"
#include "workspace/ServiceWindows.h"

void registerMaintenanceWindows()
{
    ServiceWindows::setBackupFactory([] { return std::make_unique<frmBackup>(); });
}
