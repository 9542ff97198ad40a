/*
 * Offers backup and restore of the database file from one modal window and leaves the file work to
 * cBackup. Both handlers take the same path: file dialog, then SelectedPath and the shared
 * Options.LastBackupPath, then a new worker that lives for one call. While it runs, the worker can
 * come back through its GetNewFileName signal, and that answer is sought in the folder of
 * SelectedPath, which must therefore be set first. The steps run through an ErrorTrap, whose step
 * numbers tell where a handler failed.
 */
#include "maintenance/frmBackup.h"

#include "core/ErrorTrap.h"
#include "core/Settings.h"
#include "maintenance/cBackup.h"
#include "platform/AppFolder.h"
#include "platform/FileDialogRequest.h"
#include "platform/MsgBoxStyle.h"
#include "platform/Prompts.h"
#include "platform/StandardIcon.h"
#include "platform/Twips.h"

#include <QFileInfo>
#include <QFont>
#include <QStyle>
#include <QToolButton>

#include <memory>

namespace {

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height));
}

// Works on the text of the path, so the file need not exist yet: "D:/Save/a.bak" gives "D:/Save".
QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

} // namespace

frmBackup::frmBackup(QWidget* parent) : BackupApi(parent)
{
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(QStringLiteral("Backup & Restore Data"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    QFont buttonFont(QStringLiteral("Verdana"));
    buttonFont.setPointSize(9);
    auto makeButton = [&](const char* name, const QString& caption, QStyle::StandardPixmap picture, int left) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setIcon(StandardIcon::get(picture));
        b->setIconSize(QSize(16, 16));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setFont(buttonFont);
        b->setGeometry(twipsRect(left, 360, 1392, 615));
        b->setFocusPolicy(Qt::StrongFocus);
        return b;
    };
    m_cmdBackup = makeButton("cmdBackup", QStringLiteral("Backup Data"), QStyle::SP_DialogSaveButton, 120);
    m_cmdRestore = makeButton("cmdRestore", QStringLiteral("Restore Data"), QStyle::SP_BrowserReload, 1620);
    m_cmdClose = makeButton("cmdClose", QStringLiteral("Close"), QStyle::SP_DialogCloseButton, 3120);

    // Each button at least as wide as its caption needs; the row keeps its gaps.
    int widest = m_cmdBackup->width();
    // The size hint depends on font and style, so a caption can need more than 1392 twips; all
    // three buttons take the widest size to keep the row even.
    for (QToolButton* b : {m_cmdBackup, m_cmdRestore, m_cmdClose})
        widest = std::max(widest, b->sizeHint().width() + 8);
    const int tallest = std::max(m_cmdBackup->height(), m_cmdBackup->sizeHint().height());
    const int gap = Twips::toPixels(1620) - Twips::toPixels(120) - Twips::toPixels(1392);
    int x = Twips::toPixels(120);
    for (QToolButton* b : {m_cmdBackup, m_cmdRestore, m_cmdClose}) {
        b->setGeometry(x, b->y(), widest, tallest);
        x += widest + gap;
    }
    setTabOrder(m_cmdBackup, m_cmdRestore);
    setTabOrder(m_cmdRestore, m_cmdClose);

    connect(m_cmdBackup, &QToolButton::clicked, this, &frmBackup::cmdBackup_Click);
    connect(m_cmdRestore, &QToolButton::clicked, this, &frmBackup::cmdRestore_Click);
    connect(m_cmdClose, &QToolButton::clicked, this, &frmBackup::cmdClose_Click);

    // After the loop x lies one gap past the last button, so the gap is taken off before the right
    // margin is added. With unwidened buttons this is 120 + 3 * 1392 + 2 * 108 + 120 = 4632 twips,
    // and the minimum of 4665 decides. QRect::bottom() is the last row inside the rectangle, hence
    // the + 1.
    setFixedSize(std::max(Twips::toPixels(4665), x - gap + Twips::toPixels(120)),
                 std::max(Twips::toPixels(1125), m_cmdBackup->geometry().bottom() + 1 + Twips::toPixels(150)));
    Form_Load();
}

frmBackup::~frmBackup() = default;

QString frmBackup::restoreWarningText()
{
    return QStringLiteral("Please make sure that you have a copy of your current Data file.\r\n"
                          "Your Current Data will be overwritten with the Backup file that you are going to Restore.\r\n"
                          "Do you want to continue?");
}

void frmBackup::Form_Load()
{
    // The window works on the stored settings, not on values changed in memory.
    Module1::LoadOptions();
}

cBackup* frmBackup::newWorker()
{
    auto* worker = new cBackup(this);
    // The signal hands over a QString by reference, so the slot must finish before the emit
    // returns. The default connection does that for objects of one thread; a queued one could not
    // carry the answer back.
    connect(worker, &cBackup::GetNewFileName, this, &frmBackup::cBackup_GetNewFileName);
    return worker;
}

void frmBackup::cmdBackup_Click()
{
    ErrorTrap trap(QStringLiteral("fBackup.cmdBackup_Click line No:"));
    Settings& o = Module1::Options;
    FileDialogRequest request;
    trap.step(10, [&] { request.filter = QStringLiteral("All files(*.*)|*.*|"); });
    // isFile() is false for an empty path, a missing file and a folder, so each of these falls
    // through to the next choice.
    trap.step(20, [&] {
        if (QFileInfo(o.DatabasePath).isFile())
            request.initDir = folderOf(o.DatabasePath);
        else if (!o.LastBackupPath.trimmed().isEmpty())
            request.initDir = o.LastBackupPath;
        else
            request.initDir = AppFolder::path();
    });
    FileDialogResult chosen;
    trap.step(30, [&] { chosen = Prompts::saveFile(request); });
    // Leaves before step 40, so a cancelled dialog keeps the earlier SelectedPath and
    // LastBackupPath.
    if (chosen.cancelled)
        return;
    trap.step(40, [&] {
        SelectedPath = chosen.fileName;
        o.LastBackupPath = folderOf(SelectedPath);
    });
    if (SelectedPath.trimmed().isEmpty())
        return;
    trap.step(60, [&] {
        // The unique_ptr deletes the worker when the step ends, also when BackupFile throws, so
        // workers do not pile up as children of the window.
        std::unique_ptr<cBackup> worker(newWorker());
        m_cBackup = worker.get();
        worker->BackupFile(o.DatabasePath, SelectedPath);
        m_cBackup = nullptr;
    });
    // Repeats the reset for a step that was cut short before its own; the worker is deleted by
    // then and the pointer would dangle.
    m_cBackup = nullptr;
}

void frmBackup::cmdRestore_Click()
{
    ErrorTrap trap(QStringLiteral("fBackup.cmdRestore_Click line No:"));
    Settings& o = Module1::Options;
    // Starts as No, so a warning that fails to appear counts as a refusal and the current data is
    // not overwritten.
    int answer = Vb::No;
    trap.step(10, [&] {
        answer = Prompts::msgBox(restoreWarningText(), Vb::YesNo | Vb::Question | Vb::DefaultButton2,
                                 Prompts::applicationTitle());
    });
    if (answer != Vb::Yes)
        return;
    FileDialogRequest request;
    trap.step(20, [&] {
        request.filter = QStringLiteral("All files(*.bak)|*.bak|");
        request.initDir = o.LastBackupPath.trimmed().isEmpty() ? AppFolder::path() : o.LastBackupPath;
        request.fileMustExist = false; // the worker tells a missing file
    });
    FileDialogResult chosen;
    trap.step(30, [&] { chosen = Prompts::openFile(request); });
    if (chosen.cancelled)
        return;
    trap.step(40, [&] {
        SelectedPath = chosen.fileName;
        o.LastBackupPath = folderOf(SelectedPath);
    });
    if (SelectedPath.trimmed().isEmpty())
        return;
    // The arguments run the other way round than in a backup: the chosen file is the source and
    // the database path the target.
    trap.step(60, [&] {
        std::unique_ptr<cBackup> worker(newWorker());
        m_cBackup = worker.get();
        worker->RestoreFile(SelectedPath, o.DatabasePath);
        m_cBackup = nullptr;
    });
    m_cBackup = nullptr;
}

void frmBackup::cmdClose_Click()
{
    ErrorTrap trap(QStringLiteral("fBackup.cmdClose_Click line No:"));
    trap.step(10, [&] { reject(); });
}

// Answers the worker through the reference while its call is still running. A cancelled dialog
// empties FileName, whatever it held before.
void frmBackup::cBackup_GetNewFileName(QString& FileName)
{
    ErrorTrap trap(QStringLiteral("fBackup.cBackup_GetNewFileName line No:"));
    FileDialogRequest request;
    trap.step(10, [&] {
        request.filter = QStringLiteral("All Files (*.*)|*.*|");
        request.initDir = folderOf(SelectedPath);
    });
    FileDialogResult chosen;
    trap.step(20, [&] { chosen = Prompts::saveFile(request); });
    FileName = chosen.cancelled ? QString() : chosen.fileName;
}

#include "moc_frmBackup.cpp"
