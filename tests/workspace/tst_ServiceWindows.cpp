#include <QtTest>

#include "core/Settings.h"
#include "platform/ModalRunner.h"
#include "platform/MsgBoxStyle.h"
#include "services/ServiceWindows.h"
#include "services/standins/StandInBody.h"
#include "services/standins/StandInCheck.h"
#include "services/standins/StandInClientMaster.h"
#include "services/standins/StandInDeposit.h"
#include "services/standins/StandInPrintEngine.h"
#include "services/standins/StandInSearch.h"
#include "support/ScriptedPrompts.h"
#include "support/TestApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

namespace {

// A stand-in for a real window, as a subsystem would register it.
class FakeDeposit : public DepositApi {
    Q_OBJECT
public:
    FakeDeposit() { setObjectName(QStringLiteral("frmDeposit")); }
    void AddNew(long ClientID, const QString&, const QString&) override
    {
        Q_EMIT DataIsSaved(ClientID);
    }
    void EditRecord(long, long) override {}
};

// Every factory of ServiceWindows, as a QObject, by its position in the
// table of objectsByDefault().
std::unique_ptr<QObject> make(int which)
{
    using namespace ServiceWindows;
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
    return nullptr;
}

} // namespace

class tst_ServiceWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void objectsByDefault_data();
    void objectsByDefault();
    void windowWithoutStandInGivesNothing_data();
    void windowWithoutStandInGivesNothing();
    void registeredFactoryReplacesTheStandIn();
    void factoryThatMakesNothingFallsBackToTheStandIn();
    void standInIsShownThroughModalRunnerAndCloses();

    void clientMasterRecordsItsHandOff();
    void depositAndCheckRecordTheirHandOff();
    void searchTakesTheCaptionOfItsKind();


    void printEngineWithoutPrinters();
    void printEngineListsPrintersInOrder();
    void printEngineFontAndScale();

private:
    std::unique_ptr<TestApp> m_app;
    QString m_dateFormat;
};

void tst_ServiceWindows::init()
{
    m_app = std::make_unique<TestApp>();
    m_dateFormat = Module1::Options.DateFormat;
    ServiceWindows::resetAllFactories();
}

void tst_ServiceWindows::cleanup()
{
    ServiceWindows::resetAllFactories();
    Module1::Options.DateFormat = m_dateFormat;
    m_app.reset();
}

void tst_ServiceWindows::objectsByDefault_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("designName");
    QTest::addColumn<QString>("standInClass");
    QTest::addColumn<QString>("caption");

    auto row = [](int which, const char* design, const char* standIn, const char* caption) {
        QTest::newRow(design) << which << QString::fromLatin1(design) << QString::fromLatin1(standIn)
                              << QString::fromLatin1(caption);
    };
    row(0, "frmClientMaster", "StandInClientMaster", "Client Master");
    row(2, "frmStates", "StandInStatesEditor", "States");
    row(3, "frmSearch", "StandInSearch", "Search Record");
    row(4, "frmDeposit", "StandInDeposit", "Deposit");
    row(5, "frmCheck", "StandInCheck", "Write Check");
    row(6, "addMemo", "StandInMemoEditor", "Add New Memo");
    row(7, "frmLedgerSheet", "StandInLedgerSheet", "Master Ledger");
    row(9, "cPrint", "StandInPrintEngine", "");
    row(10, "cFilter", "", ""); // no stand-in: the reports register theirs
    row(11, "frmFilter", "", ""); // no stand-in: the reports register theirs
    row(12, "frmFilterAccRec", "", ""); // no stand-in: the reports register theirs
    row(13, "frmFilterTrans", "", ""); // no stand-in: the reports register theirs
    row(14, "frmFilterCheck", "", ""); // no stand-in: the reports register theirs
}

void tst_ServiceWindows::objectsByDefault()
{
    QFETCH(int, which);
    QFETCH(QString, designName);
    QFETCH(QString, standInClass);
    QFETCH(QString, caption);

    std::unique_ptr<QObject> made = make(which);
    if (standInClass.isEmpty()) {
        QVERIFY(!made);
        return;
    }
    QVERIFY(made);
    QCOMPARE(QString::fromLatin1(made->metaObject()->className()), standInClass);

    auto* dialog = qobject_cast<QDialog*>(made.get());
    if (!dialog)
        return; // cPrint, cFilter and the update check are no windows
    QCOMPARE(dialog->objectName(), designName);
    QCOMPARE(dialog->windowTitle(), caption);
    QVERIFY(!dialog->testAttribute(Qt::WA_DeleteOnClose));
    auto* line = dialog->findChild<QLabel*>(QStringLiteral("lblNotAvailable"));
    QVERIFY(line);
    QCOMPARE(line->text(), QStringLiteral("This window is not available yet."));
}

// Windows that have landed have no stand-in: until their subsystem
// registers them there is nothing to show.
void tst_ServiceWindows::windowWithoutStandInGivesNothing_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("api");
    QTest::newRow("frmCloseDate") << 1 << "CloseDateApi";
    QTest::newRow("frmTemplate") << 8 << "TemplateListApi";
    QTest::newRow("frmPreferences") << 15 << "PreferencesApi";
    QTest::newRow("frmBackup") << 16 << "BackupApi";
    QTest::newRow("frmAbout") << 17 << "AboutApi";
    QTest::newRow("the update check") << 18 << "UpdateCheckApi";
}

void tst_ServiceWindows::windowWithoutStandInGivesNothing()
{
    QFETCH(int, which);
    QFETCH(QString, api);
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Quorvale: no factory is registered for ") + api));
    QVERIFY(!make(which));
}

void tst_ServiceWindows::registeredFactoryReplacesTheStandIn()
{
    {
        ServiceWindows::ScopedFactory<DepositApi> fake([] { return std::make_unique<FakeDeposit>(); });
        std::unique_ptr<DepositApi> deposit = ServiceWindows::createDeposit();
        QVERIFY(dynamic_cast<FakeDeposit*>(deposit.get()));

        // The opener's connection sees the real window's event.
        long saved = 0;
        QObject::connect(deposit.get(), &DepositApi::DataIsSaved, [&saved](long id) { saved = id; });
        deposit->AddNew(42, QStringLiteral("O'Brien"), QStringLiteral("F-1"));
        QCOMPARE(saved, 42L);

        // Only that interface is replaced.
        QVERIFY(dynamic_cast<StandInCheck*>(ServiceWindows::createCheck().get()));
    }
    // The scope put the stand-in back.
    QVERIFY(dynamic_cast<StandInDeposit*>(ServiceWindows::createDeposit().get()));

    // setFactory gives back the one it replaces; an empty one puts the stand-in back.
    ServiceWindows::setDepositFactory([] { return std::make_unique<FakeDeposit>(); });
    ServiceWindows::Factory<DepositApi> previous = ServiceWindows::setDepositFactory({});
    QVERIFY(previous);
    QVERIFY(dynamic_cast<FakeDeposit*>(previous().get()));
    QVERIFY(dynamic_cast<StandInDeposit*>(ServiceWindows::createDeposit().get()));

    // The generic form reaches the same registry.
    ServiceWindows::setFactory<DepositApi>([] { return std::make_unique<FakeDeposit>(); });
    QVERIFY(dynamic_cast<FakeDeposit*>(ServiceWindows::create<DepositApi>().get()));
    ServiceWindows::resetAllFactories();
    QVERIFY(dynamic_cast<StandInDeposit*>(ServiceWindows::create<DepositApi>().get()));
}

void tst_ServiceWindows::factoryThatMakesNothingFallsBackToTheStandIn()
{
    ServiceWindows::ScopedFactory<SearchApi> broken([] { return std::unique_ptr<SearchApi>(); });
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("registered factory of SearchApi made nothing"));
    std::unique_ptr<SearchApi> search = ServiceWindows::createSearch();
    QVERIFY(dynamic_cast<StandInSearch*>(search.get()));
}

void tst_ServiceWindows::standInIsShownThroughModalRunnerAndCloses()
{
    ScriptedPrompts prompts;
    bool closedByButton = false;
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
    // The workspace's two opening orders.
    std::unique_ptr<ClientMasterApi> adding = ServiceWindows::createClientMaster();
    const QString filter = QStringLiteral(" Where Active = TRUE");
    adding->AddNEw();
    adding->SetClientRecordset(filter, 0);
    auto* add = dynamic_cast<StandInClientMaster*>(adding.get());
    QVERIFY(add);
    QCOMPARE(add->calls(), QStringList({QStringLiteral("AddNEw()"),
                                        QStringLiteral("SetClientRecordset( Where Active = TRUE, 0)")}));
    QCOMPARE(add->editMode(), 1);

    std::unique_ptr<ClientMasterApi> editing = ServiceWindows::createClientMaster();
    const QString byFile = QStringLiteral(" Where FileNo like '%2%' Order By FName");
    editing->SetClientRecordset(byFile, 17);
    editing->EditRecord(17);
    auto* edit = dynamic_cast<StandInClientMaster*>(editing.get());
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
    std::unique_ptr<DepositApi> deposit = ServiceWindows::createDeposit();
    deposit->AddNew(7, QStringLiteral("O'Brien %1"), QStringLiteral("F-100"));
    QCOMPARE(dynamic_cast<StandInDeposit&>(*deposit).calls(),
             QStringList{QStringLiteral("AddNew(7, O'Brien %1, F-100)")});

    std::unique_ptr<CheckApi> check = ServiceWindows::createCheck();
    check->EditRecord(31, 7);
    QCOMPARE(dynamic_cast<StandInCheck&>(*check).calls(), QStringList{QStringLiteral("EditRecord(31, 7)")});
}

void tst_ServiceWindows::searchTakesTheCaptionOfItsKind()
{
    QWidget workspace;
    workspace.setObjectName(QStringLiteral("frmParent"));

    std::unique_ptr<SearchApi> clients = ServiceWindows::createSearch();
    clients->SetupSearchBy(0);
    clients->PressShowAll();
    clients->setParentForm(&workspace);
    QCOMPARE(clients->windowTitle(), QStringLiteral("Search Client Information"));
    QCOMPARE(clients->parentForm(), &workspace);
    QCOMPARE(dynamic_cast<StandInSearch&>(*clients).calls(),
             QStringList({QStringLiteral("SetupSearchBy(0)"), QStringLiteral("PressShowAll()"),
                          QStringLiteral("setParentForm(frmParent)")}));

    std::unique_ptr<SearchApi> trans = ServiceWindows::createSearch();
    trans->SetupSearchBy(1);
    QCOMPARE(trans->windowTitle(), QStringLiteral("Search into Transactions"));
    QCOMPARE(trans->parentForm(), nullptr);
}

void tst_ServiceWindows::printEngineWithoutPrinters()
{
    ScriptedPrompts prompts;
    prompts.expectMsgBox(QStringLiteral("No Printers Installed on this Computer!"), Vb::Exclamation, Vb::OK)
        .withTitle(QStringLiteral("Quorvale"));
    StandInPrintEngine engine([] { return QStringList(); });
    QVERIFY(engine.PrintersInstalled().isEmpty());
    engine.Init();
    QCOMPARE(engine.PrintersInstalled(), QStringList{QStringLiteral("No Printers Found")});
    QVERIFY(prompts.verifyDone());
}

void tst_ServiceWindows::printEngineListsPrintersInOrder()
{
    ScriptedPrompts prompts; // no box expected
    const QStringList three = {QStringLiteral("Office Laser"), QStringLiteral("Cheque Printer"),
                               QStringLiteral("PDF")};
    StandInPrintEngine engine([three] { return three; });
    engine.Init();
    QCOMPARE(engine.PrintersInstalled(), three);
    QCOMPARE(engine.GetPrinters(), three);
    QVERIFY(prompts.verifyDone());
}

void tst_ServiceWindows::printEngineFontAndScale()
{
    StandInPrintEngine engine([] { return QStringList{QStringLiteral("P")}; });
    engine.setFontName(QStringLiteral("   "));
    QCOMPARE(engine.fontName(), QStringLiteral("Verdana"));
    engine.setFontSize(0);
    QCOMPARE(engine.fontSize(), QStringLiteral("8"));

    engine.setPageWidthInINCHES(8.5f);
    engine.setPageHeightInINCHES(11.0f);
    engine.setActualpageWidthInINCHES(8.5f);
    engine.setActualpageHeightInINCHES(11.0f);
    engine.SetProportion();
    engine.setCurrentX(720);
    engine.setCurrentY(1440);
    engine.PrintValue(QStringLiteral("Pay"));
    engine.ShowPage(false);
    QCOMPARE(engine.pageTexts().size(), 1);
    QCOMPARE(engine.pageTexts().at(0).at, QPointF(720, 1440));
    QCOMPARE(engine.pagesShown(), 1);
}

QTEST_MAIN(tst_ServiceWindows)
#include "tst_ServiceWindows.moc"
