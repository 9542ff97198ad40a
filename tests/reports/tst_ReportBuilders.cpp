/*
 * Drives the report builders through Qt Test's data-driven scheme: a `_data` function lists
 * criteria with expected texts, and the test of the same name runs once per row. A test starts
 * from its own ReportFixture, calls a report's static `build` with fixed settings, and mostly
 * drains the build with `readAll` before looking at rows and captions. Rows are compared as cells
 * joined by `|`, so order, blanks and duplicates count as much as the values. Later tests compare
 * a report with itself under other settings, check the failure paths, and run one list large
 * enough to need a second thread.
 */
#include "core/Settings.h"
#include "platform/Database.h"
#include "platform/MsgBoxStyle.h"
#include "reports/AccountReconciliationReport.h"
#include "reports/AllChecksDepositsReport.h"
#include "reports/CheckListReport.h"
#include "reports/ClientLedgerReport.h"
#include "reports/ClientSummaryReport.h"
#include "reports/CompleteAccountReport.h"
#include "reports/ReportText.h"
#include "reports/TransactionListReport.h"
#include "support/ReportFixture.h"
#include "support/ScriptedPrompts.h"

#include <QTest>
#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

// Qt Test keeps a row's values by metatype, so a criteria struct must be declared here before
// `addColumn` and `QFETCH` can carry it. The other column types used below, such as QStringList,
// QDate and qint64, are already known to Qt.
Q_DECLARE_METATYPE(ClientSummaryReport::Criteria)
Q_DECLARE_METATYPE(TransactionListReport::Criteria)
Q_DECLARE_METATYPE(CheckListReport::Criteria)
Q_DECLARE_METATYPE(AllChecksDepositsReport::Criteria)
using BuildWith = std::function<ReportBuild(Database&, const ReportSettings&)>;
// Hides which report and criteria lie behind a call, so one test body can build any report from
// just a database and settings. It is declared as a metatype because rowDatesFollowTheDateFormat
// fetches it from a data column.
Q_DECLARE_METATYPE(BuildWith)

// Every report over the shared small account (see ReportFixture.h): the
// rows in order with every cell, the totals and the other captions.
class tst_ReportBuilders : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds a data function by its name: the slot called like the test plus `_data` runs
    // first and is not a test itself. Renaming one of a pair without the other leaves the test
    // without its rows, and its `QFETCH` calls then fail.
    void clientSummary_data();
    void clientSummary();
    void clientLedger_data();
    void clientLedger();
    void clientLedgerWithoutClient_data();
    void clientLedgerWithoutClient();
    void transactionList_data();
    void transactionList();
    void accountReconciliation_data();
    void accountReconciliation();
    void reconciliationRange();
    void completeAccount();
    void checkList_data();
    void checkList();
    void allChecksDeposits_data();
    void allChecksDeposits();
    void allChecksDepositsWithoutRecords();
    void rowDatesFollowTheDateFormat_data();
    void rowDatesFollowTheDateFormat();
    void dayFirstDatesAndLongerSymbol();
    void schemaUntouchedAndOneErrorWithoutTrans();
    void longTransactionListIsWholeAndInOrder();
};

namespace {

// Fixed, so that the print date labels can be compared with the constant text 03/15/2024 whatever
// day the tests run.
const QDate PrintDay(2024, 3, 15);

// Turns texts made with the `$` symbol into what the same report must give with another symbol.
// Every `$` is replaced where it stands, so the sign keeps its place: with `US$`, `-$484.50`
// becomes `-US$484.50` and `$-699.75` becomes `US$-699.75`. The list is taken by value, which
// leaves the caller's texts as they were.
QStringList dollarsTo(QStringList texts, const QString& symbol)
{
    for (QString& t : texts)
        t.replace(u'$', symbol);
    return texts;
}

} // namespace

// ---------------------------------------------------------------------------

void tst_ReportBuilders::clientSummary_data()
{
    using C = ClientSummaryReport::Criteria;
    // Rows stream their values in the order of these columns. Qt Test takes a string literal for a
    // QString column, but other values must have the column's own type.
    QTest::addColumn<C>("criteria");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("total");

    // Cells are file number, name, day opened, balance and mark. The `*` stands on clients with at
    // least one item not cleared; F-400 has only cleared items and stays blank. A negative balance
    // has its minus before the symbol in a row but after it in the total: -484.50 - 500.00 +
    // 284.75 + 0 gives `$-699.75`. f-300 sorts second because case is ignored; in plain character
    // order its small first letter would put it last.
    const QString adams = "F-100|Adams, Carol|1/10/2024|-$484.50|*";
    const QString cruz = "f-300|de la Cruz, Ana|2/1/2024|-$500.00|*";
    const QString obrien = "F-200|O'Brien, Sean|1/20/2024|$284.75|*";
    const QString zimmer = "F-400|Zimmer, Ed|6/1/2023|$00.00|";

    C none;
    QTest::newRow("nothing ticked: clients with items, by name in any case; marks from the items")
        << none << QStringList{adams, cruz, obrien, zimmer} << "$-699.75";
    C name;
    name.clientNameFilter = true;
    name.clientName = "o'BRIEN";
    QTest::newRow("name with an apostrophe, other case") << name << QStringList{obrien} << "$284.75";
    // In an SQL LIKE pattern a lone percent sign would match every name. The empty result shows
    // that the typed text is matched literally.
    C wildcard;
    wildcard.clientNameFilter = true;
    wildcard.clientName = "%";
    QTest::newRow("a percent sign is only itself") << wildcard << QStringList{} << "$00.00";
    C emptyName;
    emptyName.clientNameFilter = true;
    QTest::newRow("ticked name without text: every named client") << emptyName
                                                                  << QStringList{adams, cruz, obrien, zimmer}
                                                                  << "$-699.75";
    C archived;
    archived.statusFilter = true;
    archived.status = "Archived";
    QTest::newRow("archived") << archived << QStringList{zimmer} << "$00.00";
    C active;
    active.statusFilter = true;
    active.status = "active";
    QTest::newRow("active, any case") << active << QStringList{adams, cruz, obrien} << "$-699.75";
    C all;
    all.statusFilter = true;
    all.status = "All";
    QTest::newRow("all") << all << QStringList{adams, cruz, obrien, zimmer} << "$-699.75";
    // With both bounds left at their defaults the filter still acts and keeps balances of zero or
    // below: -484.50 - 500.00 + 0.00 = -984.50. Zero itself is included, which is why F-400 is
    // listed.
    C bothZero;
    bothZero.amountFilter = true;
    QTest::newRow("amount bounds 0 and 0: balance 0 or less") << bothZero << QStringList{adams, cruz, zimmer}
                                                              << "$-984.50";
    C lower;
    // Here the upper bound is left at its default, and that must not cap the result: 284.75 passes
    // although it is above zero. An upper bound that is set does count, as the 100 to 50 case
    // shows by finding nothing.
    lower.amountFilter = true;
    lower.leftAmount = Currency::fromInt(100);
    QTest::newRow("amount from 100") << lower << QStringList{obrien} << "$284.75";
    C crossed;
    crossed.amountFilter = true;
    crossed.leftAmount = Currency::fromInt(100);
    crossed.rightAmount = Currency::fromInt(50);
    QTest::newRow("amount 100 to 50: none") << crossed << QStringList{} << "$00.00";
    // The bounds are -500.00 and -484.50, exactly the balances of the two clients expected, so a
    // strict comparison at either end, or an amount off by one cent, would lose a row.
    C between;
    between.amountFilter = true;
    between.leftAmount = Currency::fromCents(-50000);
    between.rightAmount = Currency::fromCents(-48450);
    QTest::newRow("amount bounds included, exact to the cent") << between << QStringList{adams, cruz} << "$-984.50";
    // A city matches on part of its text: `SPRING` finds both `Springfield` and `springfield`. The
    // file number below must match as a whole instead, so `f-100` finds F-100 while `F-10` finds
    // nothing.
    C city;
    city.cityFilter = true;
    city.city = "SPRING";
    QTest::newRow("city fragment, any case") << city << QStringList{adams, cruz} << "$-984.50";
    C file;
    file.fileNoFilter = true;
    file.fileNo = "f-100";
    QTest::newRow("file number whole, any case") << file << QStringList{adams} << "$-484.50";
    C filePart;
    filePart.fileNoFilter = true;
    filePart.fileNo = "F-10";
    QTest::newRow("file number is not a fragment") << filePart << QStringList{} << "$00.00";
    // The two bounds are the very days on which F-100 and F-200 were opened, so both ends must be
    // inclusive. Their balances give -484.50 + 284.75 = -199.75.
    C opened;
    opened.dateOpenedFilter = true;
    opened.dateOpenedFirst = QDate(2024, 1, 10);
    opened.dateOpenedSecond = QDate(2024, 1, 20);
    QTest::newRow("opened between, both days included") << opened << QStringList{adams, obrien} << "$-199.75";
    C several;
    several.cityFilter = true;
    several.city = "boston";
    several.statusFilter = true;
    several.status = "ACTIVE";
    QTest::newRow("city and status") << several << QStringList{obrien} << "$284.75";
}

void tst_ReportBuilders::clientSummary()
{
    // `QFETCH` declares a local variable with the name of the column, so these names and types
    // must stay the same as in the `addColumn` calls.
    QFETCH(ClientSummaryReport::Criteria, criteria);
    QFETCH(QStringList, rows);
    QFETCH(QString, total);
    ReportFixture fx;
    // The data rows leave the print date out, as it does not affect which clients are found; it is
    // set here once for the label compared below.
    criteria.printDate = PrintDay;
    ReportBuild b = ClientSummaryReport::build(fx.db(), criteria, ReportFixture::settings());
    b.data.readAll(); // the rows the pages would read
    QVERIFY(b.ready());
    QCOMPARE(b.layout, QStringLiteral("rptAllclientSummary"));
    QCOMPARE(b.title, QStringLiteral("All Clients summary Report"));
    QCOMPARE(ReportFixture::rows(b, {"fileno", "fname", "dateopened", "balance", "cleared"}), rows);
    // The total is known, and set, once the last row has been read.
    QCOMPARE(ReportFixture::captions(b),
             (QStringList{"Section2.lblPrintDate=03/15/2024", "Section3.lblPreparedBy=Prepared by : O'Brien & Partners",
                          "Section5.TotalBal=" + total}));
}

// ---------------------------------------------------------------------------

void tst_ReportBuilders::clientLedger_data()
{
    // Client ids are qint64, and the rows below write `qint64(2)` because a bare `2` would be an
    // int and not match the column type.
    QTest::addColumn<qint64>("clientId");
    QTest::addColumn<QString>("clientType");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("cleared");
    QTest::addColumn<QString>("actual");

    // Cells are name, file number, address, city, state, zip code, day opened and day closed. The
    // address holds two parts with two blanks after each, so an empty second part leaves four
    // blanks at the end, as for f-300. The last cell is empty while the client is not closed.
    const QString obrien = "O'Brien, Sean|F-200|1 Harbor Way  Floor 2  |Boston|MA|02108|1/20/2024|";
    const QStringList obrienRows = {
        // Entered last with an earlier date: listed first, its running
        // balance counts every item entered before it.
        "2/2/2024|203|Bank of Boston|Wire fee|Cleared|$100.00|0|$284.75",
        "2/3/2024|||Settlement|Not Cleared|0|$500.00|$500.00",
        "2/10/2024|201|O'Malley Realty|Appraisal|Cleared|$75.25|0|$424.75",
        "2/12/2024|202|Court Clerk|Fees|Not Cleared|$20.00|0|$404.75",
        "2/12/2024|202|Court Clerk|Fees|Not Cleared|$20.00|0|$384.75",
    };
    // The running balance goes by entry order while the rows go by date. In entry order: 500.00,
    // then 424.75 after 75.25, 404.75 and 384.75 after the two checks of 20.00, and 284.75 after
    // the back-dated 100.00, which is printed first. The cleared balance takes the two cleared
    // checks alone: -(100.00 + 75.25) = -175.25. The identical checks must remain two rows, or the
    // balance would be 20.00 too high.
    QTest::newRow("all, lower-case cleared status, two identical checks, back-dated check")
        << qint64(2) << "All" << obrien << obrienRows << "$-175.25" << "$284.75";
    QTest::newRow("active client asked as active") << qint64(2) << "Active" << obrien << obrienRows << "$-175.25"
                                                   << "$284.75";
    // The client type filters the items and not the client: the header still comes in full, and
    // both balances fall to zero because no item is left to count. The archived client asked for
    // as active below is the same case the other way round.
    QTest::newRow("active client asked as archived: details, no items")
        << qint64(2) << "Archived" << obrien << QStringList{} << "$00.00" << "$00.00";
    // A check not yet cleared counts in the actual balance and not in the cleared one: 2000.00 -
    // 2500.00 = -500.00 against 2000.00. The running balance has its minus after the symbol,
    // unlike the balance cells of the client summary.
    QTest::newRow("negative running balance")
        << qint64(3) << "All" << "de la Cruz, Ana|f-300|5 Oak Ave    |springfield|IL|62702|2/1/2024|"
        << QStringList{"1/15/2024|||Escrow|Cleared|0|$2000.00|$2000.00",
                       "2/20/2024|301|Title Co|Closing|Not Cleared|$2500.00|0|$-500.00"}
        << "$2000.00" << "$-500.00";
    const QString zimmer = "Zimmer, Ed|F-400|9 Pine Rd    |Boston|MA|02109|6/1/2023|2/28/2024";
    // The deposit and the refund of 300.00 cancel out. A balance of zero is written `$00.00`,
    // while the unused debit or deposit cell of an item is a bare `0` without a symbol.
    QTest::newRow("archived client asked as archived")
        << qint64(4) << "Archived" << zimmer
        << QStringList{"2/8/2024|||Deposit|Cleared|0|$300.00|$300.00",
                       "2/9/2024|401|Zimmer Refund|Refund|Cleared|$300.00|0|$00.00"}
        << "$00.00" << "$00.00";
    QTest::newRow("archived client asked as active") << qint64(4) << "Active" << zimmer << QStringList{} << "$00.00"
                                                     << "$00.00";
    QTest::newRow("client without items") << qint64(5) << "All"
                                          << "Baker, Nora|F-500|3 Bay St    |Salem|MA|01970|2/15/2024|"
                                          << QStringList{} << "$00.00" << "$00.00";
    // 1000.00 - 250.00 - 1234.50 = -484.50, of which the cleared part is 750.00. Amounts of a
    // thousand or more carry no thousands separator.
    QTest::newRow("thousands, check number order as text")
        << qint64(1) << "All" << "Adams, Carol|F-100|12 Elm St  Suite 4  |Springfield|IL|62701|1/10/2024|"
        << QStringList{"2/1/2024|||Retainer|Cleared|0|$1000.00|$1000.00",
                       "2/5/2024|101|Bank of Springfield|Filing|Cleared|$250.00|0|$750.00",
                       "3/1/2024|1001|Acme Supplies|Supplies|Not Cleared|$1234.50|0|$-484.50"}
        << "$750.00" << "$-484.50";
}

void tst_ReportBuilders::clientLedger()
{
    QFETCH(qint64, clientId);
    QFETCH(QString, clientType);
    QFETCH(QString, header);
    QFETCH(QStringList, rows);
    QFETCH(QString, cleared);
    QFETCH(QString, actual);
    ReportFixture fx;
    ClientLedgerReport::Criteria c;
    c.clientId = clientId;
    c.clientType = clientType;
    c.printDate = PrintDay;
    ReportBuild b = ClientLedgerReport::build(fx.db(), c, ReportFixture::settings());
    b.data.readAll(); // the rows the pages would read
    QVERIFY(b.ready());
    QCOMPARE(b.layout, QStringLiteral("rptClientDetail"));
    QCOMPARE(b.title, QStringLiteral("Client Account Details"));
    // This report has one client, held as a single group: the client's details are the group's
    // fields and the items are the group's rows. The top-level rows must therefore stay empty.
    QVERIFY(b.data.rows.isEmpty());
    QCOMPARE(b.data.groups.size(), 1);
    const ReportGroup& g = b.data.groups.first();
    QStringList h;
    for (const char* f : {"fname", "fileno", "address", "city", "state", "zipcode", "dateopened", "dateclosed"})
        h << g.fields.value(QString::fromLatin1(f), QStringLiteral("<none>"));
    QCOMPARE(h.join(u'|'), header);
    // `ReportFixture::rows` reads the top-level rows of a build, so the group's rows are put into
    // a temporary build to be formatted in the same way as those of the flat reports.
    ReportBuild detail;
    detail.data.rows = g.rows;
    QCOMPARE(ReportFixture::rows(detail, {"transdate", "chkno", "payto", "details", "status", "debit", "deposit",
                                          "Balance"}),
             rows);
    QCOMPARE(
        ReportFixture::captions(b),
        (QStringList{"PageHeader.lblPrintDate=03/15/2024", "PageFooter.lblPreparedBy=Prepared by : O'Brien & Partners",
                     "ClientDetail_Footer.ClearedBalance=" + cleared, "ClientDetail_Footer.ActualBalance=" + actual}));
}

void tst_ReportBuilders::clientLedgerWithoutClient_data()
{
    QTest::addColumn<qint64>("clientId");
    QTest::newRow("no client chosen") << qint64(0);
    QTest::newRow("a client that is gone") << qint64(99);
}

void tst_ReportBuilders::clientLedgerWithoutClient()
{
    QFETCH(qint64, clientId);
    ReportFixture fx;
    ScriptedPrompts prompts;
    // The expectation is registered before `build` because the message box comes up while the
    // report is being made. `verifyDone` at the end then confirms that the box was in fact asked
    // for.
    prompts.expectMsgBox(QString::fromLatin1(ClientLedgerReport::NoClientMessage), Vb::OKOnly | Vb::Exclamation,
                         Vb::OK);
    ClientLedgerReport::Criteria c;
    c.clientId = clientId;
    ReportBuild b = ClientLedgerReport::build(fx.db(), c, ReportFixture::settings());
    b.data.readAll(); // the rows the pages would read
    // Having no client is an outcome of its own, apart from a failure. A known client without
    // items is different again: that report is ready and has its header, as the last rows of the
    // ledger data expect.
    QCOMPARE(b.outcome, ReportBuild::Outcome::NothingToShow);
    QVERIFY(b.data.groups.isEmpty());
    QVERIFY(prompts.verifyDone());
}

// ---------------------------------------------------------------------------

void tst_ReportBuilders::transactionList_data()
{
    using C = TransactionListReport::Criteria;
    QTest::addColumn<C>("criteria");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("total");

    // The default kind is the credit list. Checks are listed too, with `$00.00` in the deposit
    // column, so the number of rows does not depend on the kind. The total is the deposits alone:
    // 2000.00 + 1000.00 + 500.00 + 300.00 = 3800.00.
    C credit;
    QTest::newRow("credit, nothing ticked: every item by date, archived too")
        << credit
        << QStringList{"de la Cruz, Ana|f-300|1/15/2024|||$2000.00",
                       "Adams, Carol|F-100|2/1/2024|||$1000.00",
                       "O'Brien, Sean|F-200|2/2/2024|203|Bank of Boston|$00.00",
                       "O'Brien, Sean|F-200|2/3/2024|||$500.00",
                       "Adams, Carol|F-100|2/5/2024|101|Bank of Springfield|$00.00",
                       "Zimmer, Ed|F-400|2/8/2024|||$300.00",
                       "Zimmer, Ed|F-400|2/9/2024|401|Zimmer Refund|$00.00",
                       "O'Brien, Sean|F-200|2/10/2024|201|O'Malley Realty|$00.00",
                       "O'Brien, Sean|F-200|2/12/2024|202|Court Clerk|$00.00",
                       "O'Brien, Sean|F-200|2/12/2024|202|Court Clerk|$00.00",
                       "de la Cruz, Ana|f-300|2/20/2024|301|Title Co|$00.00",
                       "Adams, Carol|F-100|3/1/2024|1001|Acme Supplies|$00.00"}
        << "$3800.00";
    // A payee matches on part of its text in any case, so `bank` finds two checks of different
    // clients: 100.00 + 250.00 = 350.00.
    C payee;
    payee.kind = TransactionListReport::Kind::Debit;
    payee.payeeFilter = true;
    payee.payee = "bank";
    QTest::newRow("debit, payee fragment")
        << payee
        << QStringList{"O'Brien, Sean|F-200|2/2/2024|203|Bank of Boston|$100.00",
                       "Adams, Carol|F-100|2/5/2024|101|Bank of Springfield|$250.00"}
        << "$350.00";
    // Both bounds fall on days that have items, which shows the range to include its ends. The
    // identical checks are both listed and both summed: 75.25 + 20.00 + 20.00 = 115.25. Merging
    // equal rows would give 95.25.
    C nameAndDates;
    nameAndDates.kind = TransactionListReport::Kind::Debit;
    nameAndDates.clientNameFilter = true;
    nameAndDates.clientName = "O'BRIEN";
    nameAndDates.transDateFilter = true;
    nameAndDates.fromDate = QDate(2024, 2, 10);
    nameAndDates.toDate = QDate(2024, 2, 12);
    QTest::newRow("debit, apostrophe name and a range with both days, two identical checks")
        << nameAndDates
        << QStringList{"O'Brien, Sean|F-200|2/10/2024|201|O'Malley Realty|$75.25",
                       "O'Brien, Sean|F-200|2/12/2024|202|Court Clerk|$20.00",
                       "O'Brien, Sean|F-200|2/12/2024|202|Court Clerk|$20.00"}
        << "$115.25";
    // Unlike in the client summary, a file number here matches on a part: `F-3` finds f-300. The
    // client's deposit is listed with a debit of `$00.00` and adds nothing to the total of
    // 2500.00.
    C file;
    file.kind = TransactionListReport::Kind::Debit;
    file.fileNoFilter = true;
    file.fileNo = "F-3";
    QTest::newRow("debit, file number fragment in any case")
        << file
        << QStringList{"de la Cruz, Ana|f-300|1/15/2024|||$00.00", "de la Cruz, Ana|f-300|2/20/2024|301|Title Co|$2500.00"}
        << "$2500.00";
    // A list that finds nothing is still a ready report with a zero total and no message. The
    // report of all checks and deposits answers the same situation with a message and no report.
    C nothing;
    nothing.payeeFilter = true;
    nothing.payee = "nobody";
    QTest::newRow("no match") << nothing << QStringList{} << "$00.00";
}

void tst_ReportBuilders::transactionList()
{
    QFETCH(TransactionListReport::Criteria, criteria);
    QFETCH(QStringList, rows);
    QFETCH(QString, total);
    ReportFixture fx;
    criteria.printDate = PrintDay;
    // The kind decides four things together: the layout, the title, the amount field (`deposit1`
    // or `debit1`) and the spelling of the file number field (`fileno` or `FileNo`). The field
    // names must follow the kind, or the cells would read as absent.
    const bool credit = criteria.kind == TransactionListReport::Kind::Credit;
    ReportBuild b = TransactionListReport::build(fx.db(), criteria, ReportFixture::settings());
    b.data.readAll(); // the rows the pages would read
    QVERIFY(b.ready());
    QCOMPARE(b.layout, credit ? QStringLiteral("rptTransCredit") : QStringLiteral("rptTransDebit"));
    QCOMPARE(b.title, credit ? QStringLiteral("Transaction Credit List") : QStringLiteral("Transaction Debit List"));
    const QStringList fields = credit ? QStringList{"CName", "fileno", "TransDate", "ChkNo", "PayTo", "deposit1"}
                                      : QStringList{"CName", "FileNo", "TransDate", "ChkNo", "PayTo", "debit1"};
    QCOMPARE(ReportFixture::rows(b, fields), rows);
    QCOMPARE(
        ReportFixture::captions(b),
        (QStringList{"PageHeader.lblPrintDate=03/15/2024", "PageFooter.lblPreparedBy=Prepared by : O'Brien & Partners",
                     "ReportFooter.Function1=" + total}));
}

// ---------------------------------------------------------------------------

void tst_ReportBuilders::accountReconciliation_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QStringList>("range");

    // The last two cells have different scopes. The cleared balance takes the cleared items within
    // the range, while the actual balance takes the client's items of any date: F-100 has 1000.00
    // - 250.00 = 750.00 cleared in February, and -484.50 once the March check is counted. f-300
    // has no cleared item in the range and gets a blank, whereas F-400 has two that cancel out and
    // gets `$00.00`. The total is 750.00 - 175.25 + 0.00 = 574.75.
    QTest::newRow("February: archived listed, not cleared gives no cleared balance")
        << QDate(2024, 2, 1) << QDate(2024, 2, 29)
        << QStringList{"Adams, Carol|F-100|1/10/2024|-$484.50|$750.00",
                       "de la Cruz, Ana|f-300|2/1/2024|-$500.00|",
                       "O'Brien, Sean|F-200|1/20/2024|$284.75|-$175.25",
                       "Zimmer, Ed|F-400|6/1/2023|$00.00|$00.00"}
        << "$574.75" << QStringList{"Feb 01, 2024", "Feb 29, 2024"};
    // The deposit of 2000.00 is dated on the range's last day and must be found. The actual
    // balance of -500.00 already includes the check of 2500.00 written in February.
    QTest::newRow("the last day is inside; actual balance counts later items")
        << QDate(2024, 1, 1) << QDate(2024, 1, 15) << QStringList{"de la Cruz, Ana|f-300|2/1/2024|-$500.00|$2000.00"}
        << "$2000.00" << QStringList{"Jan 01, 2024", "Jan 15, 2024"};
    // An item not cleared is enough to list the client, though it adds nothing to the cleared
    // total.
    QTest::newRow("only a not cleared item in range")
        << QDate(2024, 3, 1) << QDate(2024, 3, 31) << QStringList{"Adams, Carol|F-100|1/10/2024|-$484.50|"}
        << "$00.00" << QStringList{"Mar 01, 2024", "Mar 31, 2024"};
    QTest::newRow("nothing in range") << QDate(2025, 1, 1) << QDate(2025, 1, 31) << QStringList{} << "$00.00"
                                      << QStringList{"Jan 01, 2025", "Jan 31, 2025"};
}

void tst_ReportBuilders::accountReconciliation()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, rows);
    QFETCH(QString, total);
    QFETCH(QStringList, range);
    ReportFixture fx;
    ReportBuild b = AccountReconciliationReport::build(fx.db(), {from, to}, ReportFixture::settings());
    b.data.readAll(); // the rows the pages would read
    QVERIFY(b.ready());
    QCOMPARE(b.layout, QStringLiteral("rptClients"));
    QCOMPARE(b.title, QStringLiteral("Account Reconciliation Report"));
    QCOMPARE(ReportFixture::rows(b, {"NAME", "FileNo", "DATEOPENED", "Balance", "ClearedBalance"}), rows);
    QCOMPARE(ReportFixture::captions(b),
             (QStringList{"Section2.lblfromdt=" + range.at(0), "Section2.lbltodt=" + range.at(1),
                          "Section3.lblPreparedBy=Prepared by : O'Brien & Partners", "Section5.Function1=" + total}));
}

void tst_ReportBuilders::reconciliationRange()
{
    // An empty answer means the range is accepted. The smallest accepted range ends one day after
    // it starts: February 1 to 2 passes, while the same day twice is refused with the same text as
    // a reversed range.
    const QDate day(2024, 2, 1);
    QCOMPARE(AccountReconciliationReport::rangeRefusal(day, day.addDays(1)), QString());
    QCOMPARE(AccountReconciliationReport::rangeRefusal(day, day),
             QStringLiteral("To date should be greater than from date."));
    QCOMPARE(AccountReconciliationReport::rangeRefusal(day, day.addDays(-1)),
             QStringLiteral("To date should be greater than from date."));
}

// ---------------------------------------------------------------------------

void tst_ReportBuilders::completeAccount()
{
    ReportFixture fx;
    ReportBuild b = CompleteAccountReport::build(fx.db(), {PrintDay}, ReportFixture::settings());
    b.data.readAll(); // the rows the pages would read
    QVERIFY(b.ready());
    QCOMPARE(b.layout, QStringLiteral("rptCompleteAccountDetails"));
    QCOMPARE(b.title, QStringLiteral("Client Complete Account Details"));
    QVERIFY(b.data.rows.isEmpty());

    // Active clients only, by name in any case, the one without items too.
    QStringList groups;
    // Each client is flattened into one header text followed by the texts of its items. One list
    // comparison then checks the order of the clients, the order of their items, and which item
    // belongs to which client. The client without items gives a header with two blank balances and
    // no row after it.
    for (const ReportGroup& g : b.data.groups) {
        groups << QStringLiteral("%1|%2|%3|%4").arg(g.fields.value("fname"), g.fields.value("fileno"),
                                                    g.fields.value("Balance"), g.fields.value("ClearedBalance"));
        ReportBuild detail;
        detail.data.rows = g.rows;
        groups << ReportFixture::rows(detail, {"transdate", "chkno", "payto", "details", "status", "debit", "deposit"});
    }
    QCOMPARE(groups, (QStringList{
                         "Adams, Carol|F-100|-$484.50|$750.00",
                         "2/1/2024|||Retainer|Cleared|0|$1000.00",
                         "2/5/2024|101|Bank of Springfield|Filing|Cleared|$250.00|0",
                         "3/1/2024|1001|Acme Supplies|Supplies|Not Cleared|$1234.50|0",
                         "Baker, Nora|F-500||",
                         "de la Cruz, Ana|f-300|-$500.00|$2000.00",
                         "1/15/2024|||Escrow|Cleared|0|$2000.00",
                         "2/20/2024|301|Title Co|Closing|Not Cleared|$2500.00|0",
                         "O'Brien, Sean|F-200|$284.75|-$175.25",
                         "2/2/2024|203|Bank of Boston|Wire fee|Cleared|$100.00|0",
                         "2/3/2024|||Settlement|Not Cleared|0|$500.00",
                         "2/10/2024|201|O'Malley Realty|Appraisal|Cleared|$75.25|0",
                         "2/12/2024|202|Court Clerk|Fees|Not Cleared|$20.00|0",
                         "2/12/2024|202|Court Clerk|Fees|Not Cleared|$20.00|0",
                     }));
    // Checks not cleared are 1234.50 + 2500.00 + 20.00 + 20.00 = 3774.50, and cleared ones 250.00
    // + 100.00 + 75.25 = 425.25. Cleared deposits are 1000.00 + 2000.00 = 3000.00, so the current
    // balance is 3000.00 - 425.25 = 2574.75. The archived client's check and deposit of 300.00
    // each are in neither sum; they would leave the balance unchanged, but not the two cleared
    // figures.
    QCOMPARE(ReportFixture::captions(b),
             (QStringList{"Page_Header.lblPrintDate=03/15/2024",
                          "Page_Footer.lblPreparedBy=Prepared by : O'Brien & Partners",
                          "Report_Footer.NotClearChecks=$3774.50", "Report_Footer.NotClearDeposits=$500.00",
                          "Report_Footer.ClearChecks=$425.25", "Report_Footer.ClearDeposits=$3000.00",
                          "Report_Footer.CurrentBalance=$2574.75"}));

    // Cleared checks above cleared deposits: the balance's sign before the
    // symbol.
    fx.db().execute("UPDATE Trans SET Status = 'NC' WHERE Deposit <> 0");
    // With no cleared deposit left, the balance is 0.00 - 425.25. The first build was drained
    // before the update, and this second one has to read the changed statuses afresh. `last()`
    // picks the current balance because it is the last caption set.
    ReportBuild negative = CompleteAccountReport::build(fx.db(), {PrintDay}, ReportFixture::settings());
    negative.data.readAll(); // the rows the pages would read
    QCOMPARE(ReportFixture::captions(negative).last(), QStringLiteral("Report_Footer.CurrentBalance=-$425.25"));
}

// ---------------------------------------------------------------------------

void tst_ReportBuilders::checkList_data()
{
    using C = CheckListReport::Criteria;
    QTest::addColumn<C>("criteria");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("total");

    // The criteria below are filled by position: kind, first day, last day, print date, order. The
    // two dates of the range have the same type as the print date, so swapping them would still
    // compile.
    const QDate from(2024, 2, 1), to(2024, 2, 29);
    QTest::newRow("cleared by name: lower-case status, archived left out")
        << C{CheckListReport::Kind::Cleared, from, to, PrintDay, ItemOrder::ClientName}
        << QStringList{"Adams, Carol|<none>|2/5/2024|101|Bank of Springfield|<none>|$250.00",
                       "O'Brien, Sean|<none>|2/2/2024|203|Bank of Boston|<none>|$100.00",
                       "O'Brien, Sean|<none>|2/10/2024|201|O'Malley Realty|<none>|$75.25"}
        << "$425.25";
    // This list does have the file number but no status. The March check of F-100 is outside the
    // range, which leaves 2500.00 + 20.00 + 20.00 = 2540.00.
    QTest::newRow("not cleared by name: two identical checks are two rows")
        << C{CheckListReport::Kind::NotCleared, from, to, PrintDay, ItemOrder::ClientName}
        << QStringList{"de la Cruz, Ana|f-300|2/20/2024|301|Title Co|<none>|$2500.00",
                       "O'Brien, Sean|F-200|2/12/2024|202|Court Clerk|<none>|$20.00",
                       "O'Brien, Sean|F-200|2/12/2024|202|Court Clerk|<none>|$20.00"}
        << "$2540.00";
    // Only the list of all checks fills the status cell, since it mixes both kinds. By check
    // number, 203 follows the two checks 202 although it has the earlier date. The total is the
    // sum of the two lists above: 425.25 + 2540.00 = 2965.25.
    QTest::newRow("all by check number")
        << C{CheckListReport::Kind::All, from, to, PrintDay, ItemOrder::CheckNo}
        << QStringList{"Adams, Carol|F-100|2/5/2024|101|Bank of Springfield|Cleared|$250.00",
                       "O'Brien, Sean|F-200|2/10/2024|201|O'Malley Realty|Cleared|$75.25",
                       "O'Brien, Sean|F-200|2/12/2024|202|Court Clerk|Not Cleared|$20.00",
                       "O'Brien, Sean|F-200|2/12/2024|202|Court Clerk|Not Cleared|$20.00",
                       "O'Brien, Sean|F-200|2/2/2024|203|Bank of Boston|Cleared|$100.00",
                       "de la Cruz, Ana|f-300|2/20/2024|301|Title Co|Not Cleared|$2500.00"}
        << "$2965.25";
    QTest::newRow("all by date, the last day included")
        << C{CheckListReport::Kind::All, QDate(2024, 2, 2), QDate(2024, 2, 12), PrintDay, ItemOrder::Date}
        << QStringList{"O'Brien, Sean|F-200|2/2/2024|203|Bank of Boston|Cleared|$100.00",
                       "Adams, Carol|F-100|2/5/2024|101|Bank of Springfield|Cleared|$250.00",
                       "O'Brien, Sean|F-200|2/10/2024|201|O'Malley Realty|Cleared|$75.25",
                       "O'Brien, Sean|F-200|2/12/2024|202|Court Clerk|Not Cleared|$20.00",
                       "O'Brien, Sean|F-200|2/12/2024|202|Court Clerk|Not Cleared|$20.00"}
        << "$465.25";
    // January does have an item, the deposit of f-300, but a deposit is no check. The report is
    // still ready, with no rows and a zero total.
    QTest::newRow("no check in range") << C{CheckListReport::Kind::All, QDate(2024, 1, 1), QDate(2024, 1, 31),
                                            PrintDay, ItemOrder::Date}
                                       << QStringList{} << "$00.00";
    // A range of one day is valid here, while the account reconciliation refuses one.
    QTest::newRow("thousands") << C{CheckListReport::Kind::NotCleared, QDate(2024, 3, 1), QDate(2024, 3, 1), PrintDay,
                                    ItemOrder::Date}
                               << QStringList{"Adams, Carol|F-100|3/1/2024|1001|Acme Supplies|<none>|$1234.50"}
                               << "$1234.50";
}

void tst_ReportBuilders::checkList()
{
    QFETCH(CheckListReport::Criteria, criteria);
    QFETCH(QStringList, rows);
    QFETCH(QString, total);
    ReportFixture fx;
    ReportBuild b = CheckListReport::build(fx.db(), criteria, ReportFixture::settings());
    b.data.readAll(); // the rows the pages would read
    QVERIFY(b.ready());
    // Layout and title depend on the kind and are asked from the report itself, so this checks
    // that `build` uses the ones belonging to the kind it was given.
    QCOMPARE(b.layout, CheckListReport::layout(criteria.kind));
    QCOMPARE(b.title, CheckListReport::title(criteria.kind));
    QCOMPARE(ReportFixture::rows(b, {"ClientName", "fileno", "TransDate", "CheckNo", "PayTo", "Status", "Debit1"}),
             rows);
    // The captions are compared in the order in which the report sets them, and that order differs
    // between reports: here the footer's preparer comes before the header's range.
    QCOMPARE(ReportFixture::captions(b),
             (QStringList{"Page_Footer.lblPreparedBy=Prepared by : O'Brien & Partners",
                          "Page_Header.lblfromdt=" + ReportText::rangeDate(criteria.fromDate),
                          "Page_Header.lbltodt=" + ReportText::rangeDate(criteria.toDate),
                          "Page_Footer.lblWebsite=Quorvale - www.quorvale.example",
                          "Page_Footer.lblPrintDate=03/15/2024", "Report_Footer.Function1=" + total}));
}

void tst_ReportBuilders::allChecksDeposits_data()
{
    using C = AllChecksDepositsReport::Criteria;
    QTest::addColumn<C>("criteria");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("range");
    QTest::addColumn<QString>("before"); // run on the book first

    const QDate from(2024, 2, 1), to(2024, 2, 29);
    // Checks and deposits share the same columns: a deposit has the word `Deposit` in place of a
    // check number, an empty payee, and its amount in `Debit1`. The archived client's two February
    // items are left out.
    QTest::newRow("range by date")
        << C{from, to, PrintDay, ItemOrder::Date, false}
        << QStringList{"Adams, Carol|F-100|2/1/2024|Deposit||Cleared|$1000.00",
                       "O'Brien, Sean|F-200|2/2/2024|Check 203|Bank of Boston|Cleared|$100.00",
                       "O'Brien, Sean|F-200|2/3/2024|Deposit||Not Cleared|$500.00",
                       "Adams, Carol|F-100|2/5/2024|Check 101|Bank of Springfield|Cleared|$250.00",
                       "O'Brien, Sean|F-200|2/10/2024|Check 201|O'Malley Realty|Cleared|$75.25",
                       "O'Brien, Sean|F-200|2/12/2024|Check 202|Court Clerk|Not Cleared|$20.00",
                       "O'Brien, Sean|F-200|2/12/2024|Check 202|Court Clerk|Not Cleared|$20.00",
                       "de la Cruz, Ana|f-300|2/20/2024|Check 301|Title Co|Not Cleared|$2500.00"}
        << QStringList{"Feb 01, 2024", "Feb 29, 2024"} << QString();
    // The balance lines run over every item of the account, the archived
    // client's too; the complete report prints no range.
    const QStringList completeByName{"Adams, Carol|F-100|2/1/2024|Deposit||Cleared|$1000.00",
                                     "Adams, Carol|F-100|2/5/2024|Check 101|Bank of Springfield|Cleared|$250.00",
                                     "Adams, Carol|F-100|3/1/2024|Check 1001|Acme Supplies|Not Cleared|$1234.50",
                                     "de la Cruz, Ana|f-300|1/15/2024|Deposit||Cleared|$2000.00",
                                     "de la Cruz, Ana|f-300|2/20/2024|Check 301|Title Co|Not Cleared|$2500.00",
                                     "O'Brien, Sean|F-200|2/2/2024|Check 203|Bank of Boston|Cleared|$100.00",
                                     "O'Brien, Sean|F-200|2/3/2024|Deposit||Not Cleared|$500.00",
                                     "O'Brien, Sean|F-200|2/10/2024|Check 201|O'Malley Realty|Cleared|$75.25",
                                     "O'Brien, Sean|F-200|2/12/2024|Check 202|Court Clerk|Not Cleared|$20.00",
                                     "O'Brien, Sean|F-200|2/12/2024|Check 202|Court Clerk|Not Cleared|$20.00"};
    // The complete form ignores the February range it is given: items of January 15 and March 1
    // are listed. Cleared items give 3300.00 - 725.25 = 2574.75, and all items 3800.00 - 4499.75 =
    // -699.75, the archived client's 300.00 being on both sides. The balance lines are extra rows
    // with their label in the client cell, and the sign decides between `Credit` and `Debit` in
    // the status cell.
    QTest::newRow("complete by name, with the balance lines")
        << C{from, to, PrintDay, ItemOrder::ClientName, true}
        << (completeByName
            + QStringList{"Balance based on Cleared Items: |||||Credit|$2574.75",
                          "Balance as though all items have cleared: |||||Debit|$-699.75"})
        << QStringList{"", ""} << QString();
    // An item of no client is in no row but in both balances; a status
    // written small is cleared, listed or not.
    QTest::newRow("complete, with an item of no client")
        << C{from, to, PrintDay, ItemOrder::ClientName, true}
        << (completeByName
            + QStringList{"Balance based on Cleared Items: |||||Credit|$2584.75",
                          "Balance as though all items have cleared: |||||Debit|$-689.75"})
        << QStringList{"", ""}
        << "UPDATE Trans SET Status = 'c' WHERE ChkNo = '203';"
           "INSERT INTO Trans (ClientID, TransDate, CName, Debit, Deposit, Status) "
           "VALUES (999, '2024-02-07', 'Gone, Nobody', 0, 100000, 'c');";
}

void tst_ReportBuilders::allChecksDeposits()
{
    QFETCH(AllChecksDepositsReport::Criteria, criteria);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, range);
    QFETCH(QString, before);
    ReportFixture fx;
    // The script has to run before `build`, which reads the data it changes. Amounts are stored in
    // ten-thousandths, so its deposit of 100000 is 10.00 and lifts both balances by that much:
    // 2574.75 to 2584.75 and -699.75 to -689.75. The changed letter case of check 203 moves
    // neither.
    if (!before.isEmpty())
        fx.db().executeScript(before);
    ReportBuild b = AllChecksDepositsReport::build(fx.db(), criteria, ReportFixture::settings());
    b.data.readAll(); // the rows the pages would read
    QVERIFY(b.ready());
    QCOMPARE(b.layout, QStringLiteral("rptAllChecksDeposits"));
    QCOMPARE(b.title, QStringLiteral("All Cleared & Non Cleared Checks Details"));
    QCOMPARE(ReportFixture::rows(b, {"ClientName", "fileno", "TransDate", "CheckNo", "PayTo", "Status", "Debit1"}),
             rows);
    QStringList captions{"Page_Footer.lblPreparedBy=Prepared by : O'Brien & Partners",
                         "Page_Header.lblfromdt=" + range.at(0), "Page_Header.lbltodt=" + range.at(1),
                         "Page_Footer.lblWebsite=Quorvale - www.quorvale.example",
                         "Page_Footer.lblPrintDate=03/15/2024"};
    // The two labels are set straight after the range, so they go to positions 3 and 4 of the
    // expected list. The second position already counts the first insertion, so the order of these
    // two calls matters.
    if (criteria.complete) { // no range: neither the dash nor the "Date:" before it
        captions.insert(3, "Page_Header.Label6=");
        captions.insert(4, "Page_Header.Label17=");
    }
    QCOMPARE(ReportFixture::captions(b), captions);
}

void tst_ReportBuilders::allChecksDepositsWithoutRecords()
{
    ReportFixture fx;
    ScriptedPrompts prompts;
    // An empty result is reported in a message box, and the outcome says there is nothing to show.
    // The box must be expected before `build` is called.
    prompts.expectMsgBox("No Records Found!", Vb::OKOnly | Vb::Exclamation, Vb::OK).withTitle("Quorvale");
    ReportBuild b = AllChecksDepositsReport::build(
        fx.db(), {QDate(2025, 1, 1), QDate(2025, 1, 31), PrintDay, ItemOrder::Date, false}, ReportFixture::settings());
    b.data.readAll(); // the rows the pages would read
    QCOMPARE(b.outcome, ReportBuild::Outcome::NothingToShow);
    QVERIFY(prompts.verifyDone());

    // The complete report of an account without items of active clients.
    fx.db().execute("UPDATE Client SET Active = 0");
    // The items are still in the table and would still make up the two balance lines, but no
    // listed item is left. The balance lines alone must not count as a report.
    prompts.expectMsgBox("No Records Found!", Vb::OKOnly | Vb::Exclamation, Vb::OK);
    ReportBuild complete = AllChecksDepositsReport::build(
        fx.db(), {QDate(2024, 1, 1), QDate(2024, 12, 31), PrintDay, ItemOrder::Date, true}, ReportFixture::settings());
    complete.data.readAll(); // the rows the pages would read
    QCOMPARE(complete.outcome, ReportBuild::Outcome::NothingToShow);
    QVERIFY(prompts.verifyDone());
}

// ---------------------------------------------------------------------------

// A day-first date setting changes nothing the reports select, and a longer
// currency symbol changes only the symbol in the texts: totals are summed as
// money, never read back from text.
void tst_ReportBuilders::dayFirstDatesAndLongerSymbol()
{
    ReportFixture fx;
    // Day-first dates change the rows' dates only (rowDatesFollowTheDateFormat);
    // the print date and range labels and every other text stay, but for
    // the longer symbol.
    const ReportSettings dollar = ReportFixture::settings();
    // The two settings differ in symbol and date form at once. If a criterion went through text in
    // the chosen form, February 1 would be written 01/02/2024 and could be read back as January 2,
    // which would change the rows found.
    ReportSettings usd = ReportFixture::settings("US$");
    usd.dateFormat = QStringLiteral("dd/MM/yyyy");
    const QDate from(2024, 2, 1), to(2024, 2, 29);

    // Five reports, each given criteria with a date range, since the selection by date is what a
    // changed date form could disturb. The lambdas capture by reference, which is fine as they are
    // called only within this function.
    std::function<ReportBuild(const ReportSettings&)> builds[] = {
        [&](const ReportSettings& s) {
            TransactionListReport::Criteria c;
            c.kind = TransactionListReport::Kind::Debit;
            c.transDateFilter = true;
            c.fromDate = from;
            c.toDate = to;
            c.printDate = PrintDay;
            return TransactionListReport::build(fx.db(), c, s);
        },
        [&](const ReportSettings& s) { return AccountReconciliationReport::build(fx.db(), {from, to}, s); },
        [&](const ReportSettings& s) {
            return CheckListReport::build(fx.db(), {CheckListReport::Kind::All, from, to, PrintDay, ItemOrder::Date},
                                          s);
        },
        [&](const ReportSettings& s) {
            return AllChecksDepositsReport::build(fx.db(), {from, to, PrintDay, ItemOrder::Date, true}, s);
        },
        [&](const ReportSettings& s) {
            ClientSummaryReport::Criteria c;
            c.dateOpenedFilter = true;
            c.dateOpenedFirst = QDate(2024, 1, 1);
            c.dateOpenedSecond = QDate(2024, 1, 31);
            c.printDate = PrintDay;
            return ClientSummaryReport::build(fx.db(), c, s);
        },
    };
    // The field names of all five reports in one list, without the date fields, whose texts are
    // meant to differ. A field that a report lacks reads as absent in both builds and so compares
    // equal.
    const QStringList fields = {"CName",  "FileNo",  "fileno",  "ChkNo",          "PayTo",      "debit1",
                                "NAME",   "Balance", "balance", "ClearedBalance", "ClientName", "CheckNo",
                                "Status", "Debit1",  "fname",   "cleared"};
    for (auto& build : builds) {
        ReportBuild monthFirst = build(dollar);
        monthFirst.data.readAll(); // the rows the pages would read
        ReportBuild dayFirst = build(usd);
        dayFirst.data.readAll(); // the rows the pages would read
        QVERIFY(monthFirst.ready());
        QVERIFY(dayFirst.ready());
        // Without this, two empty reports would count as equal and the comparison would prove
        // nothing.
        QVERIFY(!monthFirst.data.rows.isEmpty());
        QCOMPARE(ReportFixture::rows(dayFirst, fields), dollarsTo(ReportFixture::rows(monthFirst, fields), "US$"));
        QCOMPARE(ReportFixture::captions(dayFirst), dollarsTo(ReportFixture::captions(monthFirst), "US$"));
    }
}

void tst_ReportBuilders::rowDatesFollowTheDateFormat_data()
{
    QTest::addColumn<BuildWith>("build");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<QString>("first"); // the field's first value

    const QDate from(2024, 1, 1), to(2024, 3, 31);
    // One entry per report: its name, how to build it, the date field to follow, and the day
    // expected first in that field. The loop at the end turns each entry into test rows.
    QList<std::tuple<const char*, BuildWith, const char*, QDate>> reports;
    reports.append({"clients summary",
                    [](Database& db, const ReportSettings& s) {
                        ClientSummaryReport::Criteria c;
                        c.printDate = PrintDay;
                        return ClientSummaryReport::build(db, c, s);
                    },
                    "dateopened", QDate(2024, 1, 10)});
    // The builders run later, after this function has returned, so the client id, the kinds and
    // the dates are captured by value. `PrintDay` has namespace scope and needs no capture.
    const auto ledgerOf = [](qint64 clientId) {
        return [clientId](Database& db, const ReportSettings& s) {
            ClientLedgerReport::Criteria c;
            c.clientId = clientId;
            c.printDate = PrintDay;
            return ClientLedgerReport::build(db, c, s);
        };
    };
    // The header's dates are tested with client 4 because that client has a closing day; an open
    // client's would be blank. The items are tested with client 1, whose first one is of February
    // 1.
    reports.append({"client ledger, header", ledgerOf(4), "dateclosed", QDate(2024, 2, 28)});
    reports.append({"client ledger, items", ledgerOf(1), "transdate", QDate(2024, 2, 1)});
    // Both kinds list every item by date, so both start with the deposit of January 15, although
    // the debit list shows no amount for it.
    for (const auto kind : {TransactionListReport::Kind::Credit, TransactionListReport::Kind::Debit}) {
        reports.append({kind == TransactionListReport::Kind::Credit ? "credit list" : "debit list",
                        [kind](Database& db, const ReportSettings& s) {
                            TransactionListReport::Criteria c;
                            c.kind = kind;
                            c.printDate = PrintDay;
                            return TransactionListReport::build(db, c, s);
                        },
                        "TransDate", QDate(2024, 1, 15)});
    }
    reports.append({"account reconciliation",
                    [from, to](Database& db, const ReportSettings& s) {
                        return AccountReconciliationReport::build(db, {from, to}, s);
                    },
                    "DATEOPENED", QDate(2024, 1, 10)});
    reports.append(
        {"complete account",
         [](Database& db, const ReportSettings& s) { return CompleteAccountReport::build(db, {PrintDay}, s); },
         "transdate", QDate(2024, 2, 1)});
    const QList<std::pair<const char*, CheckListReport::Kind>> lists = {
        {"cleared checks", CheckListReport::Kind::Cleared},
        {"not cleared checks", CheckListReport::Kind::NotCleared},
        {"all checks", CheckListReport::Kind::All}};
    // Runs parallel to `lists`. Ordered by client name, F-100 comes first in each of the three:
    // its cleared check is of February 5 and its check not cleared of March 1, while the list of
    // all checks starts with the earlier of the two.
    const QDate firstCheck[] = {QDate(2024, 2, 5), QDate(2024, 3, 1), QDate(2024, 2, 5)};
    for (int i = 0; i < 3; ++i) {
        const auto kind = lists.at(i).second;
        reports.append({lists.at(i).first,
                        [kind, from, to](Database& db, const ReportSettings& s) {
                            return CheckListReport::build(db, {kind, from, to, PrintDay, ItemOrder::ClientName}, s);
                        },
                        "TransDate", firstCheck[i]});
    }
    for (const bool complete : {false, true}) {
        reports.append(
            {complete ? "checks and deposits, complete" : "checks and deposits",
             [complete, from, to](Database& db, const ReportSettings& s) {
                 return AllChecksDepositsReport::build(db, {from, to, PrintDay, ItemOrder::ClientName, complete}, s);
             },
             "TransDate", QDate(2024, 2, 1)});
    }
    // Twelve reports in two date forms give 24 rows. The first day is turned into text here:
    // January 10 is expected as 01/10/2024 in one form and 10/01/2024 in the other.
    for (const auto& [name, build, field, first] : reports) {
        for (const QString format : {"MM/dd/yyyy", "dd/MM/yyyy"}) {
            QTest::addRow("%s, %s", name, qPrintable(format))
                << build << QString(field) << format << first.toString(format);
        }
    }
}

void tst_ReportBuilders::rowDatesFollowTheDateFormat()
{
    // Every date of the report's rows (and of its groups) reads in the
    // DateFormat setting with a four-digit year, the same day as the
    // month-first form gives it; the print date and the range keep their
    // own forms.
    QFETCH(BuildWith, build);
    QFETCH(QString, field);
    QFETCH(QString, dateFormat);
    QFETCH(QString, first);

    const auto column = [&field](const ReportBuild& b) {
        QStringList values;
        for (const ReportRow& row : b.data.rows)
            values << row.value(field, "<none>");
        for (const ReportGroup& g : b.data.groups) {
            if (g.fields.contains(field))
                values << g.fields.value(field);
            for (const ReportRow& row : g.rows) {
                if (row.contains(field))
                    values << row.value(field);
            }
        }
        return values;
    };
    ReportFixture fx;
    // Left as the fixture gives it, which writes dates without leading zeros, as in 2/5/2024. That
    // form is the reference the chosen form is measured against.
    ReportSettings shortForm = ReportFixture::settings();
    ReportSettings chosen = ReportFixture::settings();
    chosen.dateFormat = dateFormat;
    ReportBuild reference = build(fx.db(), shortForm);
    reference.data.readAll(); // the rows the pages would read
    ReportBuild b = build(fx.db(), chosen);
    b.data.readAll(); // the rows the pages would read
    QVERIFY(b.ready());
    const QStringList expected = column(reference);
    const QStringList dates = column(b);
    QCOMPARE(dates.size(), expected.size());
    QVERIFY(!dates.isEmpty());
    // Ties the result to a day known in advance. The loop below only compares two builds with each
    // other and would not notice if both had the same wrong day.
    QCOMPARE(dates.first(), first);
    // The reference text is read back as a day and written in the chosen form: 2/5/2024 with
    // dd/MM/yyyy must give 05/02/2024. A text that is no date, such as the blank one in a balance
    // line of the complete report, must come through unchanged.
    for (qsizetype i = 0; i < dates.size(); ++i) {
        const QDate day = QDate::fromString(expected.at(i), "M/d/yyyy");
        QCOMPARE(dates.at(i), day.isValid() ? day.toString(dateFormat) : expected.at(i));
    }
    QCOMPARE(ReportFixture::captions(b), ReportFixture::captions(reference));
}

// No report leaves anything behind in the database, and one without the
// items table reports one error and gives no report.
void tst_ReportBuilders::schemaUntouchedAndOneErrorWithoutTrans()
{
    ReportFixture fx;
    const ReportSettings s = ReportFixture::settings();
    const QDate from(2024, 2, 1), to(2024, 2, 29);

    // Builds eleven reports: client summary, ledger, credit and debit list, reconciliation,
    // complete account, three check lists, and checks and deposits in both forms. It is called
    // twice, with the items table and without it. A report added here also changes the number of
    // message boxes expected below.
    auto runAll = [&] {
        QList<ReportBuild> all;
        all << ClientSummaryReport::build(fx.db(), {}, s);
        ClientLedgerReport::Criteria ledger;
        ledger.clientId = 2;
        all << ClientLedgerReport::build(fx.db(), ledger, s);
        all << TransactionListReport::build(fx.db(), {}, s);
        TransactionListReport::Criteria debit;
        debit.kind = TransactionListReport::Kind::Debit;
        all << TransactionListReport::build(fx.db(), debit, s);
        all << AccountReconciliationReport::build(fx.db(), {from, to}, s);
        all << CompleteAccountReport::build(fx.db(), {PrintDay}, s);
        for (auto kind : {CheckListReport::Kind::Cleared, CheckListReport::Kind::NotCleared, CheckListReport::Kind::All})
            all << CheckListReport::build(fx.db(), {kind, from, to, PrintDay, ItemOrder::ClientName}, s);
        all << AllChecksDepositsReport::build(fx.db(), {from, to, PrintDay, ItemOrder::Date, false}, s);
        all << AllChecksDepositsReport::build(fx.db(), {from, to, PrintDay, ItemOrder::Date, true}, s);
        return all;
    };

    // Taken before the first report, so a table or view that a report created and left behind
    // would show as a difference. The builds of `runAll` live until the loop ends and are gone
    // when the schema is read again.
    const QString before = fx.schemaText();
    for (const ReportBuild& b : runAll())
        QVERIFY2(b.ready(), qPrintable(b.title));
    QCOMPARE(fx.schemaText(), before);

    // The eleven reports through the shared connection and the program's
    // settings give the same.
    Module1::Options.Currency = "$";
    // `Options` is shared by the whole program and keeps these values after the test. They match
    // the fixture's settings, so that the two ways of building give the same texts.
    Module1::Options.BusinessName = "O'Brien & Partners";
    QCOMPARE(ReportFixture::rows(ClientSummaryReport::build(ClientSummaryReport::Criteria{}), {"balance"}),
             ReportFixture::rows(ClientSummaryReport::build(fx.db(), {}, s), {"balance"}));

    // The clients remain, so only reading the items can fail. From here on this fixture can give
    // no more reports.
    fx.db().execute("DROP TABLE Trans");
    ScriptedPrompts prompts;
    const int reports = 11;
    // One box per report: a second message for the same failure would find no expectation, and a
    // missing one would leave an expectation open for `verifyDone`.
    for (int i = 0; i < reports; ++i)
        prompts.expectMsgBoxContaining("no such table", Vb::OK);
    for (const ReportBuild& b : runAll()) {
        // A failed query must be told apart from an empty result. The ledger could still find its
        // client's details, but it must not hand over a report with a header and no items.
        QCOMPARE(b.outcome, ReportBuild::Outcome::Failed);
        QVERIFY(b.data.rows.isEmpty());
        QVERIFY(b.data.groups.isEmpty());
        QVERIFY(b.data.captions.isEmpty());
    }
    QVERIFY(prompts.verifyDone());
}

// Supplies `main`, which runs the private slots of the class in the order they are declared. As
// the class is defined in this source, its moc code has to be included at the end.
QTEST_MAIN(tst_ReportBuilders)
// A list long enough to be made on a second thread while the query goes on:
// every item once, in date and entry order, and the exact total.
void tst_ReportBuilders::longTransactionListIsWholeAndInOrder()
{
    ReportFixture fx;
    // The query numbers the items x = 1 to 20000 and derives each column from x. x = 1 belongs to
    // client 2, is dated 2023-02-02, and has file number F-1, `Payee 1` and a deposit of 102
    // ten-thousandths. Days stop at 28, so that each exists in every month. Names and file numbers
    // differ from those of the client records, which shows that this list takes them from the
    // items. Most deposits hold fractions of a cent, so adding up rounded texts would miss the
    // total.
    fx.db().execute(QStringLiteral(
        "INSERT INTO Trans (ClientID, TransDate, ChkNo, FileNo, CName, PayTo, Details, Debit, Deposit, Status) "
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 20000) "
        "SELECT 1 + x % 3, printf('2023-%02d-%02d', 1 + x % 12, 1 + x % 28), x, 'F-' || (x % 7), "
        "CASE x % 3 WHEN 0 THEN 'O''Brien, Sean' WHEN 1 THEN 'Adams, Amy' ELSE 'Zoë Müller' END, "
        "'Payee ' || (x % 11), '', 0, x * 101 + 1, 'C' FROM n"));
    TransactionListReport::Criteria c;
    c.printDate = PrintDay;
    ReportBuild b = TransactionListReport::build(fx.db(), c, ReportFixture::settings());
    b.data.readAll(); // the rows the pages would read
    QVERIFY(b.ready());

    // The items inserted above, in date order and, on one day, in the order
    // they were entered; the fixture's own twelve items are all of 2024 and
    // follow them.
    struct Item {
        int month, day, x;
    };
    // The order is worked out here a second time, without the database, from the same formulas as
    // in the query; the two must be changed together.
    std::vector<Item> items;
    for (int x = 1; x <= 20000; ++x)
        items.push_back({1 + x % 12, 1 + x % 28, x});
    // x is the order of entry and differs for each item, so no two items compare equal and the
    // result is fixed although `std::sort` is not stable. The first item is x = 84, the lowest
    // number divisible by both 12 and 28, which falls on January 1; x = 168 of the same day
    // follows it.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return std::tie(a.month, a.day, a.x) < std::tie(b.month, b.day, b.x);
    });
    // Indexed by x % 3, in the order of the CASE in the query. The name with letters outside ASCII
    // checks that such text survives the way through the database and the report.
    const QStringList names = {QStringLiteral("O'Brien, Sean"), QStringLiteral("Adams, Amy"),
                               QStringLiteral("Zoë Müller")};
    QStringList expected;
    for (const Item& i : items)
        expected << QStringLiteral("%1|F-%2|%3|Payee %4").arg(names.at(i.x % 3)).arg(i.x % 7).arg(i.x).arg(i.x % 11);
    const QStringList rows = ReportFixture::rows(b, {"CName", "fileno", "ChkNo", "PayTo"});
    // The number of rows is checked first, so a lost or doubled row is reported as such before the
    // long lists are compared. The comparison then covers the first 20000 rows, which also proves
    // that the 2024 items come after them.
    QCOMPARE(rows.size(), 20000 + 12);
    QCOMPARE(rows.mid(0, 20000), expected);
    // The deposits of x * 101 + 1 ten-thousandths sum to exactly 101 * 20000 * 20001 / 2 + 20000
    // ten-thousandths, 2,020,103.00; the fixture's deposits add 3,800.00.
    QCOMPARE(ReportFixture::captions(b).last(), QStringLiteral("ReportFooter.Function1=$2023903.00"));
}

#include "tst_ReportBuilders.moc"
