/*
 * Drives the client entry window, frmClientMaster, through adding, editing, browsing, archiving
 * and closing, and reads the results back from a real database. Each test makes a Fixture first,
 * since the window takes its settings from the global Module1::Options and its data from the
 * shared connection, and then opens the window with startNewClient or editClient. Commands go in
 * through the toolbar handler, key presses or mouse clicks, while ScriptedPrompts answers the
 * message boxes that were queued beforehand. EditMode tells where the window stands: 0 viewing, 1
 * adding, 2 editing. Two tests near the end run the same window from the client workspace, to
 * check that its signals bring the workspace up to date.
 */
#include "clients/ClientWindows.h"
#include "clients/frmClientMaster.h"
#include "core/AppReferences.h"
#include "core/DatabaseSchema.h"
#include "core/FormHelpers.h"
#include "core/RowGone.h"
#include "core/Settings.h"
#include "core/SharedConnection.h"
#include "core/cLogger.h"
#include "platform/Database.h"
#include "platform/DatePicker.h"
#include "platform/DateText.h"
#include "platform/FlexGrid.h"
#include "platform/PanelStatusBar.h"
#include "platform/Recordset.h"
#include "services/ServiceWindows.h"
#include "workspace/frmParent.h"
#include "workspace/mdiMain.h"

#include "support/BeforeFirstBox.h"
#include "support/ScriptedPrompts.h"
#include "support/StartingDatabase.h"
#include "support/TestApp.h"
#include "support/TestWindow.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>
#include <QtTest>

#include <QPlainTextEdit>

namespace {

// A whole clause with its leading blank, as SetClientRecordset takes it. An empty string in its
// place browses all clients, archived ones included, as browseSetAndNavigation does.
const QString kWhereActive = QStringLiteral(" Where Active = True");

// A test's database: the starting database in the test's application
// folder, opened as the shared connection, with a small zip-code table.
struct Fixture : StartingDatabase {
    // The options have to be in place before a window is built, because the constructor already
    // reads some of them, the zip length for one. Passing false leaves the zip table out, so that
    // the window has to import it.
    explicit Fixture(bool withZipTable = true)
    {
        Module1::Options.DatabasePath = dbPath;
        // The setting holds the ID of the state's row, not its code. A new entry turns it back
        // into "MA" in the State box.
        Module1::Options.DefaultState = stateId(QStringLiteral("MA"));
        if (withZipTable) {
            db().execute(QString::fromLatin1(DatabaseSchema::CreateZipcodesTable));
            addZip(QStringLiteral("02134"), QStringLiteral("Allston"), QStringLiteral("MA"));
            addZip(QStringLiteral("10001"), QStringLiteral("New York"), QStringLiteral("NY"));
            addZip(QStringLiteral("83814"), QStringLiteral("Coeur d'Alene"), QStringLiteral("ID"));
        }
    }
    // Options is global and tests change it (DateFormat, ZipLength, BalanceExceed and others), so
    // it goes back to the defaults here and can't leak into the next test.
    ~Fixture() { Module1::Options = Settings(); }

    // Opens a connection of its own over the same file instead of using the shared one.
    QString stateId(const QString& code)
    {
        auto probe = Database::open(dbPath);
        return probe->scalar(QStringLiteral("SELECT ID FROM States WHERE StateID = ?"), {code}).toString();
    }

    void addZip(const QString& zip, const QString& city, const QString& state)
    {
        db().execute(QStringLiteral("INSERT INTO tblZipcodes (zipcode, city, state) VALUES (?, ?, ?)"),
                     {zip, city, state});
    }

    // State MA, zip 02134 and a name not starting with a digit pass the save rules, so a test can
    // open such a client and save it without filling in anything. The Cleared marker starts as a
    // blank, meaning nothing is waiting to clear.
    qint64 addClient(const QString& name, bool active = true, const QDate& opened = QDate(2024, 1, 10),
                     const QVariant& closed = QVariant(), const QString& fileNo = QStringLiteral("F-0"),
                     const QString& attorney = QString())
    {
        db().execute(QStringLiteral("INSERT INTO Client (FileNo, FName, State, ZipCode, DateOpened, DateClosed, "
                                    "Active, Attorney, Cleared) VALUES (?, ?, 'MA', '02134', ?, ?, ?, ?, ' ')"),
                     {fileNo, name, opened, closed, active, attorney});
        return db().lastInsertId();
    }

    // FileNo and CName are stored as "old" whatever the client is called, so a save that rewrites
    // them is easy to tell from one that does not. The amount is given in cents: 1000 is 10.00.
    void addTrans(qint64 clientId, const QString& status, qint64 depositCents)
    {
        db().execute(QStringLiteral("INSERT INTO Trans (ClientID, TransDate, FileNo, CName, Deposit, Status, Details) "
                                    "VALUES (?, '2024-02-01', 'old', 'old', ?, ?, 'x')"),
                     {clientId, QVariant::fromValue(Currency::fromCents(depositCents)), status});
    }

    // Also reads single number columns: "SELECT Active" gives 1 for an active client and 0 for an
    // archived one.
    qint64 count(const QString& sql, const QVariantList& params = {})
    {
        return db().scalar(sql, params).toLongLong();
    }

    QString text(const QString& sql, const QVariantList& params = {})
    {
        return db().scalar(sql, params).toString();
    }
};

QLineEdit* line(frmClientMaster& w, int index)
{
    return w.txtLine(index);
}

// A new entry over the browse set `where`.
void startNewClient(frmClientMaster& w, const QString& where = kWhereActive)
{
    // The entry is begun first and the browse set loaded after it, with id 0 because there is no
    // client to stand on yet. editClient does the two steps the other way round.
    w.AddNEw();
    w.SetClientRecordset(where, 0);
}

// Client `id` opened for editing, over the browse set `where`.
void editClient(frmClientMaster& w, qint64 id, const QString& where = kWhereActive)
{
    // The browse set is placed on the client before it is opened for editing. A client that the
    // clause leaves out, such as an archived one under kWhereActive, is still loaded by
    // EditRecord.
    w.SetClientRecordset(where, long(id));
    w.EditRecord(long(id));
}

// Fills a new entry that passes every rule.
void fillNewClient(frmClientMaster& w, const QString& name = QStringLiteral("O'Neil, Pat"),
                   const QString& deposit = QStringLiteral("100.00"))
{
    // The box numbers used all through these tests: 0 file number, 2 client name, 7 city, 8 state,
    // 9 zip code, 10 phone, 11 first deposit. The state and zip used here exist in the Fixture's
    // tables, so neither check stops the save.
    w.setInputText(0, QStringLiteral("F-100"));
    w.setInputText(2, name);
    w.setInputText(8, QStringLiteral("MA"));
    w.setInputText(9, QStringLiteral("02134"));
    w.setInputText(7, QStringLiteral("Allston"));
    w.setInputText(11, deposit);
}

// Looks at the text colour, which is how the window marks a box whose entry was refused.
bool isRed(QWidget* box)
{
    return box->palette().color(QPalette::Text) == Module1::OleColorToQColor(Module1::ColorRed);
}

// The texts a label showed each time it was drawn.
struct PaintedTexts : QObject {
    // The label changes and changes back within one call, so reading it afterwards would show just
    // the last text. Watching paint events proves that the user really had the message on the
    // screen.
    QLabel* label;
    QStringList texts;
    explicit PaintedTexts(QLabel* watched) : label(watched) { label->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == label && event->type() == QEvent::Paint)
            texts << label->text();
        // False passes the event on. Returning true would keep the label from being drawn at all.
        return false;
    }
};

// Box styles for the expectations below: Refusal is the exclamation box of a broken rule, Notice
// the information box for a value that isn't a number or isn't known.
constexpr int Refusal = Vb::OKOnly | Vb::Exclamation;
constexpr int Notice = Vb::OKOnly | Vb::Information;

} // namespace

// Qt Test runs the slots in the order declared here, whatever the order of the bodies below, and a
// body without a declaration here does not compile. Each slot ending in _data feeds the slot of
// the same name.
class tst_frmClientMaster : public QObject {
    Q_OBJECT
private slots:
    void windowAndControls();
    void addNewPreparesAnEntry();
    void tabOrder();
    void addWithFirstDepositSavesClientAndDeposit();
    void zeroDepositAsksAndNoKeepsAddMode();
    void saveRules_data();
    void saveRules();
    void depositWithCentsIsExact();
    void firstDepositIsReadToCents_data();
    void firstDepositIsReadToCents();
    void negativeFirstDepositUnderTheBalanceRule_data();
    void negativeFirstDepositUnderTheBalanceRule();
    void clearedMarkerComesFromTheClientsRows_data();
    void clearedMarkerComesFromTheClientsRows();
    void renamingRewritesAllTransRows();
    void longerStoredValuesAreKeptWhole();
    void closingDateBeforeOpeningIsRefused();
    void pickedClosingDateArchivesAndBannerBlinks();
    void typedClosingDateCountsAsPicked_data();
    void typedClosingDateCountsAsPicked();
    void closingDatePickedWithTheMouseArchives();
    void closingDateReadsInThePickersPattern_data();
    void closingDateReadsInThePickersPattern();
    void clickIntoDateClosedTypesTheClosingDate_data();
    void clickIntoDateClosedTypesTheClosingDate();
    void wheelOrArrowOverTheClosingDateIsNoPick_data();
    void wheelOrArrowOverTheClosingDateIsNoPick();
    void editWithoutPickKeepsActiveAndDateClosed();
    void futureOpeningDate();
    void failureInTheMiddleOfASaveLeavesTheDatabase();
    void failingEditSaveKeepsTheRow();
    void saveOfAClientDeletedBesideTheProgram_data();
    void saveOfAClientDeletedBesideTheProgram();
    void deactivateOfAClientDeletedWhileAsking();
    void dataIsSavedCarriesTheNewClientUnderAnyOrder();
    void zipFillsCityAndState();
    void lettersZipIsRefused();
    void alphanumericZipIsAccepted();
    void depositLeaveCheck();
    void stateBoxTakesCapitalsAndWarnsOnUnknownCode();
    void saveChecksTheZipBeingTyped();
    void zipTableIsImportedOnFirstUse();
    void browseSetAndNavigation();
    void deactivateActsOnTheClientShown();
    void attorneyListIsDistinctAndOrdered();
    void pastedAttorneyPastItsColumnIsRefused_data();
    void pastedAttorneyPastItsColumnIsRefused();
    void informationKeepsItsLinesAndNoControlCharacters();
    void escapeAndCancel();
    void closePromptInEditMode();
    void altKeysFollowTheButtons();
    void registeredInTheFactory();
    void workspaceAddsAClientWithFirstDeposit();
    void workspaceEditRenamesAndDeactivates();
    void grabWindow();
};

// Checks a window as it stands before any client is loaded: mode 0, captions, length limits, and a
// banner timer that is set to half a second but not running.
void tst_frmClientMaster::windowAndControls()
{
    Fixture f;
    frmClientMaster w;
    QCOMPARE(w.objectName(), QStringLiteral("frmClientMaster"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Client Master"));
    QCOMPARE(w.EditMode(), 0);
    QStringList captions;
    for (QAction* a : w.tblClient()->actions())
        captions << a->text();
    QCOMPARE(captions, (QStringList{"&Add", "&Edit", "&Save", "Deacti&vate", "Sea&rch", "&Cancel", "Cl&ose"}));
    QCOMPARE(w.button("Deactivate")->toolTip(), QStringLiteral("Deactivate Client"));
    QCOMPARE(w.button("Exit")->toolTip(), QStringLiteral("Close this Dialog"));
    QCOMPARE(line(w, 0)->maxLength(), 25);
    QCOMPARE(line(w, 2)->maxLength(), 50);
    QCOMPARE(line(w, 8)->maxLength(), 2);
    // Follows the ZipLength setting, 5 by default. alphanumericZipIsAccepted sets 7 before
    // building the window and finds 7 here.
    QCOMPARE(line(w, 9)->maxLength(), 5); // ZipLength
    QCOMPARE(line(w, 10)->maxLength(), 15);
    // The window isn't shown in this test, so isVisible would be false for every child.
    // isVisibleTo asks whether the child would appear if the window did.
    QVERIFY(!w.lblActive()->isVisibleTo(&w));
    QCOMPARE(w.tmrBlinker()->interval(), 500);
    QVERIFY(!w.tmrBlinker()->isActive());
    QCOMPARE(w.dtOpened()->customFormat(), QStringLiteral("MM/dd/yy"));
}

// Starting an entry fills in the defaults and swaps the controls: the deposit box takes the place
// of the closing date, Add and the browse buttons go off, and Save and Cancel come on.
void tst_frmClientMaster::addNewPreparesAnEntry()
{
    Fixture f;
    frmClientMaster w;
    startNewClient(w);
    QCOMPARE(w.EditMode(), 1);
    QCOMPARE(w.inputText(8), QStringLiteral("MA")); // the DefaultState setting
    QCOMPARE(w.inputText(11), QStringLiteral("0.00"));
    // Today, as far as the tests are concerned, is 15 March 2024. Later expectations for stored
    // dates and for an empty closing date rest on the same day.
    QCOMPARE(w.dtOpened()->value(), QDate(2024, 3, 15));
    QVERIFY(!w.dtClosed()->isVisibleTo(&w));
    QVERIFY(!w.lblDateClosed()->isVisibleTo(&w));
    QVERIFY(w.lblDeposit()->isVisibleTo(&w));
    QVERIFY(!w.button("Add")->isEnabled());
    QVERIFY(w.button("Save")->isEnabled());
    QVERIFY(w.button("Cancel")->isEnabled());
    QVERIFY(!w.tblNavigate()->isEnabled());
    QVERIFY(!line(w, 2)->isReadOnly());
    QCOMPARE(w.CurrentClientID(), 0L);
}

// Walks the boxes with the Tab key in both modes. The first twelve stops are the same. The last is
// the deposit for a new client and the closing date for an existing one, after which the focus
// returns to the first box.
void tst_frmClientMaster::tabOrder()
{
    Fixture f;
    ScriptedPrompts prompts;
    const qint64 id = f.addClient(QStringLiteral("Pat"));
    // Notes the name of the focused box, then presses Tab, so the list starts with the box the
    // walk began in.
    auto walk = [](frmClientMaster& w, int steps) {
        QStringList names;
        w.txtInPut(0)->setFocus();
        for (int i = 0; i < steps; ++i) {
            QWidget* focus = QApplication::focusWidget();
            // The focus may sit in the line edit inside the attorney combo box, which is then
            // reported under the name of the combo box itself.
            if (focus && focus->parentWidget() && qobject_cast<QComboBox*>(focus->parentWidget()))
                focus = focus->parentWidget();
            names << (focus ? focus->objectName() : QStringLiteral("(none)"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        return names;
    };
    const QStringList common = {"txtInPut0", "dtOpened", "cboInPut0", "txtInPut2", "txtInPut3", "txtInPut4",
                                "txtInPut5", "txtInPut6", "txtInPut9", "txtInPut7", "txtInPut8", "txtInPut10"};
    {
        frmClientMaster w;
        startNewClient(w);
        QVERIFY(TestWindow::showActive(w));
        // Fourteen steps are the twelve common stops, the deposit box, and the first box again,
        // which shows that the order closes into a ring.
        QCOMPARE(walk(w, 14), common + QStringList({"txtInPut11", "txtInPut0"}));
        // The entry is still open, so it is cancelled with a scripted Yes before the window is
        // destroyed.
        prompts.expectMsgBox(QStringLiteral("Are you sure you want to cancel this Task?"), Vb::Yes);
        w.tblClient_ButtonClick(QStringLiteral("Cancel"));
    }
    {
        frmClientMaster w;
        editClient(w, id);
        QVERIFY(TestWindow::showActive(w));
        QCOMPARE(walk(w, 14), common + QStringList({"dtClosed", "txtInPut0"}));
        prompts.expectMsgBox(QStringLiteral("Are you sure you want to cancel this Task?"), Vb::Yes);
        w.tblClient_ButtonClick(QStringLiteral("Cancel"));
    }
}

// Follows one complete add: the client row, the deposit row made with it, the signal sent once
// with the new id, and the window left in view mode on the saved client.
void tst_frmClientMaster::addWithFirstDepositSavesClientAndDeposit()
{
    Fixture f;
    ScriptedPrompts prompts;
    frmClientMaster w;
    startNewClient(w);
    fillNewClient(w);
    // Three kinds of blank are told apart on saving. An address line of blanks is stored as a
    // single blank, the city keeps the blanks around it, and the state is trimmed to "MA".
    w.setInputText(5, QStringLiteral("   "));
    w.setInputText(7, QStringLiteral(" Allston "));
    w.setInputText(8, QStringLiteral("MA "));
    QSignalSpy saved(&w, &ClientMasterApi::DataIsSaved);
    w.tblClient_ButtonClick(QStringLiteral("Save"));

    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Client")), 1);
    Recordset c = f.db().query(QStringLiteral("SELECT * FROM Client"));
    const qint64 id = c.integer("ClientID");
    QCOMPARE(c.text("FName"), QStringLiteral("O'Neil, Pat"));
    QCOMPARE(c.text("FileNo"), QStringLiteral("F-100"));
    QCOMPARE(c.text("AddressLine1"), QStringLiteral(" "));
    QCOMPARE(c.text("AddressLine2"), QStringLiteral(" "));
    QCOMPARE(c.text("City"), QStringLiteral(" Allston "));
    QCOMPARE(c.text("State"), QStringLiteral("MA"));
    // A name part left empty is stored as an empty string and not as null.
    QCOMPARE(c.text("MName"), QString());
    QVERIFY(!c.isNull("MName"));
    // The first deposit is written with status NC, so the client has a row not yet cleared and
    // gets the "*".
    QCOMPARE(c.text("Cleared"), QStringLiteral("*"));
    QVERIFY(c.boolean("Active"));
    QVERIFY(c.isNull("DateClosed"));
    QCOMPARE(c.date("DateOpened"), QDate(2024, 3, 15));

    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Trans")), 1);
    Recordset t = f.db().query(QStringLiteral("SELECT * FROM Trans"));
    QCOMPARE(t.integer("ClientID"), id);
    QCOMPARE(t.text("Details"), QStringLiteral("Deposit"));
    QCOMPARE(t.text("Status"), QStringLiteral("NC"));
    QCOMPARE(t.text("TransDate"), QStringLiteral("2024-03-15"));
    QCOMPARE(t.currency("Deposit"), Currency::fromInt(100));
    QCOMPARE(t.currency("Debit"), Currency());
    QCOMPARE(t.text("CName"), QStringLiteral("O'Neil, Pat"));
    QCOMPARE(t.text("FileNo"), QStringLiteral("F-100"));

    // Listeners get the id of the new row from the signal. The same id is then the window's
    // current client.
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.at(0).at(0).value<long>(), long(id));
    QCOMPARE(w.CurrentClientID(), long(id));
    QCOMPARE(w.EditMode(), 0);
    QVERIFY(w.button("Add")->isEnabled());
    QVERIFY(w.button("Edit")->isEnabled());
    QVERIFY(w.button("Deactivate")->isEnabled());
    QVERIFY(w.button("Exit")->isEnabled());
    QVERIFY(!w.button("Save")->isEnabled());
    QVERIFY(line(w, 2)->isReadOnly());
    QCOMPARE(w.inputText(2), QStringLiteral("O'Neil, Pat"));
    QVERIFY(!w.dtOpened()->isEnabled());
    // View mode again shows the closing date, which the add had hidden.
    QVERIFY(w.dtClosed()->isVisibleTo(&w));
    QVERIFY(w.lblDeposit()->isVisibleTo(&w)); // stays shown, locked
    QCOMPARE(prompts.records().size(), 0);
}

// A deposit of zero is allowed but has to be confirmed, and No is the default button. After No the
// entry stays open with nothing stored. After Yes the client is saved without any Trans row, since
// there is no money to record.
void tst_frmClientMaster::zeroDepositAsksAndNoKeepsAddMode()
{
    Fixture f;
    ScriptedPrompts prompts;
    frmClientMaster w;
    startNewClient(w);
    fillNewClient(w, QStringLiteral("Pat Zero"), QStringLiteral("0.00"));
    QSignalSpy saved(&w, &ClientMasterApi::DataIsSaved);
    const QString ask = QStringLiteral("Are you sure you don't want to enter any Deposit for this Client?");
    prompts.expectMsgBox(ask, Vb::YesNo | Vb::Question | Vb::DefaultButton2, Vb::No);
    w.tblClient_ButtonClick(QStringLiteral("Save"));
    QCOMPARE(w.EditMode(), 1);
    QCOMPARE(saved.count(), 0);
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Client")), 0);

    // The same window is saved a second time, which shows that the No kept the entry intact.
    prompts.expectMsgBox(ask, Vb::YesNo | Vb::Question | Vb::DefaultButton2, Vb::Yes);
    w.tblClient_ButtonClick(QStringLiteral("Save"));
    QCOMPARE(w.EditMode(), 0);
    QCOMPARE(saved.count(), 1);
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Client")), 1);
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Trans")), 0);
}

// The digit opening a row's name gives the place of the rule in the order of checking. All rows
// but the last two break a single rule, so the message can come from that rule alone.
void tst_frmClientMaster::saveRules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("attorney");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("zip");
    QTest::addColumn<QString>("deposit");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("focused");
    // Whether the box named in focused is left with red text. It is false for the attorney, whose
    // inner line edit saveRules checks by itself, and for a state code that isn't in the table.
    QTest::addColumn<bool>("red");

    const QString nameDigit =
        QStringLiteral("Please enter a valid name for the Client, Client Name can not start with a Number!");
    const QString attorneyDigit =
        QStringLiteral("Please enter a valid name for the Attorney, Attorney Name can not start with a Number!");
    QTest::newRow("1 name empty") << "" << "" << "MA" << "02134" << "5" << "Client Name can not be Empty!"
                                  << Refusal << "txtInPut2" << true;
    QTest::newRow("1 name blanks") << "   " << "" << "MA" << "02134" << "5" << "Client Name can not be Empty!"
                                   << Refusal << "txtInPut2" << true;
    QTest::newRow("2 name digit") << "  7 Eleven" << "" << "MA" << "02134" << "5" << nameDigit << Refusal
                                  << "txtInPut2" << true;
    QTest::newRow("3 attorney digit") << "Pat" << "9 Smith" << "MA" << "02134" << "5" << attorneyDigit << Refusal
                                      << "cboInPut0" << false;
    QTest::newRow("4 state empty") << "Pat" << "" << " " << "02134" << "5" << "State can not be empty!" << Refusal
                                   << "txtInPut8" << true;
    QTest::newRow("5 zip empty") << "Pat" << "" << "MA" << "  " << "5" << "Zipcode can not be Empty!" << Refusal
                                 << "txtInPut9" << true;
    QTest::newRow("7 state unknown") << "Pat" << "" << "ZZ" << "02134" << "5"
                                     << "State 'ZZ' Doesn't Exist in the Database" << Notice << "txtInPut8" << false;
    QTest::newRow("7 state with a quote") << "Pat" << "" << "Z'" << "02134" << "5"
                                          << "State 'Z'' Doesn't Exist in the Database" << Notice << "txtInPut8"
                                          << false;
    QTest::newRow("8 deposit empty") << "Pat" << "" << "MA" << "02134" << "  " << "Please enter the deposit amount."
                                     << Refusal << "txtInPut11" << true;
    QTest::newRow("8 deposit not an amount") << "Pat" << "" << "MA" << "02134" << "12abc"
                                             << "Please Enter a Numerical value in the Edit box!" << Notice
                                             << "txtInPut11" << true;
    // Several rules fail at once here and a single message is expected, that of the earliest rule.
    QTest::newRow("first failing rule wins") << "" << "9 Smith" << "" << "" << "" << "Client Name can not be Empty!"
                                             << Refusal << "txtInPut2" << true;
    QTest::newRow("attorney before state") << "Pat" << "9 Smith" << "" << "" << "" << attorneyDigit << Refusal
                                           << "cboInPut0" << false;
}

// A broken rule has to show one message, put the focus in the box at fault, keep the entry open
// and write nothing. The expectation is the only one queued, so a second message from a later rule
// would show up in the record count.
void tst_frmClientMaster::saveRules()
{
    QFETCH(QString, name);
    QFETCH(QString, attorney);
    QFETCH(QString, state);
    QFETCH(QString, zip);
    QFETCH(QString, deposit);
    QFETCH(QString, message);
    QFETCH(int, style);
    QFETCH(QString, focused);
    QFETCH(bool, red);

    Fixture f;
    ScriptedPrompts prompts;
    frmClientMaster w;
    startNewClient(w);
    // The window has to be active, or QApplication::focusWidget would have nothing to report when
    // the focus is checked.
    QVERIFY(TestWindow::showActive(w));
    w.setInputText(2, name);
    w.cboInPut()->setEditText(attorney);
    w.setInputText(8, state);
    w.setInputText(9, zip);
    w.setInputText(11, deposit);
    QSignalSpy saved(&w, &ClientMasterApi::DataIsSaved);
    prompts.expectMsgBox(message, style, Vb::OK);
    w.tblClient_ButtonClick(QStringLiteral("Save"));
    QCOMPARE(prompts.records().size(), 1);
    QCOMPARE(saved.count(), 0);
    QCOMPARE(w.EditMode(), 1);
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Client")), 0);
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QWidget* box = w.findChild<QWidget*>(focused);
    QVERIFY(box);
    // For the attorney the focus may be in the line edit inside the combo box, so a child of the
    // expected box counts as well.
    QVERIFY2(focus == box || box->isAncestorOf(focus), qPrintable(focus->objectName()));
    if (auto* lineBox = qobject_cast<QLineEdit*>(box))
        QCOMPARE(isRed(lineBox), red);
    if (focused == QLatin1String("cboInPut0"))
        QCOMPARE(w.cboInPut()->lineEdit()->palette().color(QPalette::Text),
                 Module1::OleColorToQColor(Module1::ColorRed));
    // Editing a red box makes it black again.
    if (red) {
        // Any change of the text will do. The box goes black as soon as it is edited, before its
        // new content has been checked.
        auto* lineBox = qobject_cast<QLineEdit*>(box);
        lineBox->setText(lineBox->text() + QLatin1Char('x'));
        QVERIFY(!isRed(lineBox));
    }
    prompts.verifyDone();
    // Close asks about the entry still open; No leaves without saving.
    prompts.expectMsgBox(QStringLiteral("Do you want to save changes you made in this dialog?"),
                         Vb::YesNoCancel | Vb::Exclamation, Vb::No);
    w.tblClient_ButtonClick(QStringLiteral("Exit"));
    QVERIFY(!w.isVisible());
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Client")), 0);
}

// Amounts are stored as whole ten-thousandths: 1234567.89 times 10000 is 12345678900. An amount
// kept as a float on the way could miss that figure.
void tst_frmClientMaster::depositWithCentsIsExact()
{
    Fixture f;
    ScriptedPrompts prompts;
    frmClientMaster w;
    startNewClient(w);
    fillNewClient(w, QStringLiteral("Big Deposit"), QStringLiteral("1234567.89"));
    w.tblClient_ButtonClick(QStringLiteral("Save"));
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT Deposit FROM Trans")).toLongLong(), 12345678900LL);
}

// Types the first deposit into its box as a user does and leaves the box.
static void typeFirstDeposit(frmClientMaster& w, const QString& typed)
{
    // Selecting the old text makes the typed amount replace it. The closing Tab matters, because
    // the amount is rounded and rewritten when the box loses the focus.
    QLineEdit* box = line(w, 11);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Tab);
}

// The first deposit is read as the deposit and check dialogs read amounts:
// in full, rounded to whole cents, shown so once the box is left.
void tst_frmClientMaster::firstDepositIsReadToCents_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<qint64>("cents");
    // Half a cent goes away from zero: 100.005 becomes 100.01 and -0.005 becomes -0.01, while
    // 100.0049 is below the half and becomes 100.00. A grouping comma is accepted and comes back
    // in the shown text.
    QTest::newRow("half a cent up") << "100.005" << "100.01" << qint64(10001);
    QTest::newRow("under half a cent") << "100.0049" << "100.00" << qint64(10000);
    QTest::newRow("grouped") << "1,500.5" << "1,500.50" << qint64(150050);
    QTest::newRow("negative half a cent") << "-0.005" << "-0.01" << qint64(-1);
}

// Checks the rounded amount twice, as shown in the box and as stored, so the user sees the figure
// that is saved.
void tst_frmClientMaster::firstDepositIsReadToCents()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(qint64, cents);
    Fixture f;
    Module1::Options.BalanceExceed = 0;
    ScriptedPrompts prompts;
    // A negative deposit takes more than the balance of nothing. With BalanceExceed at 0 that is a
    // question, answered here with Yes so that the save goes on.
    if (cents < 0)
        prompts.expectMsgBoxContaining(QStringLiteral("Balance for this Client is $0.00"), Vb::Yes);
    frmClientMaster w;
    startNewClient(w);
    QVERIFY(TestWindow::showActive(w));
    fillNewClient(w);
    typeFirstDeposit(w, typed);
    QCOMPARE(w.inputText(11), shown);
    w.tblClient_ButtonClick(QStringLiteral("Save"));
    QVERIFY(prompts.verifyDone());
    QCOMPARE(w.EditMode(), 0);
    // From cents to the stored ten-thousandths is a factor of 100: 10001 cents are stored as
    // 1000100.
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT Deposit FROM Trans")).toLongLong(), cents * 100);
}

// A negative first deposit takes money out of a client that has nothing:
// measured as a check of that amount against a balance of $0.00, with the
// check's messages, under either setting.
void tst_frmClientMaster::negativeFirstDepositUnderTheBalanceRule_data()
{
    QTest::addColumn<int>("balanceExceed");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer"); // 0: no box
    QTest::addColumn<bool>("written");
    // BalanceExceed 0 warns and lets the user decide, 1 refuses outright. Positive amounts raise
    // no box under either, and a single cent below zero is enough to raise one.
    QTest::newRow("positive, warn") << 0 << "25.00" << 0 << true;
    QTest::newRow("positive, refuse") << 1 << "25.00" << 0 << true;
    QTest::newRow("negative, refused") << 1 << "-25.00" << int(Vb::OK) << false;
    QTest::newRow("negative a cent, refused") << 1 << "-0.01" << int(Vb::OK) << false;
    QTest::newRow("negative, warned, No") << 0 << "-25.00" << int(Vb::No) << false;
    QTest::newRow("negative, warned, Yes") << 0 << "-25.00" << int(Vb::Yes) << true;
}

// Client and deposit stand or fall together: both tables hold one row when the amount is accepted,
// and none when it is refused or answered with No. In the second case the entry stays open with
// the focus in the deposit box.
void tst_frmClientMaster::negativeFirstDepositUnderTheBalanceRule()
{
    QFETCH(int, balanceExceed);
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(bool, written);
    Fixture f;
    Module1::Options.BalanceExceed = balanceExceed;
    ScriptedPrompts prompts;
    // The setting changes the kind of box as well as its text: a critical one with just OK when
    // refusing, a question with Yes as the default when warning.
    if (answer != 0 && balanceExceed != 0)
        prompts.expectMsgBox(QStringLiteral("Balance for this Client is $0.00\r\n"
                                            "Can't save a Deposit that takes more than the Balance for this Client"),
                             Vb::OKOnly | Vb::Critical, answer);
    else if (answer != 0)
        prompts.expectMsgBox(QStringLiteral("ALERT...\r\n\r\nBalance for this Client is $0.00\r\n"
                                            "Balance for this Client is not enough for this Deposit, Do you "
                                            "want to Continue?"),
                             Vb::YesNo | Vb::Question | Vb::DefaultButton1, answer);
    frmClientMaster w;
    startNewClient(w);
    QVERIFY(TestWindow::showActive(w));
    fillNewClient(w);
    typeFirstDeposit(w, typed);
    w.tblClient_ButtonClick(QStringLiteral("Save"));
    QVERIFY(prompts.verifyDone());
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Client")), written ? 1 : 0);
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Trans")), written ? 1 : 0);
    QCOMPARE(w.EditMode(), written ? 0 : 1);
    // units() is the stored form, so -25.00 is expected as -250000.
    if (written)
        QCOMPARE(f.count(QStringLiteral("SELECT Deposit FROM Trans")), Currency::parse(typed)->units());
    else
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(line(w, 11)));
}

// The marker is made from the client's own rows in the save, whether the
// workspace lists the client or not: "*" while a row is not cleared.
void tst_frmClientMaster::clearedMarkerComesFromTheClientsRows_data()
{
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<QString>("marker");
    // A client without any rows counts as cleared, just like one whose rows are all "C". One "NC"
    // among them is enough for the "*".
    QTest::newRow("no rows") << QStringList() << " ";
    QTest::newRow("all cleared") << QStringList{"C", "C"} << " ";
    QTest::newRow("one not cleared") << QStringList{"C", "NC"} << "*";
}

void tst_frmClientMaster::clearedMarkerComesFromTheClientsRows()
{
    QFETCH(QStringList, statuses);
    QFETCH(QString, marker);
    Fixture f;
    ScriptedPrompts prompts;
    // An archived client, edited over a browse set that does not list it.
    const qint64 id = f.addClient(QStringLiteral("Old Client"), false, QDate(2020, 1, 1), QDate(2021, 1, 1));
    // The opposite of the expected marker is stored first. A save that left the column alone would
    // therefore fail the test instead of passing by luck.
    f.db().execute(QStringLiteral("UPDATE Client SET Cleared = ? WHERE ClientID = ?"),
                   {marker == QLatin1String("*") ? QStringLiteral(" ") : QStringLiteral("*"), id});
    for (const QString& status : statuses)
        f.addTrans(id, status, 1000);
    frmClientMaster w;
    // The default browse set holds active clients, so this archived one is not in it. The marker
    // has to come from the client's Trans rows and not from a listed record.
    editClient(w, id);
    QVERIFY(TestWindow::showActive(w));
    QLineEdit* phone = line(w, 10);
    phone->setFocus();
    QTest::keyClicks(phone, QStringLiteral("555-0100"));
    w.tblClient_ButtonClick(QStringLiteral("Save"));
    QVERIFY(prompts.verifyDone());
    QCOMPARE(w.EditMode(), 0);
    QCOMPARE(f.text(QStringLiteral("SELECT Phone FROM Client WHERE ClientID = ?"), {id}), QStringLiteral("555-0100"));
    QCOMPARE(f.text(QStringLiteral("SELECT Cleared FROM Client WHERE ClientID = ?"), {id}), marker);
}

// Client name and file number are copied into each Trans row, so a rename has to reach all of
// them, cleared or not. Two rows of this client must change, the row of the other client keeps
// "old", and the total of three shows that rows were updated and not added.
void tst_frmClientMaster::renamingRewritesAllTransRows()
{
    Fixture f;
    ScriptedPrompts prompts;
    const qint64 id = f.addClient(QStringLiteral("Old Name"));
    const qint64 other = f.addClient(QStringLiteral("Someone Else"));
    f.addTrans(id, QStringLiteral("C"), 1000);
    f.addTrans(id, QStringLiteral("NC"), 2000);
    f.addTrans(other, QStringLiteral("NC"), 3000);
    frmClientMaster w;
    editClient(w, id);
    QCOMPARE(w.EditMode(), 2);
    QCOMPARE(w.inputText(2), QStringLiteral("Old Name"));
    QVERIFY(!w.lblDeposit()->isVisibleTo(&w));
    // The comma and the two apostrophes also check that the name gets through the SQL of both
    // updates unharmed.
    w.setInputText(2, QStringLiteral("O'Brien, Coeur d'Alene"));
    w.setInputText(0, QStringLiteral("F-9"));
    QSignalSpy saved(&w, &ClientMasterApi::DataIsSaved);
    w.tblClient_ButtonClick(QStringLiteral("Save"));
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.at(0).at(0).value<long>(), long(id));
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Trans WHERE ClientID = ? AND CName = ? AND FileNo = 'F-9'"),
                     {id, QStringLiteral("O'Brien, Coeur d'Alene")}),
             2);
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Trans WHERE ClientID = ? AND CName = 'old'"), {other}), 1);
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT FName FROM Client WHERE ClientID = ?"), {id}).toString(),
             QStringLiteral("O'Brien, Coeur d'Alene"));
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Trans")), 3);
}

// The boxes' length limits hold for typing: a stored value or a zip city
// longer than its box is shown and saved whole.
void tst_frmClientMaster::longerStoredValuesAreKeptWhole()
{
    // A limit applied while loading would cut a long value, and the next save would store the
    // shortened text over the full one. The test therefore loads, saves without touching the long
    // boxes, and compares the columns.
    Fixture f;
    ScriptedPrompts prompts;
    const QString fileNo = QStringLiteral("FILE-2024-000123-ESTATE-PROBATE"); // 31 > 25
    const QString city = QStringLiteral("Bell Atlantic Telephone Co");      // 26 > 25
    const qint64 id = f.addClient(QStringLiteral("Long Values"), true, QDate(2024, 1, 10), QVariant(), fileNo);
    f.db().execute(QStringLiteral("UPDATE Client SET City = ? WHERE ClientID = ?"), {city, id});
    f.addZip(QStringLiteral("02207"), city, QStringLiteral("MA"));

    frmClientMaster w;
    editClient(w, id);
    QCOMPARE(w.inputText(0), fileNo);
    QCOMPARE(w.inputText(7), city);
    w.setInputText(10, QStringLiteral("555-0100"));
    w.tblClient_ButtonClick(QStringLiteral("Save"));
    QCOMPARE(w.EditMode(), 0);
    QCOMPARE(f.text(QStringLiteral("SELECT FileNo FROM Client WHERE ClientID = ?"), {id}), fileNo);
    QCOMPARE(f.text(QStringLiteral("SELECT City FROM Client WHERE ClientID = ?"), {id}), city);

    // Typing still stops at the limit once the text is within it.
    w.tblClient_ButtonClick(QStringLiteral("Edit"));
    QVERIFY(TestWindow::showActive(w));
    line(w, 0)->setFocus();
    line(w, 0)->selectAll();
    QTest::keyClicks(line(w, 0), QStringLiteral("123456789012345678901234567890"));
    // Thirty digits are typed and twenty-five stay.
    QCOMPARE(w.inputText(0).size(), 25);

    // A looked-up city longer than the City box fills it whole.
    line(w, 9)->setFocus();
    line(w, 9)->setText(QStringLiteral("02207"));
    line(w, 10)->setFocus();
    QCOMPARE(w.inputText(7), city);

    // A new entry gets the boxes' limits back.
    prompts.expectMsgBox(QStringLiteral("Are you sure you want to cancel this Task?"), Vb::No);
    // Answering No leaves the edit open, and AddNEw is then called over it. The boxes whose limits
    // had been widened for this client must be back at 25.
    w.tblClient_ButtonClick(QStringLiteral("Cancel"));
    w.AddNEw();
    QCOMPARE(line(w, 7)->maxLength(), 25);
    QCOMPARE(line(w, 0)->maxLength(), 25);
    prompts.expectMsgBox(QStringLiteral("Are you sure you want to cancel this Task?"), Vb::Yes);
    w.tblClient_ButtonClick(QStringLiteral("Cancel"));
    QVERIFY(prompts.verifyDone());
}

// A closing date before the opening date stops the save and leaves the picked date in place, so
// that the user can correct it instead of entering it again.
void tst_frmClientMaster::closingDateBeforeOpeningIsRefused()
{
    Fixture f;
    ScriptedPrompts prompts;
    const qint64 id = f.addClient(QStringLiteral("Pat"), true, QDate(2024, 3, 1));
    frmClientMaster w;
    editClient(w, id);
    QVERIFY(TestWindow::showActive(w));
    // Opens the calendar and then sends the signal a chosen day gives. processEvents lets the
    // window finish whatever the pick left in the event queue before the result is checked.
    w.dtClosed()->dropDown();
    QVERIFY(w.dtClosed()->isDroppedDown());
    emit w.dtClosed()->calendar()->activated(QDate(2024, 2, 1));
    QCoreApplication::processEvents();
    QVERIFY(w.ClosingDatePicked());
    QCOMPARE(w.txtDate()->text(), QStringLiteral("02/01/24"));
    prompts.expectMsgBox(QStringLiteral("Date Closed can't be earlier than the Date Opened!"), Refusal, Vb::OK);
    w.tblClient_ButtonClick(QStringLiteral("Save"));
    QCOMPARE(w.EditMode(), 2);
    // The window's own focus: the offscreen platform leaves the closed
    // calendar as the active window, so the application has no focus widget.
    QCOMPARE(w.focusWidget(), static_cast<QWidget*>(w.dtClosed()));
    // The picked date stays in view, to be corrected.
    QVERIFY(w.ClosingDatePicked());
    QCOMPARE(w.dtClosed()->value(), QDate(2024, 2, 1));
    // txtDate is a text laid over the picker. It may be hidden while the picker has the focus, but
    // if it is on view it has to show the refused date, and one of the two must be visible.
    QVERIFY(!w.txtDate()->isVisible() || w.txtDate()->text() == QStringLiteral("02/01/24"));
    QVERIFY(w.txtDate()->isVisible() || w.dtClosed()->isVisible());
    QVERIFY(f.db().scalar(QStringLiteral("SELECT DateClosed FROM Client")).isNull());
    QCOMPARE(f.count(QStringLiteral("SELECT Active FROM Client")), 1);
    prompts.expectMsgBox(QStringLiteral("Are you sure you want to cancel this Task?"), Vb::Yes);
    w.tblClient_ButtonClick(QStringLiteral("Cancel"));
}

// Picking a date is what archives a client: the save stores the date, sets Active to 0, and
// forgets the pick. The banner then appears and blinks between red and black.
void tst_frmClientMaster::pickedClosingDateArchivesAndBannerBlinks()
{
    Fixture f;
    ScriptedPrompts prompts;
    const qint64 id = f.addClient(QStringLiteral("Pat"), true, QDate(2024, 3, 1));
    frmClientMaster w;
    editClient(w, id);
    QVERIFY(TestWindow::showActive(w));
    QVERIFY(!w.lblActive()->isVisible());
    QCOMPARE(w.txtDate()->text(), QString()); // no closing date yet
    QVERIFY(w.txtDate()->isVisible());
    w.dtClosed()->dropDown();
    emit w.dtClosed()->calendar()->activated(QDate(2024, 3, 10));
    QCoreApplication::processEvents();
    QVERIFY(w.ClosingDatePicked());
    QSignalSpy saved(&w, &ClientMasterApi::DataIsSaved);
    w.tblClient_ButtonClick(QStringLiteral("Save"));
    QCOMPARE(saved.count(), 1);
    QCOMPARE(f.count(QStringLiteral("SELECT Active FROM Client")), 0);
    QCOMPARE(f.text(QStringLiteral("SELECT DateClosed FROM Client")), QStringLiteral("2024-03-10"));
    QVERIFY(!w.ClosingDatePicked());
    QVERIFY(w.lblActive()->isVisible());
    QCOMPARE(w.lblActive()->text(), QStringLiteral("Archived Client"));
    QVERIFY(w.tmrBlinker()->isActive());
    // The colour is an OLE value with red in the lowest byte, so 255 is pure red. The timer's
    // handler is called directly, which steps the blinking without waiting for half-second ticks.
    QCOMPARE(w.lblActiveColor(), quint32(255));
    w.tmrBlinker_Timer();
    QCOMPARE(w.lblActiveColor(), quint32(0));
    w.tmrBlinker_Timer();
    QCOMPARE(w.lblActiveColor(), quint32(255));
    QCOMPARE(w.lblActive()->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    // A further edit and save in the same window without a new pick writes no
    // closing date and leaves Active alone.
    f.db().execute(QStringLiteral("UPDATE Client SET DateClosed = '2024-03-11'"));
    w.tblClient_ButtonClick(QStringLiteral("Edit"));
    QCOMPARE(w.EditMode(), 2);
    w.tblClient_ButtonClick(QStringLiteral("Save"));
    QCOMPARE(f.text(QStringLiteral("SELECT DateClosed FROM Client")), QStringLiteral("2024-03-11"));
    QCOMPARE(f.count(QStringLiteral("SELECT Active FROM Client")), 0);
}

// Only a closing date left in the box is picked: one typed and taken back
// leaves the box empty and the client active, F2 pressed in the box.
void tst_frmClientMaster::typedClosingDateCountsAsPicked_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("keys"); // digits, or BS for a Backspace
    QTest::addColumn<QString>("closed");   // stored DateClosed; empty: none
    for (const char* pattern : {"MM/dd/yyyy", "dd/MM/yy"}) {
        // The digits go into the day part alone, so "1", "2" makes the 12th of the current test
        // month, March 2024. The two patterns put the day in different places and differ in the
        // length of the year.
        QTest::addRow("%s typed", pattern) << pattern << QStringList({"1", "2"}) << "2024-03-12";
        QTest::addRow("%s typed and taken back", pattern) << pattern << QStringList({"1", "2", "BS", "BS"}) << "";
        // The backspace takes away the 1, and 2 and 0 then make the 20th.
        QTest::addRow("%s taken back and typed again", pattern)
            << pattern << QStringList({"1", "BS", "2", "0"}) << "2024-03-20";
    }
}

// Types into the picker key by key. While the user is typing nothing counts as picked, and F2
// decides: a day left in the box archives the client, one taken back leaves it active with no
// closing date.
void tst_frmClientMaster::typedClosingDateCountsAsPicked()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, keys);
    QFETCH(QString, closed);
    Fixture f;
    ScriptedPrompts prompts;
    // Set before the window is built, so the pickers are made with this pattern.
    Module1::Options.DateFormat = pattern;
    const qint64 id = f.addClient(QStringLiteral("Pat"), true, QDate(2024, 3, 1));
    frmClientMaster w;
    editClient(w, id);
    QVERIFY(TestWindow::showActive(w));
    QCOMPARE(w.txtDate()->text(), QString());
    w.dtClosed()->setFocus();
    QVERIFY(w.dtClosed()->hasFocus());
    QVERIFY(!w.txtDate()->isVisible()); // the picker shows what is typed
    // Selecting the day means that the digits replace it, while month and year keep the values the
    // picker started with.
    w.dtClosed()->setSelectedSection(QDateTimeEdit::DaySection);
    for (const QString& key : std::as_const(keys)) {
        if (key == QLatin1String("BS"))
            QTest::keyClick(w.dtClosed(), Qt::Key_Backspace);
        else
            QTest::keyClicks(w.dtClosed(), key);
        // Nothing is picked while it is typed.
        QVERIFY(!w.ClosingDatePicked());
    }
    // F2 saves with the focus still in the picker. The typed date therefore has to be taken up by
    // the save itself, as the box was never left.
    QTest::keyClick(w.dtClosed(), Qt::Key_F2);
    QVERIFY(prompts.verifyDone());
    QCOMPARE(w.EditMode(), 0);
    if (closed.isEmpty()) {
        QCOMPARE(f.count(QStringLiteral("SELECT Active FROM Client")), 1);
        QVERIFY(f.db().scalar(QStringLiteral("SELECT DateClosed FROM Client")).isNull());
        QCOMPARE(w.txtDate()->text(), QString());
    } else {
        QCOMPARE(f.text(QStringLiteral("SELECT DateClosed FROM Client")), closed);
        QCOMPARE(f.count(QStringLiteral("SELECT Active FROM Client")), 0);
        // The expected text is worked out from the stored ISO date in the same pattern, so storage
        // and display are compared with each other.
        QCOMPARE(w.txtDate()->text(), DateText::format(DateText::fromIso(closed), pattern));
    }
}

namespace {

// Clicks the drop-down arrow of a date box with the mouse.
void clickArrow(DatePicker* picker)
{
    // Qt draws a date box that has a pop-up calendar as a combo box, so the style is asked where a
    // combo box of this size has its arrow. That keeps the click on target under any style, where
    // a fixed offset might miss.
    QStyleOptionComboBox opt;
    opt.initFrom(picker);
    opt.editable = true;
    opt.frame = true;
    opt.subControls = QStyle::SC_All;
    const QRect arrow = picker->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, picker);
    QTest::mouseClick(picker, Qt::LeftButton, Qt::NoModifier, arrow.center());
}

// Clicks a day of the month the open calendar shows.
bool clickDay(DatePicker* picker, int day)
{
    // Gives false if the calendar isn't open or the day isn't in it, and the caller checks that.
    auto* view = picker->calendarWidget()->findChild<QTableView*>();
    if (!view || !view->isVisible())
        return false;
    QAbstractItemModel* model = view->model();
    // The grid starts with the last days of the month before. Cells are skipped until the first
    // "1", so that asking for the 29th in March can't hit 29 February at the top of the grid.
    bool inMonth = false;
    for (int r = 0; r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex index = model->index(r, c);
            const QString text = index.data().toString();
            if (text == QLatin1String("1"))
                inMonth = true;
            if (inMonth && text == QString::number(day)) {
                const QPoint at = view->visualRect(index).center();
                // An item view receives its mouse events on the viewport, so the click is sent
                // there, at the middle of the cell.
                QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                return true;
            }
        }
    }
    return false;
}

} // namespace

// The same rules as in the two calendar tests above, but with real clicks on the arrow and on a
// day. The client was opened on 5 March, so the 1st is refused and the 10th is accepted.
void tst_frmClientMaster::closingDatePickedWithTheMouseArchives()
{
    Fixture f;
    ScriptedPrompts prompts;
    const qint64 id = f.addClient(QStringLiteral("Pat"), true, QDate(2024, 3, 5));
    frmClientMaster w;
    editClient(w, id);
    QVERIFY(TestWindow::showActive(w));

    // A day before the opening date: refused with 611, the box still shows it.
    clickArrow(w.dtClosed());
    QTRY_VERIFY(w.dtClosed()->calendarWidget()->isVisible());
    QVERIFY(clickDay(w.dtClosed(), 1));
    // The pick may arrive through the event loop after the click, so the check is repeated until
    // it holds or times out.
    QTRY_VERIFY(w.ClosingDatePicked());
    QCOMPARE(w.txtDate()->text(), QStringLiteral("03/01/24"));
    prompts.expectMsgBox(QStringLiteral("Date Closed can't be earlier than the Date Opened!"), Refusal, Vb::OK);
    w.tblClient_ButtonClick(QStringLiteral("Save"));
    QVERIFY(prompts.verifyDone());
    QCOMPARE(w.EditMode(), 2);
    // Leaving the picker brings the overlaid text back, and it must still show the refused date.
    line(w, 2)->setFocus();
    QVERIFY(w.txtDate()->isVisible());
    QCOMPARE(w.txtDate()->text(), QStringLiteral("03/01/24"));

    // Another day, picked with the mouse again, archives the client.
    clickArrow(w.dtClosed());
    QTRY_VERIFY(w.dtClosed()->calendarWidget()->isVisible());
    QVERIFY(clickDay(w.dtClosed(), 10));
    QTRY_COMPARE(w.dtClosed()->value(), QDate(2024, 3, 10));
    QTRY_COMPARE(w.txtDate()->text(), QStringLiteral("03/10/24"));
    w.tblClient_ButtonClick(QStringLiteral("Save"));
    QCOMPARE(w.EditMode(), 0);
    QCOMPARE(f.count(QStringLiteral("SELECT Active FROM Client")), 0);
    QCOMPARE(f.text(QStringLiteral("SELECT DateClosed FROM Client")), QStringLiteral("2024-03-10"));
    QCOMPARE(w.txtDate()->text(), QStringLiteral("03/10/24"));
    QVERIFY(prompts.verifyDone());
}

// The closing date's text reads as the picker under it does, in the
// DateFormat setting: when it is picked, when message 611 refuses it and the
// calendar is opened again, and when another day is picked.
void tst_frmClientMaster::closingDateReadsInThePickersPattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("refused"); // 1 March 2024 as shown
    QTest::addColumn<QString>("picked");  // 10 March 2024 as shown
    QTest::newRow("day first") << "dd/MM/yyyy" << "01/03/2024" << "10/03/2024";
    QTest::newRow("year first") << "yyyy-MM-dd" << "2024-03-01" << "2024-03-10";
    QTest::newRow("the default") << "MM/dd/yy" << "03/01/24" << "03/10/24";
}

// Two widgets show the closing date, the picker and the text over it. Both are compared with the
// same expected string after each step, so one falling back to another pattern would be noticed.
void tst_frmClientMaster::closingDateReadsInThePickersPattern()
{
    QFETCH(QString, pattern);
    QFETCH(QString, refused);
    QFETCH(QString, picked);
    Fixture f;
    ScriptedPrompts prompts;
    Module1::Options.DateFormat = pattern;
    const qint64 id = f.addClient(QStringLiteral("Pat"), true, QDate(2024, 3, 5));
    frmClientMaster w;
    editClient(w, id);
    QVERIFY(TestWindow::showActive(w));
    DatePicker* closed = w.dtClosed();
    closed->dropDown();
    emit closed->calendar()->activated(QDate(2024, 3, 1));
    QTRY_VERIFY(w.ClosingDatePicked());
    QCOMPARE(w.txtDate()->text(), refused);
    QCOMPARE(closed->text(), refused);

    prompts.expectMsgBox(QStringLiteral("Date Closed can't be earlier than the Date Opened!"), Refusal, Vb::OK);
    w.tblClient_ButtonClick(QStringLiteral("Save"));
    QVERIFY(prompts.verifyDone());
    // The refusal has put the focus on the picker, from which the user opens the calendar again.
    QCOMPARE(w.focusWidget(), static_cast<QWidget*>(closed));
    // The calendar opened again: the box under it still reads the same.
    closed->dropDown();
    QTRY_VERIFY(closed->isDroppedDown());
    // The calendar opens on the refused day, not on today, so the user corrects the date from
    // where it was.
    QCOMPARE(closed->calendar()->selectedDate(), QDate(2024, 3, 1));
    QCOMPARE(closed->text(), refused);
    QVERIFY(!w.txtDate()->isVisible() || w.txtDate()->text() == refused);
    emit closed->calendar()->activated(QDate(2024, 3, 10));
    QTRY_COMPARE(w.txtDate()->text(), picked);
    QCOMPARE(closed->text(), picked);
    line(w, 2)->setFocus();
    QVERIFY(w.txtDate()->isVisible());
    QCOMPARE(w.txtDate()->text(), picked);
    prompts.expectMsgBox(QStringLiteral("Are you sure you want to cancel this Task?"), Vb::Yes);
    w.tblClient_ButtonClick(QStringLiteral("Cancel"));
}

// A user edits a client, clicks the text of the Date Closed box and types a
// date: the date goes into the closing date, never into the box that had
// the focus before (File No., its text selected), and the save archives the
// client with its file number, in the client row and in its transactions,
// as it was.
void tst_frmClientMaster::clickIntoDateClosedTypesTheClosingDate_data()
{
    QTest::addColumn<QVariant>("stored"); // the client's DateClosed
    QTest::addColumn<double>("across");   // where on the closing date's text, 0 left to 1 right
    // The click lands at the middle, near either end, or on a date already shown. The result has
    // to be the same, as the place of the click must not decide which part of the date is typed
    // first.
    QTest::newRow("no closing date, middle") << QVariant() << 0.5;
    QTest::newRow("no closing date, left end") << QVariant() << 0.05;
    QTest::newRow("no closing date, right end") << QVariant() << 0.95;
    QTest::newRow("closing date shown, on its text") << QVariant(QStringLiteral("2024-03-20")) << 0.2;
}

// What is typed after the click must reach the closing date. File No. has the focus with all its
// text selected, so keys that went there by mistake would replace the file number, and the save
// would copy that into the client's transactions.
void tst_frmClientMaster::clickIntoDateClosedTypesTheClosingDate()
{
    QFETCH(QVariant, stored);
    QFETCH(double, across);
    Fixture f;
    ScriptedPrompts prompts;
    const qint64 id = f.addClient(QStringLiteral("Pat"), true, QDate(2024, 3, 1), stored, QStringLiteral("F-77"));
    // Two transactions, 1500.00 and 25.00, carrying the client's own file number. Their count and
    // number are checked again after the save.
    for (qint64 cents : {150000, 2500})
        f.db().execute(QStringLiteral("INSERT INTO Trans (ClientID, TransDate, FileNo, CName, Deposit, Status, "
                                      "Details) VALUES (?, '2024-03-02', 'F-77', 'Pat', ?, 'NC', 'x')"),
                       {id, QVariant::fromValue(Currency::fromCents(cents))});
    frmClientMaster w;
    editClient(w, id);
    QVERIFY(TestWindow::showActive(w));
    QCoreApplication::processEvents();
    // Editing starts in File No., its text selected.
    QCOMPARE(w.focusWidget(), static_cast<QWidget*>(line(w, 0)));
    QCOMPARE(line(w, 0)->selectedText(), QStringLiteral("F-77"));
    QVERIFY(w.txtDate()->isVisible());
    QCOMPARE(w.txtDate()->text(), stored.isNull() ? QString() : QStringLiteral("03/20/24"));

    // The click goes to the window where the closing date's text stands, as
    // the mouse does: whatever is under that point takes it.
    QLineEdit* shown = w.txtDate();
    // A share of the width and half the height give the point. For a box 100 wide, 0.05 is 5
    // pixels from its left edge.
    const QPoint on(int(shown->width() * across), shown->height() / 2);
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, shown->mapTo(&w, on));
    QCoreApplication::processEvents();
    QCOMPARE(w.focusWidget(), static_cast<QWidget*>(w.dtClosed()));
    QVERIFY(!w.txtDate()->isVisible()); // the picker shows what is typed

    // The whole date is typed with its slashes, in the default MM/dd/yy, and is read as 13
    // December 2026.
    QTest::keyClicks(w.focusWidget(), QStringLiteral("12/13/26"));
    QCOMPARE(line(w, 0)->text(), QStringLiteral("F-77"));
    QCOMPARE(w.dtClosed()->value(), QDate(2026, 12, 13));

    QSignalSpy saved(&w, &ClientMasterApi::DataIsSaved);
    // Goes through the toolbar action instead of calling the handler, so the button has to be
    // enabled as well.
    w.button(QStringLiteral("Save"))->trigger();
    QCOMPARE(saved.count(), 1);
    QCOMPARE(w.EditMode(), 0);
    QCOMPARE(f.text(QStringLiteral("SELECT FileNo FROM Client WHERE ClientID = ?"), {id}), QStringLiteral("F-77"));
    QCOMPARE(f.count(QStringLiteral("SELECT Active FROM Client WHERE ClientID = ?"), {id}), 0);
    QCOMPARE(f.text(QStringLiteral("SELECT DateClosed FROM Client WHERE ClientID = ?"), {id}),
             QStringLiteral("2026-12-13"));
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Trans WHERE ClientID = ?"), {id}), 2);
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Trans WHERE ClientID = ? AND FileNo = 'F-77'"), {id}), 2);
    QVERIFY(w.lblActive()->isVisible());
    QVERIFY(prompts.verifyDone());
}

void tst_frmClientMaster::wheelOrArrowOverTheClosingDateIsNoPick_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("wheel notch") << "wheel";
    QTest::newRow("arrow key") << "arrow";
}

// A wheel turn or an arrow key over the box must neither change the date nor count as a pick.
// Otherwise scrolling past the box would archive the client with the next save, which is why the
// test goes on to save a phone number and looks at Active.
void tst_frmClientMaster::wheelOrArrowOverTheClosingDateIsNoPick()
{
    QFETCH(QString, how);
    Fixture f;
    ScriptedPrompts prompts;
    const qint64 id = f.addClient(QStringLiteral("Pat"), true, QDate(2024, 3, 1));
    frmClientMaster w;
    editClient(w, id);
    QVERIFY(TestWindow::showActive(w));
    DatePicker* closed = w.dtClosed();
    if (how == QLatin1String("wheel")) {
        const QPoint centre = closed->rect().center();
        // An angle delta of 120 is one notch of an ordinary wheel. The event is sent straight to
        // the picker, as if the pointer were over it.
        QWheelEvent wheel(centre, closed->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(closed, &wheel);
    } else {
        closed->setFocus();
        QTest::keyClick(closed, Qt::Key_Up);
        QTest::keyClick(closed, Qt::Key_PageUp);
    }
    QVERIFY(!w.ClosingDatePicked());
    // Still the day the picker started with, today's date for a client without a closing date.
    QCOMPARE(closed->value(), QDate(2024, 3, 15));
    // A phone change saved after it leaves the client active.
    line(w, 10)->setFocus();
    QTest::keyClicks(line(w, 10), QStringLiteral("555-0100"));
    w.tblClient_ButtonClick(QStringLiteral("Save"));
    QCOMPARE(w.EditMode(), 0);
    QCOMPARE(f.count(QStringLiteral("SELECT Active FROM Client")), 1);
    QVERIFY(f.db().scalar(QStringLiteral("SELECT DateClosed FROM Client")).isNull());
    QCOMPARE(f.text(QStringLiteral("SELECT Phone FROM Client")), QStringLiteral("555-0100"));
}

// An archived client can be edited without being closed anew: its date and its Active value come
// through a save that changes just the phone. The empty clause is needed here, as the active set
// would leave this client out.
void tst_frmClientMaster::editWithoutPickKeepsActiveAndDateClosed()
{
    Fixture f;
    ScriptedPrompts prompts;
    const qint64 id = f.addClient(QStringLiteral("Archived Pat"), false, QDate(2024, 1, 2), QStringLiteral("2024-02-02"));
    frmClientMaster w;
    editClient(w, id, QString());
    QCOMPARE(w.dtClosed()->value(), QDate(2024, 2, 2));
    QCOMPARE(w.txtDate()->text(), QStringLiteral("02/02/24"));
    QVERIFY(w.lblActive()->isVisibleTo(&w));
    // The banner belongs to the client shown, so it runs from the moment an archived one is
    // loaded, with no save before it.
    QVERIFY(w.tmrBlinker()->isActive());
    w.setInputText(10, QStringLiteral("555-0100"));
    w.tblClient_ButtonClick(QStringLiteral("Save"));
    QCOMPARE(w.EditMode(), 0);
    QCOMPARE(f.count(QStringLiteral("SELECT Active FROM Client")), 0);
    QCOMPARE(f.text(QStringLiteral("SELECT DateClosed FROM Client")), QStringLiteral("2024-02-02"));
    QCOMPARE(f.text(QStringLiteral("SELECT Phone FROM Client")), QStringLiteral("555-0100"));
    // The marker from the client's rows: none, so nothing is waiting to clear.
    QCOMPARE(f.text(QStringLiteral("SELECT Cleared FROM Client")), QStringLiteral(" "));
}

// Shows three cases of comparing the two dates: an opening date after the closing box is refused,
// one on the same day passes, and a new client isn't compared at all.
void tst_frmClientMaster::futureOpeningDate()
{
    Fixture f;
    ScriptedPrompts prompts;
    // Editing a client without a closing date: the closing-date box holds
    // today's date, so an opening date after today is refused.
    const qint64 id = f.addClient(QStringLiteral("Pat"));
    frmClientMaster w;
    editClient(w, id);
    QCOMPARE(w.dtClosed()->value(), QDate(2024, 3, 15));
    // 1 April is later than the 15 March held by the closing box, although no closing date was
    // picked or stored.
    w.dtOpened()->setValue(QDate(2024, 4, 1));
    prompts.expectMsgBox(QStringLiteral("Date Closed can't be earlier than the Date Opened!"), Refusal, Vb::OK);
    w.tblClient_ButtonClick(QStringLiteral("Save"));
    QCOMPARE(w.EditMode(), 2);
    QCOMPARE(f.text(QStringLiteral("SELECT DateOpened FROM Client")), QStringLiteral("2024-01-10"));
    // The opening date on the closing day itself passes.
    w.dtOpened()->setValue(QDate(2024, 3, 15));
    w.tblClient_ButtonClick(QStringLiteral("Save"));
    QCOMPARE(w.EditMode(), 0);
    QCOMPARE(f.text(QStringLiteral("SELECT DateOpened FROM Client")), QStringLiteral("2024-03-15"));
    // Saving with the dates equal still stores no closing date, because the box's value was used
    // for the comparison but not picked.
    QVERIFY(f.db().scalar(QStringLiteral("SELECT DateClosed FROM Client")).isNull());

    // A new client has no closing date to compare with.
    frmClientMaster a;
    startNewClient(a);
    fillNewClient(a, QStringLiteral("Future Pat"));
    a.dtOpened()->setValue(QDate(2024, 5, 1));
    a.tblClient_ButtonClick(QStringLiteral("Save"));
    QCOMPARE(a.EditMode(), 0);
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Client WHERE DateOpened = '2024-05-01'")), 1);
    prompts.verifyDone();
}

// A save writes the client, then the deposit, then the name into the Trans rows. Triggers make the
// last two steps fail in turn, and each time both tables must be as empty as before, with the
// entry still open for another try.
void tst_frmClientMaster::failureInTheMiddleOfASaveLeavesTheDatabase()
{
    Fixture f;
    ScriptedPrompts prompts;
    // The copy of the name into the client's Trans rows fails: the client row
    // and its deposit, written before it, must not stay.
    f.db().execute(QStringLiteral("CREATE TRIGGER fail_rewrite BEFORE UPDATE ON Trans "
                                  "BEGIN SELECT RAISE(ABORT, 'forced failure'); END"));
    frmClientMaster w;
    startNewClient(w);
    fillNewClient(w);
    QSignalSpy saved(&w, &ClientMasterApi::DataIsSaved);
    // The number in the message tells which step failed: 60 for the rewriting of the Trans rows
    // here, 50 for inserting the deposit further down.
    prompts.expectMsgBoxContaining(QStringLiteral("<fClient.SaveData line No:60>"), Vb::OK)
        .withStyle(Vb::OKOnly | Vb::Critical);
    w.tblClient_ButtonClick(QStringLiteral("Save"));
    QCOMPARE(saved.count(), 0);
    QCOMPARE(w.EditMode(), 1);
    // The client row had already been given an id when the step failed. The window must not keep
    // that id, since the row is taken back.
    QCOMPARE(w.CurrentClientID(), 0L);
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Client")), 0);
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Trans")), 0);
    QCOMPARE(w.inputText(2), QStringLiteral("O'Neil, Pat"));

    // The deposit row itself refused: nothing either.
    f.db().execute(QStringLiteral("DROP TRIGGER fail_rewrite"));
    f.db().execute(QStringLiteral("CREATE TRIGGER fail_deposit BEFORE INSERT ON Trans "
                                  "BEGIN SELECT RAISE(ABORT, 'forced failure'); END"));
    prompts.expectMsgBoxContaining(QStringLiteral("<fClient.SaveData line No:50>"), Vb::OK);
    w.tblClient_ButtonClick(QStringLiteral("Save"));
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Client")), 0);
    QCOMPARE(w.EditMode(), 1);

    // A retry once the fault is gone adds exactly one client.
    f.db().execute(QStringLiteral("DROP TRIGGER fail_deposit"));
    w.tblClient_ButtonClick(QStringLiteral("Save"));
    QCOMPARE(saved.count(), 1);
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Client")), 1);
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Trans")), 1);
    // An open transaction would hold back the writes that follow on the shared connection, so it
    // is checked that none is left after two failures and a success.
    QVERIFY(!f.db().inTransaction());
}

// The first half lets the rewriting of the Trans rows fail in an edit, after which the old name
// has to stand in the database and the window remains in mode 2. The second half deletes the
// client and saves again.
void tst_frmClientMaster::failingEditSaveKeepsTheRow()
{
    Fixture f;
    ScriptedPrompts prompts;
    const qint64 id = f.addClient(QStringLiteral("Kept Name"));
    f.addTrans(id, QStringLiteral("NC"), 500);
    f.db().execute(QStringLiteral("CREATE TRIGGER fail_rewrite BEFORE UPDATE ON Trans "
                                  "BEGIN SELECT RAISE(ABORT, 'forced failure'); END"));
    frmClientMaster w;
    editClient(w, id);
    w.setInputText(2, QStringLiteral("New Name"));
    prompts.expectMsgBoxContaining(QStringLiteral("fClient.SaveData line No:60"), Vb::OK);
    w.tblClient_ButtonClick(QStringLiteral("Save"));
    QCOMPARE(w.EditMode(), 2);
    QCOMPARE(f.text(QStringLiteral("SELECT FName FROM Client")), QStringLiteral("Kept Name"));

    // A client deleted meanwhile: nothing is stored, and the window says
    // the client is gone.
    f.db().execute(QStringLiteral("DROP TRIGGER fail_rewrite"));
    f.db().execute(QStringLiteral("DELETE FROM Trans"));
    f.db().execute(QStringLiteral("DELETE FROM Client"));
    prompts.expectMsgBox(RowGone::message(RowGone::Client), Vb::OK).withStyle(Refusal);
    w.tblClient_ButtonClick(QStringLiteral("Save"));
    // A failure that can be retried keeps the edit open, but with the client gone there is nothing
    // left to edit, so the window returns to view mode.
    QCOMPARE(w.EditMode(), 0);
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Client")), 0);
    QVERIFY(prompts.verifyDone());
}

// Deleted by another program while the window edits it: Save says the
// client no longer exists, stores nothing (its entries keep their names),
// the workspace hears of it, and the window shows the browse set as it now
// is (closing when it is empty).
void tst_frmClientMaster::saveOfAClientDeletedBesideTheProgram_data()
{
    QTest::addColumn<bool>("otherLeft");
    QTest::newRow("another client left") << true;
    QTest::newRow("no client left") << false;
}

// The client disappears between opening and saving. The window must report it through DataIsGone
// with the lost id, and not through DataIsSaved, so that listeners drop the client instead of
// showing it.
void tst_frmClientMaster::saveOfAClientDeletedBesideTheProgram()
{
    QFETCH(bool, otherLeft);
    Fixture f;
    ScriptedPrompts prompts;
    const qint64 first = otherLeft ? f.addClient(QStringLiteral("First")) : 0;
    const qint64 id = f.addClient(QStringLiteral("Kept Name"));
    f.addTrans(id, QStringLiteral("NC"), 500);
    frmClientMaster w;
    editClient(w, id);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.setInputText(0, QStringLiteral("F-2"));
    w.setInputText(2, QStringLiteral("New Name"));
    QSignalSpy gone(&w, &ClientMasterApi::DataIsGone);
    QSignalSpy saved(&w, &ClientMasterApi::DataIsSaved);
    // A second connection to the same file plays the other program, so the window's own connection
    // learns nothing of the delete until it saves.
    Database::open(f.dbPath)->execute(QStringLiteral("DELETE FROM Client WHERE ClientID = ?"), {id});

    prompts.expectMsgBox(RowGone::message(RowGone::Client), Vb::OK).withStyle(Refusal);
    w.tblClient_ButtonClick(QStringLiteral("Save"));
    QVERIFY(prompts.verifyDone());
    QCOMPARE(saved.count(), 0);
    QCOMPARE(gone.count(), 1);
    QCOMPARE(gone.at(0).at(0).value<long>(), long(id));
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Client")), otherLeft ? 1 : 0);
    // The transaction keeps both old values. The new name and file number were in the boxes, but
    // the save must not reach the Trans rows of a client it couldn't store.
    QCOMPARE(f.text(QStringLiteral("SELECT FileNo || '|' || CName FROM Trans")), QStringLiteral("old|old"));
    QCOMPARE(w.EditMode(), 0);
    if (otherLeft) {
        QVERIFY(w.isVisible());
        QCOMPARE(w.CurrentClientID(), long(first));
        // The browse set has been read again and holds the one client left, which is also the one
        // shown.
        QCOMPARE(w.rsClient().recordCount(), 1);
        QCOMPARE(line(w, 2)->text(), QStringLiteral("First"));
    } else {
        // Closing may take another turn of the event loop, so the check waits for it.
        QTRY_VERIFY(!w.isVisible());
    }
}

// Deleted by another program while Deactivate's question is open: the
// window says the client no longer exists, archives nothing and shows the
// browse set as it now is.
void tst_frmClientMaster::deactivateOfAClientDeletedWhileAsking()
{
    Fixture f;
    ScriptedPrompts prompts;
    const qint64 first = f.addClient(QStringLiteral("First"));
    const qint64 second = f.addClient(QStringLiteral("Second"));
    frmClientMaster w;
    editClient(w, second);
    // Saving unchanged is the quickest way from editing to view mode, where Deactivate can be
    // used.
    w.tblClient_ButtonClick(QStringLiteral("Save"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.CurrentClientID(), long(second));
    QSignalSpy deactivated(&w, &ClientMasterApi::DeactivatedClient);
    QSignalSpy gone(&w, &ClientMasterApi::DataIsGone);

    prompts.expectMsgBox(QStringLiteral("Are you sure you want to Deactivate this Client?"), Vb::YesNo | Vb::Question,
                         Vb::Yes);
    prompts.expectMsgBox(RowGone::message(RowGone::Client), Vb::OK).withStyle(Refusal);
    {
        // Runs the delete just as the first box comes up, when the user has been asked but has not
        // yet answered. The braces end the hook's life before the results are checked.
        BeforeFirstBox other(prompts, [&] {
            Database::open(f.dbPath)->execute(QStringLiteral("DELETE FROM Client WHERE ClientID = ?"), {second});
        });
        w.tblClient_ButtonClick(QStringLiteral("Deactivate"));
    }
    QVERIFY(prompts.verifyDone());
    QCOMPARE(deactivated.count(), 0);
    QCOMPARE(gone.count(), 1);
    // The remaining client is still active. An update that lost its condition would have archived
    // it in place of the missing one.
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Client WHERE Active <> 0")), 1);
    QCOMPARE(w.EditMode(), 0);
    QCOMPARE(w.CurrentClientID(), long(first));
    QCOMPARE(w.rsClient().recordCount(), 1);
    QVERIFY(!w.lblActive()->isVisibleTo(&w));
}

// The id in DataIsSaved must be that of the row just written, wherever the browse set puts it.
// Neither "the last record" nor "the record shown" would do as a source for it.
void tst_frmClientMaster::dataIsSavedCarriesTheNewClientUnderAnyOrder()
{
    Fixture f;
    ScriptedPrompts prompts;
    f.addClient(QStringLiteral("Zed"));
    f.addClient(QStringLiteral("Young"));
    frmClientMaster w;
    startNewClient(w, QStringLiteral(" Where Active = TRUE Order By FName"));
    fillNewClient(w, QStringLiteral("Abbott"));
    QSignalSpy saved(&w, &ClientMasterApi::DataIsSaved);
    w.tblClient_ButtonClick(QStringLiteral("Save"));
    const qint64 id = f.db().scalar(QStringLiteral("SELECT ClientID FROM Client WHERE FName = 'Abbott'")).toLongLong();
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.at(0).at(0).value<long>(), long(id));
    // Abbott was added last but sorts before Young and Zed, so it is record 1 of 3.
    QCOMPARE(w.rsClient().absolutePosition(), 1);
    QCOMPARE(w.lblPosition()->text(), QStringLiteral("Record : 1 of 3"));

    // Under a filter that leaves the new client out, it is still the one saved.
    frmClientMaster w2;
    // The new client is active, so this set of archived clients can't contain it. The signal still
    // has to carry its id.
    startNewClient(w2, QStringLiteral(" Where Active = FALSE"));
    fillNewClient(w2, QStringLiteral("Outside"));
    QSignalSpy saved2(&w2, &ClientMasterApi::DataIsSaved);
    w2.tblClient_ButtonClick(QStringLiteral("Save"));
    const qint64 id2 =
        f.db().scalar(QStringLiteral("SELECT ClientID FROM Client WHERE FName = 'Outside'")).toLongLong();
    QCOMPARE(saved2.at(0).at(0).value<long>(), long(id2));
    QCOMPARE(w2.EditMode(), 0);
}

// Leaving the zip box fills in City and State from the table and replaces what was there. A code
// that isn't found leaves both boxes alone, and none of this raises a message.
void tst_frmClientMaster::zipFillsCityAndState()
{
    Fixture f;
    ScriptedPrompts prompts;
    frmClientMaster w;
    startNewClient(w);
    QVERIFY(TestWindow::showActive(w));
    w.setInputText(7, QStringLiteral("Somewhere"));
    w.setInputText(8, QStringLiteral("NY"));
    line(w, 9)->setFocus();
    QTest::keyClicks(line(w, 9), QStringLiteral("02134"));
    QTest::keyClick(line(w, 9), Qt::Key_Tab);
    QCOMPARE(w.inputText(7), QStringLiteral("Allston"));
    QCOMPARE(w.inputText(8), QStringLiteral("MA"));
    // Tab goes from the zip to the city next, so the look-up has not disturbed the focus.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(line(w, 7)));

    // A code not in the table leaves City and State alone.
    line(w, 9)->setFocus();
    line(w, 9)->setText(QStringLiteral("99999"));
    line(w, 7)->setFocus();
    QCOMPARE(w.inputText(7), QStringLiteral("Allston"));

    // An apostrophe in the table's city is no problem.
    Module1::Options.AlphanumericZipCode = true;
    line(w, 9)->setFocus();
    line(w, 9)->setText(QStringLiteral("83814"));
    line(w, 10)->setFocus();
    QCOMPARE(w.inputText(7), QStringLiteral("Coeur d'Alene"));
    QCOMPARE(w.inputText(8), QStringLiteral("ID"));
    // A code with an apostrophe is looked up like any other.
    f.addZip(QStringLiteral("8'814"), QStringLiteral("Quote Town"), QStringLiteral("ID"));
    line(w, 9)->setFocus();
    line(w, 9)->setText(QStringLiteral("8'814"));
    line(w, 10)->setFocus();
    QCOMPARE(w.inputText(7), QStringLiteral("Quote Town"));
    QCOMPARE(prompts.records().size(), 0);
    prompts.expectMsgBox(QStringLiteral("Are you sure you want to cancel this Task?"), Vb::Yes);
    w.tblClient_ButtonClick(QStringLiteral("Cancel"));
}

// With the setting off, a zip code that isn't a number keeps the user in the box: the focus
// returns, the text turns red and is selected for typing over, and the city stays as it was.
void tst_frmClientMaster::lettersZipIsRefused()
{
    Fixture f;
    ScriptedPrompts prompts;
    frmClientMaster w;
    startNewClient(w);
    QVERIFY(TestWindow::showActive(w));
    w.setInputText(7, QStringLiteral("Kept"));
    line(w, 9)->setFocus();
    QTest::keyClicks(line(w, 9), QStringLiteral("K1A"));
    prompts.expectMsgBox(QStringLiteral("Please Enter a Numerical value in the Edit box!"), Notice, Vb::OK);
    QTest::keyClick(line(w, 9), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(line(w, 9)));
    QVERIFY(isRed(line(w, 9)));
    QCOMPARE(line(w, 9)->selectedText(), QStringLiteral("K1A"));
    QCOMPARE(w.inputText(7), QStringLiteral("Kept"));

    // Blanks only are refused too; an empty box passes.
    line(w, 9)->setText(QStringLiteral("   "));
    prompts.expectMsgBox(QStringLiteral("Please Enter a Numerical value in the Edit box!"), Notice, Vb::OK);
    line(w, 10)->setFocus();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(line(w, 9)));
    // An empty box lets the user leave. Whether a zip code is needed at all is decided on saving,
    // where saveRules expects its own message.
    line(w, 9)->clear();
    line(w, 10)->setFocus();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(line(w, 10)));
    prompts.expectMsgBox(QStringLiteral("Are you sure you want to cancel this Task?"), Vb::Yes);
    w.tblClient_ButtonClick(QStringLiteral("Cancel"));
}

void tst_frmClientMaster::alphanumericZipIsAccepted()
{
    Fixture f;
    ScriptedPrompts prompts;
    // Both settings come before the window, which takes the length limit when it is built. "K1A
    // 0B6" with its blank needs exactly 7 places.
    Module1::Options.AlphanumericZipCode = true;
    Module1::Options.ZipLength = 7;
    f.addZip(QStringLiteral("K1A 0B6"), QStringLiteral("Ottawa"), QStringLiteral("ON"));
    frmClientMaster w;
    QCOMPARE(line(w, 9)->maxLength(), 7);
    startNewClient(w);
    QVERIFY(TestWindow::showActive(w));
    line(w, 9)->setFocus();
    QTest::keyClicks(line(w, 9), QStringLiteral("K1A 0B6"));
    QTest::keyClick(line(w, 9), Qt::Key_Tab);
    QCOMPARE(w.inputText(7), QStringLiteral("Ottawa"));
    QCOMPARE(w.inputText(8), QStringLiteral("ON"));
    prompts.expectMsgBox(QStringLiteral("Are you sure you want to cancel this Task?"), Vb::Yes);
    w.tblClient_ButtonClick(QStringLiteral("Cancel"));
}

// Leaving the deposit box checks that its text is a number. Text that isn't brings the focus back
// and turns the box red.
void tst_frmClientMaster::depositLeaveCheck()
{
    Fixture f;
    ScriptedPrompts prompts;
    frmClientMaster w;
    startNewClient(w);
    QVERIFY(TestWindow::showActive(w));
    line(w, 11)->setFocus();
    line(w, 11)->setText(QStringLiteral("12.50"));
    line(w, 2)->setFocus();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(line(w, 2)));
    line(w, 11)->setFocus();
    line(w, 11)->setText(QStringLiteral("abc"));
    prompts.expectMsgBox(QStringLiteral("Please Enter a Numerical value in the Edit box!"), Notice, Vb::OK);
    line(w, 2)->setFocus();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(line(w, 11)));
    QVERIFY(isRed(line(w, 11)));
    // Blanks pass here although a save refuses them, so the user may leave the box empty for the
    // moment and fill it in later.
    line(w, 11)->setText(QStringLiteral("  "));
    line(w, 2)->setFocus();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(line(w, 2)));
    prompts.expectMsgBox(QStringLiteral("Are you sure you want to cancel this Task?"), Vb::Yes);
    w.tblClient_ButtonClick(QStringLiteral("Cancel"));
}

// Typed letters turn into capitals as they go in. On leaving the box a code that isn't in the
// States table is pointed out and marked red, but the focus is let go, unlike with the zip code
// and the deposit.
void tst_frmClientMaster::stateBoxTakesCapitalsAndWarnsOnUnknownCode()
{
    Fixture f;
    ScriptedPrompts prompts;
    frmClientMaster w;
    startNewClient(w);
    QVERIFY(TestWindow::showActive(w));
    line(w, 8)->setFocus();
    line(w, 8)->clear();
    QTest::keyClicks(line(w, 8), QStringLiteral("ny"));
    QCOMPARE(w.inputText(8), QStringLiteral("NY"));
    line(w, 10)->setFocus();
    QCOMPARE(prompts.records().size(), 0);

    line(w, 8)->setFocus();
    line(w, 8)->clear();
    QTest::keyClicks(line(w, 8), QStringLiteral("zz"));
    prompts.expectMsgBox(QStringLiteral("State 'ZZ' Doesn't Exist in the Database"), Notice, Vb::OK);
    line(w, 10)->setFocus();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(line(w, 10))); // the focus moves on
    QVERIFY(isRed(line(w, 8)));
    prompts.expectMsgBox(QStringLiteral("Are you sure you want to cancel this Task?"), Vb::Yes);
    w.tblClient_ButtonClick(QStringLiteral("Cancel"));
}

// F2 saves without moving the focus, so the check made on leaving the zip box would not have run
// yet. The save has to make it itself. The first F2 is refused for "ABCDE" and the second, after a
// correction in the same box, goes through.
void tst_frmClientMaster::saveChecksTheZipBeingTyped()
{
    Fixture f;
    ScriptedPrompts prompts;
    frmClientMaster w;
    startNewClient(w);
    QVERIFY(TestWindow::showActive(w));
    fillNewClient(w);
    line(w, 9)->setFocus();
    line(w, 9)->setText(QStringLiteral("ABCDE"));
    prompts.expectMsgBox(QStringLiteral("Please Enter a Numerical value in the Edit box!"), Notice, Vb::OK);
    QTest::keyClick(line(w, 9), Qt::Key_F2);
    QCOMPARE(w.EditMode(), 1);
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Client")), 0);
    line(w, 9)->setText(QStringLiteral("02134"));
    QTest::keyClick(line(w, 9), Qt::Key_F2);
    QCOMPARE(w.EditMode(), 0);
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Client")), 1);
}

// Building the window imports the zip codes when the database has no table for them, and a second
// window finds the table and leaves it alone. The status bar has to show the waiting text during
// the import and the ready text afterwards.
void tst_frmClientMaster::zipTableIsImportedOnFirstUse()
{
    Fixture f(false);
    ScriptedPrompts prompts;
    // The import takes its data from zipcodes.csv in the application folder, so the test puts the
    // file there first.
    QVERIFY(f.app.copyIn(QStringLiteral(QUORVALE_SOURCE_DIR "/resources/zipcodes.csv"), QStringLiteral("zipcodes.csv")));
    // The main window's status bar tells the user to wait while the import runs.
    auto* main = new mdiMain;
    // The window finds the status bar through this global, so the main window has to be there
    // before the client window is built and is deleted after both client windows are gone.
    Module1::MainWindow = main;
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    // Watches the panel that carries the message. The first text it paints should be the one about
    // waiting.
    PaintedTexts painted(main->StatusBar1()->panel(1));
    {
        frmClientMaster w;
        QCOMPARE(painted.texts.value(0), QStringLiteral("Please Wait,While Importing Data of the ZipCodes..."));
        QCOMPARE(main->statusText(), QStringLiteral("Ready..."));
        QVERIFY(f.count(QStringLiteral("SELECT COUNT(*) FROM tblZipcodes")) > 40000);
        QCOMPARE(f.db().scalar(QStringLiteral("SELECT city || '|' || state FROM tblZipcodes WHERE zipcode = '02134'"))
                     .toString(),
                 QStringLiteral("Allston|MA"));
    }
    const qint64 rows = f.count(QStringLiteral("SELECT COUNT(*) FROM tblZipcodes"));
    {
        frmClientMaster again; // the table is there: no second import
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM tblZipcodes")), rows);
    }
    // Painted once over both windows, so the second one did not start an import of its own.
    QCOMPARE(painted.texts.count(QStringLiteral("Please Wait,While Importing Data of the ZipCodes...")), 1);
    QCOMPARE(prompts.records().size(), 0);
    delete main;
}

// Ten clients are browsed with an empty clause. The one with index 3 is archived, so stepping over
// it switches the banner, the timer and the closing date on and off again.
void tst_frmClientMaster::browseSetAndNavigation()
{
    Fixture f;
    ScriptedPrompts prompts;
    QList<qint64> ids;
    for (int i = 0; i < 10; ++i)
        ids << f.addClient(QStringLiteral("Client %1").arg(i), i != 3, QDate(2024, 1, 1 + i),
                           i == 3 ? QVariant(QStringLiteral("2024-02-20")) : QVariant());
    frmClientMaster w;
    editClient(w, ids.at(2), QString());
    QCOMPARE(w.lblPosition()->text(), QStringLiteral("Record : 3 of 10"));
    // Counted from 1, like the text of the position label: index 2 in the list is record 3.
    QCOMPARE(w.SavedPosition().value_or(-1), 3);
    w.tblClient_ButtonClick(QStringLiteral("Save"));
    QCOMPARE(w.EditMode(), 0);
    QVERIFY(w.tblNavigate()->isEnabled());

    w.tblNavigate_ButtonClick(QStringLiteral("Next"));
    QCOMPARE(w.CurrentClientID(), long(ids.at(3)));
    QCOMPARE(w.inputText(2), QStringLiteral("Client 3"));
    QCOMPARE(w.txtDate()->text(), QStringLiteral("02/20/24"));
    QVERIFY(w.lblActive()->isVisibleTo(&w));
    QVERIFY(w.tmrBlinker()->isActive());
    QCOMPARE(w.lblPosition()->text(), QStringLiteral("Record : 4 of 10"));

    w.tblNavigate_ButtonClick(QStringLiteral("Next"));
    QVERIFY(!w.lblActive()->isVisibleTo(&w));
    QVERIFY(!w.tmrBlinker()->isActive());
    QCOMPARE(w.txtDate()->text(), QString());
    QCOMPARE(w.dtClosed()->value(), QDate(2024, 2, 20)); // left on the date shown before

    w.tblNavigate_ButtonClick(QStringLiteral("Last"));
    // Next on the last record stays there, and so does Previous on the first, with the position
    // text unchanged.
    w.tblNavigate_ButtonClick(QStringLiteral("Next"));
    QCOMPARE(w.CurrentClientID(), long(ids.at(9)));
    QCOMPARE(w.lblPosition()->text(), QStringLiteral("Record : 10 of 10"));
    w.tblNavigate_ButtonClick(QStringLiteral("First"));
    w.tblNavigate_ButtonClick(QStringLiteral("Previous"));
    QCOMPARE(w.CurrentClientID(), long(ids.at(0)));
    QCOMPARE(w.lblPosition()->text(), QStringLiteral("Record : 1 of 10"));
    QCOMPARE(w.dtOpened()->value(), QDate(2024, 1, 1));

    // An empty browse set: no button changes anything.
    frmClientMaster empty;
    empty.SetClientRecordset(QStringLiteral(" Where ClientID < 0"), 0);
    empty.tblNavigate_ButtonClick(QStringLiteral("Next"));
    QCOMPARE(empty.CurrentClientID(), 0L);
    QCOMPARE(prompts.records().size(), 0);
}

// Deactivating asks first, archives just the client on view and tells listeners its id. No leaves
// everything as it was.
void tst_frmClientMaster::deactivateActsOnTheClientShown()
{
    Fixture f;
    ScriptedPrompts prompts;
    const qint64 first = f.addClient(QStringLiteral("First"));
    const qint64 second = f.addClient(QStringLiteral("Second"));
    frmClientMaster w;
    editClient(w, second);
    w.tblClient_ButtonClick(QStringLiteral("Save"));
    QCOMPARE(w.CurrentClientID(), long(second));
    QSignalSpy deactivated(&w, &ClientMasterApi::DeactivatedClient);

    prompts.expectMsgBox(QStringLiteral("Are you sure you want to Deactivate this Client?"), Vb::YesNo | Vb::Question,
                         Vb::No);
    w.tblClient_ButtonClick(QStringLiteral("Deactivate"));
    QCOMPARE(deactivated.count(), 0);

    prompts.expectMsgBox(QStringLiteral("Are you sure you want to Deactivate this Client?"), Vb::YesNo | Vb::Question,
                         Vb::Yes);
    w.tblClient_ButtonClick(QStringLiteral("Deactivate"));
    QCOMPARE(deactivated.count(), 1);
    QCOMPARE(deactivated.at(0).at(0).value<long>(), long(second));
    QCOMPARE(f.count(QStringLiteral("SELECT Active FROM Client WHERE ClientID = ?"), {second}), 0);
    QCOMPARE(f.count(QStringLiteral("SELECT Active FROM Client WHERE ClientID = ?"), {first}), 1);
    QCOMPARE(w.EditMode(), 0);
    // The set of active clients is down to the other one, yet the window goes on showing the
    // client just archived, now with the banner.
    QCOMPARE(w.rsClient().recordCount(), 1);
    QVERIFY(w.lblActive()->isVisibleTo(&w));

    // Search and Archive carry no command.
    w.tblClient_ButtonClick(QStringLiteral("Search"));
    w.tblClient_ButtonClick(QStringLiteral("Archive"));
    QCOMPARE(w.EditMode(), 0);
    QCOMPARE(deactivated.count(), 1);
    QCOMPARE(f.count(QStringLiteral("SELECT Active FROM Client WHERE ClientID = ?"), {first}), 1);
    prompts.verifyDone();

    // Editing a client that is gone loads nothing and stays in view mode.
    frmClientMaster gone;
    gone.SetClientRecordset(kWhereActive, 0);
    // An id past the ones in use. The name box stays empty, so nothing of another client is shown
    // in its place.
    gone.EditRecord(long(second) + 100);
    QCOMPARE(gone.EditMode(), 0);
    QCOMPARE(gone.inputText(2), QString());
}

// Four clients yield two names: Smith occurs twice and is listed once, Adams comes first in the
// order, and the client without an attorney adds no empty line. The box itself starts out empty
// for a new entry.
void tst_frmClientMaster::attorneyListIsDistinctAndOrdered()
{
    Fixture f;
    f.addClient(QStringLiteral("A"), true, QDate(2024, 1, 1), QVariant(), QStringLiteral("1"), QStringLiteral("Smith"));
    f.addClient(QStringLiteral("B"), true, QDate(2024, 1, 1), QVariant(), QStringLiteral("2"), QStringLiteral("Adams"));
    f.addClient(QStringLiteral("C"), true, QDate(2024, 1, 1), QVariant(), QStringLiteral("3"), QStringLiteral("Smith"));
    f.addClient(QStringLiteral("D"), true, QDate(2024, 1, 1), QVariant(), QStringLiteral("4"), QString());
    // Turns the empty attorney into a null, the other form of having none.
    f.db().execute(QStringLiteral("UPDATE Client SET Attorney = NULL WHERE FName = 'D'"));
    frmClientMaster w;
    w.AddNEw();
    QStringList items;
    for (int i = 0; i < w.cboInPut()->count(); ++i)
        items << w.cboInPut()->itemText(i);
    QCOMPARE(items, (QStringList{"Adams", "Smith"}));
    QCOMPARE(w.cboInPut()->currentText(), QString());
}

// Esc does in an entry what Cancel does: it asks, with No as the default. After No the half-typed
// name is still there. After Yes the window closes with nothing stored and without the further
// question about saving changes.
void tst_frmClientMaster::escapeAndCancel()
{
    Fixture f;
    ScriptedPrompts prompts;
    frmClientMaster w;
    startNewClient(w);
    QVERIFY(TestWindow::showActive(w));
    line(w, 2)->setFocus();
    QTest::keyClicks(line(w, 2), QStringLiteral("Half typed"));
    const QString ask = QStringLiteral("Are you sure you want to cancel this Task?");
    prompts.expectMsgBox(ask, Vb::YesNo | Vb::Question | Vb::DefaultButton2, Vb::No);
    QTest::keyClick(line(w, 2), Qt::Key_Escape);
    QVERIFY(w.isVisible());
    QCOMPARE(w.EditMode(), 1);
    QCOMPARE(w.inputText(2), QStringLiteral("Half typed"));
    prompts.expectMsgBox(ask, Vb::YesNo | Vb::Question | Vb::DefaultButton2, Vb::Yes);
    QTest::keyClick(line(w, 2), Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.EditMode(), 0);
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Client")), 0);
    prompts.verifyDone(); // no message 101

    // In view mode F2 does nothing and Esc closes without a question.
    const qint64 id = f.addClient(QStringLiteral("Viewed"));
    frmClientMaster v;
    editClient(v, id);
    v.tblClient_ButtonClick(QStringLiteral("Save"));
    QVERIFY(TestWindow::showActive(v));
    QTest::keyClick(&v, Qt::Key_F2);
    QCOMPARE(v.EditMode(), 0);
    QTest::keyClick(&v, Qt::Key_Escape);
    QVERIFY(!v.isVisible());
    // Still the two questions from the first window, so the view-mode window closed without
    // asking.
    QCOMPARE(prompts.records().size(), 2);
}

// Closing the window during an edit offers three ways out. Cancel keeps it open, No closes and
// drops the changes, and Yes saves first and closes only if the save went through.
void tst_frmClientMaster::closePromptInEditMode()
{
    Fixture f;
    ScriptedPrompts prompts;
    const qint64 id = f.addClient(QStringLiteral("Pat"));
    frmClientMaster w;
    editClient(w, id);
    QVERIFY(TestWindow::showActive(w));
    const QString ask = QStringLiteral("Do you want to save changes you made in this dialog?");
    prompts.expectMsgBox(ask, Vb::YesNoCancel | Vb::Exclamation, Vb::Cancel);
    w.close();
    QVERIFY(w.isVisible());
    QCOMPARE(w.EditMode(), 2);

    // Yes with an empty name: the rule refuses, nothing is stored, the window stays.
    w.setInputText(2, QString());
    // Two boxes are queued for one close: the question, and then the rule's refusal that the Yes
    // leads to.
    prompts.expectMsgBox(ask, Vb::YesNoCancel | Vb::Exclamation, Vb::Yes);
    prompts.expectMsgBox(QStringLiteral("Client Name can not be Empty!"), Refusal, Vb::OK);
    w.close();
    QVERIFY(w.isVisible());
    QCOMPARE(w.EditMode(), 2);
    QCOMPARE(f.text(QStringLiteral("SELECT FName FROM Client")), QStringLiteral("Pat"));

    // Yes with a good entry: saved, then closed.
    w.setInputText(2, QStringLiteral("Pat Saved"));
    QSignalSpy saved(&w, &ClientMasterApi::DataIsSaved);
    prompts.expectMsgBox(ask, Vb::YesNoCancel | Vb::Exclamation, Vb::Yes);
    w.close();
    QVERIFY(!w.isVisible());
    QCOMPARE(saved.count(), 1);
    QCOMPARE(f.text(QStringLiteral("SELECT FName FROM Client")), QStringLiteral("Pat Saved"));

    // No closes without saving.
    frmClientMaster n;
    editClient(n, id);
    QVERIFY(TestWindow::showActive(n));
    n.setInputText(2, QStringLiteral("Dropped"));
    prompts.expectMsgBox(ask, Vb::YesNoCancel | Vb::Exclamation, Vb::No);
    n.close();
    QVERIFY(!n.isVisible());
    QCOMPARE(f.text(QStringLiteral("SELECT FName FROM Client")), QStringLiteral("Pat Saved"));
}

// A shortcut works just when its toolbar button is enabled, so the keys change their effect with
// the mode. Alt with Shift or Ctrl beside it is ignored.
void tst_frmClientMaster::altKeysFollowTheButtons()
{
    Fixture f;
    ScriptedPrompts prompts;
    const qint64 id = f.addClient(QStringLiteral("Pat"));
    frmClientMaster w;
    editClient(w, id);
    QVERIFY(TestWindow::showActive(w));
    line(w, 2)->setFocus();
    // Editing: Add, Edit, Deactivate and Close are off, so their keys do nothing.
    QTest::keyClick(line(w, 2), Qt::Key_A, Qt::AltModifier);
    QTest::keyClick(line(w, 2), Qt::Key_V, Qt::AltModifier);
    QTest::keyClick(line(w, 2), Qt::Key_O, Qt::AltModifier);
    QCOMPARE(w.EditMode(), 2);
    QVERIFY(w.isVisible());
    QCOMPARE(f.count(QStringLiteral("SELECT Active FROM Client")), 1);
    QCOMPARE(prompts.records().size(), 0);
    // Only Alt held alone counts.
    QTest::keyClick(line(w, 2), Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClick(line(w, 2), Qt::Key_S, Qt::AltModifier | Qt::ControlModifier);
    QCOMPARE(w.EditMode(), 2);
    // Alt+S saves; then in view mode Alt+S and Alt+C do nothing.
    QTest::keyClick(line(w, 2), Qt::Key_S, Qt::AltModifier);
    QCOMPARE(w.EditMode(), 0);
    QTest::keyClick(&w, Qt::Key_S, Qt::AltModifier);
    QTest::keyClick(&w, Qt::Key_C, Qt::AltModifier);
    QCOMPARE(prompts.records().size(), 0);
    // Alt+E edits again, Alt+A adds (only when the buttons are on).
    QTest::keyClick(&w, Qt::Key_E, Qt::AltModifier);
    QCOMPARE(w.EditMode(), 2);
    QTest::keyClick(&w, Qt::Key_S, Qt::AltModifier);
    QTest::keyClick(&w, Qt::Key_A, Qt::AltModifier);
    QCOMPARE(w.EditMode(), 1);
    // Starting an entry with the keyboard puts the focus in the first box, ready for typing.
    QCOMPARE(QApplication::focusWidget(), w.txtInPut(0));
    prompts.expectMsgBox(QStringLiteral("Are you sure you want to cancel this Task?"), Vb::Yes);
    QTest::keyClick(w.txtInPut(0), Qt::Key_C, Qt::AltModifier);
    QVERIFY(!w.isVisible());
}

// The factory hands out the window under its general type, so the cast confirms which class was
// registered.
void tst_frmClientMaster::registeredInTheFactory()
{
    Fixture f;
    registerClientWindows();
    auto form = ServiceWindows::createClientMaster();
    QVERIFY(dynamic_cast<frmClientMaster*>(form.get()));
    QCOMPARE(form->objectName(), QStringLiteral("frmClientMaster"));
    // The factories are global. Clearing them keeps this registration from reaching other tests.
    ServiceWindows::resetAllFactories();
}

namespace {

// The client workspace over the fixture's database, with the real client
// windows registered, as the main window opens it.
struct Workspace {
    // Public, so that tests can press its buttons and read its grid. Building the Workspace
    // changes global state, the factories and DatabaseFound, and the destructor puts it back.
    frmParent w;
    explicit Workspace(Fixture& f)
    {
        // Carries the fixture's database path and default state in the preferences file as well,
        // so that settings taken from the file agree with those in Options.
        f.app.writeFile(QStringLiteral("Preference.ini"),
                        QStringLiteral("[Preference]\r\nDatabasePath=%1\r\nDefaultState=%2\r\nCurrency=$\r\n")
                            .arg(f.dbPath, Module1::Options.DefaultState)
                            .toUtf8());
        registerClientWindows();
        Module1::DatabaseFound = true;
        w.resize(1000, 700);
        // The load handler runs before the window is shown, and the client list is filled last,
        // once the factories and DatabaseFound are set.
        w.Form_Load();
        w.show();
        w.LoadData(true);
    }
    ~Workspace()
    {
        w.Form_Unload();
        Module1::DatabaseFound = false;
        ServiceWindows::resetAllFactories();
    }
    // Column 1 of the grid holds the client id, as text.
    QString currentId() const { return w.dbMaster->textMatrix(w.dbMaster->row(), 1).trimmed(); }
    QStringList listedIds() const
    {
        QStringList ids;
        // Skips the header rows, so the first id in the list belongs to the first client row.
        for (int r = w.dbMaster->fixedRows(); r < w.dbMaster->rows(); ++r)
            ids << w.dbMaster->textMatrix(r, 1).trimmed();
        return ids;
    }
};

} // namespace

// Runs the add from the workspace: its Add button opens the client window, the entry is made
// inside, and after the window closes the workspace must stand on the new client and show its
// balance.
void tst_frmClientMaster::workspaceAddsAClientWithFirstDeposit()
{
    Fixture f;
    ScriptedPrompts prompts;
    f.addClient(QStringLiteral("Zed First"));
    f.addClient(QStringLiteral("Young Second"));
    Workspace ws(f);
    QVERIFY(QTest::qWaitForWindowExposed(&ws.w));

    long savedId = 0;
    // The function runs once the workspace has opened the dialog, while the Add click below is
    // still waiting for it. It therefore has to be registered before that click, and it ends with
    // Exit so that the click can return.
    prompts.expectDialog(QStringLiteral("frmClientMaster"), [&](QDialog& d) {
        auto& form = static_cast<frmClientMaster&>(d);
        QCOMPARE(form.EditMode(), 1);
        QCOMPARE(form.inputText(8), QStringLiteral("MA"));
        fillNewClient(form);
        // Keeps the id from the signal outside the dialog, to be compared with the database after
        // the window is gone.
        connect(&form, &ClientMasterApi::DataIsSaved, &form, [&](long id) { savedId = id; });
        form.tblClient_ButtonClick(QStringLiteral("Save"));
        QCOMPARE(form.EditMode(), 0);
        form.tblClient_ButtonClick(QStringLiteral("Exit"));
    });
    ws.w.tblClient_ButtonClick(QStringLiteral("Add"));
    prompts.verifyDone();

    const qint64 id =
        f.db().scalar(QStringLiteral("SELECT ClientID FROM Client WHERE FName = ?"), {QStringLiteral("O'Neil, Pat")})
            .toLongLong();
    QVERIFY(id > 0);
    QCOMPARE(savedId, long(id));
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Trans WHERE ClientID = ? AND Details = 'Deposit' "
                                    "AND Status = 'NC' AND TransDate = '2024-03-15' AND Deposit = ?"),
                     {id, QVariant::fromValue(Currency::fromInt(100))}),
             1);
    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Trans")), 1);
    // The workspace shows the new client with its deposit.
    QCOMPARE(ws.currentId(), QString::number(id));
    // The first deposit is the client's one transaction, so the balance equals it.
    QCOMPARE(ws.w.txtBalance->text(), QStringLiteral("$100.00"));
}

// Edits, renames and archives one of two clients in a single visit to the window. Both
// transactions must carry the new name, and the workspace's list must be left with the other
// client alone.
void tst_frmClientMaster::workspaceEditRenamesAndDeactivates()
{
    Fixture f;
    ScriptedPrompts prompts;
    const qint64 first = f.addClient(QStringLiteral("Alder"), true, QDate(2024, 1, 10), QVariant(), QStringLiteral("F-1"));
    const qint64 second = f.addClient(QStringLiteral("Birch"), true, QDate(2024, 1, 10), QVariant(), QStringLiteral("F-2"));
    f.addTrans(second, QStringLiteral("C"), 5000);
    f.addTrans(second, QStringLiteral("NC"), 2500);
    Workspace ws(f);
    QVERIFY(QTest::qWaitForWindowExposed(&ws.w));
    QVERIFY(ws.listedIds().contains(QString::number(second)));
    // The list of ids counts client rows from 0, while the grid has its header in row 0. Adding 1
    // turns one into the other: index 1 is grid row 2.
    ws.w.dbMaster->setRow(ws.listedIds().indexOf(QString::number(second)) + 1);
    QCOMPARE(ws.currentId(), QString::number(second));

    // Rename in the form, save, then deactivate the client shown.
    prompts.expectDialog(QStringLiteral("frmClientMaster"), [&](QDialog& d) {
        auto& form = static_cast<frmClientMaster&>(d);
        QCOMPARE(form.EditMode(), 2);
        QCOMPARE(form.inputText(2), QStringLiteral("Birch"));
        form.setInputText(2, QStringLiteral("Birch O'Neil"));
        form.tblClient_ButtonClick(QStringLiteral("Save"));
        QCOMPARE(form.EditMode(), 0);
        form.tblClient_ButtonClick(QStringLiteral("Deactivate"));
        form.tblClient_ButtonClick(QStringLiteral("Exit"));
    });
    // Raised from inside the dialog, when the function above presses Deactivate. It is queued here
    // because nothing runs until Edit is clicked.
    prompts.expectMsgBox(QStringLiteral("Are you sure you want to Deactivate this Client?"), Vb::YesNo | Vb::Question,
                         Vb::Yes);
    ws.w.tblClient_ButtonClick(QStringLiteral("Edit"));
    prompts.verifyDone();

    QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM Trans WHERE CName = ?"), {QStringLiteral("Birch O'Neil")}),
             2);
    QCOMPARE(f.count(QStringLiteral("SELECT Active FROM Client WHERE ClientID = ?"), {second}), 0);
    QCOMPARE(f.count(QStringLiteral("SELECT Active FROM Client WHERE ClientID = ?"), {first}), 1);
    // The workspace's active list no longer holds the archived client.
    QCOMPARE(ws.listedIds(), QStringList{QString::number(first)});
}

// Fills an archived client's window with plausible data and shows it. A picture is written if
// QUORVALE_GRAB_DIR names a folder. Without the variable the test just opens and cancels the
// window.
void tst_frmClientMaster::grabWindow()
{
    Fixture f;
    ScriptedPrompts prompts;
    const qint64 id = f.addClient(QStringLiteral("O'Neil, Pat"), false, QDate(2024, 1, 10), QStringLiteral("2024-03-01"),
                                  QStringLiteral("F-100"), QStringLiteral("Adams"));
    f.db().execute(QStringLiteral("UPDATE Client SET AddressLine1 = '12 Harvard Ave', City = 'Allston', "
                                  "CaseDetail = 'Closing of the Harvard Ave sale' WHERE ClientID = ?"),
                   {id});
    frmClientMaster w;
    editClient(w, id, QString());
    QVERIFY(TestWindow::showActive(w));
    const QString out = qEnvironmentVariable("QUORVALE_GRAB_DIR");
    if (!out.isEmpty())
        QVERIFY(w.grab().save(out + QStringLiteral("/frmClientMaster.png")));
    prompts.expectMsgBox(QStringLiteral("Are you sure you want to cancel this Task?"), Vb::Yes);
    w.tblClient_ButtonClick(QStringLiteral("Cancel"));
}

// An attorney pasted longer than the Attorney column (255) is refused whole,
// saying so: the box keeps what it held and nothing cut is stored. Control
// characters pasted with one that fits are left out.
void tst_frmClientMaster::pastedAttorneyPastItsColumnIsRefused_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("stored"); // afterwards; the attorney held when refused
    QTest::addColumn<bool>("refused");
    const QString held = QStringLiteral("Lee");
    QTest::newRow("9,999 letters") << QString(9999, QLatin1Char('A')) << held << true;
    // Length is what counts, whatever the script: this text has 14 characters and comes to 560
    // after forty repeats, the Hebrew one below has 5 and comes to 500, both beyond 255.
    QTest::newRow("accents and Chinese") << QStringLiteral("Jos\u00e9 M\u00fcller-\u738b ").repeated(40) << held
                                         << true;
    QTest::newRow("right-to-left") << QStringLiteral("\u05e9\u05dc\u05d5\u05dd ").repeated(100) << held << true;
    // Exactly 255 letters are accepted, which fixes the limit as the last length that still fits.
    QTest::newRow("the column's length") << QString(255, QLatin1Char('B')) << QString(255, QLatin1Char('B')) << false;
    QTest::newRow("BEL and ESC pasted") << QStringLiteral("Smith\a & \x1bJones\x7f") << QStringLiteral("Smith & Jones")
                                        << false;
    QTest::newRow("fits") << QStringLiteral("Smith & O'Brien \U0001F600")
                          << QStringLiteral("Smith & O'Brien \U0001F600") << false;
}

// Pastes over the selected "Lee" and then saves. A refused paste has to leave "Lee" in the box and
// in the database, and an accepted one has to be stored just as the box shows it.
void tst_frmClientMaster::pastedAttorneyPastItsColumnIsRefused()
{
    QFETCH(QString, pasted);
    QFETCH(QString, stored);
    QFETCH(bool, refused);
    Fixture f;
    ScriptedPrompts prompts;
    const qint64 id = f.addClient(QStringLiteral("Pat"), true, QDate(2024, 3, 1), QVariant(), QStringLiteral("F-0"),
                                  QStringLiteral("Lee"));
    frmClientMaster w;
    editClient(w, id);
    QVERIFY(TestWindow::showActive(w));
    QLineEdit* box = w.cboInPut()->lineEdit();
    QCOMPARE(box->text(), QStringLiteral("Lee"));
    box->setFocus();
    box->selectAll();
    QGuiApplication::clipboard()->setText(pasted);
    if (refused)
        prompts.expectMsgBoxContaining(QStringLiteral("but this box takes at most 255"), Vb::OK)
            .withStyle(Vb::OKOnly | Vb::Exclamation);
    // Sends the platform's own paste shortcut, so the text takes the same way as a user's paste
    // and the check can't be passed by.
    QTest::keySequence(box, QKeySequence::Paste);
    QVERIFY(prompts.verifyDone());
    QCOMPARE(box->text(), stored);
    w.tblClient_ButtonClick(QStringLiteral("Save"));
    QCOMPARE(w.EditMode(), 0);
    QCOMPARE(f.text(QStringLiteral("SELECT Attorney FROM Client WHERE ClientID = ?"), {id}), stored);
}

// The Information box keeps the lines and tabs pasted into it and leaves
// out every other control character (BEL, ESC, vertical tab, DEL), as the
// line boxes do: what is stored is what the box shows.
void tst_frmClientMaster::informationKeepsItsLinesAndNoControlCharacters()
{
    // The pasted text holds characters to keep, a line break and a tab, mixed with four to leave
    // out.
    Fixture f;
    ScriptedPrompts prompts;
    const qint64 id = f.addClient(QStringLiteral("Pat"), true, QDate(2024, 3, 1), QVariant(), QStringLiteral("F-0"),
                                  QStringLiteral("Lee"));
    frmClientMaster w;
    editClient(w, id);
    QVERIFY(TestWindow::showActive(w));
    auto* info = qobject_cast<QPlainTextEdit*>(w.txtInPut(3));
    QVERIFY(info);
    info->setFocus();
    info->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("Sale\a of\x1b[0m 12 Elm\r\nClosing\vdate\x7f\tJune"));
    QTest::keySequence(info, QKeySequence::Paste);
    // Only the control character itself is dropped: ESC goes, while the "[0m" after it is ordinary
    // text and stays. The box uses a bare line feed between lines, and the save turns it into a
    // carriage return and line feed, as the last comparison shows.
    QCOMPARE(info->toPlainText(), QStringLiteral("Sale of[0m 12 Elm\nClosingdate\tJune"));
    w.tblClient_ButtonClick(QStringLiteral("Save"));
    QVERIFY(prompts.verifyDone());
    QCOMPARE(w.EditMode(), 0);
    QCOMPARE(f.text(QStringLiteral("SELECT CaseDetail FROM Client WHERE ClientID = ?"), {id}),
             QStringLiteral("Sale of[0m 12 Elm\r\nClosingdate\tJune"));
}

// As the test class is declared in this .cpp, the generated code included below has to be compiled
// along with it.
QTEST_MAIN(tst_frmClientMaster)
#include "tst_frmClientMaster.moc"
