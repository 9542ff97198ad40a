#include "workspace/Startup.h"

#include "core/AppReferences.h"
#include "core/Connection.h"
#include "core/ErrorReporter.h"
#include "core/ErrorTrap.h"
#include "core/MessageCatalogue.h"
#include "core/Settings.h"
#include "core/SharedConnection.h"
#include "core/cLogger.h"
#include "platform/AppFolder.h"
#include "platform/CommonDialog.h"
#include "platform/FileDialogRequest.h"
#include "platform/InstanceLock.h"
#include "platform/PartialCopies.h"
#include "platform/ProgramEnded.h"
#include "platform/Prompts.h"
#include "platform/RaisedError.h"
#include "platform/Twips.h"
#include "services/CheckPrint.h"
#include "services/LedgerSheetApi.h"
#include "services/LedgerWindow.h"
#include "services/ServiceWindows.h"
#include "workspace/AppWindows.h"
#include "workspace/frmParent.h"
#include "workspace/mdiMain.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QWidget>

namespace Module1 {

namespace {

// Ends the program at once after the database pick was given up: the main
// window (never shown) goes first.
[[noreturn]] void endWithoutDatabase()
{
    delete MainWindow.data();
    MainWindow = nullptr;
    Prompts::endProgramNow(0);
}

// The configured database file is missing. Yes: the user picks the file,
// which becomes the configured one once it is open. No (or no file picked):
// the starting database of the application folder is used for this run
// only; Preference.ini keeps naming the configured file, so the next start
// opens it again when it is back.
void AskForMissingDatabase()
{
    const QString configured = Options.DatabasePath;
    const int answer = Prompts::msgBox(MissingDatabaseMessage(configured), Vb::YesNo | Vb::Exclamation,
                                       Prompts::applicationTitle());
    if (answer == Vb::Yes) {
        CommonDialog dlg;
        dlg.InitDir = AppFolder::path();
        dlg.Filter = mdiMain::databaseFilter();
        dlg.CancelError = false;
        ErrorTrap::ignore([&] { dlg.ShowOpen(); });
        if (!dlg.FileName.trimmed().isEmpty()) {
            Options.DatabasePath = dlg.FileName;
            return;
        }
    }
    const QString starting = AppFolder::file(QStringLiteral("Quorvale.mdb"));
    UseDatabaseForThisRun(configured, starting);
    Options.DatabasePath = starting;
}

void StartMainWindow()
{
    LoadOptions();

    // A configured file that has gone (a drive not connected, a renamed
    // folder) is never replaced behind the user's back: the user picks the
    // file, or works on the starting database for this run only.
    if (!Options.DatabasePath.isEmpty() && !QFileInfo::exists(Options.DatabasePath))
        AskForMissingDatabase();

    PopulateTableNames();
    const QString configured = Options.DatabasePath;

    if (MainWindow.isNull())
        MainWindow = new mdiMain;

    // A file is usable when it passes the check and this run can hold its
    // lock; one another running copy works on is said so (who, where), and
    // another book is picked as for an unusable one.
    auto usable = [] {
        if (!ValidateDatabase(Options.DatabasePath))
            return false;
        return LockDatabase(Options.DatabasePath) == InstanceLock::Hold::Held;
    };

    ErrorTrap trap(QStringLiteral("Module1.StartMainWindow Error Line:"));
    while (!usable()) {
        Prompts::msgBox(SelectValidDatabaseMessage(), Vb::OKOnly | Vb::Information, Prompts::applicationTitle());
        CommonDialog& dlg = MainWindow->DLG();
        dlg.InitDir = AppFolder::path();
        dlg.CancelError = true;
        dlg.Filter = mdiMain::databaseFilter();
        dlg.FileName.clear();
        try {
            dlg.ShowOpen();
        } catch (const RaisedError& e) {
            if (e.number() != qint32(CancelErrorNumber))
                trap.report(60, e.number(), e.description());
            endWithoutDatabase();
        } catch (const ProgramEnded&) {
            throw;
        } catch (const std::exception& e) {
            trap.report(60, ErrorTrap::GenericError, QString::fromLocal8Bit(e.what()));
            endWithoutDatabase();
        }
        // A dialog that answers without a file is given up like a cancel:
        // asking again would only loop.
        if (dlg.FileName.trimmed().isEmpty())
            endWithoutDatabase();
        Options.DatabasePath = dlg.FileName;
    }

    // Widening the state columns is tried on the configured file only, and
    // only once it has passed the check: a file refused is left as it was.
    if (Options.DatabasePath == configured)
        ErrorTrap::ignore([] { WidenStateColumns(); });

    // Backups and restores killed half-way left their temporary copies
    // beside the database or in the backup folder.
    ErrorTrap::ignore([] {
        PartialCopies::removeStale(QFileInfo(Options.DatabasePath).absolutePath());
        PartialCopies::removeStale(Options.LastBackupPath);
    });

    // A failure from here on does not stop the start.
    ErrorTrap::ignore([] { MainWindow->LoadMDI(); });
    ErrorTrap::ignore([] {
        if (MainWindow)
            MainWindow->show();
    });
}

} // namespace

void Main()
{
    ErrorLogger = std::make_unique<cLogger>();
    ReportError(94, StartLogDescription(), StartLogSource(), QString());

    InstanceLock& running = InstanceLock::application();
    if (!running.tryAcquire()) {
        // Another copy runs only when one holds the lock; a lock file that
        // cannot be made is a folder the program cannot keep its files in.
        if (running.heldElsewhere())
            Prompts::msgBox(InUseMessage(running.refusal().holder), Vb::OKOnly | Vb::Exclamation,
                            Prompts::applicationTitle());
        else {
            // Where the program could not make the user's folder, that is the
            // folder to name, not the program's own.
            const AppFolder::Choice place = AppFolder::lastChoice();
            const bool unmade = !place.unmadeFolder.isEmpty();
            const QString folder = unmade ? place.unmadeFolder : QFileInfo(running.lockFilePath()).absolutePath();
            Prompts::msgBox(AppFolderNotUsableMessage(folder, unmade ? place.unmadeReason : running.refusal().reason),
                            Vb::OKOnly | Vb::Critical, Prompts::applicationTitle());
        }
        Prompts::endProgramNow(0);
    }

    // The program folder cannot be written: say once where the database,
    // settings and logs are kept now.
    const AppFolder::Choice place = AppFolder::lastChoice();
    if (place.shouldTell())
        Prompts::msgBox(UserFolderMessage(place.programFolder, place.folder, place.settingsCopied),
                        Vb::OKOnly | Vb::Information, Prompts::applicationTitle());

    LoadOptions();
    StartMainWindow();
}

void CenterForm(QWidget* Form, QWidget* Other, float Height, float Width)
{
    if (!Form || !Other)
        throw ErrorTrap::vbError(91);

    // Outer sizes: a top-level window's frame counts, a child's is its geometry.
    auto outer = [](const QWidget* w) { return w->isWindow() ? w->frameGeometry().size() : w->size(); };
    auto frameExtra = [&](const QWidget* w) { return outer(w) - w->size(); };

    if (Height != 0.0f) {
        const int h = Twips::toPixels(int(Height)) - frameExtra(Form).height();
        Form->resize(Form->width(), qMax(0, h));
    }
    if (Width != 0.0f) {
        const int w = Twips::toPixels(int(Width)) - frameExtra(Form).width();
        Form->resize(qMax(0, w), Form->height());
    }

    const QSize own = outer(Form);
    const QSize other = outer(Other);
    const float left = (float(Twips::fromPixels(other.width())) - float(Twips::fromPixels(own.width()))) / 2.0f;
    const float top =
        (float(Twips::fromPixels(other.height())) - float(Twips::fromPixels(own.height()))) / 2.0f - 500.0f;
    Form->move(Twips::toPixels(int(left)), Twips::toPixels(int(top)));
}

void DestroyObjects()
{
    ErrorTrap trap(QStringLiteral("Module1.DestroyObjects Error Line:"));

    trap.step(10, [] {
        if (ParentForm && ParentForm->isLoaded())
            ParentForm->Form_Unload();
    });
    trap.step(20, [] {
        if (ParentForm) {
            frmParent* form = ParentForm.data();
            ParentForm = nullptr;
            if (auto* holder = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
                delete holder;   // takes the workspace with it
            else
                delete form;
        }
    });
    trap.step(30, [] {
        if (LedgerSheetApi* ledger = LedgerWindow())
            ledger->hide();
    });
    trap.step(40, [] { ReleaseLedgerWindow(); });
    trap.step(50, [] {
        if (DbConnection && DbConnection->isOpen())
            DbConnection->close();
    });
    trap.step(60, [] { DbConnection.reset(); });
    trap.step(70, [] {
        if (OnReportConnectionClose)
            OnReportConnectionClose();
    });
    trap.step(80, [] { ReleaseCheckPrint(); });
    // The error log goes last, so that every failure above is still written.
    trap.step(90, [] { ErrorLogger.reset(); });
}

QString MissingDatabaseMessage(const QString& configuredPath)
{
    return QStringLiteral("The database file set for the program cannot be found:") + QStringLiteral("\r\n")
           + QDir::toNativeSeparators(configuredPath) + QStringLiteral("\r\n\r\n")
           + QStringLiteral("Click Yes to select the database file.") + QStringLiteral("\r\n")
           + QStringLiteral("Click No to work with the starting database of the program for this session only; "
                            "the database setting is not changed.");
}

QString UserFolderMessage(const QString& programFolder, const QString& userFolder, bool settingsCopied)
{
    QString text = QStringLiteral("The program folder cannot be written:") + QStringLiteral("\r\n")
                   + QDir::toNativeSeparators(programFolder) + QStringLiteral("\r\n\r\n")
                   + QStringLiteral("The database, settings and logs of the program are kept in:")
                   + QStringLiteral("\r\n") + QDir::toNativeSeparators(userFolder);
    if (settingsCopied)
        text += QStringLiteral("\r\n\r\n")
                + QStringLiteral("The settings of the program folder were copied there, with the files they name "
                                 "in the program folder.");
    return text;
}

QString AppFolderNotUsableMessage(const QString& folder, const QString& reason)
{
    QString text = QStringLiteral("The folder for the program's database, settings and logs cannot be made or "
                                  "written:")
                   + QStringLiteral("\r\n") + QDir::toNativeSeparators(folder);
    if (!reason.isEmpty())
        text += QStringLiteral("\r\n\r\n") + reason + u'.';
    return text;
}

void KeepOpenDatabasePath(const QString& openPath)
{
    if (openPath.isEmpty())
        return;
    Options.DatabasePath = openPath;
    // A database used for this run only never becomes the setting.
    if (IsDatabaseForThisRun(openPath))
        return;
    const QString file = PreferenceFilePath();
    const QString section = QString::fromLatin1(PreferenceSection);
    if (ReadIniValue(file, section, QStringLiteral("DatabasePath")) != openPath)
        WriteIniValue(file, section, QStringLiteral("DatabasePath"), openPath);
}

} // namespace Module1
