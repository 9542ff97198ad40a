#include "checks/CheckWindows.h"
#include "clients/ClientWindows.h"
#include "maintenance/MaintenanceWindows.h"
#include "platform/AppIcon.h"
#include "platform/HeapSettings.h"
#include "platform/IdleInput.h"
#include "platform/InstanceLock.h"
#include "reports/ReportWindows.h"
#include "transactions/TransactionWindows.h"
#include "workspace/Startup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    HeapSettings::keepFreedBuffers();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvale"));
    QApplication::setOrganizationName(QStringLiteral("Quorvale"));
    AppIcon::install();
    // The program ends itself through its main window's exit handler;
    // closing the last window alone does not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    IdleInput::install(app);
    // A logout or a closed terminal ends the program by a signal: the lock
    // files of the run go with it.
    InstanceLock::releaseOnTerminationSignals();

    registerClientWindows();
    registerTransactionWindows();
    registerCheckWindows();
    registerReportWindows();
    registerMaintenanceWindows();
    Module1::Main();
    return QApplication::exec();
}
