/*
 * Drives the real Preferences dialog against a temporary starting database and follows each
 * setting through three places: the controls, Module1::Options in memory and the lines of
 * Preference.ini. Most tests build a Fixture first, because opening the dialog already reads the
 * ini file, the database and the printer list. Message boxes, font choices and child dialogs are
 * queued in ScriptedPrompts before the action that raises them, and verifyDone confirms they were
 * used. The last test starts the whole program instead, to see how a saved date format reaches the
 * open workspace.
 */
#include "clients/ClientWindows.h"
#include "core/AppReferences.h"
#include "core/DatabaseSchema.h"
#include "core/Settings.h"
#include "core/SharedConnection.h"
#include "maintenance/MaintenanceWindows.h"
#include "maintenance/PreferenceRules.h"
#include "maintenance/frmPreferences.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/InstanceLock.h"
#include "platform/MsgBoxStyle.h"
#include "printing/Printers.h"
#include "services/ServiceWindows.h"

#include "support/ProgramRun.h"
#include "support/ScriptedPrompts.h"
#include "support/StartingDatabase.h"
#include "support/TestWindow.h"
#include "workspace/AppWindows.h"
#include "workspace/Startup.h"
#include "workspace/frmParent.h"
#include "workspace/mdiMain.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Both texts are matched as a part of the message shown, so a row can append the detail it
// expects, such as the missing tables or the folder.
const QString Msg705 = QStringLiteral("This Database doesn't seem to be a proper Database for this Version");
const QString Msg706 = QStringLiteral(
    "Database name is spelled wrong or the Path specified is invalid, Please enter a valid Database name or Path");

// Creates the parent folder first, then replaces the file's whole content. The result is true when
// the file opened and took every byte.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The marker text keeps a file that cannot be opened apart from an empty one, which would read as
// no bytes at all.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The lines of a file, read as UTF-8, line ends dropped.
QStringList linesOf(const QString& path)
{
    // Accepts both kinds of line end and drops empty lines, so comparisons made with this cover
    // the text and order of the settings but not blank lines or the final line break.
    return QString::fromUtf8(bytesOf(path)).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
}

// The starting database in the application folder, Preference.ini naming it
// (and holding `extra` lines), two printers, the real states editor.
struct Fixture : StartingDatabase {
    // Full path of the settings file. It is initialised after the base class, which supplies the
    // application folder it lies in.
    QString ini;
    // List order matters: a stored CurrentPrinter of 0 means Front Desk and 1 means Back Office in
    // the tests that keep this list.
    Printers::ScopedFake printers{{QStringLiteral("Front Desk"), QStringLiteral("Back Office")}};

    // The base class must be complete first, since both its folder and dbPath are used here. The
    // extra bytes go into the file as they are, so each line passed in needs its own line end and
    // any non-ASCII text must already be UTF-8.
    explicit Fixture(const QByteArray& extra = QByteArray())
        : StartingDatabase(QStringLiteral("Books.mdb")), ini(app.file(QStringLiteral("Preference.ini")))
    {
        writeBytes(ini, "[Preference]\r\nDatabasePath=" + dbPath.toUtf8() + "\r\n" + extra);
        // Lets the Add and Edit buttons open the real frmStates, in which the state tests fill in
        // txtID and txtName.
        registerClientWindows();
    }
    // Factory registrations are shared by the whole process, so they are taken back here and do
    // not reach the next test.
    ~Fixture() { ServiceWindows::resetAllFactories(); }
    qint64 stateId(const QString& name)
    {
        // A name without a row comes out as 0, because an empty result converts to that number.
        // The delete test uses this to prove that a row is gone.
        return db().scalar(QStringLiteral("SELECT ID FROM States WHERE StateName = ?"), {name}).toLongLong();
    }
};

// How many file handles of this process are open on `path`.
int openHandles(const QString& path)
{
    // The kernel's links give resolved paths, so the path is resolved too before comparing. A path
    // through a symbolic link would otherwise match nothing.
    const QString target = QFileInfo(path).canonicalFilePath();
    int count = 0;
    // Linux lists each open descriptor of the process here as a link to its file. Where this
    // folder does not exist the list is empty and the count is 0.
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == target)
            ++count;
    return count;
}

// Every cell text of a grid.
QStringList cellsOf(const FlexGrid& grid)
{
    // Goes row by row from row 0 and column 0, so heading cells are included. Callers just ask
    // whether a text occurs somewhere in the grid.
    QStringList cells;
    for (int r = 0; r < grid.rows(); ++r)
        for (int c = 0; c < grid.cols(); ++c)
            cells << grid.textMatrix(r, c);
    return cells;
}

} // namespace

// Qt Test finds the private slots by name and runs them in the order declared. A slot ending in
// _data fills the table for the slot of the same name without that ending, which then runs once
// per row.
class tst_frmPreferences : public QObject {
    Q_OBJECT
private slots:
    void rules_data();
    void rules();

    void looksFinished();
    void pictureButtonsAreNamedAsTheirTips();
    void freshFileGivesTheDefaultsAtOnce();
    void opensWithTheStoredSettings();
    void saveWritesWhatTheControlsHold_data();
    void saveWritesWhatTheControlsHold();
    void savedTextsComeBackUnchanged();
    void businessNamePastedOverLinesStaysOnOneLine();
    void pathThatIsNoDatabaseKeepsTheDialogOpen_data();
    void pathThatIsNoDatabaseKeepsTheDialogOpen();
    void badZipLengthIsReportedAndTheRestIsSaved();
    void cancelWritesNothing();
    void fontDialogSetsTheFontAtOnce();
    void setAsDefaultTakesEffectInMemory();
    void printerListAndStoredIndex_data();
    void printerListAndStoredIndex();
    void missingNamedPrinterIsShownAndKept_data();
    void missingNamedPrinterIsShownAndKept();
    void statesAreAddedAndEditedInTheEditor();
    void stateInUseIsNotDeleted();
    void emptyStatesTable();
    void leavesNoConnectionOpen_data();
    void leavesNoConnectionOpen();
    void dbDefaultPathIsWrittenOnFirstOpening();
    void savedDateFormatReopensTheWorkspace_data();
    void savedDateFormatReopensTheWorkspace();
};

void tst_frmPreferences::rules_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");   // "<none>": refused
    QTest::newRow("zip 5") << "zip" << "5" << "5";
    QTest::newRow("zip blanks") << "zip" << " 9 " << "9";
    // A half goes to the even neighbour: 6.5 lies between 6 and 7 and gives 6, while 7.5 lies
    // between 7 and 8 and gives 8. Ordinary rounding up would give 7 for the first, so the pair of
    // rows tells the two rules apart.
    QTest::newRow("zip half down to even") << "zip" << "6.5" << "6";
    QTest::newRow("zip half up to even") << "zip" << "7.5" << "8";
    // The upper limit is the largest signed 16-bit number. One more is refused, not wrapped or cut
    // down to the limit.
    QTest::newRow("zip top of range") << "zip" << "32767" << "32767";
    QTest::newRow("zip above range") << "zip" << "32768" << "<none>";
    QTest::newRow("zip empty") << "zip" << "" << "<none>";
    QTest::newRow("zip letters") << "zip" << "five" << "<none>";
    QTest::newRow("size whole") << "size" << "8" << "8";
    QTest::newRow("size fraction") << "size" << "10.5" << "10.5";
    QTest::newRow("size with unit") << "size" << "12 pt" << "12";
    QTest::newRow("size design text") << "size" << "Font Size" << "0";
    QTest::newRow("size blanks first") << "size" << "  9" << "9";
}

void tst_frmPreferences::rules()
{
    QFETCH(QString, rule);
    QFETCH(QString, input);
    QFETCH(QString, output);
    if (rule == QStringLiteral("zip")) {
        // The empty optional is turned into the table's marker text, so accepted and refused input
        // can share one output column.
        const std::optional<int> length = PreferenceRules::zipLength(input);
        QCOMPARE(length ? QString::number(*length) : QStringLiteral("<none>"), output);
    } else {
        // Every rule name other than "zip" ends here. A new rule needs a branch of its own, or it
        // would be tested as a font size.
        QCOMPARE(PreferenceRules::leadingNumber(input), output);
    }
}

// A button that shows only a picture is named for a screen reader as its
// tip names it for the eye, each by its own name (not its frame's).
void tst_frmPreferences::pictureButtonsAreNamedAsTheirTips()
{
    Fixture fx;
    frmPreferences w;
    QVERIFY(TestWindow::showActive(w));
    const QList<QPair<QWidget*, QString>> buttons{{w.cmdAdd(), QStringLiteral("Add new State")},
                                                  {w.cmdEdit(), QStringLiteral("Edit Current State Information")},
                                                  {w.cmdDelete(), QStringLiteral("Delete Current State")}};
    for (const auto& [button, name] : buttons) {
        // Asks Qt for the same object a screen reader would receive. It is null for a widget
        // without accessibility support, hence the check before its name is read.
        QAccessibleInterface* said = QAccessible::queryAccessibleInterface(button);
        QVERIFY(said);
        QCOMPARE(said->text(QAccessible::Name), name);
        QCOMPARE(button->toolTip(), name);
    }
}

void tst_frmPreferences::looksFinished()
{
    // A long business name with a comma, an ampersand and an apostrophe puts realistic text into
    // the layout before it is measured.
    Fixture fx("BusinessName=Smith, Jones & O'Brien Trust Account\r\n");
    frmPreferences w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Preferences"));
    QCOMPARE(w.objectName(), QStringLiteral("frmPreferences"));
    // The geometry below is settled once the window has been shown. Positions read earlier could
    // be those of a layout not yet applied.
    QVERIFY(TestWindow::showActive(w));
    // Every control whole and inside its frame and the window.
    const QList<QWidget*> controls{w.txtDBPath(),       w.cmdGetFolder(),  w.cmbPrinters(), w.lblFont(),
                                   w.lblSize(),         w.cmdFont(),       w.cmbStates(),   w.lblDefault(),
                                   w.cmdDefault(),      w.cmdAdd(),        w.cmdEdit(),     w.cmdDelete(),
                                   w.txtStatelength(),  w.txtZipcode(),    w.chkAlphanumricZipcode(),
                                   w.txtBusinessName(), w.opnAllow(),      w.opnDontAllow(), w.cmbFormats(),
                                   w.cboCurrency()};
    for (QWidget* c : controls) {
        // The control's rectangle is moved into window coordinates, because its own position is
        // relative to its parent frame.
        const QRect inWindow(c->mapTo(&w, QPoint(0, 0)), c->size());
        QVERIFY2(w.rect().contains(inWindow), qPrintable(c->objectName()));
        // The minimum hint is the weaker demand, fitting for boxes that can scroll or shorten long
        // text.
        QVERIFY2(c->width() >= c->minimumSizeHint().width(), qPrintable(c->objectName()));
        QVERIFY2(c->isVisible(), qPrintable(c->objectName()));
    }
    // These five carry text that would be cut off if they were narrower than their preferred
    // width, so they must meet the full size hint and not merely the minimum.
    for (QWidget* c : {static_cast<QWidget*>(w.opnAllow()), static_cast<QWidget*>(w.opnDontAllow()),
                       static_cast<QWidget*>(w.cmdDefault()), static_cast<QWidget*>(w.chkAlphanumricZipcode()),
                       static_cast<QWidget*>(w.lblDefault())})
        QVERIFY2(c->width() >= c->sizeHint().width(), qPrintable(c->objectName()));
    // The default state sits in the top edge of the Info frame.
    auto* info = w.findChild<QGroupBox*>(QStringLiteral("fraInfo"));
    QVERIFY(info);
    // The position checks that follow are relative to the parent, so they mean something only if
    // the label really is a child of this frame.
    QCOMPARE(w.lblDefault()->parentWidget(), info);
    QCOMPARE(w.lblDefault()->y(), 0);
    // QRect::right() is the last pixel inside the rectangle, x + width - 1. Being less than the
    // frame's width therefore means the label ends within the frame.
    QVERIFY(w.lblDefault()->geometry().right() < info->width());
    // Boxes of one frame line up on the left.
    QCOMPARE(w.cmbStates()->mapTo(&w, QPoint()).x(), w.txtZipcode()->mapTo(&w, QPoint()).x());
    // Controls in different frames have different parents, so left edges are compared after
    // mapping each one to the window.
    QCOMPARE(w.cmbStates()->mapTo(&w, QPoint()).x(), w.txtBusinessName()->mapTo(&w, QPoint()).x());
    QCOMPARE(w.cmbPrinters()->mapTo(&w, QPoint()).x(), w.lblFont()->mapTo(&w, QPoint()).x());
    QCOMPARE(w.cmbPrinters()->mapTo(&w, QPoint()).x(), w.lblSize()->mapTo(&w, QPoint()).x());
    QCOMPARE(w.opnAllow()->mapTo(&w, QPoint()).x(), w.opnDontAllow()->mapTo(&w, QPoint()).x());
    // The divisions come out whole, giving a minimum of 471 by 480 pixels.
    QVERIFY(w.width() >= 7065 / 15);
    QVERIFY(w.height() >= 7200 / 15);
    TestWindow::grab(w, QStringLiteral("frmPreferences"));
    w.reject();
}

void tst_frmPreferences::freshFileGivesTheDefaultsAtOnce()
{
    // No extra lines are passed, so the file names the database and nothing else. Every other
    // value seen below is a default that the dialog fills in.
    Fixture fx;
    {
        frmPreferences w;
        QCOMPARE(w.cmbFormats()->currentText(), QStringLiteral("MM/dd/yy"));
        QCOMPARE(w.cboCurrency()->currentText(), QStringLiteral("$"));
        QCOMPARE(w.lblDefault()->text(), QStringLiteral("Default - Alabama"));
        QCOMPARE(w.cmbStates()->currentText(), QStringLiteral("Alabama"));
        QCOMPARE(w.txtStatelength()->text(), QStringLiteral("5"));
        QVERIFY(w.opnAllow()->isChecked());
        QCOMPARE(w.lblFont()->text(), QStringLiteral("verdana"));
        QCOMPARE(w.lblSize()->text(), QStringLiteral("8"));
        QVERIFY(!w.chkAlphanumricZipcode()->isChecked());
        QCOMPARE(w.txtDBPath()->text(), fx.dbPath);
        // The lists in their fixed order.
        QStringList formats, currencies;
        // The order is part of the contract, because other tests select by position: format 1 is
        // dd/MM/yyyy, format 2 is the default MM/dd/yy, currency 1 is the pound and currency 2 the
        // euro.
        for (int i = 0; i < w.cmbFormats()->count(); ++i)
            formats << w.cmbFormats()->itemText(i);
        for (int i = 0; i < w.cboCurrency()->count(); ++i)
            currencies << w.cboCurrency()->itemText(i);
        QCOMPARE(formats, QStringList({"MM/dd/yyyy", "dd/MM/yyyy", "MM/dd/yy", "dd/MM/yy"}));
        QCOMPARE(currencies, QStringList({"$", "\u00A3", "\u20AC", "R"}));
        w.tblClient_ButtonClick(QStringLiteral("Cancel"));
        // The defaults filled in at opening do not count as a change made by the user.
        QVERIFY(!w.SettingsChanged());
    }
    // In memory at once, even after Cancel.
    QCOMPARE(Module1::Options.DateFormat, QStringLiteral("MM/dd/yy"));
    QCOMPARE(Module1::Options.Currency, QStringLiteral("$"));
    // The default state is held as the ID of its row, written as text. ID 1 is Alabama, matching
    // the label checked above.
    QCOMPARE(Module1::Options.DefaultState, QStringLiteral("1"));
}

void tst_frmPreferences::opensWithTheStoredSettings()
{
    // Every value here differs from its default, so a setting that was not read would show. The
    // escaped bytes are the UTF-8 forms of the euro and pound signs, as they would stand in the
    // file.
    Fixture fx("DefaultState=3\r\nZipLength=9\r\nDateFormat=dd/MM/yyyy\r\nBalanceExceed=1\r\n"
               "DefaultZipCode=02134\r\nCheckPrintFont=Courier New\r\nCheckPrintFontSize=10.5\r\n"
               "CurrentPrinter=1\r\nCurrency=\xE2\x82\xAC\r\nAlphanumericZipCode=True\r\n"
               "BusinessName=Smith, Jones \\ Partners \xC2\xA3\r\n");
    // Memory and file now disagree on purpose. The check on the business name at the end passes
    // only if opening the dialog reads the file again.
    Module1::Options.BusinessName = QStringLiteral("changed in memory");
    frmPreferences w;
    QCOMPARE(w.lblDefault()->text(), QStringLiteral("Default - Arizona"));
    QCOMPARE(w.cmbStates()->currentText(), QStringLiteral("Arizona"));
    QCOMPARE(w.txtStatelength()->text(), QStringLiteral("9"));
    QCOMPARE(w.cmbFormats()->currentText(), QStringLiteral("dd/MM/yyyy"));
    // A stored 1 selects the second option. With the setting absent, the defaults test finds
    // opnAllow checked.
    QVERIFY(w.opnDontAllow()->isChecked());
    QCOMPARE(w.txtZipcode()->text(), QStringLiteral("02134"));
    QCOMPARE(w.lblFont()->text(), QStringLiteral("Courier New"));
    QCOMPARE(w.lblSize()->text(), QStringLiteral("10.5"));
    // No printer name is stored beside the index here, so position 1 alone decides and gives the
    // second printer of the fixture's list.
    QCOMPARE(w.cmbPrinters()->currentText(), QStringLiteral("Back Office"));
    QCOMPARE(w.cboCurrency()->currentText(), QStringLiteral("\u20AC"));
    QVERIFY(w.chkAlphanumricZipcode()->isChecked());
    QCOMPARE(w.txtBusinessName()->text(), QStringLiteral("Smith, Jones \\ Partners \u00A3"));
}

// Each row changes one control and saves: the file then holds exactly the
// lines a save without change writes, with the one line replaced.
void tst_frmPreferences::saveWritesWhatTheControlsHold_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("line");      // "|" between lines; OTHER stands for the other database's path
    QTest::addColumn<bool>("changed");      // SettingsChanged

    // The last column is false for settings that do not make SettingsChanged report true. In this
    // table it is true for a new date format, a new currency and a new database path.
    QTest::newRow("zip length") << "txtStatelength" << "7" << "ZipLength=7" << false;
    QTest::newRow("zip length, half to even") << "txtStatelength" << "6.5" << "ZipLength=6" << false;
    QTest::newRow("default zip, blanks dropped") << "txtZipcode" << " 02134 " << "DefaultZipCode=02134" << false;
    QTest::newRow("default zip over lines") << "txtZipcode" << "a\nb" << "DefaultZipCode=a b" << false;
    // The trailing line break becomes blank space and is dropped, so the number still parses as 7.
    QTest::newRow("zip length over lines") << "txtStatelength" << "7\r\n" << "ZipLength=7" << false;
    QTest::newRow("alphanumeric zip") << "chkAlphanumricZipcode" << "on" << "AlphanumericZipCode=True" << false;
    QTest::newRow("business name") << "txtBusinessName" << "  Smith, Jones & O'Brien \\ Partners \u00A3 \u20AC  "
                                   << "BusinessName=Smith, Jones & O'Brien \\ Partners \u00A3 \u20AC" << false;
    QTest::newRow("business name over lines") << "txtBusinessName" << "Smith & Jones\r\nTrust\nAccount\r\n"
                                              << "BusinessName=Smith & Jones Trust Account" << false;
    QTest::newRow("balance rule") << "opnDontAllow" << "on" << "BalanceExceed=1" << false;
    // One choice writes two lines, the position and the name. The name lets a later opening notice
    // that the position now belongs to another printer.
    QTest::newRow("printer") << "cmbPrinters"
                             << "Back Office"
                             << "CurrentPrinter=1|CurrentPrinterName=Back Office" << false;
    // The input column holds just the size. The test supplies the face, Courier New, when it
    // queues the font choice.
    QTest::newRow("font") << "font" << "10.5" << "CheckPrintFont=Courier New|CheckPrintFontSize=10.5" << false;
    QTest::newRow("date format") << "cmbFormats" << "dd/MM/yyyy" << "DateFormat=dd/MM/yyyy" << true;
    QTest::newRow("currency pound") << "cboCurrency" << "\u00A3" << "Currency=\u00A3" << true;
    QTest::newRow("currency euro") << "cboCurrency" << "\u20AC" << "Currency=\u20AC" << true;
    // Picking the value already stored still writes the line but reports no change. The flag
    // depends on the values and not on the control having been used.
    QTest::newRow("currency as it was") << "cboCurrency" << "$" << "Currency=$" << false;
    QTest::newRow("database path") << "txtDBPath" << "OTHER" << "DatabasePath=OTHER" << true;
    // The blanks are removed before the path is compared with the current one, so this counts as
    // the same database.
    QTest::newRow("database path, blanks around") << "txtDBPath" << "  SAME  " << "DatabasePath=SAME" << false;
}

void tst_frmPreferences::saveWritesWhatTheControlsHold()
{
    QFETCH(QString, control);
    QFETCH(QString, input);
    QFETCH(QString, line);
    QFETCH(bool, changed);

    Fixture fx;
    // Another database, in a folder whose name holds a comma, a backslash, "£" and "€".
    const QString other = fx.app.file(QStringLiteral("Books, \\ \u00A3 \u20AC/Ledger.mdb"));
    QDir().mkpath(QFileInfo(other).absolutePath());
    // The target must be a real database, because saving a path checks the file behind it and
    // refuses one that does not qualify.
    QVERIFY(QFile::copy(fx.dbPath, other));
    // The paths depend on the temporary folder made for this run, so the table holds placeholders
    // that are exchanged here, in both the input and the expected line.
    input.replace(QStringLiteral("OTHER"), other).replace(QStringLiteral("SAME"), fx.dbPath);
    line.replace(QStringLiteral("OTHER"), other).replace(QStringLiteral("SAME"), fx.dbPath);

    // The reference is whatever a save without edits writes, including the defaults. The
    // comparison at the end then shows that one edit touches its own lines and no others.
    QStringList baseline;
    {
        frmPreferences w;
        w.tblClient_ButtonClick(QStringLiteral("Save"));
        QVERIFY(!w.SettingsChanged());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        baseline = linesOf(fx.ini);
    }
    const QStringList lines = line.split(u'|');
    // Each key must occur once in the reference. If it were absent, the replacement further down
    // would find nothing to replace and the expected list would lack the line under test.
    for (const QString& l : lines) {
        // The equals sign stays on the key so that "CurrentPrinter=" does not also match
        // "CurrentPrinterName=".
        const QString key = l.section(u'=', 0, 0) + u'=';
        QCOMPARE(baseline.filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(key))).size(), 1);
    }

    ScriptedPrompts prompts;
    frmPreferences w;
    if (control == QStringLiteral("font")) {
        // The answer is queued before the click, because the click asks for the font and needs the
        // reply at once.
        prompts.expectFont(FontChoice{QStringLiteral("Courier New"), input.toDouble()});
        w.cmdFont()->click();
    } else if (auto* box = w.findChild<QLineEdit*>(control)) {
        // Controls are looked up by object name together with type, so the column of the table
        // needs nothing but the name and the type found decides how the input is applied.
        box->setText(input);
    } else if (auto* list = w.findChild<QComboBox*>(control)) {
        // An unknown text gives -1, which would clear the selection. The check below stops the row
        // instead of letting it save an empty choice.
        list->setCurrentIndex(list->findText(input));
        QVERIFY(list->currentIndex() >= 0);
    } else if (auto* tick = w.findChild<QCheckBox*>(control)) {
        tick->setChecked(true);
    } else if (auto* option = w.findChild<QRadioButton*>(control)) {
        option->setChecked(true);
    } else {
        QFAIL("no such control");
    }
    // F2 saves whichever control has the focus.
    w.txtBusinessName()->setFocus();
    QVERIFY(TestWindow::showActive(w));
    // The key goes to the focused child and not to the window, which is how a real key press
    // arrives. The dialog has to catch it from there.
    QTest::keyClick(w.focusWidget(), Qt::Key_F2);
    QVERIFY(prompts.verifyDone());
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(w.SettingsChanged(), changed);

    // Starts from the reference and exchanges the lines whose keys match. Order and number of
    // lines stay as they were, so a line added, lost or moved by the save fails the comparison.
    QStringList expected = baseline;
    for (QString& l : expected)
        for (const QString& changedLine : lines)
            if (l.startsWith(changedLine.section(u'=', 0, 0) + u'='))
                l = changedLine;
    QCOMPARE(linesOf(fx.ini), expected);
}

void tst_frmPreferences::savedTextsComeBackUnchanged()
{
    Fixture fx;
    // Quotes, semicolon, hash, comma and backslash have a meaning of their own in many settings
    // formats. Here they must come back as plain text.
    const QString name = QStringLiteral("Smith, Jones & O'Brien \\ Partners \u00A3 \u20AC \"Trust\"; #1");
    {
        frmPreferences w;
        w.txtBusinessName()->setText(name);
        w.cboCurrency()->setCurrentIndex(2);
        w.tblClient_ButtonClick(QStringLiteral("Save"));
    }
    // Memory is emptied so that the values checked next can come from nowhere but the file.
    Module1::Options = Settings();
    Module1::LoadOptions();
    QCOMPARE(Module1::Options.BusinessName, name);
    QCOMPARE(Module1::Options.Currency, QStringLiteral("\u20AC"));
    // A second dialog takes the text through the other route, from the file into the controls.
    frmPreferences again;
    QCOMPARE(again.txtBusinessName()->text(), name);
    QCOMPARE(again.cboCurrency()->currentText(), QStringLiteral("\u20AC"));
}

// A name pasted from a letterhead, over several lines: the box puts it on
// one line at once, and it is saved without a word (the settings file holds
// one line per setting).
void tst_frmPreferences::businessNamePastedOverLinesStaysOnOneLine()
{
    Fixture fx;
    ScriptedPrompts prompts;   // any box fails the test
    frmPreferences w;
    QVERIFY(TestWindow::showActive(w));
    QLineEdit* box = w.txtBusinessName();
    box->setFocus();
    box->setText(QStringLiteral("Law Office of "));
    // Moves the cursor to the end without selecting, so that the paste is added after the existing
    // text and does not replace it.
    box->end(false);
    QGuiApplication::clipboard()->setText(QStringLiteral("Smith & Jones\r\nTrust Account\n"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    // The pair "\r\n" counts as one break and becomes one space, and the final "\n" becomes
    // another. That last space is kept while editing, which is why typing "LLP" next needs no
    // blank in front.
    QCOMPARE(box->text(), QStringLiteral("Law Office of Smith & Jones Trust Account "));
    QCOMPARE(box->cursorPosition(), int(box->text().size()));
    QTest::keyClicks(box, QStringLiteral("LLP"));
    // U+2029 is Unicode's paragraph separator. It must turn into a space as well, and for text put
    // in by code just as for a paste.
    box->insert(QStringLiteral("\u2029(Trust)"));
    QCOMPARE(box->text(), QStringLiteral("Law Office of Smith & Jones Trust Account LLP (Trust)"));
    // Lets pending paint events run so that the picture shows the final text.
    QTest::qWait(20);
    w.grab().save(fx.app.file(QStringLiteral("frmPreferences.png")));
    // With the variable set, a second picture is kept outside the temporary folder, which
    // disappears with the test.
    if (qEnvironmentVariableIsSet("QUORVALE_SHOTS"))
        w.grab().save(qEnvironmentVariable("QUORVALE_SHOTS") + QStringLiteral("/frmPreferences-business-name.png"));

    QTest::keyClick(box, Qt::Key_F2);
    QVERIFY(prompts.verifyDone());
    // Even a box that had been answered would leave a record, so an empty list proves that nothing
    // was asked.
    QCOMPARE(prompts.records().size(), 0);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(Module1::Options.BusinessName, QStringLiteral("Law Office of Smith & Jones Trust Account LLP (Trust)"));
    QVERIFY(linesOf(fx.ini).contains(
        QStringLiteral("BusinessName=Law Office of Smith & Jones Trust Account LLP (Trust)")));
    // A second save, as the workspace and the main window make at exit, is as quiet.
    Module1::SaveOptions();
    QCOMPARE(prompts.records().size(), 0);
}

void tst_frmPreferences::pathThatIsNoDatabaseKeepsTheDialogOpen_data()
{
    QTest::addColumn<QString>("file");        // written in the application folder; "" none
    // A keyword that selects how the file is built, not the content to write. An empty value goes
    // with the row that makes no file.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("style");
    QTest::newRow("missing file") << "" << QByteArray() << Msg706 << int(Vb::OKOnly | Vb::Information);
    // The file holds a Client table alone. Since the message is matched in part, the names given
    // here are the start of the list and more may follow them.
    QTest::newRow("missing tables") << "Other.mdb" << QByteArray("tables")
                                    << Msg705 + QStringLiteral("\nMissing tables Trans, Users, States, Template")
                                    << int(Vb::OKOnly | Vb::Critical);
    // The four names a book used to be known by, each a table of one column
    // and nothing else: refused as a restore refuses it, naming what is missing.
    QTest::newRow("hollow book") << "Hollow.mdb" << QByteArray("hollow")
                                 << Msg705 + QStringLiteral("\nMissing tables Template, TemplateFields, Search")
                                 << int(Vb::OKOnly | Vb::Critical);
    // A proper book whose folder cannot be written: the program could not
    // keep its lock file beside it. The message names the folder.
    QTest::newRow("folder cannot be written")
        << "Locked/Trust.mdb" << QByteArray("unwritable folder")
        << Msg705 + QStringLiteral("\nIts folder cannot be written: ") << int(Vb::OKOnly | Vb::Critical);
    // A proper book another running copy works on: saved, its path would
    // end every later start at "already running".
    QTest::newRow("book another copy works on")
        << "Shared/Trust.mdb" << QByteArray("in use")
        << QStringLiteral("One Instance of the Quorvale is already running!\r\n\r\nIt is used by ")
        << int(Vb::OKOnly | Vb::Exclamation);
}

void tst_frmPreferences::pathThatIsNoDatabaseKeepsTheDialogOpen()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(int, style);

    Fixture fx;
    // This name is never created, so it serves the row for a missing file unchanged.
    QString path = fx.app.file(QStringLiteral("Nowhere.mdb"));
    if (!file.isEmpty()) {
        path = fx.app.file(file);
        if (bytes == "unwritable folder" || bytes == "in use") {
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            // Both rows use a complete database, so the refusal can come only from the folder or
            // the lock and not from missing tables.
            DatabaseSchema::createStartingDatabase(path);
            // The folder's path is known only at run time, so it is added to the expected message
            // here.
            if (bytes == "unwritable folder")
                message += QDir::toNativeSeparators(QFileInfo(path).absolutePath());
        } else if (bytes == "hollow") {
            auto other = Database::create(path);
            // These four tables are present by name, each with a single column. The message then
            // lists the other required tables.
            for (const char* table : {"Client", "Trans", "Users", "States"})
                other->execute(QStringLiteral("CREATE TABLE %1 (x)").arg(QLatin1String(table)));
        } else {
            Database::create(path)->execute(QStringLiteral("CREATE TABLE Client (ClientID INTEGER PRIMARY KEY)"));
        }
    }
    // Held in an optional so that one row alone applies it, and declared outside the branch so
    // that it lasts through the save below.
    std::optional<InstanceLock::ScopedUnwritableFolder> unwritable;
    if (bytes == "unwritable folder")
        unwritable.emplace(QFileInfo(path).absolutePath());
    // A second lock object in this process stands in for another running program. It must keep its
    // lock until the save has been refused.
    std::optional<InstanceLock> otherCopy;
    if (bytes == "in use") {
        otherCopy.emplace(InstanceLock::databaseLockPath(path), path);
        QVERIFY(otherCopy->tryAcquire());
    }
    // This run works on its own book, and keeps it whatever is refused.
    QCOMPARE(InstanceLock::takeDatabase(fx.dbPath), InstanceLock::Hold::Held);
    frmPreferences w;
    // Taken after the dialog is built, because a first opening may itself write DbDefaultPath. An
    // earlier copy would show a difference that the refused save did not make.
    const QByteArray afterOpening = bytesOf(fx.ini);
    QVERIFY(TestWindow::showActive(w));
    w.txtDBPath()->setText(path);
    // A second, valid edit goes along with the bad path. It must stay in the control but reach
    // neither memory nor file, which shows that the path is checked before anything is stored.
    w.cboCurrency()->setCurrentIndex(1);
    ScriptedPrompts prompts;
    prompts.expectMsgBoxContaining(message, Vb::OK).withStyle(style);
    w.btnSave()->trigger();
    QVERIFY(prompts.verifyDone());
    QVERIFY(w.isVisible());
    QVERIFY(!w.SettingsChanged());
    // The user's entries remain for correction, while the values in memory below are still the old
    // ones.
    QCOMPARE(w.txtDBPath()->text(), path);
    QCOMPARE(w.cboCurrency()->currentText(), QStringLiteral("\u00A3"));
    QCOMPARE(Module1::Options.DatabasePath, fx.dbPath);
    QCOMPARE(Module1::Options.Currency, QStringLiteral("$"));
    // Nothing was stored: the file holds what it held after opening.
    QCOMPARE(bytesOf(fx.ini), afterOpening);
    // Testing the other path must not cost the run its own lock: it still exists, names the first
    // database and is still held.
    QVERIFY(InstanceLock::databaseLock());
    QCOMPARE(InstanceLock::databaseLock()->lockFilePath(), InstanceLock::databaseLockPath(fx.dbPath));
    QVERIFY(InstanceLock::databaseLock()->isHeld());
    w.reject();
}

void tst_frmPreferences::badZipLengthIsReportedAndTheRestIsSaved()
{
    Fixture fx("ZipLength=5\r\n");
    frmPreferences w;
    w.txtStatelength()->setText(QStringLiteral("five"));
    w.txtBusinessName()->setText(QStringLiteral("Alder & Co"));
    ScriptedPrompts prompts;
    // The box reports the error and the save carries on after OK, unlike a bad database path,
    // which keeps the dialog open.
    prompts.expectMsgBoxContaining(QStringLiteral("Module - <fPref.UpdateGlbVars Line Number:20>"), Vb::OK);
    // The key is given in capitals here and as "Save" elsewhere. Both must reach the same action.
    w.tblClient_ButtonClick(QStringLiteral("SAVE"));
    QVERIFY(prompts.verifyDone());
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // The refused text leaves the previous number in place, so the file keeps 5 and not an empty
    // value or 0.
    QVERIFY(linesOf(fx.ini).contains(QStringLiteral("ZipLength=5")));
    QVERIFY(linesOf(fx.ini).contains(QStringLiteral("BusinessName=Alder & Co")));
}

void tst_frmPreferences::cancelWritesNothing()
{
    Fixture fx;
    frmPreferences w;   // the first opening writes DbDefaultPath
    const QByteArray before = bytesOf(fx.ini);
    w.txtBusinessName()->setText(QStringLiteral("Never saved"));
    w.cmbFormats()->setCurrentIndex(1);
    QVERIFY(TestWindow::showActive(w));
    // Escape is sent to a text box with focus, which must pass it on so that the dialog is
    // rejected.
    QTest::keyClick(w.txtBusinessName(), Qt::Key_Escape);
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QVERIFY(!w.isVisible());
    QVERIFY(!w.SettingsChanged());
    QCOMPARE(bytesOf(fx.ini), before);
    QCOMPARE(Module1::Options.BusinessName, QString());
}

void tst_frmPreferences::fontDialogSetsTheFontAtOnce()
{
    Fixture fx("CheckPrintFont=Courier New\r\nCheckPrintFontSize=11\r\n");
    frmPreferences w;
    ScriptedPrompts prompts;
    // The answers are used in the order queued: the button's click gets the Cancel and the label's
    // click gets the new font.
    prompts.expectFont(std::nullopt);   // Cancel: nothing changes
    prompts.expectFont(FontChoice{QStringLiteral("Liberation Serif"), 10.5});
    w.cmdFont()->click();
    QCOMPARE(w.lblFont()->text(), QStringLiteral("Courier New"));
    QVERIFY(TestWindow::showActive(w));
    QTest::mouseClick(w.lblSize(), Qt::LeftButton);   // the size label presses the button too
    QVERIFY(prompts.verifyDone());
    const QList<ScriptedPrompts::Record> asked = prompts.records();
    QCOMPARE(asked.size(), 2);
    QVERIFY(asked[0].fontPreset);
    QCOMPARE(asked[0].fontPreset->name, QStringLiteral("Courier New"));
    // The font request starts from the stored font. Its size arrives as a number although the
    // setting is kept as text.
    QCOMPARE(asked[0].fontPreset->pointSize, 11.0);
    QCOMPARE(w.lblFont()->text(), QStringLiteral("Liberation Serif"));
    QCOMPARE(w.lblSize()->text(), QStringLiteral("10.5"));
    w.reject();
    // In memory at once; Cancel does not take it back; the file keeps the old one.
    QCOMPARE(Module1::Options.CheckPrintFont, QStringLiteral("Liberation Serif"));
    QCOMPARE(Module1::Options.CheckPrintFontSize, QStringLiteral("10.5"));
    QVERIFY(linesOf(fx.ini).contains(QStringLiteral("CheckPrintFont=Courier New")));
}

void tst_frmPreferences::setAsDefaultTakesEffectInMemory()
{
    Fixture fx("DefaultState=1\r\n");
    // Looked up by name so that the test does not depend on the row number Texas happens to have.
    const qint64 texas = fx.stateId(QStringLiteral("Texas"));
    frmPreferences w;
    w.cmbStates()->setCurrentIndex(w.cmbStates()->findText(QStringLiteral("Texas")));
    w.cmdDefault()->click();
    QCOMPARE(w.lblDefault()->text(), QStringLiteral("Default - Texas"));
    // The button writes to memory straight away, so the Cancel that follows closes the dialog
    // without undoing it, and the file lags behind until the next save.
    QCOMPARE(Module1::Options.DefaultState, QString::number(texas));
    w.tblClient_ButtonClick(QStringLiteral("Cancel"));
    QVERIFY(linesOf(fx.ini).contains(QStringLiteral("DefaultState=1")));
    // The next save anywhere writes it.
    Module1::SaveOptions();
    QVERIFY(linesOf(fx.ini).contains(QStringLiteral("DefaultState=%1").arg(texas)));
}

void tst_frmPreferences::printerListAndStoredIndex_data()
{
    QTest::addColumn<QStringList>("printers");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("report");    // part of an error report; "" none
    QTest::newRow("first") << QStringList{"Front Desk", "Back Office"} << "0" << "Front Desk" << "";
    QTest::newRow("second") << QStringList{"Front Desk", "Back Office"} << "1" << "Back Office" << "";
    // A stored -1 is a valid "nothing chosen": the list stays without selection and no error is
    // reported.
    QTest::newRow("no selection") << QStringList{"Front Desk", "Back Office"} << "-1" << "" << "";
    // Index 5 lies outside a list of two. The dialog reports an error while loading and still
    // opens, ending on Back Office.
    QTest::newRow("gone printer") << QStringList{"Front Desk", "Back Office"} << "5" << "Back Office"
                                  << "fPref.Form_Load Line Number:60";
    // With no printers the list gets one entry of explanatory text at position 0, so the stored 0
    // selects that entry without an error.
    QTest::newRow("no printer") << QStringList{} << "0" << "No Printers Found" << "";
}

void tst_frmPreferences::printerListAndStoredIndex()
{
    QFETCH(QStringList, printers);
    QFETCH(QString, stored);
    QFETCH(QString, selected);
    QFETCH(QString, report);
    Fixture fx("CurrentPrinter=" + stored.toUtf8() + "\r\n");
    // Declared after the fixture, so it takes the place of the fixture's own two printers and is
    // released before them.
    Printers::ScopedFake installed(printers);
    ScriptedPrompts prompts;
    // Queued before the dialog is created, because the report appears during construction.
    if (!report.isEmpty())
        prompts.expectMsgBoxContaining(report, Vb::OK);
    frmPreferences w;
    QVERIFY(prompts.verifyDone());
    // The lower bound of 1 covers the row without printers, where the explanatory text is the
    // single entry.
    QCOMPARE(w.cmbPrinters()->count(), std::max<int>(1, printers.size()));
    QCOMPARE(w.cmbPrinters()->currentText(), selected);
}

// The printer named for checks is gone and the stored index points at
// another printer: the list shows the named one as missing, and Save keeps
// it unless another printer is picked.
void tst_frmPreferences::missingNamedPrinterIsShownAndKept_data()
{
    QTest::addColumn<QString>("pick");  // "": nothing picked
    QTest::addColumn<QString>("lines"); // the printer lines after Save
    // Position 1 belongs to Back Office in the present list, yet the saved pair still says 1 and
    // Post Room. The index is not rewritten to suit the printers found today.
    QTest::newRow("nothing picked") << ""
                                    << "CurrentPrinter=1|CurrentPrinterName=Post Room";
    QTest::newRow("another picked") << "Front Desk"
                                    << "CurrentPrinter=0|CurrentPrinterName=Front Desk";
}

void tst_frmPreferences::missingNamedPrinterIsShownAndKept()
{
    QFETCH(QString, pick);
    QFETCH(QString, lines);
    Fixture fx("CurrentPrinter=1\r\nCurrentPrinterName=Post Room\r\n");
    ScriptedPrompts prompts;
    frmPreferences w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.cmbPrinters()->currentText(), QStringLiteral("Post Room (not installed)"));
    // Two installed printers plus the entry for the missing one.
    QCOMPARE(w.cmbPrinters()->count(), 3);
    if (!pick.isEmpty())
        w.cmbPrinters()->setCurrentIndex(w.cmbPrinters()->findText(pick));
    w.tblClient_ButtonClick(QStringLiteral("Save"));
    QVERIFY(prompts.verifyDone());
    const QStringList saved = linesOf(fx.ini);
    for (const QString& line : lines.split(u'|'))
        QVERIFY2(saved.contains(line), qPrintable(saved.join(u'\n')));
    // The filter text is the start of both keys, so 2 means one line for the index and one for the
    // name, with neither duplicated.
    QCOMPARE(saved.filter(QStringLiteral("CurrentPrinter")).size(), 2);
}

void tst_frmPreferences::statesAreAddedAndEditedInTheEditor()
{
    Fixture fx;
    frmPreferences w;
    ScriptedPrompts prompts;
    // Add: the editor opens in add mode; its save refills the list.
    prompts.expectDialog(QStringLiteral("frmStates"), [](QDialog& d) {
        auto* id = d.findChild<QLineEdit*>(QStringLiteral("txtID"));
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("txtName"));
        QVERIFY(id && name);
        // An empty ID box shows that the editor opened to add and was not filled from the state
        // selected in the list.
        QVERIFY(id->text().isEmpty());
        id->setText(QStringLiteral("ON"));
        name->setText(QStringLiteral("Ontario"));
        d.findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
    });
    // The click does not return until the editor has closed, so the list can be checked on the
    // next line.
    w.cmdAdd()->click();
    QVERIFY(w.cmbStates()->findText(QStringLiteral("Ontario")) >= 0);
    QCOMPARE(w.cmbStates()->currentIndex(), 0);   // the refill selects the first state

    // Edit: the editor gets the selected state.
    w.cmbStates()->setCurrentIndex(w.cmbStates()->findText(QStringLiteral("Ontario")));
    prompts.expectDialog(QStringLiteral("frmStates"), [](QDialog& d) {
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("txtName"));
        QCOMPARE(d.findChild<QLineEdit*>(QStringLiteral("txtID"))->text(), QStringLiteral("ON"));
        name->setText(QStringLiteral("Ontario Province"));
        d.findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
    });
    w.cmdEdit()->click();
    QVERIFY(prompts.verifyDone());
    // findText looks for the whole text by default, so "Ontario Province" does not count as a
    // match for the old name.
    QCOMPARE(w.cmbStates()->findText(QStringLiteral("Ontario")), -1);
    const int edited = w.cmbStates()->findText(QStringLiteral("Ontario Province"));
    QVERIFY(edited >= 0);
    // Each entry carries the database ID of its state, which ties the visible name to the row.
    QCOMPARE(w.cmbStates()->itemData(edited).toLongLong(), fx.stateId(QStringLiteral("Ontario Province")));

    // Delete: asked with No preselected; Yes removes it.
    w.cmbStates()->setCurrentIndex(edited);
    prompts.expectMsgBox(frmPreferences::deleteStateQuestion(), Vb::YesNo | Vb::Question | Vb::DefaultButton2, Vb::No);
    w.cmdDelete()->click();
    QVERIFY(w.cmbStates()->findText(QStringLiteral("Ontario Province")) >= 0);
    // This form names no expected style. The buttons and the preselected No were already checked
    // by the question before.
    prompts.expectMsgBox(frmPreferences::deleteStateQuestion(), Vb::Yes);
    w.cmdDelete()->click();
    QVERIFY(prompts.verifyDone());
    QCOMPARE(w.cmbStates()->findText(QStringLiteral("Ontario Province")), -1);
    QCOMPARE(fx.stateId(QStringLiteral("Ontario Province")), 0);
    // None of this changes the default state shown.
    QCOMPARE(w.lblDefault()->text(), QStringLiteral("Default - Alabama"));
}

void tst_frmPreferences::stateInUseIsNotDeleted()
{
    Fixture fx;
    // The client refers to the state by its code, TX, and not by row ID. The check for use has to
    // go from the selected state to that code.
    fx.db().execute(QStringLiteral("INSERT INTO Client (FileNo, FName, Active, State) VALUES ('F-1', 'O''Brien', 1, 'TX')"));
    frmPreferences w;
    w.cmbStates()->setCurrentIndex(w.cmbStates()->findText(QStringLiteral("Texas")));
    ScriptedPrompts prompts;
    prompts.expectMsgBox(frmPreferences::deleteStateQuestion(), Vb::Yes);
    // The question comes first and the refusal after the Yes, so both boxes are queued in that
    // order.
    prompts.expectMsgBox(QStringLiteral("Can't Delete this state because there is a Client who belongs to this State"),
                         Vb::OKOnly | Vb::Exclamation, Vb::OK);
    w.cmdDelete()->click();
    QVERIFY(prompts.verifyDone());
    QVERIFY(w.cmbStates()->findText(QStringLiteral("Texas")) >= 0);
    QVERIFY(fx.stateId(QStringLiteral("Texas")) > 0);
}

void tst_frmPreferences::emptyStatesTable()
{
    Fixture fx("DefaultState=1\r\n");
    fx.db().execute(QStringLiteral("DELETE FROM States"));
    frmPreferences w;
    QCOMPARE(w.cmbStates()->count(), 0);
    // The stored default still says 1, but no row has that ID any more, so the name part stays
    // empty.
    QCOMPARE(w.lblDefault()->text(), QStringLiteral("Default - "));
    // Set as Default, Edit and Delete do nothing to be seen.
    ScriptedPrompts prompts;
    w.cmdDefault()->click();
    w.cmdEdit()->click();
    w.cmdDelete()->click();
    // Nothing was queued, so this confirms that the three clicks asked nothing. The default kept
    // in memory is checked next to show that it was not overwritten with an empty choice.
    QVERIFY(prompts.verifyDone());
    QCOMPARE(Module1::Options.DefaultState, QStringLiteral("1"));
    // Add opens the editor in add mode; the first state fills the list.
    prompts.expectDialog(QStringLiteral("frmStates"), [](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("txtID"))->setText(QStringLiteral("QC"));
        d.findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(QStringLiteral("Qu\u00E9bec"));
        d.findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
    });
    w.cmdAdd()->click();
    QVERIFY(prompts.verifyDone());
    QCOMPARE(w.cmbStates()->count(), 1);
    QCOMPARE(w.cmbStates()->currentText(), QStringLiteral("Qu\u00E9bec"));
    // Deleting the last state leaves the list empty.
    prompts.expectMsgBox(frmPreferences::deleteStateQuestion(), Vb::Yes);
    w.cmdDelete()->click();
    QVERIFY(prompts.verifyDone());
    QCOMPARE(w.cmbStates()->count(), 0);
}

void tst_frmPreferences::leavesNoConnectionOpen_data()
{
    QTest::addColumn<QString>("connection");   // at opening: "open", "closed", "never made"
    QTest::addColumn<bool>("save");
    QTest::newRow("closed, cancel") << "closed" << false;
    QTest::newRow("closed, save") << "closed" << true;
    QTest::newRow("never made, save") << "never made" << true;
    QTest::newRow("open, save") << "open" << true;
}

void tst_frmPreferences::leavesNoConnectionOpen()
{
    QFETCH(QString, connection);
    QFETCH(bool, save);
    Fixture fx;
    // Puts the shared connection into the row's state after the fixture has used it and before the
    // dialog looks for it.
    if (connection == QStringLiteral("closed"))
        Module1::DbConnection->close();
    else if (connection == QStringLiteral("never made"))
        Module1::DbConnection.reset();
    {
        frmPreferences w;
        // The states were read all the same.
        QVERIFY(w.cmbStates()->count() > 50);
        QCOMPARE(w.lblDefault()->text(), QStringLiteral("Default - Alabama"));
        // The dialog opens a connection for itself when no shared one is open. An already open one
        // is merely used, and then there is nothing for the dialog to give back.
        QCOMPARE(w.holdsConnection(), connection != QStringLiteral("open"));
        w.tblClient_ButtonClick(save ? QStringLiteral("Save") : QStringLiteral("Cancel"));
        // Checked while the dialog object still exists: closing with Save or Cancel gives the
        // connection up, without waiting for the destructor.
        QVERIFY(!w.holdsConnection());
        if (connection == QStringLiteral("open")) {
            QVERIFY(Module1::DbConnection->isOpen());
        } else if (connection == QStringLiteral("closed")) {
            QVERIFY(!Module1::DbConnection->isOpen());
        } else {
            // A connection that did not exist before must not be left behind either, not even as a
            // closed object.
            QVERIFY(!Module1::DbConnection);
        }
    }
    // Nothing of the dialog holds the file open.
    QCOMPARE(openHandles(fx.dbPath) > 0, connection == QStringLiteral("open"));
}

void tst_frmPreferences::dbDefaultPathIsWrittenOnFirstOpening()
{
    Fixture fx;
    // An empty value in memory makes the next opening count as the first one of the run, whatever
    // earlier tests left there.
    Module1::Options.DbDefaultPath.clear();
    { frmPreferences w; }
    QVERIFY(linesOf(fx.ini).contains(QStringLiteral("DbDefaultPath=") + fx.dbPath));
    // A second opening in the same run writes nothing more.
    writeBytes(fx.ini, "[Preference]\r\nDatabasePath=" + fx.dbPath.toUtf8() + "\r\n");
    { frmPreferences w; }
    QCOMPARE(linesOf(fx.ini).filter(QStringLiteral("DbDefaultPath")).size(), 0);
}

void tst_frmPreferences::savedDateFormatReopensTheWorkspace_data()
{
    QTest::addColumn<int>("format");       // index in the date format list
    QTest::addColumn<QString>("shown");    // 5 March 2024 in the workspace afterwards
    QTest::addColumn<bool>("reopened");
    // Position 1 is dd/MM/yyyy, so 5 March 2024 reads 05/03/2024. Position 2 is the format already
    // in use, where the same day stays 03/05/24 and the workspace is left alone.
    QTest::newRow("new format") << 1 << "05/03/2024" << true;
    QTest::newRow("same format") << 2 << "03/05/24" << false;
}

void tst_frmPreferences::savedDateFormatReopensTheWorkspace()
{
    QFETCH(int, format);
    QFETCH(QString, shown);
    QFETCH(bool, reopened);

    QTemporaryDir store;
    // Points the program's settings at a temporary folder before it starts, so the run does not
    // touch those of the user.
    ProgramRun::useSettingsFolder(store.path());
    TestApp app;
    ProgramRun run;
    const QString path = app.file(QStringLiteral("Quorvale.mdb"));
    DatabaseSchema::createStartingDatabase(path);
    {
        // The inner block closes this connection before the program opens the same file.
        auto db = Database::open(path);
        db->execute(QStringLiteral("INSERT INTO Client (FileNo, FName, Active, Cleared, State) "
                                   "VALUES ('F-1', 'O''Brien', 1, ' ', 'TX')"));
        // ClientID 1 refers to the client inserted just before. The date is bound as a value so
        // that the database layer stores it in its own form.
        db->execute(QStringLiteral("INSERT INTO Trans (ClientID, TransDate, FileNo, CName, Details, Debit, Deposit, Status) "
                                   "VALUES (1, ?, 'F-1', 'O''Brien', 'Retainer', 0, 1000000, 'NC')"),
                    {QDate(2024, 3, 5)});
    }
    {
        // No box is expected while the program starts. This object ends with the block, before the
        // one for the dialog is made.
        ScriptedPrompts start;
        Module1::Main();
    }
    // The menu finds the dialog through these registrations, so they have to be in place before
    // the menu item is triggered.
    registerMaintenanceWindows();
    registerClientWindows();
    QVERIFY(Module1::MainWindow);
    // A QPointer turns null when its object is destroyed. That shows whether the workspace was
    // replaced or merely refreshed.
    QPointer<frmParent> old = Module1::ParentForm.data();
    QVERIFY(old);
    // Confirms the starting format first. Without this, the row that expects no change could pass
    // without proving anything.
    QVERIFY(cellsOf(*old->dbTran).contains(QStringLiteral("03/05/24")));

    ScriptedPrompts prompts;
    prompts.expectDialog(QStringLiteral("frmPreferences"), [&](QDialog& d) {
        // The cast to a reference throws if some other dialog was opened, so the steps below
        // cannot run on the wrong window.
        auto& w = dynamic_cast<frmPreferences&>(d);
        w.cmbFormats()->setCurrentIndex(format);
        w.btnSave()->trigger();
    });
    Module1::MainWindow->menuItem(QStringLiteral("mnuPref"))->trigger();
    QVERIFY(prompts.verifyDone());

    QVERIFY(Module1::ParentForm);
    QVERIFY(Module1::ParentForm->isLoaded());
    // The old window must be gone exactly when the format changed. Saving the same format has to
    // leave the very same object in place.
    QCOMPARE(old.isNull(), reopened);
    QVERIFY(Module1::DbConnection->isOpen());
    // On failure the message lists all cells, which shows the format in which the date really
    // appeared.
    QVERIFY2(cellsOf(*Module1::ParentForm->dbTran).contains(shown), qPrintable(cellsOf(*Module1::ParentForm->dbTran).join(u',')));
    QVERIFY(linesOf(Module1::PreferenceFilePath()).contains(
        QStringLiteral("DateFormat=") + PreferenceRules::dateFormats().at(format)));
    // There is no Fixture in this test to do it on leaving, so the registrations made above are
    // taken back by hand.
    ServiceWindows::resetAllFactories();
}

// Supplies main() with a QApplication, which the widgets need. The include after it brings in the
// generated code for the class, required because its Q_OBJECT stands in a source file and not in a
// header.
QTEST_MAIN(tst_frmPreferences)
#include "tst_frmPreferences.moc"
