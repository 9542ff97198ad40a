// The main window's menu bar: the menu tree and every item's handler.
#include "workspace/mdiMain.h"

#include "core/AppReferences.h"
#include "core/ErrorTrap.h"
#include "core/SharedConnection.h"
#include "platform/AppFolder.h"
#include "platform/ModalRunner.h"
#include "platform/Prompts.h"
#include "platform/RaisedError.h"
#include "platform/Twips.h"
#include "services/ServiceWindows.h"
#include "workspace/AppWindows.h"
#include "workspace/Startup.h"
#include "workspace/frmParent.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

namespace {

// Shown by mnuFileBackup_Click when the shared connection is still open; the backup dialog is then
// not made at all.
const QString kCloseFormsFirst =
    QStringLiteral("Please Close all the open forms before proceeding with the Backup Process.");
const QString kRestoreMissing = QStringLiteral("Restore Quorvale Module not found in the Application Path!");
const QString kRestoreProgram = QStringLiteral("RestoreQuorvale.exe");

// The dialog a handler made; a dialog that was never made is error 91.
template <class T>
T& made(const std::unique_ptr<T>& dialog)
{
    // Dereferencing an empty pointer would crash, so the missing dialog becomes an error that the
    // calling trap step can report. A creation step that fails leaves the pointer null, and each
    // later step that goes through here then fails with 91 as well.
    if (!dialog)
        throw ErrorTrap::vbError(91);
    return *dialog;
}

} // namespace

// Fills m_items and m_menus, the tables behind menuItem() and menu(), while it builds the tree.
// The design names are the hash keys, so each must be unique: a second insert under the same name
// would replace the first and leave that action unreachable by name. Menus appear in both tables,
// plain items only in m_items.
void mdiMain::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MenuBar"));

    // A null parentMenu puts the menu on the bar; otherwise it becomes a submenu, as
    // mnuRptTransList does under mnuReports.
    auto addMenu = [&](QMenu* parentMenu, const char* name, const QString& text) {
        QMenu* m = parentMenu ? parentMenu->addMenu(text) : bar->addMenu(text);
        const QString n = QString::fromLatin1(name);
        m->setObjectName(n);
        // The menu's action shares its name, so a whole menu can be looked up, and then enabled or
        // hidden, like a single item.
        m->menuAction()->setObjectName(n);
        m_menus.insert(n, m);
        m_items.insert(n, m->menuAction());
        return m;
    };
    // Returns the action so that the caller can go on to change it, as the two hidden items do.
    auto addItem = [&](QMenu* m, const char* name, const QString& text, void (mdiMain::*handler)()) {
        QAction* a = m->addAction(text);
        const QString n = QString::fromLatin1(name);
        a->setObjectName(n);
        // On macOS Qt moves items whose text looks like About, Preferences or Exit into the
        // application menu. NoRole keeps them in the menu they were added to.
        a->setMenuRole(QAction::NoRole);
        // An item without a handler is still named and registered, but clicking it runs nothing.
        if (handler)
            connect(a, &QAction::triggered, this, handler);
        m_items.insert(n, a);
        return a;
    };

    QMenu* file = addMenu(nullptr, "mnuFile", QStringLiteral("&File"));
    addItem(file, "mnuPref", QStringLiteral("&Preferences..."), &mdiMain::mnuPref_Click);
    addItem(file, "mnuFileBackup", QStringLiteral("Backup and Restore Data"), &mdiMain::mnuFileBackup_Click);
    addItem(file, "mnuFileRestore", QStringLiteral("Restore files from version 2.03"), &mdiMain::mnuFileRestore_Click);
    // A separator does not pass through addItem, so its name and its entry in m_items are set by
    // hand.
    QAction* line = file->addSeparator();
    line->setObjectName(QStringLiteral("mnuFileLine1"));
    m_items.insert(line->objectName(), line);
    addItem(file, "mnuFileExit", QStringLiteral("E&xit"), &mdiMain::mnuFileExit_Click);

    QMenu* accounts = addMenu(nullptr, "mnuAccounts", QStringLiteral("&Accounts"));
    addItem(accounts, "mnuAccClients", QStringLiteral("Client &Information && Details"), &mdiMain::mnuAccClients_Click);
    // Switched off: it does nothing.
    addItem(accounts, "mnuAccClientMaster", QStringLiteral("Client Master Entry"), &mdiMain::mnuAccClientMaster_Click)
        ->setVisible(false);
    addItem(accounts, "mnuAccMasterLedger", QStringLiteral("&Master Ledger"), &mdiMain::mnuAccMasterLedger_Click);

    QMenu* reports = addMenu(nullptr, "mnuReports", QStringLiteral("Re&ports"));
    addItem(reports, "mnuRptAllClients", QStringLiteral("View Account &Reconciliation Report"),
            &mdiMain::mnuRptAllClients_Click);
    addItem(reports, "mnuRptAllAccountsSummary", QStringLiteral("View All Accounts &Summary Report"),
            &mdiMain::mnuRptAllAccountsSummary_Click);
    addItem(reports, "mnuRptClientAccountDetails", QStringLiteral("View Client &Ledger Report"),
            &mdiMain::mnuRptClientAccountDetails_Click);
    QMenu* transList = addMenu(reports, "mnuRptTransList", QStringLiteral("View &Transaction List Reports"));
    addItem(transList, "mnuTranDebit", QStringLiteral("&Debit List"), &mdiMain::mnuTranDebit_Click);
    addItem(transList, "mnuTranCredit", QStringLiteral("&Credit List"), &mdiMain::mnuTranCredit_Click);
    addItem(reports, "mnuCompleteAccountRpt", QStringLiteral("View Complete Accounting Report"),
            &mdiMain::mnuCompleteAccountRpt_Click);
    addItem(reports, "mnuAllClearedChecksRpt", QStringLiteral("View All Cleared Checks Report"),
            &mdiMain::mnuAllClearedChecksRpt_Click);
    addItem(reports, "mnuAllNonClearedChecksRpt", QStringLiteral("View All Non Cleared Checks Report"),
            &mdiMain::mnuAllNonClearedChecksRpt_Click);
    addItem(reports, "mnuAllClearedNonClearedCheckRpt", QStringLiteral("View All Cleared Non-Cleared Checks Report"),
            &mdiMain::mnuAllClearedNonClearedCheckRpt_Click);
    addItem(reports, "mnuAllClearedNonClearedCheckDepositRpt",
            QStringLiteral("View All Checks/ Deposits (Cleared/ Non-Cleared)"),
            &mdiMain::mnuAllClearedNonClearedCheckDepositRpt_Click);

    QMenu* help = addMenu(nullptr, "mnuHelp", QStringLiteral("&Help"));
    // Switched off, and without a handler.
    addItem(help, "mnuHelpQuorvale", QStringLiteral("Quorvale Help"), nullptr)->setVisible(false);
    addItem(help, "mnuHelpAbout", QStringLiteral("&About"), &mdiMain::mnuHelpAbout_Click);
}

// --- File ---------------------------------------------------------------------------

void mdiMain::mnuPref_Click()
{
    ErrorTrap trap(QStringLiteral("fMdi.mnuPref_Click Line number :"));
    // Declared outside the step so that it outlives it. When the dialog is missing or fails, it
    // stays false and the workspace is left alone.
    bool changed = false;
    trap.step(10, [&] {
        // The dialog lives only inside this step: SettingsChanged() is read after the modal run
        // but before the dialog is destroyed, and the workspace reopens after that.
        std::unique_ptr<PreferencesApi> prefs = ServiceWindows::createPreferences();
        if (!prefs)
            throw RaisedError(429, QStringLiteral("The preferences window is not installed."));
        ModalRunner::exec(*prefs);
        changed = prefs->SettingsChanged();
    });
    if (changed) {
        // The dialog has closed the workspace: a new one opens on the new settings.
        bool opened = false;
        // If opening throws, opened keeps its false and the next step loads nothing.
        trap.step(20, [&] { opened = ShowParentForm(); });
        trap.step(30, [&] {
            if (opened && Module1::ParentForm)
                Module1::ParentForm->LoadData(false);
        });
    }
}

void mdiMain::mnuFileBackup_Click()
{
    ErrorTrap trap(QStringLiteral("fMdi.mnuBackup_Click Line number :"));
    // Backup must not start while the shared connection is open. followConnection() already
    // disables the item in that state; this test also covers a direct call of the handler.
    if (trap.test(10, [] { return Module1::DbConnection && Module1::DbConnection->isOpen(); })) {
        trap.step(20, [] {
            Prompts::msgBox(kCloseFormsFirst, Vb::OKOnly | Vb::Exclamation, Prompts::applicationTitle());
        });
        return;
    }
    trap.step(30, [&] {
        std::unique_ptr<BackupApi> backup = ServiceWindows::createBackup();
        if (!backup)
            throw RaisedError(429, QStringLiteral("The backup window is not installed."));
        // A borrowed pointer, lent to backupDialog() for the length of the modal run; the
        // unique_ptr keeps ownership. It is cleared while the dialog still exists, so it does not
        // outlast it on the normal path.
        m_backup = backup.get();
        ModalRunner::exec(*backup);
        m_backup = nullptr;
    });
    // An exception from the modal run skips the reset inside the step, and the dialog is destroyed
    // on the way out. This second reset keeps backupDialog() from returning a dangling pointer.
    m_backup = nullptr;
}

void mdiMain::mnuFileRestore_Click()
{
    ErrorTrap trap(QStringLiteral("fMdi.mnuFileRestore Line number :"));
    const QString program = AppFolder::file(kRestoreProgram);
    // isFile() is false for a missing path and also for a folder of that name; both lead to the
    // message.
    if (trap.test(10, [&] { return QFileInfo(program).isFile(); })) {
        trap.step(20, [&] { Prompts::startProgram(program); });
    } else {
        trap.step(30, [] { Prompts::msgBox(kRestoreMissing, Vb::OKOnly | Vb::Critical, Prompts::applicationTitle()); });
    }
}

void mdiMain::mnuFileExit_Click()
{
    ErrorTrap trap(QStringLiteral("fMdi.mnuFileExit_Click Line number :"));
    // Unload() runs the whole exit and ends the program, so nothing that must still happen may be
    // placed after it.
    trap.step(10, [&] { Unload(); });
}

// --- Accounts -----------------------------------------------------------------------

void mdiMain::mnuAccClients_Click()
{
    ErrorTrap trap(QStringLiteral("mdMain.mnuAccClients_Click Line number :"));
    // The result is dropped because nothing here depends on whether the workspace opened.
    trap.step(10, [&] { ShowParentForm(); });
}

void mdiMain::mnuAccClientMaster_Click()
{
}

void mdiMain::mnuAccMasterLedger_Click()
{
    ErrorTrap trap(QStringLiteral("fMdi.mnuAccMasterLedger_Click Line number :"));
    // Without a ledger there is nothing to show: one message, not two.
    if (!trap.step(10, [&] { Module1::EnsureLedgerWindow(); }))
        return;
    // The workspace presses its own Ledger button, which brings the one
    // ledger to the front and shows it modally.
    trap.step(20, [&] {
        // The ledger can exist without a workspace, so ParentForm is checked separately and its
        // absence reported as error 91.
        if (!Module1::ParentForm)
            throw ErrorTrap::vbError(91);
        Module1::ParentForm->ShowLedger();
    });
}

// --- Reports ------------------------------------------------------------------------

void mdiMain::showAccRecFilter(long type, const char* source)
{
    // These handlers number no statements: a failure is reported as line 0
    // and the next statement runs.
    ErrorTrap trap(QString::fromLatin1(source));
    // Held outside the steps, because each step is its own lambda and all three work on the same
    // dialog.
    std::unique_ptr<FilterAccRecApi> dlg;
    trap.step(0, [&] { dlg = ServiceWindows::createFilterAccRec(); });
    // The type must be set before the modal run, which returns only when the dialog has closed.
    // The menu uses 0 for reconciliation, 1 for the client ledger, 2 for complete accounting and 3
    // for checks and deposits.
    trap.step(0, [&] { made(dlg).setAccndLedgerReportType(type); });
    trap.step(0, [&] { ModalRunner::exec(made(dlg)); });
}

void mdiMain::showCheckFilter(long type, const char* source)
{
    ErrorTrap trap(QString::fromLatin1(source));
    std::unique_ptr<FilterCheckApi> dlg;
    trap.step(0, [&] { dlg = ServiceWindows::createFilterCheck(); });
    // The three check reports share this dialog and differ only in the type: 0 cleared, 1
    // non-cleared, 2 both.
    trap.step(0, [&] { made(dlg).setChecksReportType(type); });
    trap.step(0, [&] { ModalRunner::exec(made(dlg)); });
}

void mdiMain::mnuRptAllClients_Click()
{
    showAccRecFilter(0, "fMdi.mnuRptAllClients_Click Line number :");
}

void mdiMain::mnuRptAllAccountsSummary_Click()
{
    ErrorTrap trap(QStringLiteral("fMdi.mnuRptAllAccountssummary Line number :"));
    std::unique_ptr<FilterApi> dlg;
    trap.step(10, [&] { dlg = ServiceWindows::createFilter(); });
    trap.step(20, [&] { made(dlg).setClientReportType(0); });
    trap.step(30, [&] { ModalRunner::exec(made(dlg)); });
}

void mdiMain::mnuRptClientAccountDetails_Click()
{
    // Same sequence as showAccRecFilter with type 1, but with numbered steps, so a failure is
    // reported as 10, 20 or 30 and not as 0.
    ErrorTrap trap(QStringLiteral("fMdi.mnuRptClientAccountDetails_Click Line number :"));
    std::unique_ptr<FilterAccRecApi> dlg;
    trap.step(10, [&] { dlg = ServiceWindows::createFilterAccRec(); });
    trap.step(20, [&] { made(dlg).setAccndLedgerReportType(1); });
    trap.step(30, [&] { ModalRunner::exec(made(dlg)); });
}

void mdiMain::mnuTranDebit_Click()
{
    ErrorTrap trap(QStringLiteral("fMdi.mnuTranDebit_Click Line number :"));
    std::unique_ptr<FilterTransApi> dlg;
    trap.step(10, [&] { dlg = ServiceWindows::createFilterTrans(); });
    // Debit and credit lists use the same dialog class; this call, made before the dialog runs, is
    // what tells them apart.
    trap.step(20, [&] { made(dlg).proSetDebitReportFrm(); });
    trap.step(30, [&] { ModalRunner::exec(made(dlg)); });
}

void mdiMain::mnuTranCredit_Click()
{
    ErrorTrap trap(QStringLiteral("fMdi.mnuTranCredit_Click Line number :"));
    std::unique_ptr<FilterTransApi> dlg;
    trap.step(10, [&] { dlg = ServiceWindows::createFilterTrans(); });
    trap.step(20, [&] { made(dlg).proSetCreditReportFrm(); });
    trap.step(30, [&] { ModalRunner::exec(made(dlg)); });
}

void mdiMain::mnuCompleteAccountRpt_Click()
{
    showAccRecFilter(2, "fMdi.mnuCompleteAccountRpt_Click Line number :");
}

void mdiMain::mnuAllClearedChecksRpt_Click()
{
    showCheckFilter(0, "fMdi.mnuAllClearedChecksRpt_Click Line number :");
}

void mdiMain::mnuAllNonClearedChecksRpt_Click()
{
    showCheckFilter(1, "fMdi.mnuAllNonClearedChecksRpt_Click Line number :");
}

void mdiMain::mnuAllClearedNonClearedCheckRpt_Click()
{
    showCheckFilter(2, "fMdi.mnuAllClearedNonClearedCheckRpt_Click Line number :");
}

void mdiMain::mnuAllClearedNonClearedCheckDepositRpt_Click()
{
    // Adapts the reconciliation filter dialog for this report before showing it. Each change is a
    // step of its own, so one failure does not stop the rest; with no dialog at all, the nine
    // steps after creation each fail with error 91.
    ErrorTrap trap(QStringLiteral("fMdi.mnuAllClearedNonClearedCheckDepositRpt_Click Line number :"));
    std::unique_ptr<FilterAccRecApi> dlg;
    trap.step(0, [&] { dlg = ServiceWindows::createFilterAccRec(); });
    trap.step(0, [&] { made(dlg).cmbClientStatus().addItem(QStringLiteral("Client Name")); });
    trap.step(0, [&] { made(dlg).cmbClientStatus().addItem(QStringLiteral("Date")); });
    trap.step(0, [&] { made(dlg).cmbClientStatus().addItem(QStringLiteral("Check No")); });
    // The index counts from zero: with only the three entries above in the box, 1 selects "Date".
    trap.step(0, [&] { made(dlg).cmbClientStatus().setCurrentIndex(1); });
    trap.step(0, [&] { made(dlg).chkAllRpt().setVisible(true); });
    // Sizes are in twips, 1440 to the inch: at 96 dots per inch, 1700 is about 113 pixels and the
    // 2900 below about 193.
    trap.step(0, [&] { made(dlg).fraClient().setFixedHeight(Twips::toPixels(1700)); });
    trap.step(0, [&] { made(dlg).setFixedHeight(Twips::toPixels(2900)); });
    trap.step(0, [&] { made(dlg).setAccndLedgerReportType(3); });
    // Comes last because the call blocks until the dialog closes; changes made after it would not
    // be seen by the user.
    trap.step(0, [&] { ModalRunner::exec(made(dlg)); });
}

// --- Help ---------------------------------------------------------------------------

void mdiMain::mnuHelpAbout_Click()
{
    ErrorTrap trap(QStringLiteral("fMDI.mnuHelpAbout_Click Line number :"));
    trap.step(10, [&] {
        // Made afresh for each click and destroyed when the step ends.
        std::unique_ptr<AboutApi> about = ServiceWindows::createAbout();
        if (!about)
            throw RaisedError(429, QStringLiteral("The about box is not installed."));
        ModalRunner::exec(*about);
    });
}
