/*
 * Runs the program's start and exit inside the test process, on real database files in a folder
 * made for the test, and checks what the user is asked and what is left behind. A typical test
 * writes databases and Preference.ini, queues the expected boxes and file dialogs in a
 * ScriptedPrompts, calls Module1::Main() or the exit handler, then inspects Module1's globals, the
 * settings and the log. Expectations have to be queued before the call that raises them. The end
 * of the program arrives as a ProgramEnded exception, so checks can follow it. Because the globals
 * outlive a single start, a test that starts a second time calls ProgramRun::resetProgram() in
 * between.
 */
#include <QtTest>

#include "core/AppReferences.h"
#include "core/Connection.h"
#include "core/DatabaseSchema.h"
#include "core/MessageCatalogue.h"
#include "core/SchemaUpkeep.h"
#include "core/Settings.h"
#include "core/SharedConnection.h"
#include "core/cLogger.h"
#include "platform/AppFolder.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/IdleInput.h"
#include "platform/IniFile.h"
#include "platform/InstanceLock.h"
#include "platform/PanelStatusBar.h"
#include "platform/ProgramEnded.h"
#include "platform/Twips.h"
#include "services/ServiceWindows.h"
#include "support/EndedProcess.h"
#include "support/FakeLedgerSheet.h"
#include "support/PlainMaintenanceDialogs.h"
#include "support/ProgramRun.h"
#include "support/ScriptedPrompts.h"
#include "support/SmallDisk.h"
#include "support/TestApp.h"
#include "workspace/AppWindows.h"
#include "workspace/Startup.h"
#include "workspace/frmParent.h"
#include "workspace/mdiMain.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QProcess>
#include <QSettings>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as an empty string, so a missing log surfaces as a failed
// comparison in the calling test.
QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Builds a database with the program's own starting schema, then drops the named tables to get a
// file that opens but fails the start's check. Table names cannot be bound as parameters, so they
// go into the statement as text; pass plain literals. With nothing to drop, the file is not opened
// a second time.
void makeDatabase(const QString& path, const QStringList& dropTables = {})
{
    DatabaseSchema::createStartingDatabase(path);
    if (dropTables.isEmpty())
        return;
    auto db = Database::open(path);
    for (const QString& table : dropTables)
        db->execute(QStringLiteral("DROP TABLE %1").arg(table));
}

// The values are bound, so a name such as O'Brien needs no quoting. Tests add a client when they
// want the workspace to have a row to settle on, or want to mark a database as the user's own.
void addClient(const QString& path, const QString& fileNo, const QString& name)
{
    auto db = Database::open(path);
    db->execute(QStringLiteral("INSERT INTO Client (FileNo, FName, Active, Cleared, State) VALUES (?, ?, 1, ' ', '1')"),
                {fileNo, name});
}

} // namespace

// Qt Test runs init() and cleanup() around every test function and around every row of a
// data-driven one, so rows do not inherit files or globals from each other. A slot ending in _data
// fills the table for the slot of the same name, which reads its row with QFETCH.
class tst_Startup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void startsOnTheConfiguredDatabase();
    void startClearsCopiesKilledHalfWay();
    void missingConfiguredFileIsNamedAndNeverReplacedSilently_data();
    void missingConfiguredFileIsNamedAndNeverReplacedSilently();
    void programFolderThatCannotBeWrittenKeepsTheUsersDatabase_data();
    void programFolderThatCannotBeWrittenKeepsTheUsersDatabase();
    void secondCopyIsRefusedAndBothRunsLogTheirStart();
    void userFolderThatCannotBeMadeIsNamed();
    void databaseWithoutUsersAsksForAnotherFile();
    void refusedForeignFileIsLeftByteForByte_data();
    void refusedForeignFileIsLeftByteForByte();
    void bookInFolderThatCannotBeWrittenIsRefusedNamingTheFolder_data();
    void bookInFolderThatCannotBeWrittenIsRefusedNamingTheFolder();
    void cancelledPickEndsWithoutShowingTheWindow();
    void pickThatGivesNoFileEndsInsteadOfLooping();
    void locatingAMissingFileAtLoadGoesToTheLegacyStore();
    void decliningToLocateEndsThroughTheExitHandler();
    void exitAsksForBackupAndWritesTheSixteenKeys();
    void exitReleasesEverythingAndTheLoggerLast();
    void cleanRunLogsOnlyItsStartLine();
    void bookOnAFullDiskIsSaidOnceAndAnotherIsPicked();
    void unreadableSettingsAreSaidOnce_data();
    void unreadableSettingsAreSaidOnce();

    void centerFormPlacesAndLifts_data();
    void centerFormPlacesAndLifts();
    void destroyObjectsWithNothingOpenOnlyReleases();

private:
    // Owns the folder that file() paths point into. It is made first and dropped last, so the run
    // and the dialogs never outlive the files they work on.
    std::unique_ptr<TestApp> m_app;
    // Lives as long as the test object, unlike the members rebuilt in init(): its path is handed
    // over once, in initTestCase(), and stays in use for all tests.
    QTemporaryDir m_storeDir;
    std::unique_ptr<ProgramRun> m_run;
    std::unique_ptr<PlainMaintenanceDialogs> m_dialogs;

    // Gives a path without creating anything; tests of a missing database rely on that.
    QString db(const QString& name) const { return m_app->file(name); }
    // Writes a settings file with a single key, so other settings are absent when the program
    // loads it. A failing QVERIFY returns from this helper and not from the calling test, which
    // then carries on although it is already marked as failed.
    void writePreferences(const QString& databasePath)
    {
        QVERIFY(m_app->writeFile(QStringLiteral("Preference.ini"),
                                 QStringLiteral("[Preference]\r\nDatabasePath=%1\r\n").arg(databasePath).toUtf8()));
    }
    // The name follows Clock::today(), so ask for it under the same clock day as the run that
    // wrote the log.
    QString logFile() const { return m_app->file(QStringLiteral("Quorvale_ErrorLog/") + cLogger::fileNameFor(Clock::today())); }
};

// Runs once before the first init(), so the store is redirected before any test can touch it.
void tst_Startup::initTestCase()
{
    // The legacy per-user store of these tests lives in a temporary folder.
    ProgramRun::useSettingsFolder(m_storeDir.path());
}

// The application folder comes first because the run and the dialogs are set up on top of it;
// cleanup() undoes the three in the opposite order.
void tst_Startup::init()
{
    m_app = std::make_unique<TestApp>();
    m_run = std::make_unique<ProgramRun>();
    m_dialogs = std::make_unique<PlainMaintenanceDialogs>();
}

// Qt Test calls this after a failed or skipped test too, so a test that returns early does not
// leave its run to the next one.
void tst_Startup::cleanup()
{
    m_dialogs.reset();
    m_run.reset();
    // The store folder is shared by all tests, so its values have to be emptied here. Otherwise a
    // DatabasePath saved by one test, as when a missing file is located at load, would still be
    // there for the next.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvale"), QStringLiteral("Quorvale")).clear();
    m_app.reset();
}

// The plain start: a valid configured file and no expected prompt. The client's apostrophe also
// takes a name with a quote through the loading of the workspace.
void tst_Startup::startsOnTheConfiguredDatabase()
{
    const QString path = db(QStringLiteral("Trust.mdb"));
    makeDatabase(path);
    addClient(path, QStringLiteral("F-1"), QStringLiteral("O'Brien"));
    writePreferences(path);

    ScriptedPrompts prompts;
    Module1::Main();

    // Checked before the reference is taken: QVERIFY returns on failure, so a null window ends the
    // test instead of being dereferenced.
    QVERIFY(Module1::MainWindow);
    mdiMain& mdi = *Module1::MainWindow;
    QVERIFY(mdi.isVisible());
    // The maximised workspace shows in the caption, as in every MDI frame.
    QCOMPARE(mdi.windowTitle(), QStringLiteral("Trust Account - [Quorvale Accounts]"));
    QCOMPARE(mdi.statusText(), QStringLiteral("Ready"));
    QVERIFY(Module1::DatabaseFound);
    QVERIFY(Module1::DbConnection && Module1::DbConnection->isOpen());
    QCOMPARE(Module1::DbConnection->path(), path);
    QVERIFY(Module1::ParentForm && Module1::ParentForm->isLoaded());
    QVERIFY(mdi.workspaceWindow());
    QVERIFY(mdi.workspaceWindow()->isMaximized());
    // A positive id means the workspace has settled on a client row rather than opening empty.
    QCOMPARE(Module1::ParentForm->currentClientID() > 0, true);
    QVERIFY(Module1::CheckPrintEngine());
    QCOMPARE(Module1::CheckPrintEngine()->PrintersInstalled(), QStringList{QStringLiteral("Test Printer")});
    QVERIFY(InstanceLock::application().isHeld());
    // The memo-phrase table is there for the check dialog.
    QVERIFY(Module1::TableExists(path, QStringLiteral("tblDetails")));
    // Counts what was really shown. Nothing was queued, so a single box during the start makes
    // this fail.
    QCOMPARE(prompts.records().size(), 0);
}

// Backups and restores killed half-way left their temporary copies beside
// the database and in the backup folder: the start removes those no running
// copy is writing, and nothing else.
void tst_Startup::startClearsCopiesKilledHalfWay()
{
    const QString path = db(QStringLiteral("Trust.mdb"));
    makeDatabase(path);
    const QString backups = db(QStringLiteral("backups"));
    QVERIFY(QDir().mkpath(backups));
    QVERIFY(m_app->writeFile(QStringLiteral("Preference.ini"),
                             QStringLiteral("[Preference]\r\nDatabasePath=%1\r\nLastBackupPath=%2\r\n")
                                 .arg(path, backups)
                                 .toUtf8()));
    // The two copies that carry a process id have names of the same shape, such as
    // Trust.mdb.4711-0a0b0c0d.partial. What separates them is whether that process still runs:
    // this id belongs to an ended one, the sleep below to a live one.
    const qint64 endedPid = endedProcessId();
    QProcess running;
    running.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    // QProcess::processId() is 0 until the process has started, and the name built from it below
    // would then not stand for a running copy.
    QVERIFY(running.waitForStarted());

    // Three shapes that have to go: a copy tagged with an ended process, the journal of a copy
    // without a process id, and a copy without one in the backup folder. The last is found through
    // LastBackupPath, written to the settings above.
    const QStringList stale = {
        path + QStringLiteral(".%1-0a0b0c0d.partial").arg(endedPid),
        path + QStringLiteral(".0a0b0c0d.partial-journal"),
        backups + QStringLiteral("/Monday.bak.1a2b3c4d.partial"),
    };
    // Two that have to stay: a copy whose process is alive, and a file that shares the .partial
    // ending but lacks the eight-digit part of the program's own names.
    const QStringList others = {
        path + QStringLiteral(".%1-0a0b0c0d.partial").arg(running.processId()),
        backups + QStringLiteral("/notes.partial"),
    };
    for (const QString& file : stale + others) {
        // The QFile is local to the loop, so its destructor flushes and closes it before the start
        // looks at the folder.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'p'));
    }

    ScriptedPrompts prompts;
    Module1::Main();
    QVERIFY(Module1::DbConnection && Module1::DbConnection->isOpen());
    for (const QString& file : stale)
        QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
    for (const QString& file : others)
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
    // Ended and waited for here, since destroying a QProcess that still runs makes Qt warn and
    // kill it.
    running.kill();
    running.waitForFinished();
}

// The configured file has gone (an unplugged drive): the user is told
// which file, and either picks it (the setting follows the pick) or works on
// the starting database for this run only. Preference.ini keeps the
// configured path through the whole run and its exit, so when the file is
// back the next start opens it.
void tst_Startup::missingConfiguredFileIsNamedAndNeverReplacedSilently_data()
{
    // "starting" answers No to the question, "cancel" answers Yes and then leaves the file dialog,
    // "pick" answers Yes and chooses a file. The first two must end the same way, on the starting
    // database with the setting untouched.
    QTest::addColumn<QString>("choice");
    QTest::newRow("this run on the starting database") << QStringLiteral("starting");
    QTest::newRow("pick cancelled") << QStringLiteral("cancel");
    QTest::newRow("pick another file") << QStringLiteral("pick");
}

// Goes through a start, a reload and save of the settings, and an exit, and compares the stored
// path after the start and again after the exit. For the two choices that keep the setting, a
// second start follows with the file back in place.
void tst_Startup::missingConfiguredFileIsNamedAndNeverReplacedSilently()
{
    QFETCH(QString, choice);
    const QString starting = db(QStringLiteral("Quorvale.mdb"));
    // This file is what the program falls back to. It has to exist, or the start would go on to
    // ask for a valid database instead.
    makeDatabase(starting);
    const QString picked = db(QStringLiteral("Picked.mdb"));
    makeDatabase(picked);
    QDir().mkpath(m_app->file(QStringLiteral("drive")));
    const QString configured = m_app->file(QStringLiteral("drive/Trust.mdb"));
    // The configured book is really made and then hidden by renaming its folder, so its path is
    // dead now but comes back with the same content later.
    makeDatabase(configured);
    addClient(configured, QStringLiteral("F-9"), QStringLiteral("Real Client"));
    writePreferences(configured);
    const QString unplugged = m_app->file(QStringLiteral("unplugged"));
    QVERIFY(QDir().rename(m_app->file(QStringLiteral("drive")), unplugged));

    {
        // The block ends this set of expectations before the second start below creates its own.
        ScriptedPrompts prompts;
        prompts.expectMsgBox(Module1::MissingDatabaseMessage(configured), choice == "starting" ? Vb::No : Vb::Yes)
            .withStyle(Vb::YesNo | Vb::Exclamation)
            .withTitle(QStringLiteral("Quorvale"));
        if (choice == "cancel")
            prompts.expectOpenFile(FileDialogResult::cancel());
        else if (choice == "pick")
            prompts.expectOpenFile(FileDialogResult::chosen(picked));
        Module1::Main();
        QVERIFY(prompts.verifyDone());
        QVERIFY(prompts.msgBoxTexts().at(0).contains(configured));

        // What is open and what is stored differ unless the user picked. After "cancel", for
        // example, Quorvale.mdb is open while the setting still reads drive/Trust.mdb.
        const QString expectedOpen = choice == "pick" ? picked : starting;
        const QString expectedSetting = choice == "pick" ? picked : configured;
        QVERIFY(Module1::MainWindow && Module1::MainWindow->isVisible());
        QCOMPARE(Module1::DbConnection->path(), expectedOpen);
        QCOMPARE(Module1::Options.DatabasePath, expectedOpen);
        QCOMPARE(Module1::ReadIniValue(Module1::PreferenceFilePath(), QStringLiteral("Preference"),
                                       QStringLiteral("DatabasePath")),
                 expectedSetting);
        // Loads and saves of the settings during the run keep both.
        Module1::LoadOptions();
        QCOMPARE(Module1::Options.DatabasePath, expectedOpen);
        // The delicate step: Options.DatabasePath now holds the starting database, and a save that
        // simply wrote it out would make the stand-by file permanent and lose the user's path.
        Module1::SaveOptions();
        prompts.expectMsgBox(QStringLiteral("Do you want to backup your database?"), Vb::No);
        prompts.expectEndProgram(0);
        // The handler leaves by exception where the program would end, so the stored setting can
        // still be read afterwards in the same process.
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, Module1::MainWindow->mnuFileExit_Click());
        QVERIFY(prompts.verifyDone());
        QCOMPARE(Module1::ReadIniValue(Module1::PreferenceFilePath(), QStringLiteral("Preference"),
                                       QStringLiteral("DatabasePath")),
                 expectedSetting);
    }
    // The setting now names the picked file, so the return of the drive would change nothing.
    if (choice == "pick")
        return;

    // The drive is back: the next start opens the configured file, asking nothing.
    ProgramRun::resetProgram();
    // Renamed back to the very path still held in Preference.ini.
    QVERIFY(QDir().rename(unplugged, m_app->file(QStringLiteral("drive"))));
    ScriptedPrompts prompts;
    Module1::Main();
    QCOMPARE(prompts.records().size(), 0);
    QCOMPARE(Module1::DbConnection->path(), configured);
    QCOMPARE(Module1::Options.DatabasePath, configured);
}

// The program folder holds the settings (and perhaps the database) but cannot
// be written: the user's folder starts from those settings, the user's
// database is opened, the program says once where its files are now kept,
// and nothing is written in the program folder.
void tst_Startup::programFolderThatCannotBeWrittenKeepsTheUsersDatabase_data()
{
    // A database elsewhere is opened where it is; one beside the program has to be opened from the
    // user's folder, since its own folder cannot be written.
    QTest::addColumn<bool>("databaseBesideProgram");
    QTest::newRow("database on another drive") << false;
    QTest::newRow("database in the program folder") << true;
}

// With the database beside the program, program/Trust.mdb is expected to open as
// home/.local/share/Quorvale/Trust.mdb and the user's Preference.ini to name that path. With
// office/Trust.mdb, both stay as configured.
void tst_Startup::programFolderThatCannotBeWrittenKeepsTheUsersDatabase()
{
    QFETCH(bool, databaseBesideProgram);
    const QString program = m_app->file(QStringLiteral("program"));
    const QString user = m_app->file(QStringLiteral("home/.local/share/Quorvale"));
    QVERIFY(QDir().mkpath(program));
    QVERIFY(QDir().mkpath(m_app->file(QStringLiteral("office"))));
    // A starting database lies in the program folder as well, so opening the right file shows that
    // the configured path was followed and not the default name.
    makeDatabase(program + QStringLiteral("/Quorvale.mdb"));
    const QString configured = databaseBesideProgram ? program + QStringLiteral("/Trust.mdb")
                                                     : m_app->file(QStringLiteral("office/Trust.mdb"));
    makeDatabase(configured);
    addClient(configured, QStringLiteral("F-7"), QStringLiteral("O'Brien"));
    QVERIFY(m_app->writeFile(QStringLiteral("program/Preference.ini"),
                             QStringLiteral("[Preference]\r\nDatabasePath=%1\r\nBusinessName=Brown & Partners\r\n")
                                 .arg(configured)
                                 .toUtf8()));
    // Taken before the start and with hidden files included, so that a lock, journal or settings
    // file left behind would change the list.
    const QStringList programFiles = QDir(program).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    const QString opened = databaseBesideProgram ? user + QStringLiteral("/Trust.mdb") : configured;

    // Root writes anywhere, so the folder's writability is answered here.
    QStringList asked;
    // Stands in for the test of writability and records each folder it is asked about. The
    // comparison with a single entry below shows that the question was put once, and only for the
    // program folder. The list is declared first because the lambda refers to it for as long as
    // the places are in force.
    AppFolder::ScopedPlaces places(program, user, [&asked](const QString& folder) {
        asked << folder;
        return false;
    });
    {
        ScriptedPrompts prompts;
        prompts.expectMsgBox(Module1::UserFolderMessage(program, user, true), Vb::OK)
            .withStyle(Vb::OKOnly | Vb::Information)
            .withTitle(QStringLiteral("Quorvale"));
        Module1::Main();
        QVERIFY(prompts.verifyDone());
        QVERIFY(prompts.msgBoxTexts().at(0).contains(user));
    }
    QCOMPARE(asked, QStringList{program});
    QCOMPARE(AppFolder::path(), user);
    QVERIFY(Module1::MainWindow && Module1::MainWindow->isVisible());
    QCOMPARE(Module1::DbConnection->path(), opened);
    QCOMPARE(Module1::Options.DatabasePath, opened);
    QCOMPARE(Module1::Options.BusinessName, QStringLiteral("Brown & Partners"));
    QCOMPARE(Module1::ReadIniValue(user + QStringLiteral("/Preference.ini"), QStringLiteral("Preference"),
                                   QStringLiteral("DatabasePath")),
             opened);
    // With the database beside the program, this also shows that the file opened in the user's
    // folder brought its clients along.
    QVERIFY(Module1::ParentForm && Module1::ParentForm->currentClientID() > 0);
    QVERIFY(QFileInfo::exists(user + QStringLiteral("/Quorvale_ErrorLog")));
    QCOMPARE(QDir(program).entryList(QDir::Files | QDir::Hidden, QDir::Name), programFiles);

    // Later starts use the user's folder as it is, and say nothing.
    ProgramRun::resetProgram();
    // The program folder's settings now name a file that does not exist. If the second start took
    // them over again, it would ask about /gone.mdb; silence and the same open path show that it
    // read the user's own.
    QVERIFY(m_app->writeFile(QStringLiteral("program/Preference.ini"), "[Preference]\r\nDatabasePath=/gone.mdb\r\n"));
    // The scoped places above are still in force, so the choice is made anew between the same two
    // folders.
    const AppFolder::ScopedOverride chosenAfresh({});   // as by a new process
    ScriptedPrompts prompts;
    Module1::Main();
    QCOMPARE(prompts.records().size(), 0);
    QCOMPARE(Module1::DbConnection->path(), opened);
}

// One full start leaves a line in the log; then a second start meets a taken lock and has to end
// before it makes a window or a connection. Both belong to one process, with the lock object below
// playing the other copy.
void tst_Startup::secondCopyIsRefusedAndBothRunsLogTheirStart()
{
    const QString path = db(QStringLiteral("Quorvale.mdb"));
    makeDatabase(path);
    writePreferences(path);
    {
        ScriptedPrompts prompts;
        Module1::Main();
        QVERIFY(Module1::MainWindow && Module1::MainWindow->isVisible());
    }
    // The first copy keeps running: its lock stays taken.
    ProgramRun::resetProgram();
    // Takes the application's lock through a separate object, which holds it until the end of the
    // test.
    InstanceLock running;
    QVERIFY(running.tryAcquire());

    ScriptedPrompts prompts;
    prompts.expectMsgBoxContaining(QStringLiteral("One Instance of the Quorvale is already running!"), Vb::OK)
        .withStyle(Vb::OKOnly | Vb::Exclamation)
        .withTitle(QStringLiteral("Quorvale"));
    prompts.expectEndProgram(0);
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, Module1::Main());
    QVERIFY(prompts.verifyDone());
    // Since when: the other copy took its lock at the start of its run.
    const QString said = prompts.msgBoxTexts().first();
    // The time is expected in the short format of the current locale, built from the test's clock,
    // so the check does not depend on the machine's language.
    QVERIFY2(said.contains(QStringLiteral(" since ") + QLocale().toString(TestApp::defaultNow(), QLocale::ShortFormat)),
             qPrintable(said));
    // A copy of this computer: closed there, no lock file to remove.
    QVERIFY2(said.endsWith(QStringLiteral("close it there first.")), qPrintable(said));
    QVERIFY(!said.contains(QDir::toNativeSeparators(InstanceLock::defaultPath())));
    QVERIFY(!Module1::MainWindow);
    QVERIFY(!Module1::DbConnection);
    // The refused start must leave the other copy's lock alone.
    QVERIFY(running.isHeld());

    const QString log = readText(logFile());
    // One line for each of the two starts, so the refused one is logged too. The text has to match
    // letter for letter, "Strat" included.
    QCOMPARE(log.count(QStringLiteral("Error : 94 - Application start Module - <Strat main> @@ Filtered @@ ")), 2);
    QVERIFY(log.startsWith(QStringLiteral("Error : 94 - Application start")));
}

// A user without a home folder (here: "home" is a file): the program cannot
// make its folder and says so, naming it, instead of claiming that another
// copy runs.
void tst_Startup::userFolderThatCannotBeMadeIsNamed()
{
    const QString program = m_app->file(QStringLiteral("program"));
    QVERIFY(QDir().mkpath(program));
    // A plain file where a folder is needed: creating anything below it fails with ENOTDIR, the
    // error whose text the message is expected to carry.
    QVERIFY(m_app->writeFile(QStringLiteral("home"), "not a folder"));
    const QString user = m_app->file(QStringLiteral("home/.local/share/Quorvale"));
    AppFolder::ScopedPlaces places(program, user, [](const QString&) { return false; });
    // The lock asks about writability separately from AppFolder, so the program folder is declared
    // unwritable for it as well.
    InstanceLock::ScopedUnwritableFolder unwritable(program);

    ScriptedPrompts prompts;
    // strerror() answers in the language and encoding of the system, so the text is taken at run
    // time instead of being typed in.
    prompts.expectMsgBox(Module1::AppFolderNotUsableMessage(user, QString::fromLocal8Bit(std::strerror(ENOTDIR))),
                         Vb::OK)
        .withStyle(Vb::OKOnly | Vb::Critical)
        .withTitle(QStringLiteral("Quorvale"));
    prompts.expectEndProgram(0);
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, Module1::Main());
    QVERIFY(prompts.verifyDone());
    QVERIFY(prompts.msgBoxTexts().at(0).contains(QStringLiteral("cannot be made")));
    QVERIFY(!Module1::MainWindow);
}

// The start reports what is wrong with the file, asks for a valid one, and goes on with the picked
// file in the same call. The new path must then be both the open one and the one in the options.
void tst_Startup::databaseWithoutUsersAsksForAnotherFile()
{
    const QString bad = db(QStringLiteral("NoUsers.mdb"));
    // Still a database that opens, with one required table gone, so the refusal comes from the
    // check of the tables and not from a failed open.
    makeDatabase(bad, {QStringLiteral("Users")});
    const QString good = db(QStringLiteral("Good.mdb"));
    makeDatabase(good);
    writePreferences(bad);

    ScriptedPrompts prompts;
    prompts.expectMsgBox(Module1::LoadRES(705) + QStringLiteral("\nMissing table Users."), Vb::OK)
        .withStyle(Vb::OKOnly | Vb::Critical);
    prompts.expectMsgBox(QStringLiteral("Please select a valid Database !"), Vb::OK)
        .withStyle(Vb::OKOnly | Vb::Information)
        .withTitle(QStringLiteral("Quorvale"));
    prompts.expectOpenFile(FileDialogResult::chosen(good));
    Module1::Main();
    QVERIFY(prompts.verifyDone());

    // Records are kept in the order shown: 0 and 1 are the two boxes, 2 is the file dialog.
    const auto& open = prompts.records().at(2);
    QCOMPARE(open.kind, ScriptedPrompts::Kind::OpenFile);
    QCOMPARE(open.file.initDir, AppFolder::path());
    // A filter is pairs of description and pattern, each closed by a bar, so the trailing one
    // belongs to the text.
    QCOMPARE(open.file.filter, QStringLiteral("Quorvale database (*.mdb)|*.mdb|"));
    QVERIFY(Module1::MainWindow && Module1::MainWindow->isVisible());
    QCOMPARE(Module1::DbConnection->path(), good);
    QCOMPARE(Module1::Options.DatabasePath, good);
}

void tst_Startup::refusedForeignFileIsLeftByteForByte_data()
{
    // SQLite stores write-ahead mode in the file itself, and simply opening such a file in the
    // usual way can create -wal and -shm files beside it. That makes it the harder case for
    // leaving a file untouched.
    QTest::addColumn<bool>("writeAhead");
    QTest::newRow("rollback journal") << false;
    QTest::newRow("write-ahead log") << true;
}

// A file of another program that happens to hold a Client.State column is
// refused as it is: nothing in it is changed before it has passed the check,
// not even its journal mode.
void tst_Startup::refusedForeignFileIsLeftByteForByte()
{
    QFETCH(bool, writeAhead);
    const QString foreign = db(QStringLiteral("Contacts.mdb"));
    {
        // The block lets go of the connection before the bytes are read. When the last connection
        // to a write-ahead database closes, SQLite folds the log into the main file, so the copy
        // taken below is complete.
        auto other = Database::create(foreign);
        if (writeAhead)
            QCOMPARE(other->scalar(QStringLiteral("PRAGMA journal_mode = WAL")).toString(), QStringLiteral("wal"));
        other->execute(QStringLiteral("CREATE TABLE Client (ClientID INTEGER PRIMARY KEY, Name TEXT(40), State TEXT(2))"));
        other->execute(QStringLiteral("CREATE TABLE States (StateId TEXT(2), Name TEXT(30))"));
        other->execute(QStringLiteral("INSERT INTO Client (Name, State) VALUES (?, ?)"),
                       {QStringLiteral("Zoë Nguyễn 王"), QStringLiteral("NY")});
    }
    QFile file(foreign);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    // Closed so that the same object can be opened again after the run and read from the
    // beginning.
    file.close();
    writePreferences(foreign);

    ScriptedPrompts prompts;
    // Only the general 705 text is required here; the reason that follows it is left open.
    prompts.expectMsgBoxContaining(Module1::LoadRES(705), Vb::OK).withStyle(Vb::OKOnly | Vb::Critical);
    prompts.expectMsgBox(QStringLiteral("Please select a valid Database !"), Vb::OK);
    prompts.expectOpenFile(FileDialogResult::cancel());
    prompts.expectEndProgram(0);
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, Module1::Main());
    QVERIFY(prompts.verifyDone());

    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    // The trailing star catches whatever SQLite or the program might have put beside the file,
    // such as Contacts.mdb-wal, Contacts.mdb-journal or a lock file.
    const QStringList beside = QDir(QFileInfo(foreign).absolutePath())
                                   .entryList({QStringLiteral("Contacts.mdb*")}, QDir::Files | QDir::Hidden);
    QCOMPARE(beside, QStringList{QStringLiteral("Contacts.mdb")});
}

void tst_Startup::bookInFolderThatCannotBeWrittenIsRefusedNamingTheFolder_data()
{
    // In the second row the path in the settings lies in a writable folder, so a check of that
    // path's own folder would wrongly let the book through.
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("the book itself") << false;
    QTest::newRow("a link to it, in a folder that can be written") << true;
}

// The program keeps a lock file beside the book it works on: a book in a
// folder the user cannot write is refused with 705 naming the folder (not
// as a second running copy), and the user picks another one. Through a link
// the folder is the book's own, not the link's.
void tst_Startup::bookInFolderThatCannotBeWrittenIsRefusedNamingTheFolder()
{
    QFETCH(bool, throughLink);
    QVERIFY(QDir().mkpath(db(QStringLiteral("Locked"))));
    const QString locked = db(QStringLiteral("Locked/Trust.mdb"));
    makeDatabase(locked);
    const QString good = db(QStringLiteral("Good.mdb"));
    makeDatabase(good);
    // Through the link, the settings name "Trust link.mdb" in the application folder while the
    // book itself stays in Locked.
    const QString configured = throughLink ? db(QStringLiteral("Trust link.mdb")) : locked;
    if (throughLink)
        QVERIFY(QFile::link(locked, configured));
    writePreferences(configured);
    // Declared to the lock code instead of set as a file mode, so the case also holds for root,
    // whom modes do not stop.
    InstanceLock::ScopedUnwritableFolder unwritable(db(QStringLiteral("Locked")));

    // The expected text comes from the program's own function, so its content is checked
    // separately here; comparing the box with it alone would not show that the folder is named.
    // canonicalPath() resolves links, hence the book's real folder.
    const QString message = Module1::FolderNotWritableMessage(configured);
    QVERIFY(message.startsWith(Module1::LoadRES(705) + u'\n'));
    QVERIFY(message.contains(QStringLiteral("Its folder cannot be written: ")
                             + QDir::toNativeSeparators(QDir(db(QStringLiteral("Locked"))).canonicalPath())));

    ScriptedPrompts prompts;
    prompts.expectMsgBox(message, Vb::OK).withStyle(Vb::OKOnly | Vb::Critical);
    prompts.expectMsgBox(QStringLiteral("Please select a valid Database !"), Vb::OK);
    prompts.expectOpenFile(FileDialogResult::chosen(good));
    Module1::Main();
    QVERIFY(prompts.verifyDone());
    QVERIFY(Module1::MainWindow && Module1::MainWindow->isVisible());
    QCOMPARE(Module1::DbConnection->path(), good);
    // The refused attempt must not leave a lock file beside the book.
    QVERIFY(!QFile::exists(InstanceLock::databaseLockPath(locked)));
}

// Neither the configured file nor the starting database exists. No to the first question therefore
// leads to the 706 box and the request for a valid file, and cancelling the dialog ends the
// program.
void tst_Startup::cancelledPickEndsWithoutShowingTheWindow()
{
    writePreferences(db(QStringLiteral("Missing.mdb")));   // and no Quorvale.mdb either

    ScriptedPrompts prompts;
    prompts.expectMsgBox(Module1::MissingDatabaseMessage(db(QStringLiteral("Missing.mdb"))), Vb::No);
    prompts.expectMsgBox(Module1::LoadRES(706), Vb::OK).withStyle(Vb::OKOnly | Vb::Information);
    prompts.expectMsgBox(QStringLiteral("Please select a valid Database !"), Vb::OK);
    prompts.expectOpenFile(FileDialogResult::cancel());
    prompts.expectEndProgram(0);
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, Module1::Main());
    QVERIFY(prompts.verifyDone());   // no backup question
    QVERIFY(!Module1::MainWindow);
    QVERIFY(!Module1::DbConnection);
    // Nothing was created at the fallback path.
    QVERIFY(!QFile::exists(db(QStringLiteral("Quorvale.mdb"))));
}

// Here the dialog reports a choice but with an empty name, which is not the same as cancelling.
// One dialog is queued and then the end of the program: an empty name must end the start and not
// lead to another round of asking.
void tst_Startup::pickThatGivesNoFileEndsInsteadOfLooping()
{
    writePreferences(db(QStringLiteral("Missing.mdb")));

    ScriptedPrompts prompts;
    prompts.expectMsgBox(Module1::MissingDatabaseMessage(db(QStringLiteral("Missing.mdb"))), Vb::No);
    prompts.expectMsgBox(Module1::LoadRES(706), Vb::OK);
    prompts.expectMsgBox(QStringLiteral("Please select a valid Database !"), Vb::OK);
    prompts.expectOpenFile(FileDialogResult::chosen(QString()));
    prompts.expectEndProgram(0);
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, Module1::Main());
    QVERIFY(prompts.verifyDone());
    QVERIFY(!Module1::MainWindow);
}

// Bypasses Main(), which would check the file first: the options are loaded and the window made by
// hand, and LoadMDI() is called directly so that the window's own check has to deal with the loss.
void tst_Startup::locatingAMissingFileAtLoadGoesToTheLegacyStore()
{
    // The file is validated, then disappears before the main window loads:
    // the window's own check finds it missing and offers to locate it.
    const QString path = db(QStringLiteral("Quorvale.mdb"));
    makeDatabase(path);
    const QString other = db(QStringLiteral("Other.mdb"));
    makeDatabase(other);
    writePreferences(path);
    Module1::LoadOptions();
    Module1::MainWindow = new mdiMain;
    // Renamed only after LoadOptions(), so the options still hold the old path when the window
    // loads.
    QFile::rename(path, db(QStringLiteral("Moved.mdb")));

    ScriptedPrompts prompts;
    prompts.expectMsgBox(QStringLiteral("Could not find the file...\n") + path, Vb::OK)
        .withStyle(Vb::OKOnly | Vb::Critical);
    prompts.expectMsgBox(QStringLiteral("Would you like to locate the File manually?"), Vb::Yes)
        .withStyle(Vb::YesNo | Vb::Question);
    prompts.expectOpenFile(FileDialogResult::chosen(other));
    Module1::MainWindow->LoadMDI();
    QVERIFY(prompts.verifyDone());
    // Unlike the dialog of the start, this one also offers all files.
    QCOMPARE(prompts.records().at(2).file.filter,
             QStringLiteral("Quorvale database (*.mdb)|*.mdb|All files (*.*)|*.*|"));
    QVERIFY(Module1::DatabaseFound);
    QCOMPARE(Module1::DbConnection->path(), other);
    // The section here is "Preferences", while the one in Preference.ini is "Preference"; the two
    // are easily mixed up.
    QCOMPARE(Module1::GetAppSetting(QStringLiteral("Preferences"), QStringLiteral("DatabasePath")), other);
    QCOMPARE(Module1::Options.DatabasePath, other);
}

// Refusing to locate the file goes through the normal exit, so the backup question appears
// although no database was ever opened. Cancelling the pick during Main(), by contrast, ends
// without that question.
void tst_Startup::decliningToLocateEndsThroughTheExitHandler()
{
    writePreferences(db(QStringLiteral("Missing.mdb")));
    Module1::LoadOptions();
    // Main() is not run here, so the test supplies the logger itself.
    Module1::ErrorLogger = std::make_unique<cLogger>();
    Module1::MainWindow = new mdiMain;

    ScriptedPrompts prompts;
    prompts.expectMsgBoxContaining(QStringLiteral("Could not find the file..."), Vb::OK);
    prompts.expectMsgBox(QStringLiteral("Would you like to locate the File manually?"), Vb::No);
    prompts.expectMsgBox(QStringLiteral("Do you want to backup your database?"), Vb::No)
        .withTitle(QStringLiteral("Trust Account"));
    prompts.expectEndProgram(0);
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, Module1::MainWindow->LoadMDI());
    QVERIFY(prompts.verifyDone());
    QVERIFY(!Module1::DatabaseFound);
    QVERIFY(!Module1::ParentForm);
    // The window object survives the exception; what matters is that it was never shown.
    QVERIFY(!Module1::MainWindow->isVisible());
}

// Starts without any settings file and exits, so the keys found afterwards were written by this
// run and not carried over from an earlier file.
void tst_Startup::exitAsksForBackupAndWritesTheSixteenKeys()
{
    const QString path = db(QStringLiteral("Quorvale.mdb"));
    makeDatabase(path);
    {
        ScriptedPrompts prompts;
        Module1::Main();   // first start: no Preference.ini at all
    }
    ScriptedPrompts prompts;
    // Boxes of the exit carry the title "Trust Account", those of the start "Quorvale".
    prompts.expectMsgBox(QStringLiteral("Do you want to backup your database?"), Vb::No)
        .withStyle(Vb::YesNo | Vb::Question)
        .withTitle(QStringLiteral("Trust Account"));
    prompts.expectEndProgram(0);
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, Module1::MainWindow->mnuFileExit_Click());
    QVERIFY(prompts.verifyDone());

    IniFile ini(Module1::PreferenceFilePath());
    QVERIFY(ini.load());
    // The key is passed as the failure text, so a missing one is named in the test's output.
    for (const QString& key : Module1::SettingKeys())
        QVERIFY2(ini.contains(QStringLiteral("Preference"), key), qPrintable(key));
    // The loop alone would pass on a shortened list; the fixed count makes a dropped or added key
    // show up.
    QCOMPARE(Module1::SettingKeys().size(), 16);
    QCOMPARE(ini.value(QStringLiteral("Preference"), QStringLiteral("DatabasePath")), path);
}

// Opens as much as possible, the ledger window included, then leaves through the window's close()
// instead of the menu and checks that each piece is gone.
void tst_Startup::exitReleasesEverythingAndTheLoggerLast()
{
    const QString path = db(QStringLiteral("Quorvale.mdb"));
    makeDatabase(path);
    writePreferences(path);
    {
        ScriptedPrompts prompts;
        Module1::Main();
    }
    // Makes EnsureLedgerWindow() get a fake sheet instead of a real one. The factory stays in
    // scope through the exit.
    ServiceWindows::ScopedFactory<LedgerSheetApi> ledger([] { return std::make_unique<FakeLedgerSheet>(); });
    Module1::EnsureLedgerWindow();
    // A QPointer turns null when its object is destroyed, so the check below shows that the form
    // was really deleted and not just dropped from the global.
    QPointer<frmParent> workspace = Module1::ParentForm.data();

    ScriptedPrompts prompts;
    prompts.expectMsgBox(QStringLiteral("Do you want to backup your database?"), Vb::Yes);
    // The workspace has closed the connection: the backup dialog opens.
    prompts.expectDialog(QStringLiteral("frmBackup"), [](QDialog& d) {
        // During the backup dialog the connection object still exists but is closed; it is
        // released later in the exit, as the checks below show.
        QVERIFY(!Module1::DbConnection->isOpen());
        // Rejecting the dialog makes no backup, and the exit has to carry on regardless.
        d.reject();
    });
    prompts.expectEndProgram(0);
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, Module1::MainWindow->close());
    QVERIFY(prompts.verifyDone());

    QVERIFY(workspace.isNull());
    QVERIFY(!Module1::ParentForm);
    QVERIFY(!Module1::LedgerWindow());
    QVERIFY(!Module1::DbConnection);
    QVERIFY(!Module1::CheckPrintEngine());
    QVERIFY(!Module1::ErrorLogger);
    // The window itself is still there after the exit, so its flag can be read.
    QVERIFY(Module1::MainWindow->exiting());
}

// A first start on a fresh application folder (the starting database, no
// Preference.ini yet), the workspace left to settle, and the exit: the day's
// log holds the start line and nothing else. The start line is the log's own
// mark of a run (number 94, filtered, so no box is shown); no other report,
// of a Null read or anything else, belongs to a clean run.
void tst_Startup::cleanRunLogsOnlyItsStartLine()
{
    makeDatabase(db(QStringLiteral("Quorvale.mdb")));
    {
        ScriptedPrompts prompts;
        Module1::Main();
        QVERIFY(Module1::MainWindow && Module1::MainWindow->isVisible());
        QVERIFY(Module1::ParentForm && Module1::ParentForm->isLoaded());
        QTest::qWait(300); // whatever runs once the windows are up
        QVERIFY(prompts.verifyDone());
    }
    ScriptedPrompts prompts;
    prompts.expectMsgBox(QStringLiteral("Do you want to backup your database?"), Vb::No);
    prompts.expectEndProgram(0);
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, Module1::MainWindow->mnuFileExit_Click());
    QVERIFY(prompts.verifyDone());
    QVERIFY(!Module1::ErrorLogger); // the log is closed

    // Each entry ends with a line break, so splitting leaves an empty last piece; skipping it
    // makes the count that of real lines.
    const QStringList lines = readText(logFile()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    // Anchored at both ends, so extra text on the line fails. After the two spaces come a date and
    // a time without inner blanks, and an optional AM or PM: 9:05:00 AM and 21:05:00 both match.
    const QRegularExpression startLine(QStringLiteral(
        "^Error : 94 - Application start Module - <Strat main> @@ Filtered @@  \\S+ \\S+( [AP]M)?$"));
    QVERIFY2(startLine.match(lines.at(0)).hasMatch(), qPrintable(lines.at(0)));
}

// A book on a disk with no room left: said once, naming its folder, before
// anything is written to it; then another book is picked, as for a book
// that cannot be used.
void tst_Startup::bookOnAFullDiskIsSaidOnceAndAnotherIsPicked()
{
    if (::geteuid() != 0)
        QSKIP("mounting the small file system of the test needs root");
    const QString folder = db(QStringLiteral("small disk"));
    QVERIFY(QDir().mkpath(folder));
    SmallDisk disk(folder, 2048);
    QVERIFY(disk.isMounted());
    const QString book = folder + QStringLiteral("/Trust.mdb");
    // Made while there is still room; once the disk is filled, the schema could not be written.
    makeDatabase(book);
    // Leaves so little that the book is whole and readable but there is no room to work on it, and
    // the start has to notice that beforehand.
    QVERIFY(disk.fillLeaving(8 * 1024));
    // Reads through a fresh QFile at each call, so the second reading sees the file as the run
    // left it.
    const auto bytesOf = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytesOf(book);
    writePreferences(book);
    // Lies outside the small disk, so it can be used normally.
    const QString other = db(QStringLiteral("Other.mdb"));
    makeDatabase(other);

    ScriptedPrompts prompts;
    // ENOSPC selects the wording for a full disk; without it, the same function gives the one for
    // a folder that cannot be written.
    prompts.expectMsgBox(Module1::FolderNotWritableMessage(book, ENOSPC), Vb::OKOnly | Vb::Critical, Vb::OK);
    prompts.expectMsgBox(QStringLiteral("Please select a valid Database !"), Vb::OK);
    prompts.expectOpenFile(FileDialogResult::chosen(other));
    Module1::Main();
    QVERIFY(prompts.verifyDone());
    const QString said = prompts.msgBoxTexts().first();
    QVERIFY2(said.contains(QStringLiteral("The disk is full: the folder ") + QDir::toNativeSeparators(folder)),
             qPrintable(said));
    QVERIFY(Module1::MainWindow && Module1::MainWindow->isVisible());
    QCOMPARE(Module1::DbConnection->path(), other);
    QCOMPARE(bytesOf(book), before);
}

// Three ways for reading to fail although something of that name exists, so the program must not
// take the file for missing and start a new one.
void tst_Startup::unreadableSettingsAreSaidOnce_data()
{
    QTest::addColumn<QString>("settings");
    QTest::newRow("a folder of that name") << "folder";
    QTest::newRow("a loop of links") << "loop";
    QTest::newRow("no right to read it") << "mode 000";
}

// A settings file the program cannot read is said once, naming it and the
// book opened instead for this session; the start and the exit say nothing
// more of it, and the file is left as it is.
void tst_Startup::unreadableSettingsAreSaidOnce()
{
    QFETCH(QString, settings);
    const QString book = db(QStringLiteral("Quorvale.mdb"));
    makeDatabase(book);
    // Asked of the program instead of built by hand, so the obstacle is placed exactly where the
    // settings will be read.
    const QString ini = Module1::PreferenceFilePath();
    if (settings == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(ini));
    } else if (settings == QLatin1String("loop")) {
        // The relative target is resolved in the link's own folder, so the link points to itself
        // and opening it fails.
        QVERIFY(QFile::link(QStringLiteral("Preference.ini"), ini));
    } else {
        // This row needs an ordinary user while the full-disk test needs root, so a single run
        // cannot cover both.
        if (::geteuid() == 0)
            QSKIP("root reads a file whatever its mode");
        writePreferences(book);
        // Removes every permission, which is mode 000. It has to come after the file is written.
        QVERIFY(QFile::setPermissions(ini, QFileDevice::Permissions()));
    }

    {
        ScriptedPrompts prompts;
        prompts.expectMsgBoxContaining(QStringLiteral("Cannot read ") + ini, Vb::OK)
            .withStyle(Vb::OKOnly | Vb::Exclamation)
            .withTitle(QStringLiteral("Quorvale"));
        Module1::Main();
        QVERIFY(prompts.verifyDone());
        // value(0) gives an empty string when no box was shown, so the check below fails with a
        // message where at(0) would stop the program.
        const QString said = prompts.msgBoxTexts().value(0);
        QVERIFY2(said.contains(QStringLiteral("for this session only:\r\n") + QDir::toNativeSeparators(book)),
                 qPrintable(said));
        QVERIFY(Module1::MainWindow && Module1::MainWindow->isVisible());
        QCOMPARE(Module1::DbConnection->path(), book);
    }
    ScriptedPrompts prompts;
    prompts.expectMsgBox(QStringLiteral("Do you want to backup your database?"), Vb::No);
    prompts.expectEndProgram(0);
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, Module1::MainWindow->mnuFileExit_Click());
    QVERIFY(prompts.verifyDone());
    // The end of the program counts as a record too: one question plus one end make 2, so the exit
    // showed no further box about the settings.
    QCOMPARE(prompts.records().size(), 2);
    // The exit normally writes the settings; here it must not have replaced the folder or the link
    // with a file.
    if (settings == QLatin1String("folder"))
        QVERIFY(QFileInfo(ini).isDir());
    else if (settings == QLatin1String("loop"))
        QVERIFY(QFileInfo(ini).isSymLink());
}

// Height and width are given in twips, and 0 leaves that side as it is. The columns hold height
// before width, while QSize takes the width first.
void tst_Startup::centerFormPlacesAndLifts_data()
{
    QTest::addColumn<float>("height");
    QTest::addColumn<float>("width");
    QTest::addColumn<QSize>("size");

    // Sizes are whole pixels of 15 twips.
    QTest::newRow("keep the size") << 0.0f << 0.0f << QSize(300, 200);
    // 11655 / 15 = 777 wide and 7605 / 15 = 507 high.
    QTest::newRow("workspace size") << 7605.0f << 11655.0f << QSize(777, 507);
    QTest::newRow("height only") << 1500.0f << 0.0f << QSize(300, 100);
    QTest::newRow("width only") << 0.0f << 3000.0f << QSize(200, 200);
}

// For the workspace size, x is (1000 - 777) / 2 = 111 after whole-number division. For y, 800 -
// 507 = 293 pixels are 4395 twips; half of that less 500 is 1697.5, cut to 1697, which is about
// 113 pixels.
void tst_Startup::centerFormPlacesAndLifts()
{
    QFETCH(float, height);
    QFETCH(float, width);
    QFETCH(QSize, size);

    QWidget other;
    other.resize(1000, 800);
    // A child of the other widget, so x() and y() are measured from that widget's corner and not
    // from the screen's.
    QWidget form(&other);
    form.resize(300, 200);
    Module1::CenterForm(&form, &other, height, width);
    QCOMPARE(form.size(), size);
    // Centred across, 500 twips above the middle.
    QCOMPARE(form.x(), (1000 - size.width()) / 2);
    QCOMPARE(form.y(), Twips::toPixels(int((Twips::fromPixels(800 - size.height())) / 2.0f - 500.0f)));
}

// Releasing has to work when the program stops early, with a connection that was never opened and
// no workspace: both globals are reset and no box appears.
void tst_Startup::destroyObjectsWithNothingOpenOnlyReleases()
{
    Module1::ErrorLogger = std::make_unique<cLogger>();
    Module1::DbConnection = std::make_unique<SharedConnection>();   // made, closed
    ScriptedPrompts prompts;   // nothing to report
    Module1::DestroyObjects();
    QVERIFY(!Module1::DbConnection);
    QVERIFY(!Module1::ErrorLogger);
    QCOMPARE(prompts.records().size(), 0);
}

// Supplies main() with an application object and runs the slots. The moc include below is needed
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_Startup)
#include "tst_Startup.moc"
