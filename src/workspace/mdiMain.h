#pragma once

#include "platform/CommonDialog.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <memory>

class BackupApi;
class InactiveTimer;
class PanelStatusBar;
class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class UpdateCheckApi;
class frmParent;

// The main window, "Trust Account": the multiple-document frame that holds
// the menus, the three-panel status bar, the common file dialog DLG, the
// idle timer itmrClose and, as its one child window, the client workspace.
//
// Life (Module1::StartMainWindow):
//     MainWindow = new mdiMain;       // made, menus built, not shown, not loaded
//     MainWindow->DLG() ...           // first use loads it (MDIForm_Load)
//     MainWindow->LoadMDI();          // database check, workspace, print engine
//     MainWindow->show();
// It ends through Unload(): File > Exit, the close box or the idle timer.
// The workspace unloads first, then the exit handler asks the backup
// question (not at the idle close, where nobody is there to answer), saves the settings, releases the application-wide objects,
// closes every other window and ends the program at once
// (Prompts::endProgramNow; under a test backend that throws ProgramEnded).
//
// Menu items are QActions and menus QMenus whose objectName() is their
// design name ("mnuReports", "mnuFileExit", ...); menuItem() finds them. A
// menu's own QAction (menuAction()) carries the same name.
class mdiMain : public QMainWindow {
    Q_OBJECT
public:
    static QString caption() { return QStringLiteral("Trust Account"); }
    // The idle time after which the window closes itself.
    static constexpr qint32 IdleCloseMs = 900000;
    // Where the workspace is placed before it is maximised (twips).
    static constexpr float WorkspaceHeightTwips = 7605.0f;
    static constexpr float WorkspaceWidthTwips = 11655.0f;
    // The main window is never made smaller than this (pixels), but on a
    // screen with less room than that, which it then fills.
    static constexpr int MinimumWidth = 640;
    static constexpr int MinimumHeight = 480;
    // The database files the file dialogs offer.
    static QString databaseFilter();          // "Quorvale database (*.mdb)|*.mdb|"
    static QString databaseOrAnyFilter();     // the same and "All files (*.*)"

    explicit mdiMain(QWidget* parent = nullptr);
    ~mdiMain() override;

    // --- life ------------------------------------------------------------------
    // MDIForm_Load has run (at first use: DLG(), LoadMDI() or showing).
    bool isLoaded() const { return m_loaded; }
    void ensureLoaded();
    // Prepares the window and opens the workspace; unloads the window (and so
    // ends the program) when no database file was found. Called once, by
    // start-up, before the window is shown.
    void LoadMDI();
    // Opens the client workspace: the shared connection, the schema upkeep,
    // the workspace window loaded, maximised and listing the active clients.
    // False when no database was found or the connection did not open
    // (reported once by the connection); True when the workspace is open.
    bool ShowParentForm();
    // Unloads the main window: the whole exit sequence, ending the program.
    // A request made while the exit already runs is ignored.
    void Unload();
    // True from the moment the exit sequence starts.
    bool exiting() const { return m_exiting; }

    // The update check (download of the version file); errors are ignored.
    void CheckForUpdates();
    UpdateCheckApi* updateCheck() const { return m_updateCheck.get(); }

    // --- controls --------------------------------------------------------------
    // The common dialog; touching it loads the window.
    CommonDialog& DLG();
    PanelStatusBar* StatusBar1() const { return m_statusBar; }
    // Panel 1 of the status bar, where other windows write their progress.
    QString statusText() const;
    void setStatusText(const QString& text);
    InactiveTimer* itmrClose() const { return m_itmrClose; }
    QMdiArea* mdiArea() const { return m_mdiArea; }
    // The MDI window holding the workspace (null before the first opening).
    QMdiSubWindow* workspaceWindow() const;
    // A menu item, menu or submenu by its design name (null when unknown).
    QAction* menuItem(const QString& name) const;
    QMenu* menu(const QString& name) const;
    // The backup dialog while the File menu or the exit handler shows it.
    BackupApi* backupDialog() const { return m_backup; }

    // Enables the items that follow the shared connection: Master Ledger on,
    // Backup and Client Information off while it is open; the reverse when
    // it closes. Module1::SetConnection / CloseConnection call it.
    void followConnection(bool connectionOpen);

    // --- menu handlers (mdiMainMenus.cpp) ------------------------------------------
    void mnuPref_Click();
    void mnuFileBackup_Click();
    void mnuFileRestore_Click();
    void mnuFileExit_Click();
    void mnuAccClients_Click();
    void mnuAccClientMaster_Click();
    void mnuAccMasterLedger_Click();
    void mnuRptAllClients_Click();
    void mnuRptAllAccountsSummary_Click();
    void mnuRptClientAccountDetails_Click();
    void mnuTranDebit_Click();
    void mnuTranCredit_Click();
    void mnuCompleteAccountRpt_Click();
    void mnuAllClearedChecksRpt_Click();
    void mnuAllNonClearedChecksRpt_Click();
    void mnuAllClearedNonClearedCheckRpt_Click();
    void mnuAllClearedNonClearedCheckDepositRpt_Click();
    void mnuHelpAbout_Click();

    // --- idle timer --------------------------------------------------------------
    // itmrClose's UserInactive: the first one closes the open dialogs (the
    // top one first) and then, back in the top-level event loop, the main
    // window. Later ones are ignored.
    void itmrClose_UserInactive();
    // True after the idle timer asked the window to close.
    bool idleClosePending() const { return m_idleClosePending; }

protected:
    void closeEvent(QCloseEvent* event) override;

public:
    void setVisible(bool visible) override;

private:
    void buildWindow();
    void buildMenus();                  // mdiMainMenus.cpp
    void MDIForm_Load();
    void MDIForm_Unload();              // the exit handler
    void CheckDatabase();
    // Puts the workspace into the MDI area (once) and returns its MDI window.
    QMdiSubWindow* workspaceHolder(frmParent* form);
    // Closes the open dialogs and message boxes, the top one first.
    static void closeOpenDialogs();
    // Closes the window once the event loop is back at its top level.
    void closeFromTopLevel();
    void showCheckFilter(long type, const char* source);   // mdiMainMenus.cpp
    void showAccRecFilter(long type, const char* source);  // mdiMainMenus.cpp

    bool m_loaded = false;
    bool m_exiting = false;
    bool m_idleClosePending = false;
    bool m_closingIdle = false; // the exit runs because the user was idle
    CommonDialog m_dlg;
    PanelStatusBar* m_statusBar = nullptr;
    InactiveTimer* m_itmrClose = nullptr;
    QMdiArea* m_mdiArea = nullptr;
    QPointer<QMdiSubWindow> m_workspaceWindow;
    QHash<QString, QAction*> m_items;
    QHash<QString, QMenu*> m_menus;
    std::unique_ptr<UpdateCheckApi> m_updateCheck;
    BackupApi* m_backup = nullptr;
};
