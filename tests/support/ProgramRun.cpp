/*
 * Surrounds one run of the whole program with a known setting: the constructor installs the idle
 * filter and a fake engine with one printer, and the destructor clears the program's globals
 * before undoing both.
 */
#include "support/ProgramRun.h"

#include "core/AppReferences.h"
#include "core/Connection.h"
#include "core/Settings.h"
#include "core/SharedConnection.h"
#include "core/cLogger.h"
#include "platform/IdleInput.h"
#include "platform/InstanceLock.h"
#include "support/FakePrintEngine.h"
#include "workspace/AppWindows.h"
#include "workspace/Startup.h"
#include "workspace/frmParent.h"
#include "workspace/mdiMain.h"

#include <QCoreApplication>
#include <QSettings>

ProgramRun::ProgramRun()
{
    IdleInput::install(*QCoreApplication::instance());
    // One printer, whatever the machine has.
    m_printers = std::make_unique<ServiceWindows::ScopedFactory<PrintEngineApi>>(
        [] { return std::make_unique<FakePrintEngine>([] { return QStringList{QStringLiteral("Test Printer")}; }); });
}

ProgramRun::~ProgramRun()
{
    resetProgram();
    m_printers.reset();
    IdleInput::uninstall();
}

void ProgramRun::resetProgram()
{
    // Deleting null does nothing, so this also works when no window was opened. The windows go
    // before the connection and the logger, which are still there while their destructors run.
    delete Module1::MainWindow.data();
    Module1::MainWindow = nullptr;
    delete Module1::ParentForm.data();
    Module1::ParentForm = nullptr;
    Module1::ReleaseLedgerWindow();
    Module1::ReleaseCheckPrint();
    Module1::DbConnection.reset();
    Module1::ErrorLogger.reset();
    Module1::DatabaseFound = false;
    Module1::Options = Settings{};
    Module1::ForgetDatabaseForThisRun();
    Module1::OnConnectionMenus = nullptr;
    InstanceLock::resetApplication();
}

void ProgramRun::useSettingsFolder(const QString& folder)
{
    // Only QSettings objects created after these calls use the folder, so call this before the
    // program opens its store.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}
