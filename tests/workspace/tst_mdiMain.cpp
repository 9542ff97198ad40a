/*
 * Drives the main window through its menu handlers, idle timer and exit, and checks what this
 * leaves in Module1, the menu items and the prompts. init() gives each test a fresh application
 * folder; the test then starts the whole program with start(), or a window alone with bareWindow()
 * or by hand. Boxes and dialogs are scripted in a ScriptedPrompts before the action and settled
 * with verifyDone() after it. The end of the program arrives as a ProgramEnded exception, so the
 * exit tests catch it and inspect what remains.
 */
#include <QtTest>

#include "core/AppReferences.h"
#include "core/Connection.h"
#include "core/DatabaseSchema.h"
#include "core/InactiveTimer.h"
#include "core/MessageCatalogue.h"
#include "core/Settings.h"
#include "core/SharedConnection.h"
#include "core/cLogger.h"
#include "maintenance/frmAbout.h"
#include "platform/AppFolder.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/IdleInput.h"
#include "platform/InstanceLock.h"
#include "platform/PanelStatusBar.h"
#include "platform/ProgramEnded.h"
#include "platform/RaisedError.h"
#include "platform/Twips.h"
#include "reports/ReportWindows.h"
#include "printing/PageOutput.h"
#include "printing/PrintDialogResult.h"
#include "printing/Printers.h"
#include "printing/report/ReportPreview.h"
#include "services/ServiceWindows.h"
#include "support/EventLoopWait.h"
#include "support/FakeLedgerSheet.h"
#include "support/PlainMaintenanceDialogs.h"
#include "support/PdfText.h"
#include "support/ProgramRun.h"
#include "support/ScriptedPrompts.h"
#include "support/TestApp.h"
#include "workspace/AppWindows.h"
#include "workspace/Startup.h"
#include "workspace/frmParent.h"
#include "workspace/mdiMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QDeadlineTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTimer>
#include <QWindow>

#include <optional>

namespace {

// Needs a path inside the current test's folder. It has to run before Module1::Main(), which
// start() calls on the finished database.
void makeDatabase(const QString& path)
{
    DatabaseSchema::createStartingDatabase(path);
    auto db = Database::open(path);
    db->execute(QStringLiteral("INSERT INTO Client (FileNo, FName, Active, Cleared, State) VALUES ('F-1', 'Alder', 1, ' ', '1')"));
    // The doubled quote is SQL's escape, so the stored name is O'Brien. Tests built on start()
    // therefore run with an apostrophe in a client name.
    db->execute(QStringLiteral("INSERT INTO Client (FileNo, FName, Active, Cleared, State) VALUES ('F-2', 'O''Brien', 1, ' ', '1')"));
}

// A preferences dialog whose save changed the database path: it has closed
// the workspace and let it go before it returns.
class ChangingPreferences : public PreferencesApi {
public:
    ChangingPreferences() { setObjectName(QStringLiteral("frmPreferences")); }
    // Answers true however the dialog was closed, which sends the preferences handler down the
    // path that opens a workspace again.
    bool SettingsChanged() const override { return true; }
};

// A check list filter dialog that refuses its report type.
class RefusingFilterCheck : public FilterCheckApi {
public:
    RefusingFilterCheck() { setObjectName(QStringLiteral("frmFilterCheck")); }
    // The throw comes from a call that prepares the dialog, so the handler meets an error while
    // the dialog is still to be shown.
    void setChecksReportType(long) override { throw RaisedError(13, QStringLiteral("Type mismatch")); }
};

// Runs the event loop until the program ends (ProgramEnded) or time is up.
bool eventLoopEndsProgram(int ms = 5000)
{
    // The deadline runs on real time, not on the test Clock, so moving the Clock inside a test
    // does not shorten the wait.
    QDeadlineTimer deadline(ms);
    try {
        while (!deadline.hasExpired()) {
            // One round takes at most about 50 ms of events, so the deadline is looked at again
            // soon even when events keep coming.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            // The short sleep keeps the loop from spinning at full load while it waits for a real
            // timer to fire.
            QTest::qSleep(10);
        }
    } catch (const ProgramEnded&) {
        return true;
    }
    // Time ran out with the program still going; callers wrap the result in QVERIFY, so this fails
    // the test.
    return false;
}

} // namespace

// Qt Test calls the private slots in the order of declaration, with init() and cleanup() around
// each test function and, where a _data slot exists, around each of its rows. A row therefore
// never sees the window or folder of the row before it.
class tst_mdiMain : public QObject {
    Q_OBJECT
public:
    // Events run through Qt's own dispatcher, which lets the end of the
    // program (an exception under the test backend) leave an event cleanly.
    static void initMain() { qputenv("QT_NO_GLIB", "1"); }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void menuTree_data();
    void menuTree();
    void noItemHasAShortcutOrACheckMark();
    void firstUseOfTheDialogLoadsTheWindow();
    void statusBarHasThreePanels();
    void menuStatesBeforeDuringAndAfterTheWorkspace();
    void reopeningTheWorkspaceFromTheMenu();
    void workspaceDoesNotOpenWhenTheConnectionFails();
    void workspaceDoesNotOpenWithoutADatabase();

    void reportItemsOpenTheirFilterDialogs_data();
    void reportItemsOpenTheirFilterDialogs();
    void reportItemRunsItsReportInTheReportWindowAndPrintsIt_data();
    void reportItemRunsItsReportInTheReportWindowAndPrintsIt();
    void checksAndDepositsDialogIsPrepared();
    void backupIsRefusedWhileTheWorkspaceIsOpen();
    void backupOpensWhileTheWorkspaceIsClosed();
    void restoreItemStaysHiddenAndNeedsItsProgram();
    void masterLedgerIsMadeOnceAndShownEachTime();
    void masterLedgerIsShownThroughTheWorkspace();
    void masterLedgerThatIsNotInstalledIsReported();
    void unnumberedReportHandlerGoesOnAfterAFailure_data();
    void unnumberedReportHandlerGoesOnAfterAFailure();
    void preferencesThatChangeSettingsOpenANewWorkspace();
    void preferencesWithoutChangesLeaveTheWorkspace();
    void missingMaintenanceWindowIsReported();
    void aboutOpensFromTheMenuAction();

    void exitRunsToItsEndAfterTheBackupWarning();
    void closeRequestsDuringTheExitAreIgnored();
    void everyOrdinaryEndLeavesNoLockFile_data();
    void everyOrdinaryEndLeavesNoLockFile();
    void idleTimeBelowTheLimitKeepsTheWindow();
    void idleTimeClosesTheWindowExactlyOnce();
    void idleTimerTicksOnItsOwn();
    void idleCloseWaitsForNoAnswerAndGivesTheBookUp();
    void idleTimeClosesAnOpenDialogFirst();
    void idleTimeEndsNestedModalLoopsTopDown();

private:
    std::unique_ptr<TestApp> m_app;
    // Unlike m_app, this folder lives as long as the test object, because initTestCase() hands it
    // out once for the whole run.
    QTemporaryDir m_storeDir;
    std::unique_ptr<ProgramRun> m_run;
    // missingMaintenanceWindowIsReported() lets this go early to take the registrations away. The
    // second reset in cleanup() then finds a null pointer and does nothing.
    std::unique_ptr<PlainMaintenanceDialogs> m_dialogs;
    // Held in an optional because the registration has to begin in init() and end in cleanup(),
    // not with the life of the test object.
    std::optional<ServiceWindows::ScopedFactory<LedgerSheetApi>> m_ledgerSheet;

    // Worked out from the current m_app, so it may be called only between init() and cleanup(),
    // and it gives a different file when the folder changes.
    QString dbPath() const { return m_app->file(QStringLiteral("Quorvale.mdb")); }
    // Starts the program on a database with two clients; the workspace is open.
    mdiMain& start();
    // A main window made and loaded, no workspace, no program start.
    mdiMain& bareWindow();
};

// Runs once, before the first init(), so the settings folder is in place before any test starts
// the program.
void tst_mdiMain::initTestCase()
{
    ProgramRun::useSettingsFolder(m_storeDir.path());
}

// The folder comes first because dbPath() and the files written by the tests depend on it. The
// program run and the window registrations follow, so start() finds them ready.
void tst_mdiMain::init()
{
    m_app = std::make_unique<TestApp>();
    m_run = std::make_unique<ProgramRun>();
    m_dialogs = std::make_unique<PlainMaintenanceDialogs>();
    registerReportWindows();
    // The factory makes a new fake on each call. That the same ledger is shown twice is thus the
    // program's doing, which masterLedgerIsMadeOnceAndShownEachTime() relies on.
    m_ledgerSheet.emplace([] { return std::make_unique<FakeLedgerSheet>(); });
}

// Undoes init() from the outside in. The scoped registrations go before resetAllFactories(), so
// nothing they might put back can reach the next test, and the folder goes last because the
// program's database lies in it.
void tst_mdiMain::cleanup()
{
    m_dialogs.reset();
    m_ledgerSheet.reset();
    ServiceWindows::resetAllFactories();
    m_run.reset();
    m_app.reset();
}

// The database must exist before Main() runs. The prompts object carries no expectations and ends
// with this function, so a test sets up its own script after the start.
mdiMain& tst_mdiMain::start()
{
    makeDatabase(dbPath());
    ScriptedPrompts prompts;
    Module1::Main();
    // Stops a debug build here if start-up made no main window, before the pointer is turned into
    // a reference.
    Q_ASSERT(Module1::MainWindow);
    return *Module1::MainWindow;
}

// Does by hand the few steps a lone window needs: a logger, the window, then its load. No database
// path is set and no connection is opened, so tests that need either must set it themselves.
mdiMain& tst_mdiMain::bareWindow()
{
    Module1::ErrorLogger = std::make_unique<cLogger>();
    Module1::MainWindow = new mdiMain;
    Module1::MainWindow->ensureLoaded();
    return *Module1::MainWindow;
}

// --- the tree ---------------------------------------------------------------------------

void tst_mdiMain::menuTree_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");   // "" for the menu bar
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("visible");

    // The visible flag defaults to true, so only the three hidden items spell it out. The item's
    // name doubles as the row name, so a failure names the menu item at once.
    auto row = [](const char* name, const char* parent, const char* caption, bool visible = true) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent)
                            << QString::fromLatin1(caption) << visible;
    };
    row("mnuFile", "", "&File");
    row("mnuPref", "mnuFile", "&Preferences...");
    row("mnuFileBackup", "mnuFile", "Backup and Restore Data");
    row("mnuFileRestore", "mnuFile", "Restore files from version 2.03", false);
    // A separator has no caption; menuTree() checks this row a second time for being a real
    // separator.
    row("mnuFileLine1", "mnuFile", "");
    row("mnuFileExit", "mnuFile", "E&xit");
    row("mnuAccounts", "", "&Accounts");
    row("mnuAccClients", "mnuAccounts", "Client &Information && Details");
    row("mnuAccClientMaster", "mnuAccounts", "Client Master Entry", false);
    row("mnuAccMasterLedger", "mnuAccounts", "&Master Ledger");
    row("mnuReports", "", "Re&ports");
    row("mnuRptAllClients", "mnuReports", "View Account &Reconciliation Report");
    row("mnuRptAllAccountsSummary", "mnuReports", "View All Accounts &Summary Report");
    row("mnuRptClientAccountDetails", "mnuReports", "View Client &Ledger Report");
    row("mnuRptTransList", "mnuReports", "View &Transaction List Reports");
    // The parent is itself an item of the Reports menu, so this row also checks that
    // mnuRptTransList can be looked up as a menu with entries of its own.
    row("mnuTranDebit", "mnuRptTransList", "&Debit List");
    row("mnuTranCredit", "mnuRptTransList", "&Credit List");
    row("mnuCompleteAccountRpt", "mnuReports", "View Complete Accounting Report");
    row("mnuAllClearedChecksRpt", "mnuReports", "View All Cleared Checks Report");
    row("mnuAllNonClearedChecksRpt", "mnuReports", "View All Non Cleared Checks Report");
    row("mnuAllClearedNonClearedCheckRpt", "mnuReports", "View All Cleared Non-Cleared Checks Report");
    row("mnuAllClearedNonClearedCheckDepositRpt", "mnuReports", "View All Checks/ Deposits (Cleared/ Non-Cleared)");
    row("mnuHelp", "", "&Help");
    row("mnuHelpQuorvale", "mnuHelp", "Quorvale Help", false);
    row("mnuHelpAbout", "mnuHelp", "&About");
}

// Each row gets its own loaded window with no workspace, so the captions and states are those from
// before the program switches anything.
void tst_mdiMain::menuTree()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QString, caption);
    QFETCH(bool, visible);

    mdiMain& mdi = bareWindow();
    QAction* item = mdi.menuItem(name);
    QVERIFY(item);
    QCOMPARE(item->objectName(), name);
    QCOMPARE(item->text(), caption);
    QCOMPARE(item->isVisible(), visible);
    // For hidden items the enabled state is left open; only what a user can see has to be usable
    // at this point.
    if (visible)
        QVERIFY(item->isEnabled());
    // Finding the item by object name among the window's children shows that it belongs to the
    // window's object tree, not merely to the lookup behind menuItem().
    QVERIFY(mdi.findChildren<QObject*>(name).contains(item));

    // An empty parent means the menu bar. For mnuFile the siblings are the bar's own actions; for
    // mnuPref they are the actions of the menu called mnuFile.
    const QList<QAction*> siblings = parent.isEmpty() ? mdi.menuBar()->actions() : mdi.menu(parent)->actions();
    QVERIFY(siblings.contains(item));
    if (name == QLatin1String("mnuFileLine1"))
        QVERIFY(item->isSeparator());
}

void tst_mdiMain::noItemHasAShortcutOrACheckMark()
{
    mdiMain& mdi = bareWindow();
    const QList<QAction*> items = mdi.findChildren<QAction*>();
    int named = 0;
    for (QAction* a : items) {
        // Qt adds actions of its own to some widgets; the name prefix leaves those out of the
        // check.
        if (!a->objectName().startsWith(QLatin1String("mnu")))
            continue;
        ++named;
        QVERIFY2(a->shortcut().isEmpty(), qPrintable(a->objectName()));
        QVERIFY2(!a->isCheckable(), qPrintable(a->objectName()));
    }
    // Keeps the loop from passing because it found nothing. 25 is the number of rows in
    // menuTree_data().
    QVERIFY(named >= 25);
    // The menu bar's order.
    QStringList top;
    for (QAction* a : mdi.menuBar()->actions())
        top << a->text();
    // The extra parentheses keep the commas of the list from being read as separate macro
    // arguments.
    QCOMPARE(top, (QStringList{"&File", "&Accounts", "Re&ports", "&Help"}));
}

// Separates making the window from loading it. The window is made without ensureLoaded(), and the
// first use of DLG() has to do the load.
void tst_mdiMain::firstUseOfTheDialogLoadsTheWindow()
{
    Module1::MainWindow = new mdiMain;
    mdiMain& mdi = *Module1::MainWindow;
    QVERIFY(!mdi.isLoaded());
    QVERIFY(!mdi.isVisible());
    // The restore item is hidden by the load, not by the constructor, so it still counts as
    // visible here.
    QVERIFY(mdi.menuItem(QStringLiteral("mnuFileRestore"))->isVisible());
    QVERIFY(!mdi.itmrClose()->Enabled());

    // Setting InitDir is incidental; calling DLG() is what loads the window. The checks below are
    // the ones above turned round, except that the window stays hidden.
    mdi.DLG().InitDir = m_app->folder();
    QVERIFY(mdi.isLoaded());
    QVERIFY(!mdi.isVisible());   // loaded, still hidden
    QVERIFY(!mdi.menuItem(QStringLiteral("mnuFileRestore"))->isVisible());
    QVERIFY(mdi.itmrClose()->Enabled());
    // The interval is in milliseconds: 15 * 60 * 1000 = 900000, a quarter of an hour.
    QCOMPARE(mdi.itmrClose()->InactiveInterval(), 900000);
}

// The date and time panels read the test Clock, not the machine's, which is why fixed texts can be
// expected. Panels are numbered from 1.
void tst_mdiMain::statusBarHasThreePanels()
{
    mdiMain& mdi = bareWindow();
    PanelStatusBar* bar = mdi.StatusBar1();
    QVERIFY(bar);
    QCOMPARE(bar->objectName(), QStringLiteral("StatusBar1"));
    QCOMPARE(bar->panelText(1), QStringLiteral("Ready"));
    QCOMPARE(bar->panelText(2), QStringLiteral("3/15/2024"));
    QCOMPARE(bar->panelText(3), QStringLiteral("10:00 AM"));
    // 3 h 5 min is 11,100,000 ms. From 10:00 AM this leads to 1:05 PM, past noon, so the change to
    // PM and to the 12-hour form is covered too.
    Clock::advance(3 * 3600 * 1000 + 5 * 60 * 1000);
    // Called by hand so that the test need not wait for a real tick to redraw the panel.
    bar->refreshClock();
    QCOMPARE(bar->panelText(3), QStringLiteral("1:05 PM"));

    mdi.setStatusText(QStringLiteral("Printing Check..."));
    QCOMPARE(bar->panelText(1), QStringLiteral("Printing Check..."));
    QCOMPARE(mdi.statusText(), QStringLiteral("Printing Check..."));
}

// Follows the same items through three states. With the workspace open, the item that opens it and
// the backup are off and the ledger is on; once it is closed, all three are the other way round.
void tst_mdiMain::menuStatesBeforeDuringAndAfterTheWorkspace()
{
    // The items that are switched off when the workspace closes. The remaining report items stay
    // as they are, for which mnuCompleteAccountRpt is the sample below.
    const QStringList reportItems = {"mnuReports",   "mnuRptAllClients", "mnuRptAllAccountsSummary",
                                     "mnuRptTransList", "mnuTranDebit",  "mnuTranCredit"};
    auto enabled = [](mdiMain& m, const QString& name) { return m.menuItem(name)->isEnabled(); };

    // Before: as designed, everything enabled.
    {
        mdiMain& before = bareWindow();
        for (const QString& n : reportItems + QStringList{"mnuAccClients", "mnuAccMasterLedger", "mnuFileBackup"})
            QVERIFY2(enabled(before, n), qPrintable(n));
        // Clears this window away so that start() begins from nothing. The reference must not be
        // used after this call, hence the block.
        ProgramRun::resetProgram();
    }

    mdiMain& mdi = start();
    // During.
    QVERIFY(!enabled(mdi, "mnuAccClients"));
    QVERIFY(enabled(mdi, "mnuAccMasterLedger"));
    QVERIFY(!enabled(mdi, "mnuFileBackup"));
    for (const QString& n : reportItems)
        QVERIFY2(enabled(mdi, n), qPrintable(n));
    // Looks at the action that opens the Reports menu as well, since a disabled one would make the
    // entries unreachable even if they were enabled themselves.
    QVERIFY(mdi.menu(QStringLiteral("mnuReports"))->menuAction()->isEnabled());

    // After the user closed the workspace.
    Module1::ParentForm->Unload();
    // Unloading the workspace closes the connection but keeps the connection object, so it may
    // still be asked whether it is open.
    QVERIFY(!Module1::DbConnection->isOpen());
    QVERIFY(enabled(mdi, "mnuAccClients"));
    QVERIFY(!enabled(mdi, "mnuAccMasterLedger"));
    QVERIFY(enabled(mdi, "mnuFileBackup"));
    for (const QString& n : reportItems)
        QVERIFY2(!enabled(mdi, n), qPrintable(n));
    // The other report items are not switched one by one.
    QVERIFY(enabled(mdi, "mnuCompleteAccountRpt"));
    QVERIFY(mdi.isVisible());
}

// Closing the workspace hides and unloads it without destroying it, and the menu item has to bring
// the same window back in the same shape, with its connection open again.
void tst_mdiMain::reopeningTheWorkspaceFromTheMenu()
{
    mdiMain& mdi = start();
    mdi.show();
    // Shown once the workspace has laid its lists out, however long that
    // takes on a loaded machine.
    EventLoopWait::until([&] { return mdi.windowHandle() && mdi.windowHandle()->isExposed(); });
    QCoreApplication::processEvents();
    // At start-up the workspace fills the main window's area.
    const QRect filled = mdi.workspaceWindow()->geometry();
    QCOMPARE(filled, mdi.mdiArea()->viewport()->rect());
    // A QPointer turns null if the window is destroyed, so the comparison after the reopening
    // shows that the first window survived.
    QPointer<frmParent> first = Module1::ParentForm.data();
    Module1::ParentForm->Unload();
    QVERIFY(!mdi.workspaceWindow()->isVisible());

    // The schema upkeep runs again: the client search captions come back.
    {
        // The block lets go of this handle before the workspace opens the database again.
        auto db = Database::open(dbPath());
        db->execute(QStringLiteral("DELETE FROM Search WHERE TableName = 'Client'"));
    }
    ScriptedPrompts prompts;
    mdi.mnuAccClients_Click();
    QCOMPARE(Module1::ParentForm.data(), first.data());   // the same window, loaded again
    QVERIFY(Module1::ParentForm->isLoaded());
    QVERIFY(mdi.workspaceWindow()->isVisible());
    QVERIFY(mdi.workspaceWindow()->isMaximized());
    // It comes back as it opened at start-up: filling the area, not at its
    // design size in the middle.
    QCoreApplication::processEvents();
    QCOMPARE(mdi.workspaceWindow()->geometry(), filled);
    QVERIFY(Module1::DbConnection->isOpen());
    QVERIFY(!mdi.menuItem(QStringLiteral("mnuAccClients"))->isEnabled());
    // A client is selected again after the reload, not just an empty list shown.
    QCOMPARE(Module1::ParentForm->currentClientID() > 0, true);
    auto db = Database::open(dbPath());
    QVERIFY(db->query(QStringLiteral("SELECT COUNT(*) FROM Search WHERE TableName = 'Client'")).value(0).toInt() > 0);
    // The workspace was loaded again inside its old frame; a second subwindow would mean that a
    // new frame had been put around it.
    QCOMPARE(mdi.mdiArea()->subWindowList().size(), 1);
}

// Sets up a database that is found but cannot be opened, so the attempt fails at the connection
// and not at the search for the file.
void tst_mdiMain::workspaceDoesNotOpenWhenTheConnectionFails()
{
    mdiMain& mdi = bareWindow();
    QVERIFY(m_app->writeFile(QStringLiteral("Broken.mdb"), QByteArray("this is no database at all")));
    Module1::Options.DatabasePath = m_app->file(QStringLiteral("Broken.mdb"));
    // Start-up has not run on a bare window, so the flag is set by hand; the file does exist.
    Module1::DatabaseFound = true;

    ScriptedPrompts prompts;
    // The order counts: first the error report that names the failing routine, then the program's
    // own message 704.
    prompts.expectMsgBoxContaining(QStringLiteral("Module1.SetConnection"), Vb::OK);
    prompts.expectMsgBox(Module1::LoadRES(704), Vb::OK).withStyle(Vb::OKOnly | Vb::Exclamation);
    QVERIFY(!mdi.ShowParentForm());
    QVERIFY(prompts.verifyDone());   // one report and 704, nothing after
    QVERIFY(!Module1::ParentForm);
    // The failed attempt leaves the opening item usable for another try. The ledger item, enabled
    // on a bare window, has been switched off on the way.
    QVERIFY(mdi.menuItem(QStringLiteral("mnuAccClients"))->isEnabled());
    QVERIFY(!mdi.menuItem(QStringLiteral("mnuAccMasterLedger"))->isEnabled());
}

// With no database set, the attempt ends before a connection object is even made, and silently.
// That sets it apart from the broken file above, which brings up two boxes.
void tst_mdiMain::workspaceDoesNotOpenWithoutADatabase()
{
    mdiMain& mdi = bareWindow();
    ScriptedPrompts prompts;
    QVERIFY(!mdi.ShowParentForm());
    QVERIFY(!Module1::DbConnection);
    QCOMPARE(prompts.records().size(), 0);
}

// --- the handlers -------------------------------------------------------------------------

void tst_mdiMain::reportItemsOpenTheirFilterDialogs_data()
{
    // Ten items share four dialogs. The caption column is therefore what tells whether a handler
    // prepared the shared dialog for its own report.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("caption");

    QTest::newRow("reconciliation") << "mnuRptAllClients" << "frmFilterAccRec" << "Account & Reconciliation";
    QTest::newRow("summary") << "mnuRptAllAccountsSummary" << "frmFilter" << "Client Summary Report";
    QTest::newRow("client ledger") << "mnuRptClientAccountDetails" << "frmFilterAccRec" << "Client ledger detail";
    QTest::newRow("debit list") << "mnuTranDebit" << "frmFilterTrans" << "Transaction List Debit Report";
    QTest::newRow("credit list") << "mnuTranCredit" << "frmFilterTrans" << "Transaction List Credit Report";
    QTest::newRow("complete") << "mnuCompleteAccountRpt" << "frmFilterAccRec" << "Client Complete Account Details";
    QTest::newRow("cleared checks") << "mnuAllClearedChecksRpt" << "frmFilterCheck" << "All Cleared Checks Details";
    QTest::newRow("non cleared checks") << "mnuAllNonClearedChecksRpt" << "frmFilterCheck"
                                        << "All Non Cleared Checks Details";
    QTest::newRow("all checks") << "mnuAllClearedNonClearedCheckRpt" << "frmFilterCheck"
                                << "All Cleared & Non Cleared Checks Details";
    QTest::newRow("checks and deposits") << "mnuAllClearedNonClearedCheckDepositRpt" << "frmFilterAccRec"
                                         << "All Checks and Deposits Details";
}

// The title is copied out while the dialog is open and compared after the handler has returned, as
// the dialog need not exist by then.
void tst_mdiMain::reportItemsOpenTheirFilterDialogs()
{
    QFETCH(QString, item);
    QFETCH(QString, dialog);
    QFETCH(QString, caption);

    mdiMain& mdi = start();
    ScriptedPrompts prompts;
    QString seen;
    prompts.expectDialog(dialog, [&](QDialog& d) {
        seen = d.windowTitle();
        d.reject();
    });
    // Going through the action and not the handler also covers the connection between the two, row
    // by row.
    mdi.menuItem(item)->trigger();
    QVERIFY(prompts.verifyDone());
    QCOMPARE(seen, caption);
}

void tst_mdiMain::reportItemRunsItsReportInTheReportWindowAndPrintsIt_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("title");
    QTest::newRow("summary") << "mnuRptAllAccountsSummary" << "frmFilter" << "rptAllclientSummary"
                             << "All Clients summary Report";
    QTest::newRow("credit list") << "mnuTranCredit" << "frmFilterTrans" << "rptTransCredit"
                                 << "Transaction Credit List";
    QTest::newRow("debit list") << "mnuTranDebit" << "frmFilterTrans" << "rptTransDebit"
                                << "Transaction Debit List";
}

// Reports menu, its dialog, Report: the report window opens above the
// dialog with the report's title and pages; its Print, after the print
// dialog, writes the same number of pages; closing it returns to the
// dialog, which Close then closes.
void tst_mdiMain::reportItemRunsItsReportInTheReportWindowAndPrintsIt()
{
    QFETCH(QString, item);
    QFETCH(QString, dialog);
    QFETCH(QString, layout);
    QFETCH(QString, title);

    mdiMain& mdi = start();
    {
        auto db = Database::open(dbPath());
        // One deposit of 1000 with a debit of 0 for client 1, the first of the two from
        // makeDatabase(), so the reports have a transaction to draw on.
        db->execute(QStringLiteral("INSERT INTO Trans (ClientID, TransDate, ChkNo, FileNo, CName, PayTo, Details, "
                                   "Debit, Deposit, Status) VALUES (1, '2024-02-01', '', 'F-1', 'Alder', '', 'Retainer', "
                                   "0, 1000, 'C')"));
    }
    QTemporaryDir dir;
    // A single made-up printer, also the default, makes the test independent of the printers on
    // the machine.
    Printers::ScopedFake printers({QStringLiteral("Front Desk")}, QStringLiteral("Front Desk"));
    // Printed pages go to a PDF file in the temporary folder, where their number can be read back.
    PageOutput::ScopedRedirect redirect(dir.filePath(QStringLiteral("printed.pdf")));

    ScriptedPrompts prompts;
    int shownPages = 0;
    QWidget* reportOwner = nullptr;
    QDialog* filterDialog = nullptr;
    // The scripts nest. Report, triggered in here, opens the report window, whose own script
    // prints and meets the print dialog; only when that window closes does control return to the
    // next statement here.
    prompts.expectDialog(dialog, [&](QDialog& d) {
        filterDialog = &d;
        d.findChild<QAction*>(QStringLiteral("Report"))->trigger();
        QVERIFY(d.isVisible()); // back in the dialog after the report window
        d.findChild<QAction*>(QStringLiteral("Close"))->trigger();
    });
    prompts.expectDialog(layout, [&](QDialog& window) {
        // A cast to a reference throws when the window is of another type, so a wrong window
        // cannot pass unnoticed.
        auto& preview = dynamic_cast<ReportPreview&>(window);
        QCOMPARE(preview.windowTitle(), title);
        reportOwner = preview.parentWidget();
        // All pages are laid out before they are counted, so the number can stand against that of
        // the printed file.
        preview.pages().layOutAll();
        shownPages = preview.pages().count();
        QCOMPARE(preview.printReport().kind, ReportOutcome::Kind::Printed);
        preview.actClose->trigger();
    });
    prompts.expectPrintDialog(PrintDialogResult::chosen(QStringLiteral("Front Desk")));
    mdi.menuItem(item)->trigger();
    QVERIFY(prompts.verifyDone());
    // Both windows may be gone by now. Only the addresses noted while they were open are compared.
    QCOMPARE(reportOwner, filterDialog);
    QVERIFY(shownPages >= 1);
    // One print job, and its PDF has as many pages as the window showed.
    QCOMPARE(PageOutput::records().size(), 1);
    QCOMPARE(PdfText::read(PageOutput::records().at(0).pdfPath).pageCount(), shownPages);
}

// Checks what the handler does to the shared dialog before showing it: the sort choices, the extra
// check box and the changed heights.
void tst_mdiMain::checksAndDepositsDialogIsPrepared()
{
    mdiMain& mdi = start();
    ScriptedPrompts prompts;
    prompts.expectDialog(QStringLiteral("frmFilterAccRec"), [](QDialog& d) {
        // The cast is unchecked; it relies on the dialog under this name having been made as a
        // FilterAccRecApi.
        auto& dlg = static_cast<FilterAccRecApi&>(d);
        // For this report the combo box holds the sort order, in spite of its name, with Date
        // chosen beforehand.
        QComboBox& sort = dlg.cmbClientStatus();
        QCOMPARE(sort.count(), 3);
        QCOMPARE(sort.itemText(0), QStringLiteral("Client Name"));
        QCOMPARE(sort.itemText(1), QStringLiteral("Date"));
        QCOMPARE(sort.itemText(2), QStringLiteral("Check No"));
        QCOMPARE(sort.currentIndex(), 1);
        // Asks whether the box would show within the dialog, so the answer does not depend on the
        // dialog itself being on screen.
        QVERIFY(dlg.chkAllRpt().isVisibleTo(&dlg));
        // The expected sizes are given in twips and converted as pixels are needed, so no pixel
        // number is tied to one screen resolution.
        QCOMPARE(dlg.fraClient().height(), Twips::toPixels(1700));
        QCOMPARE(dlg.height(), Twips::toPixels(2900));
        d.reject();
    });
    mdi.mnuAllClearedNonClearedCheckDepositRpt_Click();
    QVERIFY(prompts.verifyDone());
}

// The menu item is disabled while the workspace is open, so the handler is called directly. It has
// to refuse by itself and not rely on the item's state.
void tst_mdiMain::backupIsRefusedWhileTheWorkspaceIsOpen()
{
    mdiMain& mdi = start();
    ScriptedPrompts prompts;
    prompts.expectMsgBox(QStringLiteral("Please Close all the open forms before proceeding with the Backup Process."),
                         Vb::OK)
        .withStyle(Vb::OKOnly | Vb::Exclamation)
        .withTitle(QStringLiteral("Quorvale"));
    mdi.mnuFileBackup_Click();
    QVERIFY(prompts.verifyDone());   // and no dialog
}

void tst_mdiMain::backupOpensWhileTheWorkspaceIsClosed()
{
    mdiMain& mdi = start();
    Module1::ParentForm->Unload();
    ScriptedPrompts prompts;
    bool held = false;
    prompts.expectDialog(QStringLiteral("frmBackup"), [&](QDialog& d) {
        // The window gives out the backup dialog only while it is open, so the pointer is compared
        // in here; after the handler returns it has to be null again.
        held = mdi.backupDialog() == &d;
        d.reject();
    });
    mdi.menuItem(QStringLiteral("mnuFileBackup"))->trigger();
    QVERIFY(prompts.verifyDone());
    QVERIFY(held);
    QVERIFY(!mdi.backupDialog());
}

// The item is never visible once the window is loaded, so its handler is called directly. Whether
// the restore program lies in the application folder decides between the box and the start.
void tst_mdiMain::restoreItemStaysHiddenAndNeedsItsProgram()
{
    mdiMain& mdi = start();
    QVERIFY(!mdi.menuItem(QStringLiteral("mnuFileRestore"))->isVisible());
    {
        // The block ends the first script before the second one begins, so the two calls of the
        // handler are judged apart.
        ScriptedPrompts prompts;
        prompts.expectMsgBox(QStringLiteral("Restore Quorvale Module not found in the Application Path!"), Vb::OK)
            .withStyle(Vb::OKOnly | Vb::Critical);
        mdi.mnuFileRestore_Click();
        QVERIFY(prompts.verifyDone());
    }
    // The file only has to exist; the start that follows is met by the script's expectation, by
    // its full path.
    QVERIFY(m_app->writeFile(QStringLiteral("RestoreQuorvale.exe"), QByteArray("#!/bin/sh\n")));
    ScriptedPrompts prompts;
    prompts.expectStartProgram(m_app->file(QStringLiteral("RestoreQuorvale.exe")));
    mdi.mnuFileRestore_Click();
    QVERIFY(prompts.verifyDone());
    QVERIFY(!mdi.menuItem(QStringLiteral("mnuFileRestore"))->isVisible());
}

// Two expectations with the same name are met in turn, one for each click. The first click makes
// the ledger and shows it, the second only shows it.
void tst_mdiMain::masterLedgerIsMadeOnceAndShownEachTime()
{
    mdiMain& mdi = start();
    QVERIFY(!Module1::LedgerWindow());
    ScriptedPrompts prompts;
    QDialog* firstShown = nullptr;
    QDialog* secondShown = nullptr;
    prompts.expectDialog(QStringLiteral("frmLedgerSheet"), [&](QDialog& d) {
        firstShown = &d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Master Ledger"));
        d.reject();
    });
    prompts.expectDialog(QStringLiteral("frmLedgerSheet"), [&](QDialog& d) {
        secondShown = &d;
        d.reject();
    });
    mdi.mnuAccMasterLedger_Click();
    QVERIFY(Module1::LedgerWindow());
    mdi.mnuAccMasterLedger_Click();
    QVERIFY(prompts.verifyDone());
    QVERIFY(firstShown);
    QCOMPARE(firstShown, secondShown);
    // Equal addresses alone could come from reused memory; that Module1 still holds this very
    // dialog rules that out.
    QCOMPARE(static_cast<QDialog*>(Module1::LedgerWindow()), firstShown);
}

// Without a registered master ledger the menu item says so and the program
// goes on.
void tst_mdiMain::masterLedgerThatIsNotInstalledIsReported()
{
    mdiMain& mdi = start();
    // An empty factory covers the fake ledger from init() for the length of this test.
    const ServiceWindows::ScopedFactory<LedgerSheetApi> none{ServiceWindows::Factory<LedgerSheetApi>()};
    ScriptedPrompts prompts;
    // An announced message must really arrive: Qt Test fails the test when an ignored warning
    // never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no factory is registered for LedgerSheetApi"));
    prompts.expectMsgBoxContaining(QStringLiteral("The master ledger is not installed."), Vb::OK);
    mdi.mnuAccMasterLedger_Click();
    QVERIFY(prompts.verifyDone());
    QVERIFY(!Module1::LedgerWindow());
    QVERIFY(Module1::ParentForm);
}

// The menu item makes the ledger when there is none and then leaves the
// showing to the workspace's own Ledger button: without a workspace there
// is nothing to press.
void tst_mdiMain::masterLedgerIsShownThroughTheWorkspace()
{
    mdiMain& mdi = start();
    // Keeps hold of the workspace while Module1 forgets it.
    QPointer<frmParent> workspace = Module1::ParentForm;
    QVERIFY(workspace);
    // Only the program's pointer is cleared; the workspace itself stays loaded, so the handler can
    // make the ledger but has no button to press.
    Module1::ParentForm = nullptr;

    ScriptedPrompts prompts;
    prompts.expectMsgBoxContaining(QStringLiteral("fMdi.mnuAccMasterLedger_Click Line number :20"), Vb::OK);
    mdi.mnuAccMasterLedger_Click();
    // Put back before the first check, because a failed QVERIFY leaves the test at once and
    // cleanup() should find the program whole.
    Module1::ParentForm = workspace;
    QVERIFY(prompts.verifyDone());   // the report, and no ledger on screen
    QVERIFY(Module1::LedgerWindow());
    QCOMPARE(Module1::LedgerForm.data(), Module1::LedgerWindow());
}

void tst_mdiMain::unnumberedReportHandlerGoesOnAfterAFailure_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("source");
    QTest::newRow("cleared") << "mnuAllClearedChecksRpt" << "fMdi.mnuAllClearedChecksRpt_Click Line number :0";
    QTest::newRow("non cleared") << "mnuAllNonClearedChecksRpt"
                                 << "fMdi.mnuAllNonClearedChecksRpt_Click Line number :0";
    QTest::newRow("all") << "mnuAllClearedNonClearedCheckRpt"
                         << "fMdi.mnuAllClearedNonClearedCheckRpt_Click Line number :0";
}

// A failing statement is reported with line 0 and the dialog is shown all the same.
void tst_mdiMain::unnumberedReportHandlerGoesOnAfterAFailure()
{
    QFETCH(QString, item);
    QFETCH(QString, source);

    mdiMain& mdi = bareWindow();
    // Replaces the usual check list dialog for this test, so the handler's call for the report
    // type throws.
    ServiceWindows::ScopedFactory<FilterCheckApi> refusing([] { return std::make_unique<RefusingFilterCheck>(); });
    ScriptedPrompts prompts;
    // First the report of the error, then the dialog: the handler carries on with the statement
    // after the failing one.
    prompts.expectMsgBoxContaining(source, Vb::OK);
    prompts.expectDialog(QStringLiteral("frmFilterCheck"), ScriptedPrompts::reject());
    mdi.menuItem(item)->trigger();
    QVERIFY(prompts.verifyDone());
}

// The opposite of a reopening from the menu: here the old workspace is destroyed, so the handler
// has to build a new one and connect again.
void tst_mdiMain::preferencesThatChangeSettingsOpenANewWorkspace()
{
    mdiMain& mdi = start();
    ServiceWindows::ScopedFactory<PreferencesApi> prefs([] { return std::make_unique<ChangingPreferences>(); });
    // Turns null when the workspace is deleted, which later proves that the old window went and
    // was not simply loaded again.
    QPointer<frmParent> old = Module1::ParentForm.data();

    ScriptedPrompts prompts;
    prompts.expectDialog(QStringLiteral("frmPreferences"), [](QDialog& d) {
        // What the real dialog does when it saved a new path: the workspace goes.
        Module1::ParentForm->Unload();
        // The order matters: the unload needs a living window, and the program's pointer is
        // cleared last so that the handler sees no workspace when the dialog returns.
        delete Module1::ParentForm.data();
        Module1::ParentForm = nullptr;
        d.accept();
    });
    mdi.mnuPref_Click();
    QVERIFY(prompts.verifyDone());
    QVERIFY(old.isNull());
    QVERIFY(Module1::ParentForm);
    QVERIFY(Module1::ParentForm->isLoaded());
    QVERIFY(mdi.workspaceWindow()->isVisible());
    QVERIFY(Module1::DbConnection->isOpen());
    QCOMPARE(Module1::ParentForm->clientView(), int(frmParent::ActiveView));
    // The workspace lays its lists out again before the old window goes:
    // waited for as long as that takes on a loaded machine.
    EventLoopWait::until([&] { return mdi.mdiArea()->subWindowList().size() == 1; });
}

// The cancelled dialog reports no change, so the handler must leave the same workspace loaded, not
// an equal one made anew.
void tst_mdiMain::preferencesWithoutChangesLeaveTheWorkspace()
{
    mdiMain& mdi = start();
    QPointer<frmParent> workspace = Module1::ParentForm.data();
    ScriptedPrompts prompts;
    prompts.expectDialog(QStringLiteral("frmPreferences"), ScriptedPrompts::reject());
    mdi.menuItem(QStringLiteral("mnuPref"))->trigger();
    QVERIFY(prompts.verifyDone());
    QCOMPARE(Module1::ParentForm.data(), workspace.data());
    QVERIFY(workspace->isLoaded());
}

void tst_mdiMain::missingMaintenanceWindowIsReported()
{
    mdiMain& mdi = start();
    // With the workspace open the backup would be refused before its window was even asked for.
    Module1::ParentForm->Unload();
    m_dialogs.reset();   // nothing registered for the two windows
    ScriptedPrompts prompts;
    QTest::ignoreMessage(QtWarningMsg, "Quorvale: no factory is registered for PreferencesApi");
    QTest::ignoreMessage(QtWarningMsg, "Quorvale: no factory is registered for BackupApi");
    prompts.expectMsgBoxContaining(QStringLiteral("The preferences window is not installed."), Vb::OK);
    prompts.expectMsgBoxContaining(QStringLiteral("The backup window is not installed."), Vb::OK);
    // Both handlers run in a row: a missing window ends in a warning and a box, and the next item
    // still works.
    mdi.mnuPref_Click();
    mdi.mnuFileBackup_Click();
    QVERIFY(prompts.verifyDone());
    QVERIFY(!mdi.backupDialog());
}

void tst_mdiMain::aboutOpensFromTheMenuAction()
{
    mdiMain& mdi = bareWindow();
    // Registers the real about box, so the version label compared below is filled by its own code.
    ServiceWindows::ScopedFactory<AboutApi> about([] { return std::make_unique<frmAbout>(); });
    ScriptedPrompts prompts;
    prompts.expectDialog(QStringLiteral("frmAbout"), [](QDialog& d) {
        QVERIFY(dynamic_cast<frmAbout*>(&d));
        QCOMPARE(static_cast<frmAbout&>(d).lblVersion()->text(), QStringLiteral("Version: ") + Module1::Options.CURRENTVERSION);
        d.accept();
    });
    mdi.menuItem(QStringLiteral("mnuHelpAbout"))->trigger();
    QVERIFY(prompts.verifyDone());

    // Without a registered about box the item says so.
    ServiceWindows::ScopedFactory<AboutApi> none({});
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no factory is registered for AboutApi"));
    prompts.expectMsgBoxContaining(QStringLiteral("The about box is not installed."), Vb::OK);
    mdi.menuItem(QStringLiteral("mnuHelpAbout"))->trigger();
    QVERIFY(prompts.verifyDone());
}

// --- the end ---------------------------------------------------------------------------------

void tst_mdiMain::exitRunsToItsEndAfterTheBackupWarning()
{
    mdiMain& mdi = start();
    Module1::ParentForm->Unload();
    // Leaves an open connection without a loaded workspace. In this state the backup is refused,
    // and the exit has to go on past that refusal.
    Module1::SetConnection();   // open again, with the workspace closed
    QVERIFY(Module1::DbConnection->isOpen());

    ScriptedPrompts prompts;
    prompts.expectMsgBox(QStringLiteral("Do you want to backup your database?"), Vb::Yes);
    prompts.expectMsgBox(QStringLiteral("Please Close all the open forms before proceeding with the Backup Process."),
                         Vb::OK)
        .withStyle(Vb::OKOnly | Vb::Exclamation);
    // The script reads in order: the question, the refusal, then the end with exit code 0.
    prompts.expectEndProgram(0);
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, mdi.mnuFileExit_Click());
    QVERIFY(prompts.verifyDone());
    // The rest of the exit ran: settings saved, objects released.
    QVERIFY(!Module1::DbConnection);
    QVERIFY(!Module1::ErrorLogger);
    QVERIFY(QFile::exists(Module1::PreferenceFilePath()));
}

// The backup dialog runs inside the exit, so the user and the idle timer can ask for another close
// while the first is under way. None of these requests may ask again, end the program early or
// leave a close waiting.
void tst_mdiMain::closeRequestsDuringTheExitAreIgnored()
{
    mdiMain& mdi = start();
    ScriptedPrompts prompts;
    prompts.expectMsgBox(QStringLiteral("Do you want to backup your database?"), Vb::Yes);
    prompts.expectDialog(QStringLiteral("frmBackup"), [&](QDialog& d) {
        QVERIFY(mdi.exiting());
        QVERIFY(!mdi.close());              // the close box again
        // Returns without an exception and without a second question, or the script would not
        // match.
        mdi.mnuFileExit_Click();            // File > Exit again
        mdi.itmrClose_UserInactive();       // the idle timer
        QVERIFY(!mdi.idleClosePending());
        d.reject();
    });
    prompts.expectEndProgram(0);
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, mdi.mnuFileExit_Click());
    QVERIFY(prompts.verifyDone());
    QCoreApplication::sendPostedEvents();   // nothing was left to run later
    // The question, the backup dialog and one end; a repeated exit would have added to them.
    QCOMPARE(prompts.records().size(), 3);
}

void tst_mdiMain::everyOrdinaryEndLeavesNoLockFile_data()
{
    QTest::addColumn<bool>("idle");
    QTest::newRow("File > Exit") << false;
    QTest::newRow("idle close") << true;
}

// The program ends at once, skipping every destructor: its locks are given
// up on the way, so that no file is left for the next user to stumble on.
void tst_mdiMain::everyOrdinaryEndLeavesNoLockFile()
{
    QFETCH(bool, idle);
    mdiMain& mdi = start();
    QCoreApplication::processEvents();
    const QString programLock = InstanceLock::defaultPath();
    const QString bookLock = InstanceLock::databaseLockPath(dbPath());
    // Both locks are checked for first, or their absence at the end would prove nothing.
    QVERIFY(QFile::exists(programLock));
    QVERIFY(QFile::exists(bookLock));

    ScriptedPrompts prompts;
    if (!idle) // the idle close asks nothing
        prompts.expectMsgBox(QStringLiteral("Do you want to backup your database?"), Vb::No);
    prompts.expectEndProgram(0);
    if (idle) {
        // One millisecond past the limit of 900000. The tick is then made by hand and only queues
        // the close, which runs when the posted events are sent.
        Clock::advance(900001);
        mdi.itmrClose()->tmrInactive_Timer();
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, QCoreApplication::sendPostedEvents());
    } else {
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, mdi.mnuFileExit_Click());
    }
    QVERIFY(prompts.verifyDone());
    QVERIFY(!QFile::exists(programLock));
    QVERIFY(!QFile::exists(bookLock));
    // Taking the lock shows more than a missing file: another run could really open this database.
    InstanceLock nextRun(bookLock, dbPath());
    QVERIFY(nextRun.tryAcquire());
}

// The limit itself does not count as idle: 900000 ms keeps the window, 900001 ms closes it.
void tst_mdiMain::idleTimeBelowTheLimitKeepsTheWindow()
{
    mdiMain& mdi = start();
    ScriptedPrompts prompts;
    Clock::advance(900000);   // exactly the limit
    mdi.itmrClose()->tmrInactive_Timer();
    // Delivers whatever the tick may have queued, so a close waiting in the queue would show here.
    QCoreApplication::sendPostedEvents();
    QVERIFY(!mdi.idleClosePending());
    QVERIFY(!mdi.exiting());
    QVERIFY(mdi.isVisible());
}

void tst_mdiMain::idleTimeClosesTheWindowExactlyOnce()
{
    mdiMain& mdi = start();
    ScriptedPrompts prompts;
    prompts.expectEndProgram(0);

    Clock::advance(900001);
    mdi.itmrClose()->tmrInactive_Timer();
    QVERIFY(mdi.idleClosePending());
    QVERIFY(!mdi.itmrClose()->Enabled());
    // Still idle: the control raises again, the window does not act again.
    Clock::advance(1000);
    // Ticks made by hand reach the window although the timer is off, so the window itself has to
    // ignore them while a close is pending.
    mdi.itmrClose()->tmrInactive_Timer();
    mdi.itmrClose()->tmrInactive_Timer();
    QVERIFY(!mdi.exiting());   // it closes from the event loop

    QVERIFY_THROWS_EXCEPTION(ProgramEnded, QCoreApplication::sendPostedEvents());
    QVERIFY(prompts.verifyDone());
    QVERIFY(mdi.exiting());
    QVERIFY(!Module1::DbConnection);
    QCoreApplication::sendPostedEvents();
    // The end is the only thing on record: no question, and no second end from the extra ticks.
    QCOMPARE(prompts.records().size(), 1);
}

// No tick is made by hand. The timer itself must fire in the real event loop, within the five
// seconds of the helper, and read the idle time from the advanced Clock.
void tst_mdiMain::idleTimerTicksOnItsOwn()
{
    mdiMain& mdi = start();
    ScriptedPrompts prompts;
    prompts.expectEndProgram(0);
    Clock::advance(900001);
    QVERIFY(eventLoopEndsProgram());
    QVERIFY(prompts.verifyDone());
    QVERIFY(mdi.exiting());
}

// A question on screen at the idle close would wait for someone who went
// home, holding the book: here nobody answers any box, and the program must
// end all the same, leaving the book to the next user.
void tst_mdiMain::idleCloseWaitsForNoAnswerAndGivesTheBookUp()
{
    mdiMain& mdi = start();
    QCoreApplication::processEvents();
    const QString bookLock = InstanceLock::databaseLockPath(dbPath());
    {
        // The block removes the second lock object before the program ends, so it cannot disturb
        // the check for the lock file.
        InstanceLock colleague(bookLock, dbPath());
        QVERIFY(!colleague.tryAcquire()); // held while the program runs
    }
    ScriptedPrompts prompts; // a box would meet no expectation: nobody answers
    prompts.expectEndProgram(0);
    Clock::advance(900001);
    mdi.itmrClose()->tmrInactive_Timer();
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, QCoreApplication::sendPostedEvents());
    QVERIFY(prompts.verifyDone());
    QCOMPARE(prompts.msgBoxTexts(), QStringList());
    QVERIFY(!QFile::exists(bookLock));
    // This call takes the lock for real, so it has to be given back below, or it would still be
    // held in the tests that follow.
    QCOMPARE(InstanceLock::takeDatabase(dbPath()), InstanceLock::Hold::Held);
    InstanceLock::releaseAll();
}

void tst_mdiMain::idleTimeClosesAnOpenDialogFirst()
{
    mdiMain& mdi = start();
    ServiceWindows::ScopedFactory<AboutApi> about([] { return std::make_unique<frmAbout>(); });
    ScriptedPrompts prompts;
    bool closedInside = false;
    // Both flags start with the wrong value, so the test fails if the dialog's script never runs.
    bool exitingInside = true;
    prompts.expectDialog(QStringLiteral("frmAbout"), [&](QDialog& d) {
        Clock::advance(900001);
        // The tick comes from inside the dialog's own loop. It closes the dialog at once but
        // leaves the main window for later.
        mdi.itmrClose()->tmrInactive_Timer();
        closedInside = !d.isVisible();
        exitingInside = mdi.exiting();
    });
    prompts.expectEndProgram(0);

    // Returns normally. The end may come only from the posted events further down, once no handler
    // is left on the stack.
    mdi.mnuHelpAbout_Click();   // the handler that showed the dialog runs to its end
    QVERIFY(closedInside);
    QVERIFY(!exitingInside);
    QVERIFY(!mdi.exiting());
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, QCoreApplication::sendPostedEvents());
    QVERIFY(prompts.verifyDone());
}

void tst_mdiMain::idleTimeEndsNestedModalLoopsTopDown()
{
    // Two dialogs in their own modal loops, one opened from the other, as a
    // message box over a dialog: the idle close ends both loops, the top one
    // first, and the main window closes only once both openers have finished.
    mdiMain& mdi = start();
    ScriptedPrompts prompts;
    prompts.expectEndProgram(0);

    // These dialogs run by plain exec() and not through the script, so both loops are real ones
    // and the single scripted item is the end.
    QDialog outer;
    QDialog inner;
    QStringList finished;
    connect(&outer, &QDialog::finished, &outer, [&] { finished << QStringLiteral("outer"); });
    connect(&inner, &QDialog::finished, &inner, [&] { finished << QStringLiteral("inner"); });
    bool exitingAfterInner = true;
    // A timer of 0 ms fires as soon as a loop runs. This one fires in the loop of outer and opens
    // inner, whose loop then fires the second timer, so the tick happens two loops deep.
    QTimer::singleShot(0, &outer, [&] {
        QTimer::singleShot(0, &inner, [&] {
            Clock::advance(900001);
            mdi.itmrClose()->tmrInactive_Timer();
            Clock::advance(1000);
            mdi.itmrClose()->tmrInactive_Timer();   // still idle: ignored
        });
        inner.exec();
        // Runs as soon as the inner loop has ended, while the outer one is still on the stack; the
        // exit must not have begun.
        exitingAfterInner = mdi.exiting();
    });
    // The idle close ends a dialog as a cancel would, so its opener sees Rejected and not an
    // accepted answer.
    QCOMPARE(outer.exec(), int(QDialog::Rejected));

    QCOMPARE(finished, (QStringList{QStringLiteral("inner"), QStringLiteral("outer")}));
    QVERIFY(!exitingAfterInner);
    QVERIFY(!mdi.exiting());
    // Only now, with both loops gone, may the queued close run and end the program.
    QVERIFY(eventLoopEndsProgram());
    QVERIFY(prompts.verifyDone()); // one end, no question
    QVERIFY(mdi.exiting());
    QVERIFY(!Module1::DbConnection);
}

// Builds the application object and runs the slots. The moc file is included because the Q_OBJECT
// class is defined in this source and not in a header.
QTEST_MAIN(tst_mdiMain)
#include "tst_mdiMain.moc"
