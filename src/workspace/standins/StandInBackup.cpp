/*
 * Implements the BackupApi dialog; its constructor leaves the contents to the shared
 * StandIns::buildBody.
 */
#include "workspace/standins/StandInBackup.h"

#include "workspace/standins/StandInBody.h"

StandInBackup::StandInBackup(QWidget* parent) : BackupApi(parent)
{
    StandIns::buildBody(*this, QStringLiteral("frmBackup"), QStringLiteral("Backup & Restore Data"));
}
