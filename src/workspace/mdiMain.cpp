#include "workspace/mdiMain.h"

#include "core/AppReferences.h"
#include "core/Connection.h"
#include "core/ErrorReporter.h"
#include "core/ErrorTrap.h"
#include "core/InactiveTimer.h"
#include "core/MessageCatalogue.h"
#include "core/SchemaUpkeep.h"
#include "core/Settings.h"
#include "core/SharedConnection.h"
#include "platform/AppFolder.h"
#include "platform/FileDialogRequest.h"
#include "platform/ModalRunner.h"
#include "platform/PanelStatusBar.h"
#include "platform/Prompts.h"
#include "platform/ScreenFit.h"
#include "platform/RaisedError.h"
#include "services/CheckPrint.h"
#include "services/ServiceWindows.h"
#include "services/StatusText.h"
#include "workspace/AppWindows.h"
#include "workspace/Startup.h"
#include "workspace/frmParent.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace {

const QString kBackupQuestion = QStringLiteral("Do you want to backup your database?");
const QString kCloseFormsFirst =
    QStringLiteral("Please Close all the open forms before proceeding with the Backup Process.");
const QString kLocateQuestion = QStringLiteral("Would you like to locate the File manually?");

bool connectionOpen()
{
    return Module1::DbConnection && Module1::DbConnection->isOpen();
}

} // namespace

QString mdiMain::databaseFilter()
{
    return QStringLiteral("Quorvale database (*.mdb)|*.mdb|");
}

QString mdiMain::databaseOrAnyFilter()
{
    return QStringLiteral("Quorvale database (*.mdb)|*.mdb|All files (*.*)|*.*|");
}

mdiMain::mdiMain(QWidget* parent)
    : QMainWindow(parent)
{
    buildWindow();
    buildMenus();

    // The shared connection switches the items that depend on it.
    QPointer<mdiMain> self(this);
    Module1::OnConnectionMenus = [self](bool open) {
        if (self)
            self->followConnection(open);
    };
}

mdiMain::~mdiMain()
{
    Module1::OnConnectionMenus = nullptr;
    // The workspace lives inside this window; the reference must not outlive it.
    if (Module1::ParentForm && isAncestorOf(Module1::ParentForm))
        Module1::ParentForm = nullptr;
}

void mdiMain::buildWindow()
{
    setObjectName(QStringLiteral("mdiMain"));
    setWindowTitle(caption());

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("MDIClient"));
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);

    m_statusBar = new PanelStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(m_statusBar);
    // Other windows write their progress into it.
    Module1::SetStatusBar(m_statusBar);

    // The idle timer exists with the window but watches nothing until the
    // window loads.
    m_itmrClose = new InactiveTimer(this);
    m_itmrClose->setObjectName(QStringLiteral("itmrClose"));
    m_itmrClose->setEnabled(false);
    connect(m_itmrClose, &InactiveTimer::UserInactive, this, &mdiMain::itmrClose_UserInactive);

    // The smallest size the workspace is laid out for: below it, frames and
    // lists would overlap or be cut. A smaller screen (640 x 480 is, once
    // the title bar is there) gets the window at the room it has, and the
    // workspace in it scrolls.
    setMinimumSize(QSize(MinimumWidth, MinimumHeight).boundedTo(ScreenFit::room(this)));

    // A sensible first size; the window is shown maximised on a desktop.
    if (const QRect avail = ScreenFit::availableArea(this); avail.isValid())
        resize(avail.width() * 9 / 10, avail.height() * 9 / 10);
    else
        resize(1024, 768);
}

// --- life ---------------------------------------------------------------------------

void mdiMain::ensureLoaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    MDIForm_Load();
}

void mdiMain::setVisible(bool visible)
{
    if (visible) {
        ensureLoaded();
        // Title bar, menus, workspace and status bar on the screen, as every
        // window is shown.
        ScreenFit::fit(this);
    }
    QMainWindow::setVisible(visible);
}

void mdiMain::MDIForm_Load()
{
    ErrorTrap trap(QStringLiteral("fMDI_Load Line Number:"));
    trap.step(10, [&] {
        m_itmrClose->setInactiveInterval(IdleCloseMs);
        m_itmrClose->setEnabled(true);
    });
    // The item that starts the separate restore program is never offered.
    trap.step(20, [&] {
        QAction* restore = menuItem(QStringLiteral("mnuFileRestore"));
        if (!restore)
            throw ErrorTrap::vbError(91);
        restore->setVisible(false);
    });
}

CommonDialog& mdiMain::DLG()
{
    ensureLoaded();
    return m_dlg;
}

void mdiMain::LoadMDI()
{
    ensureLoaded();
    ErrorTrap trap(QStringLiteral("LoadMDI Line NUmber : "));
    trap.step(10, [&] { m_updateCheck = ServiceWindows::createUpdateCheck(); });
    trap.step(20, [&] { CheckDatabase(); });
    trap.step(30, [&] { m_mdiArea->setBackground(QBrush(Qt::white)); });
    if (trap.test(40, [&] { return ShowParentForm(); })) {
        trap.step(50, [&] {
            Module1::ReleaseCheckPrint();
            Module1::SetCheckPrint(ServiceWindows::createPrintEngine());
        });
        trap.step(60, [&] {
            PrintEngineApi* engine = Module1::CheckPrintEngine();
            if (!engine)
                throw ErrorTrap::vbError(91);
            engine->Init();
        });
        trap.step(70, [&] { Module1::EnsureDetailsTable(); });
    } else {
        // No workspace: the window unloads, which ends the program.
        Unload();
    }
}

void mdiMain::CheckDatabase()
{
    ErrorTrap trap(QStringLiteral("fMDI.CheckDatabase Line Number: "));
    if (trap.test(10, [] { return QFileInfo(Module1::Options.DatabasePath).isFile(); })) {
        Module1::DatabaseFound = true;
        return;
    }
    trap.step(20, [] {
        Prompts::msgBox(Module1::LoadRES(7004) + u'\n' + Module1::Options.DatabasePath,
                        Vb::OKOnly | Vb::Critical, Prompts::applicationTitle());
    });
    const int answer = trap.value(
        30, [] { return Prompts::msgBox(kLocateQuestion, Vb::YesNo | Vb::Question, Prompts::applicationTitle()); },
        int(Vb::No));
    if (answer != Vb::Yes)
        return;

    CommonDialog& dlg = DLG();
    dlg.Filter = databaseOrAnyFilter();
    dlg.InitDir = AppFolder::path();
    dlg.CancelError = true;
    try {
        dlg.ShowOpen();
    } catch (const RaisedError& e) {
        if (e.number() != qint32(CancelErrorNumber))
            trap.report(40, e.number(), e.description());
        Module1::DatabaseFound = false;
        return;
    }
    if (dlg.FileName.isEmpty()) {
        Module1::DatabaseFound = false;
        return;
    }
    trap.step(50, [&] { Module1::Options.DatabasePath = dlg.FileName; });
    trap.step(60, [&] {
        Module1::SaveAppSetting(QString::fromLatin1(Module1::LegacySection), QStringLiteral("DatabasePath"),
                                dlg.FileName);
    });
    Module1::DatabaseFound = true;
}

QMdiSubWindow* mdiMain::workspaceHolder(frmParent* form)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        m_workspaceWindow = sub;
        return sub;
    }
    // A holder whose workspace was released (the preferences dialog does
    // that) goes with it.
    if (m_workspaceWindow && !m_workspaceWindow->widget()) {
        m_mdiArea->removeSubWindow(m_workspaceWindow);
        m_workspaceWindow->deleteLater();
    }
    auto* sub = new QMdiSubWindow;
    sub->setObjectName(QStringLiteral("frmParentWindow"));
    // Closing the workspace hides it; the same window opens again later.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setWidget(form);
    sub->setWindowTitle(form->windowTitle());
    sub->setWindowIcon(QGuiApplication::windowIcon());
    m_mdiArea->addSubWindow(sub);
    m_workspaceWindow = sub;
    return sub;
}

bool mdiMain::ShowParentForm()
{
    ErrorTrap trap(QStringLiteral("fMDI.ShowParentForm Line Number :"));
    if (!Module1::DatabaseFound)
        return false;

    trap.step(30, [] { Module1::SetConnection(); });
    if (!connectionOpen()) {
        // The connection has said so once (message 704); nothing that needs
        // it runs, and the menus show the connection closed.
        followConnection(false);
        return false;
    }
    // The file the connection has open is the database path from now on,
    // also for every later load of the settings.
    const QString openPath = Module1::DbConnection->path();
    trap.step(35, [&] { Module1::KeepOpenDatabasePath(openPath); });

    trap.step(40, [] { Module1::UpgradeDatabase(); });

    QMdiSubWindow* holder = nullptr;
    bool listJustLoaded = false;
    trap.step(50, [&] {
        if (!Module1::ParentForm)
            Module1::ParentForm = new frmParent;
        holder = workspaceHolder(Module1::ParentForm);
        if (!Module1::ParentForm->isLoaded()) {
            Module1::ParentForm->Form_Load();
            listJustLoaded = Module1::ParentForm->isLoaded();
        }
    });
    trap.step(60, [&] {
        if (holder)
            holder->hide();
    });
    trap.step(70, [&] {
        if (holder)
            Module1::CenterForm(holder, this, WorkspaceHeightTwips, WorkspaceWidthTwips);
    });
    // A workspace that has just loaded lists the active clients in name
    // order already: the same load again would only read everything twice.
    if (!listJustLoaded)
        trap.step(80, [] { Module1::ParentForm->LoadData(true); });
    trap.step(90, [&] {
        Module1::ParentForm->show();
        if (holder) {
            // A workspace closed while maximized keeps that state hidden, and
            // maximizing it again would then leave it at the size just set:
            // it opens maximized each time, as at start-up.
            holder->setWindowState(holder->windowState() & ~Qt::WindowMaximized);
            holder->showMaximized();
            m_mdiArea->setActiveSubWindow(holder);
        }
    });
    trap.step(95, [&] { Module1::KeepOpenDatabasePath(openPath); });
    return true;
}

void mdiMain::followConnection(bool open)
{
    if (QAction* ledger = menuItem(QStringLiteral("mnuAccMasterLedger")))
        ledger->setEnabled(open);
    if (QAction* backup = menuItem(QStringLiteral("mnuFileBackup")))
        backup->setEnabled(!open);
    if (QAction* clients = menuItem(QStringLiteral("mnuAccClients")))
        clients->setEnabled(!open);
}

QMdiSubWindow* mdiMain::workspaceWindow() const
{
    return m_workspaceWindow.data();
}

QString mdiMain::statusText() const
{
    return m_statusBar->panelText(1);
}

void mdiMain::setStatusText(const QString& text)
{
    m_statusBar->setPanelText(1, text);
}

QAction* mdiMain::menuItem(const QString& name) const
{
    return m_items.value(name, nullptr);
}

QMenu* mdiMain::menu(const QString& name) const
{
    return m_menus.value(name, nullptr);
}

void mdiMain::CheckForUpdates()
{
    ErrorTrap::ignore([&] {
        if (!m_updateCheck)
            m_updateCheck = ServiceWindows::createUpdateCheck();
        if (m_updateCheck)
            m_updateCheck->CheckForUpdates();
    });
}

// --- the end --------------------------------------------------------------------------

void mdiMain::closeEvent(QCloseEvent* event)
{
    if (m_exiting) {
        // The exit already runs (its question may be on screen): once is enough.
        event->ignore();
        return;
    }
    Unload();
    event->accept();
}

void mdiMain::Unload()
{
    if (m_exiting)
        return;
    m_exiting = true;
    m_idleClosePending = false;
    m_itmrClose->setEnabled(false);
    // The workspace is a child window: it unloads before the main window.
    ErrorTrap::ignore([] {
        if (Module1::ParentForm && Module1::ParentForm->isLoaded())
            Module1::ParentForm->Form_Unload();
    });
    MDIForm_Unload();
}

void mdiMain::MDIForm_Unload()
{
    // Every step runs whatever the one before did: the program always ends
    // here, so it never outlives its window.
    // The idle close asks nothing: nobody is there to answer, and a question
    // left on screen would hold the book from every colleague until morning.
    int answer = Vb::No;
    if (!m_closingIdle)
        ErrorTrap::ignore([&] { answer = Prompts::msgBox(kBackupQuestion, Vb::YesNo | Vb::Question, caption()); });
    if (answer == Vb::Yes) {
        ErrorTrap::ignore([&] {
            if (connectionOpen()) {
                Prompts::msgBox(kCloseFormsFirst, Vb::OKOnly | Vb::Exclamation, Prompts::applicationTitle());
            } else {
                std::unique_ptr<BackupApi> backup = ServiceWindows::createBackup();
                if (!backup)
                    throw RaisedError(429, QStringLiteral("The backup window is not installed."));
                m_backup = backup.get();
                ModalRunner::exec(*backup);
                m_backup = nullptr;
            }
        });
        m_backup = nullptr;
    }
    ErrorTrap::ignore([] { Module1::SaveOptions(); });
    ErrorTrap::ignore([&] { m_updateCheck.reset(); });
    ErrorTrap::ignore([] { Module1::DestroyObjects(); });
    ErrorTrap::ignore([&] {
        QList<QPointer<QWidget>> others;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != this && w->isVisible())
                others.append(w);
        for (const QPointer<QWidget>& w : others)
            if (w)
                w->close();
    });
    Prompts::endProgramNow(0);
}

// --- idle timer -----------------------------------------------------------------------

void mdiMain::itmrClose_UserInactive()
{
    if (m_exiting || m_idleClosePending)
        return;
    m_idleClosePending = true;
    m_itmrClose->setEnabled(false);
    closeOpenDialogs();
    // The window closes from the top-level event loop, once the handlers
    // that showed the closed dialogs have finished.
    QMetaObject::invokeMethod(this, &mdiMain::closeFromTopLevel, Qt::QueuedConnection);
}

void mdiMain::closeFromTopLevel()
{
    if (m_exiting)
        return;
    const bool nested = QApplication::activeModalWidget() != nullptr || QThread::currentThread()->loopLevel() > 1;
    if (nested) {
        closeOpenDialogs();
        QTimer::singleShot(50, this, [this] {
            QMetaObject::invokeMethod(this, &mdiMain::closeFromTopLevel, Qt::QueuedConnection);
        });
        return;
    }
    m_closingIdle = true;
    Unload();
}

void mdiMain::closeOpenDialogs()
{
    // Modal windows, the top one first.
    for (int guard = 0; guard < 64; ++guard) {
        QWidget* top = QApplication::activeModalWidget();
        if (!top)
            break;
        if (auto* dialog = qobject_cast<QDialog*>(top))
            dialog->reject();
        else
            top->close();
        if (QApplication::activeModalWidget() == top)
            top->hide();   // one that refuses to close is put away all the same
    }
    // Dialogs open without modality of their own, the latest first.
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (auto it = tops.crbegin(); it != tops.crend(); ++it) {
        if (auto* dialog = qobject_cast<QDialog*>(*it); dialog && dialog->isVisible())
            dialog->reject();
    }
}

#include "moc_mdiMain.cpp"
