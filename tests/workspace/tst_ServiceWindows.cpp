/*
 * Tests the registry through which the program gets its service windows: a factory is registered
 * for an interface, and the matching create function calls it or gives null with a warning. The
 * first tests go through the registry by index, using make() and registerFake(), then check how
 * factories are replaced, restored and removed. The later tests drive the fakes themselves and
 * read back the calls they recorded, or what the fake print engine holds. The registry is shared
 * by the whole process, so init() and cleanup() both empty it around each test.
 */
#include <QtTest>

#include "core/Settings.h"
#include "platform/ModalRunner.h"
#include "platform/MsgBoxStyle.h"
#include "services/ServiceWindows.h"
#include "support/FakeCheck.h"
#include "support/FakeClientMaster.h"
#include "support/FakeDeposit.h"
#include "support/FakeLedgerSheet.h"
#include "support/FakeMemoEditor.h"
#include "support/FakePrintEngine.h"
#include "support/FakeSearch.h"
#include "support/FakeStatesEditor.h"
#include "support/ScriptedPrompts.h"
#include "support/TestApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

namespace {

// A deposit window as a subsystem would register it.
class RegisteredDeposit : public DepositApi {
    Q_OBJECT
public:
    // The same object name that the table of registeredFakeIsGiven_data() expects of the deposit
    // fake.
    RegisteredDeposit() { setObjectName(QStringLiteral("frmDeposit")); }
    void AddNew(long ClientID, const QString&, const QString&) override
    {
        // Emitted inside the call with the id just received, so a directly connected opener has
        // its answer by the time AddNew() returns.
        Q_EMIT DataIsSaved(ClientID);
    }
    // Left empty because the tests here use this class only through AddNew() and its type.
    void EditRecord(long, long) override {}
};

// Every factory of ServiceWindows, as a QObject, by its position in the
// table of objectsByDefault().
std::unique_ptr<QObject> make(int which)
{
    using namespace ServiceWindows;
    // The numbers are shared with registerFake() and both data tables, so a case can only be
    // renumbered together with them. For example, the row "frmSearch" carries 3, which must reach
    // createSearch() for the warning to name SearchApi. Each result converts to a QObject pointer,
    // whose virtual destructor still destroys the real window.
    switch (which) {
    case 0: return createClientMaster();
    case 1: return createCloseDate();
    case 2: return createStatesEditor();
    case 3: return createSearch();
    case 4: return createDeposit();
    case 5: return createCheck();
    case 6: return createMemoEditor();
    case 7: return createLedgerSheet();
    case 8: return createTemplateList();
    case 9: return createPrintEngine();
    case 10: return createReportFilter();
    case 11: return createFilter();
    case 12: return createFilterAccRec();
    case 13: return createFilterTrans();
    case 14: return createFilterCheck();
    case 15: return createPreferences();
    case 16: return createBackup();
    case 17: return createAbout();
    case 18: return createUpdateCheck();
    }
    // An index outside 0 to 18 also gives null, but without a warning, so
    // unregisteredWindowGivesNothing() would still fail on the message it waits for.
    return nullptr;
}

// Registers the fake of the factory at `which` in the table of make(); false
// when tests/support has no fake of it.
bool registerFake(int which)
{
    using namespace ServiceWindows;
    // Each factory makes a new object per call and stays registered until it is replaced or the
    // registry is reset. The indexes left out, 1, 8 and 10 to 18, fall through to false.
    switch (which) {
    case 0: setClientMasterFactory([] { return std::make_unique<FakeClientMaster>(); }); return true;
    case 2: setStatesEditorFactory([] { return std::make_unique<FakeStatesEditor>(); }); return true;
    case 3: setSearchFactory([] { return std::make_unique<FakeSearch>(); }); return true;
    case 4: setDepositFactory([] { return std::make_unique<FakeDeposit>(); }); return true;
    case 5: setCheckFactory([] { return std::make_unique<FakeCheck>(); }); return true;
    case 6: setMemoEditorFactory([] { return std::make_unique<FakeMemoEditor>(); }); return true;
    case 7: setLedgerSheetFactory([] { return std::make_unique<FakeLedgerSheet>(); }); return true;
    case 9: setPrintEngineFactory([] { return std::make_unique<FakePrintEngine>(); }); return true;
    }
    // Lets the caller's QVERIFY stop the test here, before make() is asked for a window that
    // nobody registered.
    return false;
}

} // namespace

// Qt Test finds the private slots by itself and pairs a test with the slot of the same name ending
// in _data. It runs init() and cleanup() around each data row too, so no row sees a factory
// registered by another.
class tst_ServiceWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void unregisteredWindowGivesNothing_data();
    void unregisteredWindowGivesNothing();
    void registeredFakeIsGiven_data();
    void registeredFakeIsGiven();
    void registeredFactoryGivesItsWindow();
    void factoryThatMakesNothingGivesNothing();
    void fakeIsShownThroughModalRunnerAndCloses();

    void clientMasterRecordsItsHandOff();
    void depositAndCheckRecordTheirHandOff();
    void searchTakesTheCaptionOfItsKind();


    void printEngineWithoutPrinters();
    void printEngineListsPrintersInOrder();
    void printEngineFontAndScale();

private:
    std::unique_ptr<TestApp> m_app;
    // The global date format as init() found it, kept for cleanup() to put back.
    QString m_dateFormat;
};

void tst_ServiceWindows::init()
{
    // Module1::Options outlives a single test, so its date format is noted before the test body
    // can change it. The reset makes the test start from an empty registry whatever ran earlier.
    m_app = std::make_unique<TestApp>();
    m_dateFormat = Module1::Options.DateFormat;
    ServiceWindows::resetAllFactories();
}

void tst_ServiceWindows::cleanup()
{
    // Runs even when a QVERIFY left the test early, so factories set without a ScopedFactory are
    // still removed here. The steps undo init(), with the TestApp going last.
    ServiceWindows::resetAllFactories();
    Module1::Options.DateFormat = m_dateFormat;
    m_app.reset();
}

// Nothing stands in for a window whose subsystem has not registered it:
// there is nothing to show, and a warning names the interface.
void tst_ServiceWindows::unregisteredWindowGivesNothing_data()
{
    // "which" is the index make() takes, and "api" is the interface name that ends the expected
    // warning. A new case in make() needs its row here to be tested.
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("api");
    QTest::newRow("frmClientMaster") << 0 << "ClientMasterApi";
    QTest::newRow("frmCloseDate") << 1 << "CloseDateApi";
    QTest::newRow("frmStates") << 2 << "StatesEditorApi";
    QTest::newRow("frmSearch") << 3 << "SearchApi";
    QTest::newRow("frmDeposit") << 4 << "DepositApi";
    QTest::newRow("frmCheck") << 5 << "CheckApi";
    QTest::newRow("addMemo") << 6 << "MemoEditorApi";
    QTest::newRow("frmLedgerSheet") << 7 << "LedgerSheetApi";
    QTest::newRow("frmTemplate") << 8 << "TemplateListApi";
    QTest::newRow("cPrint") << 9 << "PrintEngineApi";
    QTest::newRow("cFilter") << 10 << "ReportFilterApi";
    QTest::newRow("frmFilter") << 11 << "FilterApi";
    QTest::newRow("frmFilterAccRec") << 12 << "FilterAccRecApi";
    QTest::newRow("frmFilterTrans") << 13 << "FilterTransApi";
    QTest::newRow("frmFilterCheck") << 14 << "FilterCheckApi";
    QTest::newRow("frmPreferences") << 15 << "PreferencesApi";
    QTest::newRow("frmBackup") << 16 << "BackupApi";
    QTest::newRow("frmAbout") << 17 << "AboutApi";
    QTest::newRow("the update check") << 18 << "UpdateCheckApi";
}

void tst_ServiceWindows::unregisteredWindowGivesNothing()
{
    QFETCH(int, which);
    QFETCH(QString, api);
    // Has to come before make(), since it announces a message still to be logged. The text must
    // match in full, as in "Quorvale: no factory is registered for SearchApi" for index 3, and the
    // test fails if it does not arrive.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Quorvale: no factory is registered for ") + api));
    QVERIFY(!make(which));
}

// A registered fake is what its opener gets, and keeps the conventions of
// every window made there.
void tst_ServiceWindows::registeredFakeIsGiven_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("designName");
    QTest::addColumn<QString>("fakeClass");
    QTest::addColumn<QString>("caption");

    // Uses the design name twice, as the name of the row and as the object name the window must
    // have.
    auto row = [](int which, const char* design, const char* fake, const char* caption) {
        QTest::newRow(design) << which << QString::fromLatin1(design) << QString::fromLatin1(fake)
                              << QString::fromLatin1(caption);
    };
    row(0, "frmClientMaster", "FakeClientMaster", "Client Master");
    row(2, "frmStates", "FakeStatesEditor", "States");
    row(3, "frmSearch", "FakeSearch", "Search Record");
    row(4, "frmDeposit", "FakeDeposit", "Deposit");
    row(5, "frmCheck", "FakeCheck", "Write Check");
    row(6, "addMemo", "FakeMemoEditor", "Add New Memo");
    row(7, "frmLedgerSheet", "FakeLedgerSheet", "Master Ledger");
    // The caption is empty because the test returns before comparing captions when the object is
    // not a dialog.
    row(9, "cPrint", "FakePrintEngine", "");
}

void tst_ServiceWindows::registeredFakeIsGiven()
{
    QFETCH(int, which);
    QFETCH(QString, designName);
    QFETCH(QString, fakeClass);
    QFETCH(QString, caption);

    QVERIFY(registerFake(which));
    std::unique_ptr<QObject> made = make(which);
    QVERIFY(made);
    // The meta-object knows only classes declared with Q_OBJECT, so a fake without that macro
    // would report the name of its base class and fail here.
    QCOMPARE(QString::fromLatin1(made->metaObject()->className()), fakeClass);

    auto* dialog = qobject_cast<QDialog*>(made.get());
    if (!dialog)
        return; // cPrint is no window
    QCOMPARE(dialog->objectName(), designName);
    QCOMPARE(dialog->windowTitle(), caption);
    // The unique_ptr owns the window. With this attribute Qt would delete it on closing as well,
    // and the owner would then delete it a second time.
    QVERIFY(!dialog->testAttribute(Qt::WA_DeleteOnClose));
    auto* line = dialog->findChild<QLabel*>(QStringLiteral("lblNotAvailable"));
    QVERIFY(line);
    QCOMPARE(line->text(), QStringLiteral("This window is not available yet."));
}

void tst_ServiceWindows::registeredFactoryGivesItsWindow()
{
    // Matches anywhere in the message, so the program's prefix can be left out. Each
    // ignoreMessage() covers a single warning, which is why it is repeated before every create
    // that should fail.
    const QRegularExpression noDeposit(QStringLiteral("no factory is registered for DepositApi"));
    {
        ServiceWindows::ScopedFactory<DepositApi> fake([] { return std::make_unique<RegisteredDeposit>(); });
        std::unique_ptr<DepositApi> deposit = ServiceWindows::createDeposit();
        QVERIFY(dynamic_cast<RegisteredDeposit*>(deposit.get()));

        // The opener's connection sees the real window's event.
        long saved = 0;
        // There is no receiver object, so the lambda runs directly within the emit and "saved" is
        // set before AddNew() returns.
        QObject::connect(deposit.get(), &DepositApi::DataIsSaved, [&saved](long id) { saved = id; });
        deposit->AddNew(42, QStringLiteral("O'Brien"), QStringLiteral("F-1"));
        QCOMPARE(saved, 42L);

        // Only that interface is registered.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no factory is registered for CheckApi"));
        QVERIFY(!ServiceWindows::createCheck());
    }
    // The scope unregistered it again.
    QTest::ignoreMessage(QtWarningMsg, noDeposit);
    QVERIFY(!ServiceWindows::createDeposit());

    // A scope puts back the factory it replaced.
    ServiceWindows::setDepositFactory([] { return std::make_unique<FakeDeposit>(); });
    {
        // Here the scope starts with FakeDeposit already registered, so its end must bring that
        // one back and not leave the registry empty.
        ServiceWindows::ScopedFactory<DepositApi> fake([] { return std::make_unique<RegisteredDeposit>(); });
        QVERIFY(dynamic_cast<RegisteredDeposit*>(ServiceWindows::createDeposit().get()));
    }
    QVERIFY(dynamic_cast<FakeDeposit*>(ServiceWindows::createDeposit().get()));

    // setFactory gives back the one it replaces; an empty one unregisters it.
    ServiceWindows::setDepositFactory([] { return std::make_unique<RegisteredDeposit>(); });
    // The factory handed back stays usable after it was unregistered: previous() below still makes
    // a window while createDeposit() gives null.
    ServiceWindows::Factory<DepositApi> previous = ServiceWindows::setDepositFactory({});
    QVERIFY(previous);
    QVERIFY(dynamic_cast<RegisteredDeposit*>(previous().get()));
    QTest::ignoreMessage(QtWarningMsg, noDeposit);
    QVERIFY(!ServiceWindows::createDeposit());

    // The generic form reaches the same registry.
    ServiceWindows::setFactory<DepositApi>([] { return std::make_unique<RegisteredDeposit>(); });
    // Set and created through the templates, then reset, to show that resetAllFactories() also
    // clears what the generic form registered.
    QVERIFY(dynamic_cast<RegisteredDeposit*>(ServiceWindows::create<DepositApi>().get()));
    ServiceWindows::resetAllFactories();
    QTest::ignoreMessage(QtWarningMsg, noDeposit);
    QVERIFY(!ServiceWindows::create<DepositApi>());
}

void tst_ServiceWindows::factoryThatMakesNothingGivesNothing()
{
    // A factory is registered here but returns null. The caller gets null as with no factory, and
    // only the different warning tells the two cases apart.
    ServiceWindows::ScopedFactory<SearchApi> broken([] { return std::unique_ptr<SearchApi>(); });
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("registered factory of SearchApi made nothing"));
    QVERIFY(!ServiceWindows::createSearch());
}

void tst_ServiceWindows::fakeIsShownThroughModalRunnerAndCloses()
{
    QVERIFY(registerFake(0));
    ScriptedPrompts prompts;
    // A QVERIFY that fails inside the handler leaves only the handler, not the test. This flag,
    // checked after exec(), shows that the handler ran to its end.
    bool closedByButton = false;
    // Scripted before exec(), because the handler has to be waiting when the modal window opens;
    // exec() returns only once the window is closed.
    prompts.expectDialog(QStringLiteral("frmClientMaster"), [&](QDialog& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Client Master"));
        auto* close = d.findChild<QPushButton*>(QStringLiteral("cmdClose"));
        QVERIFY(close);
        close->click();
        closedByButton = !d.isVisible();
    });
    std::unique_ptr<ClientMasterApi> form = ServiceWindows::createClientMaster();
    QCOMPARE(ModalRunner::exec(*form), int(QDialog::Rejected));
    QVERIFY(closedByButton);
    QVERIFY(prompts.verifyDone());
}

void tst_ServiceWindows::clientMasterRecordsItsHandOff()
{
    QVERIFY(registerFake(0));
    // The workspace's two opening orders.
    std::unique_ptr<ClientMasterApi> adding = ServiceWindows::createClientMaster();
    const QString filter = QStringLiteral(" Where Active = TRUE");
    // For a new client the mode is set first and the recordset follows with id 0. Editing, below,
    // goes the other way: the recordset with the client's id, then EditRecord(). The recorded list
    // keeps the order, so a swap would show.
    adding->AddNEw();
    adding->SetClientRecordset(filter, 0);
    auto* add = dynamic_cast<FakeClientMaster*>(adding.get());
    QVERIFY(add);
    QCOMPARE(add->calls(), QStringList({QStringLiteral("AddNEw()"),
                                        QStringLiteral("SetClientRecordset( Where Active = TRUE, 0)")}));
    QCOMPARE(add->editMode(), 1);

    std::unique_ptr<ClientMasterApi> editing = ServiceWindows::createClientMaster();
    // The '%2%' is there to look like a placeholder. If the call were recorded with chained arg()
    // calls, the 17 would also replace the %2 inside the filter, and the comparison below would
    // fail.
    const QString byFile = QStringLiteral(" Where FileNo like '%2%' Order By FName");
    editing->SetClientRecordset(byFile, 17);
    editing->EditRecord(17);
    auto* edit = dynamic_cast<FakeClientMaster*>(editing.get());
    QVERIFY(edit);
    QCOMPARE(edit->calls(), QStringList({QStringLiteral("SetClientRecordset( Where FileNo like '%2%' Order By FName, 17)"),
                                         QStringLiteral("EditRecord(17)")}));
    QCOMPARE(edit->sqlString(), byFile);
    QCOMPARE(edit->recordsetClientId(), 17L);
    QCOMPARE(edit->editedClientId(), 17L);
    QCOMPARE(edit->editMode(), 2);
}

void tst_ServiceWindows::depositAndCheckRecordTheirHandOff()
{
    QVERIFY(registerFake(4));
    QVERIFY(registerFake(5));
    std::unique_ptr<DepositApi> deposit = ServiceWindows::createDeposit();
    // The %1 in the name must survive recording. Chained arg() calls on "AddNew(%1, %2, %3)" would
    // put F-100 in the place of the name's %1 and leave %3 unfilled.
    deposit->AddNew(7, QStringLiteral("O'Brien %1"), QStringLiteral("F-100"));
    QCOMPARE(dynamic_cast<FakeDeposit&>(*deposit).calls(),
             QStringList{QStringLiteral("AddNew(7, O'Brien %1, F-100)")});

    std::unique_ptr<CheckApi> check = ServiceWindows::createCheck();
    // Two different numbers, so that arguments recorded in the wrong order would be noticed.
    check->EditRecord(31, 7);
    QCOMPARE(dynamic_cast<FakeCheck&>(*check).calls(), QStringList{QStringLiteral("EditRecord(31, 7)")});
}

void tst_ServiceWindows::searchTakesTheCaptionOfItsKind()
{
    QVERIFY(registerFake(3));
    QWidget workspace;
    // The recorded setParentForm() call shows the widget by its object name, so it needs one.
    workspace.setObjectName(QStringLiteral("frmParent"));

    std::unique_ptr<SearchApi> clients = ServiceWindows::createSearch();
    clients->SetupSearchBy(0);
    clients->PressShowAll();
    clients->setParentForm(&workspace);
    QCOMPARE(clients->windowTitle(), QStringLiteral("Search Client Information"));
    QCOMPARE(clients->parentForm(), &workspace);
    QCOMPARE(dynamic_cast<FakeSearch&>(*clients).calls(),
             QStringList({QStringLiteral("SetupSearchBy(0)"), QStringLiteral("PressShowAll()"),
                          QStringLiteral("setParentForm(frmParent)")}));

    std::unique_ptr<SearchApi> trans = ServiceWindows::createSearch();
    // Kind 0 gave the client caption and kind 1 gives the transactions caption, both in place of
    // the "Search Record" a new window has. This second window is given no parent form, so it must
    // report null and not the first one's.
    trans->SetupSearchBy(1);
    QCOMPARE(trans->windowTitle(), QStringLiteral("Search into Transactions"));
    QCOMPARE(trans->parentForm(), nullptr);
}

void tst_ServiceWindows::printEngineWithoutPrinters()
{
    ScriptedPrompts prompts;
    prompts.expectMsgBox(QStringLiteral("No Printers Installed on this Computer!"), Vb::Exclamation, Vb::OK)
        .withTitle(QStringLiteral("Quorvale"));
    // The engine asks this function for the printers, so the result does not depend on those of
    // the computer running the test.
    FakePrintEngine engine([] { return QStringList(); });
    QVERIFY(engine.PrintersInstalled().isEmpty());
    engine.Init();
    // The list is empty before Init() and holds this one text afterwards, so a list that is not
    // empty does not prove there is a printer.
    QCOMPARE(engine.PrintersInstalled(), QStringList{QStringLiteral("No Printers Found")});
    QVERIFY(prompts.verifyDone());
}

void tst_ServiceWindows::printEngineListsPrintersInOrder()
{
    ScriptedPrompts prompts; // no box expected
    // Deliberately not in alphabetical order: a sorted list would begin with "Cheque Printer" and
    // fail the comparisons.
    const QStringList three = {QStringLiteral("Office Laser"), QStringLiteral("Cheque Printer"),
                               QStringLiteral("PDF")};
    FakePrintEngine engine([three] { return three; });
    engine.Init();
    QCOMPARE(engine.PrintersInstalled(), three);
    QCOMPARE(engine.GetPrinters(), three);
    QVERIFY(prompts.verifyDone());
}

void tst_ServiceWindows::printEngineFontAndScale()
{
    FakePrintEngine engine([] { return QStringList{QStringLiteral("P")}; });
    // A name of nothing but spaces falls back to Verdana, and a size of 0 to 8, which FontSize()
    // returns as text.
    engine.setFontName(QStringLiteral("   "));
    QCOMPARE(engine.FontName(), QStringLiteral("Verdana"));
    engine.setFontSize(0);
    QCOMPARE(engine.FontSize(), QStringLiteral("8"));

    // The page and the actual page are both 8.5 by 11, so the text printed at 720, 1440 is
    // expected back at exactly that point. SetProportion() is called once all four sizes are set.
    engine.setPageWidthInINCHES(8.5f);
    engine.setPageHeightInINCHES(11.0f);
    engine.setActualpageWidthInINCHES(8.5f);
    engine.setActualpageHeightInINCHES(11.0f);
    engine.SetProportion();
    engine.setCurrentX(720);
    engine.setCurrentY(1440);
    engine.PrintValue(QStringLiteral("Pay"));
    engine.ShowPage(false);
    // The printed text can still be read after ShowPage(), which counts the page as shown.
    QCOMPARE(engine.pageTexts().size(), 1);
    QCOMPARE(engine.pageTexts().at(0).at, QPointF(720, 1440));
    QCOMPARE(engine.pagesShown(), 1);
}

// Supplies main() with the application object the widgets need. The .moc file is included below
// because classes with Q_OBJECT are defined in this source file.
QTEST_MAIN(tst_ServiceWindows)
#include "tst_ServiceWindows.moc"
