/*
 * Passes its design name and caption to buildBody; a window title shows the ampersand literally.
 */
#include "services/standins/StandInBackup.h"

#include "services/standins/StandInBody.h"

StandInBackup::StandInBackup(QWidget* parent) : BackupApi(parent)
{
    StandIns::buildBody(*this, QStringLiteral("frmBackup"), QStringLiteral("Backup & Restore Data"));
}
