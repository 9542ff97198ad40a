/*
 * Copies the tables of one Access file into another and shows how far the copy has come. The start
 * handler asks, checks the two paths, opens both connections, lists the tables and hands them to
 * DataMigration, which reports back through the Observer methods of this same window. The copy
 * runs inside that click on the window's own thread, so the display is repainted by hand and other
 * clicks get in only through processEvents. Such clicks merely set m_cancel or m_closeWhenDone;
 * the copy asks for the first, and the start handler acts on the second at its end. m_running
 * decides which handlers may act.
 */
#include "maintenance/frmDataMigrationTool.h"

#include "core/ErrorTrap.h"
#include "maintenance/MigrationLog.h"
#include "platform/AppFolder.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/FileDialogRequest.h"
#include "platform/MsgBoxStyle.h"
#include "platform/OneLineBox.h"
#include "platform/Prompts.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

namespace {

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height));
}

QFont verdana(qreal points, bool bold)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Only text for the status label and the log; Database::open is given the plain path.
QString connectionText(const QString& path)
{
    return QStringLiteral("Data Source=") + path;
}

} // namespace

QString frmDataMigrationTool::confirmText()
{
    return QStringLiteral("Please Note:\n\nData Migration Tool will remove your all previous data from current Database.\n"
                          "Then after, it will send data all from old MS Access Database to new MS Access Database.\n\n"
                          "Are you sure to start Data Migration...?");
}

// Builds the window by hand from twip positions. The captions of the status labels are
// placeholders that stay until the first ResetDisplay, which runs when a path is chosen or a
// migration starts.
frmDataMigrationTool::frmDataMigrationTool(QWidget* parent)
    : QDialog(parent), m_log(std::make_unique<MigrationLog>(AppFolder::path()))
{
    setObjectName(QStringLiteral("frmDataMigrationTool"));
    setWindowTitle(caption());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    QFont plain = verdana(8.25, false);
    setFont(plain);

    auto* label1 = new QLabel(QStringLiteral("Data Migration Tool - MS Access To MS Access"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setFont(verdana(11.25, true));
    label1->setAlignment(Qt::AlignCenter);
    label1->setGeometry(twipsRect(1670, 60, 7685, 360));

    auto frame = [this](const char* name, const QString& title, const QRect& place) {
        auto* box = new QGroupBox(title, this);
        box->setObjectName(QString::fromLatin1(name));
        box->setFont(verdana(9.75, true));
        box->setGeometry(place);
        return box;
    };
    // A child of a group box inherits the bold 9.75 point font of the frame's title, so each
    // control inside is set back to the plain font here.
    auto inFrame = [&plain](QWidget* w, const char* name, const QRect& place) {
        w->setObjectName(QString::fromLatin1(name));
        w->setFont(plain);
        w->setGeometry(place);
    };

    QGroupBox* source = frame("FraMSAcces", QStringLiteral("MS Access (Source)"), twipsRect(120, 480, 7635, 855));
    auto* label2 = new QLabel(QStringLiteral("&Database Name:"), source);
    inFrame(label2, "Label2", twipsRect(120, 400, 1635, 240));
    m_txtMDBName = new QLineEdit(QStringLiteral("C:\\Quorvael\\QuorvaleData.mdb"), source);
    inFrame(m_txtMDBName, "txtMDBName", twipsRect(1860, 340, 4515, 360));
    // A QLabel treats the & in its text as a shortcut mark only once it has a buddy; the shortcut
    // then moves the focus to the path box.
    label2->setBuddy(m_txtMDBName);
    m_cmdBrowse = new QPushButton(QStringLiteral("&Browse"), source);
    inFrame(m_cmdBrowse, "cmdBrowse", twipsRect(6420, 330, 1155, 375));

    QGroupBox* destination =
        frame("FraMySQL", QStringLiteral("MS Access (Destination)"), twipsRect(120, 1380, 7635, 1095));
    auto* lblDestination = new QLabel(QStringLiteral("&Database Name:"), destination);
    inFrame(lblDestination, "lblDestinationDatabasepath", twipsRect(120, 520, 1635, 240));
    m_txtDestination = new QLineEdit(QStringLiteral("C:\\Quorvael\\QuorvaleNewData.mdb"), destination);
    inFrame(m_txtDestination, "txtDestinationDatbasepath", twipsRect(1860, 460, 4515, 360));
    lblDestination->setBuddy(m_txtDestination);
    m_cmdDestinationBrows = new QPushButton(QStringLiteral("&Browse"), destination);
    inFrame(m_cmdDestinationBrows, "cmdDestinationBrows", twipsRect(6420, 450, 1155, 375));

    m_fraTableList = frame("FraTableList", QStringLiteral("&Table List"), twipsRect(7800, 480, 3855, 1995));
    m_lstTables = new QListWidget(m_fraTableList);
    inFrame(m_lstTables, "lstTables", twipsRect(60, 300, 3735, 1635));

    m_cmdStart = new QPushButton(QStringLiteral("Start Data &Migration"), this);
    m_cmdStart->setObjectName(QStringLiteral("cmdStartMigration"));
    m_cmdStart->setGeometry(twipsRect(120, 2520, 2175, 615));
    m_lblGen = new QLabel(QStringLiteral("LblGeneralStatus..."), this);
    m_lblGen->setObjectName(QStringLiteral("LblGenStatus"));
    m_lblGen->setGeometry(twipsRect(2400, 2580, 7245, 555));
    m_lblGen->setWordWrap(true);
    m_cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdCancel->setGeometry(twipsRect(9780, 2520, 1815, 615));
    m_cmdCancel->setEnabled(false);
    // Push buttons in a QDialog are auto-default, so without this the Enter key in a path box
    // could press one of them, the start button included.
    for (QPushButton* b : {m_cmdStart, m_cmdCancel, m_cmdBrowse, m_cmdDestinationBrows}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto label = [this](const char* name, const QString& text, const QRect& place) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(place);
        return l;
    };
    auto bar = [this](const char* name, const QRect& place) {
        auto* b = new QProgressBar(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(place);
        b->setTextVisible(false);
        // The range is 0 to 1 because a QProgressBar with 0 to 0 shows a moving busy bar instead
        // of an empty one.
        b->setRange(0, 1);
        b->setValue(0);
        return b;
    };
    m_lblTable = label("LblTableStatus", QStringLiteral("LblTableStatus..."), twipsRect(120, 3330, 11475, 255));
    m_prgTables = bar("prgTables", twipsRect(120, 3600, 9615, 315));
    m_lblTablePerc = label("LblTablePerc", QStringLiteral("100 % Completed"), twipsRect(9780, 3600, 1815, 315));
    m_lblRec = label("LblRecStatus", QStringLiteral("LblRecordStatus..."), twipsRect(120, 3990, 11475, 255));
    m_prgRecords = bar("prgRecords", twipsRect(120, 4260, 9615, 315));
    m_lblRecPerc = label("LblRecPerc", QStringLiteral("100 % Completed"), twipsRect(9780, 4260, 1815, 315));
    QLabel* label7 = label("Label7", QStringLiteral("P&rocess Status"), twipsRect(180, 4800, 11355, 285));
    label7->setFont(verdana(9.75, true));
    m_lstStatus = new QListWidget(this);
    m_lstStatus->setObjectName(QStringLiteral("lstStatus"));
    m_lstStatus->setGeometry(twipsRect(120, 5160, 11475, 1815));
    // The list can grow to StatusListLimit lines; with uniform sizes the view need not measure
    // every one of them.
    m_lstStatus->setUniformItemSizes(true);
    label7->setBuddy(m_lstStatus);

    connect(m_cmdBrowse, &QPushButton::clicked, this, &frmDataMigrationTool::cmdBrowse_Click);
    connect(m_cmdDestinationBrows, &QPushButton::clicked, this, &frmDataMigrationTool::cmdDestinationBrows_Click);
    connect(m_cmdStart, &QPushButton::clicked, this, &frmDataMigrationTool::cmdStartMigration_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmDataMigrationTool::cmdCancel_Click);

    setFixedSize(Twips::toPixels(11760), Twips::toPixels(7170));
    OneLineBox::keepAll(this);
}

frmDataMigrationTool::~frmDataMigrationTool() = default;

// --- display ----------------------------------------------------------------------------

void frmDataMigrationTool::setCaption(QLabel* label, const QString& text)
{
    label->setText(text);
    // Paints at once. A plain setText waits for the event loop, which does not turn while the copy
    // is at work between two calls of keepResponsive.
    label->repaint();
}

// Brings labels, bars and both lists back to the state before a run. The count must go to 0
// together with the list, since AddStatusLine takes its numbers from it.
void frmDataMigrationTool::ResetDisplay()
{
    for (QLabel* l : {m_lblGen, m_lblTable, m_lblRec})
        l->setText(QStringLiteral("..."));
    m_lblTablePerc->setText(QStringLiteral("0 % Completed."));
    m_lblRecPerc->setText(QStringLiteral("0 % Completed."));
    for (QProgressBar* b : {m_prgTables, m_prgRecords}) {
        b->setRange(0, 1);
        b->setValue(0);
    }
    m_lstTables->clear();
    m_lstStatus->clear();
    m_statusCount = 0;
}

void frmDataMigrationTool::AddStatusLine(const QString& Text, bool ReplaceLast)
{
    if (m_statusCount % StatusListLimit == 0) {
        m_lstStatus->clear();
        ReplaceLast = false;
    }
    if (ReplaceLast && m_lstStatus->count() > 0) {
        m_lstStatus->item(m_lstStatus->count() - 1)->setText(QString::number(m_statusCount) + QStringLiteral(". ") + Text);
    } else {
        ++m_statusCount;
        m_lstStatus->addItem(QString::number(m_statusCount) + QStringLiteral(". ") + Text);
    }
    // Makes the newest line the current one, which also scrolls it into view.
    m_lstStatus->setCurrentRow(m_lstStatus->count() - 1);
}

// Shows a step of the start handler and writes it to the log as well. The Observer label methods
// below use setCaption alone, so they neither log nor let events in.
void frmDataMigrationTool::SetStatusLabel(const QString& Text, QLabel* Label)
{
    setCaption(Label, Text);
    QCoreApplication::processEvents();
    m_log->WriteLog(Text);
}

// The bar takes int values, so both numbers are clamped, and a total of 0 becomes 1 to avoid the
// busy bar. The percentage is worked out from the unclamped numbers.
void frmDataMigrationTool::ShowTableProgress(qint64 Done, qint64 Total)
{
    m_prgTables->setRange(0, int(std::clamp<qint64>(Total, 1, INT_MAX)));
    m_prgTables->setValue(int(std::clamp<qint64>(Done, 0, INT_MAX)));
    setCaption(m_lblTablePerc, QString::number(DataMigration::GetPercent(Done, Total)) + QStringLiteral(" % Completed."));
}

void frmDataMigrationTool::ShowRecordProgress(qint64 Done, qint64 Total)
{
    // The bar counts in steps that fit its range, however many rows there are.
    const qint64 scale = Total > INT_MAX ? Total / INT_MAX + 1 : 1;
    // For 5,000,000,000 rows the scale is 2 + 1 = 3, the range ends at 1,666,666,666, and
    // 2,500,000,000 rows done stand at 833,333,333. Up to INT_MAX rows the scale is 1. An empty
    // table gets the range 0 to 1 with the value 0.
    m_prgRecords->setRange(0, int(std::max<qint64>(Total / scale, 1)));
    m_prgRecords->setValue(int(Done / scale));
    setCaption(m_lblRecPerc, QString::number(DataMigration::GetPercent(Done, Total)) + QStringLiteral(" % Completed."));
}

// Builds one entry with a stamped line for each part that is given; an error number of 0 and blank
// texts are left out. The time is taken once, so all lines of an entry carry the same stamp. A
// call with a procedure, a number and a description but no header or parameters gives three lines.
void frmDataMigrationTool::LogError(qint64 ErrNo, const QString& ErrDesc, const QString& ProcName,
                                    const QString& Params, const QString& Header, bool ShowMsg)
{
    const QString stamp = MigrationLog::stamp(Clock::now());
    QString entry;
    if (!Header.isEmpty())
        entry += stamp + QStringLiteral(" : ") + Header + QLatin1Char('\n');
    if (!ProcName.trimmed().isEmpty())
        entry += stamp + QStringLiteral(" : Error In Procedure: ") + ProcName + QLatin1Char('\n');
    if (ErrNo != 0)
        entry += stamp + QStringLiteral(" : Error No: ") + QString::number(ErrNo) + QLatin1Char('\n');
    if (!ErrDesc.trimmed().isEmpty())
        entry += stamp + QStringLiteral(" : Error Desc: ") + ErrDesc + QLatin1Char('\n');
    if (!Params.trimmed().isEmpty())
        entry += stamp + QStringLiteral(" : Parameters: ") + Params;
    // One error number gets a fixed message without the details; the log entry still holds them.
    // The box comes first, so the entry is written only after the user has closed it.
    if (ShowMsg) {
        Prompts::msgBox(ErrNo == -2147467259 ? QStringLiteral("Connection with the MySQL Server has Lost")
                                             : QStringLiteral("The following error occurred:") + entry,
                        Vb::OKOnly | Vb::Critical);
    }
    // Appended raw because every line of the entry already has its own stamp.
    m_log->appendRaw(entry);
}

// --- observer of the copy -------------------------------------------------------------------

void frmDataMigrationTool::generalLabel(const QString& text)
{
    setCaption(m_lblGen, text);
}

void frmDataMigrationTool::tableLabel(const QString& text)
{
    setCaption(m_lblTable, text);
}

void frmDataMigrationTool::recordLabel(const QString& text)
{
    setCaption(m_lblRec, text);
}

void frmDataMigrationTool::statusLine(const QString& text, bool replaceLast)
{
    AddStatusLine(text, replaceLast);
}

void frmDataMigrationTool::tableProgress(qint64 done, qint64 total)
{
    ShowTableProgress(done, total);
}

void frmDataMigrationTool::recordProgress(qint64 done, qint64 total)
{
    ShowRecordProgress(done, total);
}

void frmDataMigrationTool::tableDone(int position)
{
    // Positions count from 1 and list rows from 0, so position 1 ticks row 0. item() returns null
    // for a row outside the list, and such a position is ignored.
    if (QListWidgetItem* item = m_lstTables->item(position - 1))
        item->setCheckState(Qt::Checked);
}

// Lets clicks, painting and close requests in while the copy holds the thread. A handler run from
// here sits on top of the copy, so it must not start another one or close the connections.
void frmDataMigrationTool::keepResponsive()
{
    QCoreApplication::processEvents();
}

// --- handlers ------------------------------------------------------------------------------------

void frmDataMigrationTool::browse(QLineEdit* box)
{
    FileDialogRequest request;
    request.filter = QStringLiteral("Access Database|*.mdb");
    request.initDir = AppFolder::path();
    request.title = QStringLiteral("Select MS Access Database");
    request.fileMustExist = true;
    const FileDialogResult chosen = Prompts::openFile(request);
    if (!chosen.accepted())
        return;
    box->setText(chosen.fileName);
    // The table list, bars and status lines belong to the paths used before, so a new choice
    // clears them. A cancelled dialog leaves both the path and the display alone.
    ResetDisplay();
}

void frmDataMigrationTool::cmdBrowse_Click()
{
    browse(m_txtMDBName);
}

void frmDataMigrationTool::cmdDestinationBrows_Click()
{
    browse(m_txtDestination);
}

// Stops nothing by itself: it raises the flag that DataMigration reads through cancelRequested().
// The button is disabled at once to show that the request was taken. closeEvent uses this method
// too, so both ways of stopping behave alike.
void frmDataMigrationTool::cmdCancel_Click()
{
    if (!m_running)
        return;
    m_cancel = true;
    m_cmdCancel->setEnabled(false);
    setCaption(m_lblGen,
               QStringLiteral("Cancelling: the migration stops after the current table, and nothing is copied."));
}

// Tests the form of both names before looking for the files, and stops at the first failure with
// one message. The name is lowered only for the comparison, so "OLD.MDB" passes.
bool frmDataMigrationTool::checkPaths()
{
    const QString destinationPath = m_txtDestination->text();
    const QString sourcePath = m_txtMDBName->text();
    // Puts the reason in the label and the log before the box appears, and returns false so that a
    // test can refuse in one statement.
    auto refuse = [this](const QString& text) {
        SetStatusLabel(text, m_lblGen);
        Prompts::msgBox(text, Vb::OKOnly | Vb::Critical);
        return false;
    };
    if (!destinationPath.toLower().endsWith(QLatin1String(".mdb")))
        return refuse(invalidDatabaseText());
    // A path chosen in the dialog that follows goes into the box, but the answer is still false:
    // the user has to press the start button again.
    if (!sourcePath.toLower().endsWith(QLatin1String(".mdb"))) {
        refuse(invalidDatabaseText());
        cmdBrowse_Click();
        return false;
    }
    if (!QFile::exists(destinationPath))
        return refuse(QStringLiteral("The Database '") + destinationPath + QStringLiteral(" does not exist. Can not continue."));
    if (!QFile::exists(sourcePath))
        return refuse(QStringLiteral("The Database '") + sourcePath + QStringLiteral(" does not exist. Can not continue."));
    // Comes last, when both files are known to exist. The migration removes the destination's old
    // rows, so with one file in both roles the rows to be copied would be the ones removed.
    if (DataMigration::sameFile(sourcePath, destinationPath))
        return refuse(sameFileText());
    return true;
}

// Switches every control that depends on a run in one place, so that they cannot get out of step
// with m_running. The path boxes become read-only instead of disabled, which keeps their text
// readable and selectable. Cancel is enabled exactly when the others are locked.
void frmDataMigrationTool::setRunning(bool running)
{
    m_running = running;
    m_cmdStart->setEnabled(!running);
    m_cmdBrowse->setEnabled(!running);
    m_cmdDestinationBrows->setEnabled(!running);
    m_fraTableList->setEnabled(!running);
    m_txtMDBName->setReadOnly(running);
    m_txtDestination->setReadOnly(running);
    m_cmdCancel->setEnabled(running);
    if (running)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void frmDataMigrationTool::closeConnections()
{
    m_destinationConnection.reset();
    m_sourceConnection.reset();
}

// Runs a whole migration and returns only when it is over. The early returns all come before
// setRunning(true), so they have no locked controls to release. Once the copy has begun, both the
// normal end and the catch block unlock the window and drop the connections.
void frmDataMigrationTool::cmdStartMigration_Click()
{
    if (m_running)
        return;
    const int answer = Prompts::msgBox(confirmText(), Vb::YesNo | Vb::Question | Vb::DefaultButton2);
    if (answer != Vb::Yes)
        return;
    try {
        ResetDisplay();
        SetStatusLabel(QStringLiteral("Checking for valid MDB and its Existence..."), m_lblGen);
        if (!checkPaths())
            return;
        const QString sourcePath = m_txtMDBName->text();
        const QString destinationPath = m_txtDestination->text();
        SetStatusLabel(QStringLiteral("Found Valid MDB."), m_lblGen);
        SetStatusLabel(QStringLiteral("Opening connection for MS Access Database."), m_lblGen);
        SetStatusLabel(QStringLiteral("MS Access Database Name: ") + sourcePath, m_lblGen);
        SetStatusLabel(QStringLiteral("MS Access Database ConnectionString: ") + connectionText(sourcePath), m_lblGen);
        // Releases a connection left from an earlier start before the new one is opened; the
        // assignment alone would open the second file while the first was still held.
        m_sourceConnection.reset();
        m_sourceConnection = Database::open(sourcePath);
        SetStatusLabel(QStringLiteral("Connection for Source MS Access Database opened successfully."), m_lblGen);
        SetStatusLabel(QStringLiteral("MS Access Database Name: ") + destinationPath, m_lblGen);
        SetStatusLabel(QStringLiteral("MS Access Database ConnectionString: ") + connectionText(destinationPath),
                       m_lblGen);
        m_destinationConnection.reset();
        m_destinationConnection = Database::open(destinationPath);
        SetStatusLabel(QStringLiteral("Connection for destination MS Access Database opened successfully."), m_lblGen);
        SetStatusLabel(QStringLiteral("Filling MDB Table List."), m_lblGen);

        DataMigration migration(*m_sourceConnection, *m_destinationConnection, *m_log, *this);
        QStringList tables;
        // A database error while listing is logged and shown here, then treated like an empty
        // list, so the handler ends with the message below. Other exceptions go on to the outer
        // catch.
        try {
            tables = migration.FillTableList();
            m_lstTables->clear();
            if (tables.isEmpty()) {
                SetStatusLabel(QStringLiteral("There is no Tables exists in MS Access Database."), m_lblTable);
            } else {
                SetStatusLabel(QStringLiteral("Total MS Access Objects found: ") + QString::number(tables.size()),
                               m_lblTable);
                for (int i = 0; i < tables.size(); ++i) {
                    m_log->WriteLog(QStringLiteral("Table %1, Table Name: %2, TableType: TABLE").arg(i).arg(tables.at(i)));
                    // Created with the list as its parent, the item adds itself and is deleted by
                    // the list. Its tick only reports a finished table: MigrateTables gets the
                    // full list, whatever is ticked.
                    auto* item = new QListWidgetItem(tables.at(i), m_lstTables);
                    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                    item->setCheckState(Qt::Unchecked);
                }
                SetStatusLabel(QStringLiteral("Total tables found: ") + QString::number(tables.size()), m_lblTable);
            }
        } catch (const DbError& e) {
            LogError(e.number(), e.description(), QStringLiteral("fmDataMigrationTool.FillTableList Eror Line:0"),
                     QString(), QString(), true);
            tables.clear();
        }
        if (tables.isEmpty()) {
            SetStatusLabel(QStringLiteral("MDB Table List has not filled / No table found in MDB."), m_lblGen);
            return;
        }
        SetStatusLabel(QStringLiteral("MDB Table List has filled successfully."), m_lblGen);
        SetStatusLabel(QStringLiteral("Starting Data Migration Process."), m_lblGen);
        // Drops a cancel from an earlier run; left set, cancelRequested() would answer true from
        // the very start of this one.
        m_cancel = false;
        // Must come before the copy: cmdCancel_Click and closeEvent look at m_running, and without
        // it a close request during the copy would really close the window.
        setRunning(true);
        m_lastResult = migration.MigrateTables(tables);

        QString done = completedText();
        const QString keeps = QStringLiteral("nothing was copied: the destination keeps every row it had.");
        if (m_lastResult.landed) {
            done += QStringLiteral("\nAll %1 tables were copied.").arg(m_lastResult.tables);
        } else {
            // The order gives the reason: cancelled first, then a failed table, and with neither
            // only the final save is left. The two-argument arg() fills both places in one pass,
            // so a "%2" inside a table name stays as it is. A failed table Items gives "Table
            // Items could not be copied, so nothing was copied: ...".
            if (m_lastResult.cancelled)
                done += QStringLiteral("\nIt was cancelled, so ") + keeps;
            else if (m_lastResult.failed > 0)
                done += QStringLiteral("\nTable %1 could not be copied, so %2 The process status tells why.")
                            .arg(m_lastResult.failedTable, keeps);
            else
                done += QStringLiteral("\nThe copy could not be saved, so %1 The process status tells why.").arg(keeps);
            // No table was copied: none stays ticked.
            for (int i = 0; i < m_lstTables->count(); ++i)
                m_lstTables->item(i)->setCheckState(Qt::Unchecked);
        }
        SetStatusLabel(done, m_lblGen);
        Prompts::msgBox(done, Vb::OKOnly | (m_lastResult.landed ? Vb::Information : Vb::Exclamation));
        // Unlocks only after the closing box is answered, so m_running still keeps a second start
        // out while the box is up.
        setRunning(false);
        closeConnections();
    } catch (...) {
        // Takes any exception, from opening the files up to the copy itself, and may therefore run
        // before setRunning(true) was reached. Unlocking and closing the connections do no harm in
        // that case.
        const auto [number, description] = ErrorTrap::describe(std::current_exception());
        Q_UNUSED(number);
        Prompts::msgBox(description + QStringLiteral(" error line : 0"));
        // Has to be read first, because setRunning(false) clears m_running and the pointer.
        const bool wasCursor = m_running;
        setRunning(false);
        if (wasCursor)
            setCursor(Qt::WaitCursor);   // the trap leaves the pointer as it was
        closeConnections();
    }
    // Carries out a close that was agreed to during the copy. m_running is false by now, so
    // closeEvent lets it through without asking. The flag is cleared first, or a window shown
    // again would close after its next run.
    if (m_closeWhenDone) {
        m_closeWhenDone = false;
        close();
    }
}

// While a copy runs the event is refused before the question is asked, so the window stays
// whatever the answer is. The copy waits below this call until the box is closed. A Yes only
// leaves two flags behind; the start handler closes the window once MigrateTables has returned.
void frmDataMigrationTool::closeEvent(QCloseEvent* event)
{
    if (!m_running) {
        QDialog::closeEvent(event);
        return;
    }
    event->ignore();
    const int answer = Prompts::msgBox(
        QStringLiteral("A data migration is running. Stop it after the current table and close the window?"),
        Vb::YesNo | Vb::Question | Vb::DefaultButton2);
    if (answer == Vb::Yes) {
        cmdCancel_Click();
        m_closeWhenDone = true;
    }
}

// Esc arrives here and not in closeEvent, so during a copy it is turned into a close request to
// get the same question. With nothing running, QDialog::closeEvent itself calls reject(), which
// then goes straight to the base class; the m_running test keeps the two from calling each other
// in a circle.
void frmDataMigrationTool::reject()
{
    if (m_running) {
        close();   // asks first
        return;
    }
    QDialog::reject();
}

#include "moc_frmDataMigrationTool.cpp"
