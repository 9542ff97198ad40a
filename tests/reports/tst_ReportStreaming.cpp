#include "platform/Database.h"
#include "platform/MsgBoxStyle.h"
#include "pages/FixedTextMeasurer.h"
#include "pages/ReportPageCache.h"
#include "pages/ReportPaginator.h"
#include "printing/report/ReportPreview.h"
#include "printing/report/ReportPrinting.h"
#include "pages/ReportRowSource.h"
#include "reports/AccountReconciliationReport.h"
#include "reports/AllChecksDepositsReport.h"
#include "reports/CheckListReport.h"
#include "reports/ClientLedgerReport.h"
#include "reports/CompleteAccountReport.h"
#include "reports/ReportLayoutCatalogue.h"
#include "reports/TransactionListReport.h"
#include "support/ReportFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestWindow.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <sqlite3.h>

// Long reports hand their rows to the pages as they are read: the first
// page is laid out after reading the rows it shows, a page laid out again
// is the same, and a failure to read a later row is reported once and
// never printed or saved as a shorter report.
class tst_ReportStreaming : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
private slots:
    void firstPageReadsOnlyItsRows_data();
    void firstPageReadsOnlyItsRows();
    void streamedPagesEqualReadWhole_data();
    void streamedPagesEqualReadWhole();
    void readFailureMidReportIsReportedAndNothingIsWritten();
    void windowShowsTheFirstRowsAndAFailedReadIsNotSaved();
    void reconciliationStepsClientsInNameOrder();
    void everyItemByNameNeedsNoSort();
};

namespace {

const QDate PrintDay(2025, 7, 1);
constexpr int Items = 6000;

using Builder = std::function<ReportBuild(Database&)>;

// The fixture's account with `items` more items, spread over its clients,
// in 2023.
void addItems(ReportFixture& fx, int items)
{
    fx.db().execute(
        QStringLiteral(
            "INSERT INTO Trans (ClientID, TransDate, ChkNo, FileNo, CName, PayTo, Details, Debit, Deposit, Status) "
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
            "SELECT 1 + x % 3, printf('2023-%02d-%02d', 1 + x % 12, 1 + x % 28), "
            "CASE WHEN x % 4 = 0 THEN '' ELSE x END, 'F-' || (x % 7), "
            "CASE x % 3 WHEN 0 THEN 'Adams, Carol' WHEN 1 THEN 'O''Brien, Sean' ELSE 'de la Cruz, Ana' END, "
            "'Payee ' || (x % 11), 'Details ' || x, CASE WHEN x % 4 = 0 THEN 0 ELSE x END, "
            "CASE WHEN x % 4 = 0 THEN x * 3 ELSE 0 END, CASE WHEN x % 2 = 0 THEN 'C' ELSE 'NC' END FROM n")
            .arg(items));
}

void addBuilders()
{
    QTest::addColumn<Builder>("build");
    const ReportSettings s = ReportFixture::settings();
    QTest::newRow("complete account") << Builder(
        [s](Database& db) { return CompleteAccountReport::build(db, {PrintDay}, s); });
    QTest::newRow("credit list") << Builder([s](Database& db) {
        TransactionListReport::Criteria c;
        c.printDate = PrintDay;
        return TransactionListReport::build(db, c, s);
    });
    QTest::newRow("client ledger") << Builder([s](Database& db) {
        ClientLedgerReport::Criteria c;
        c.clientId = 2;
        c.printDate = PrintDay;
        return ClientLedgerReport::build(db, c, s);
    });
    QTest::newRow("all checks by name") << Builder([s](Database& db) {
        return CheckListReport::build(
            db, {CheckListReport::Kind::All, QDate(2023, 1, 1), QDate(2024, 12, 31), PrintDay, ItemOrder::ClientName},
            s);
    });
    QTest::newRow("checks and deposits, complete") << Builder([s](Database& db) {
        return AllChecksDepositsReport::build(
            db, {QDate(2023, 1, 1), QDate(2024, 12, 31), PrintDay, ItemOrder::Date, true}, s);
    });
}

ReportDocument documentOf(const ReportBuild& build)
{
    ReportDocument document;
    document.layout = ReportLayoutCatalogue::find(build.layout);
    document.data = build.data;
    document.title = build.title;
    return document;
}

QStringList textsOf(const Page& page)
{
    QStringList out;
    for (const PageText& t : page.texts())
        out << QStringLiteral("%1,%2 %3").arg(t.rect.left()).arg(t.rect.top()).arg(t.text);
    return out;
}

} // namespace

void tst_ReportStreaming::firstPageReadsOnlyItsRows_data()
{
    addBuilders();
}

// The report window's first page of a report of thousands of rows is laid
// out after reading a few dozen of them; paging on reads on.
void tst_ReportStreaming::firstPageReadsOnlyItsRows()
{
    QFETCH(Builder, build);
    ReportFixture fx;
    addItems(fx, Items);
    const ReportBuild b = build(fx.db());
    QVERIFY(b.ready());
    QVERIFY(b.data.source);
    const ReportRowSource& source = *b.data.source;
    QVERIFY2(source.rowsRead() <= 1 + ReportRowSource::ReadAhead, qPrintable(QString::number(source.rowsRead())));

    const FixedTextMeasurer measurer;
    ReportPageCache pages(documentOf(b), measurer);
    QVERIFY(pages.page(0));
    QVERIFY(pages.error().isEmpty());
    const qint64 forFirst = source.rowsRead();
    QVERIFY2(forFirst > 0 && forFirst <= 3 * ReportRowSource::ReadAhead, qPrintable(QString::number(forFirst)));
    QVERIFY(!source.atEnd());

    pages.layOutAll();
    QVERIFY(source.atEnd());
    QVERIFY(!source.failed());
    QVERIFY2(source.rowsRead() >= Items / 3, qPrintable(QString::number(source.rowsRead())));
    QVERIFY(pages.count() > 20);
}

void tst_ReportStreaming::streamedPagesEqualReadWhole_data()
{
    addBuilders();
}

// Pages laid out as the rows come, and laid out again from where they start
// in any order, are the pages of the same report read whole first.
void tst_ReportStreaming::streamedPagesEqualReadWhole()
{
    QFETCH(Builder, build);
    ReportFixture fx;
    addItems(fx, 900);
    const FixedTextMeasurer measurer;

    ReportBuild whole = build(fx.db());
    QVERIFY(whole.data.readAll());
    const ReportLayout* layout = ReportLayoutCatalogue::find(whole.layout);
    QVERIFY(layout);
    const ReportPaginator::Result expected = ReportPaginator::paginate(*layout, whole.data, measurer);
    QVERIFY2(expected.ok(), qPrintable(expected.error));
    QVERIFY(expected.pages.size() > 5);

    const ReportBuild streamed = build(fx.db());
    ReportPageCache pages(documentOf(streamed), measurer);
    for (int i = 0; i < expected.pages.size(); ++i) {
        const Page* page = pages.page(i);
        QVERIFY(page);
        QCOMPARE(textsOf(*page), textsOf(expected.pages.at(i)));
    }
    QVERIFY(!pages.page(int(expected.pages.size())));
    QVERIFY(pages.complete());
    QCOMPARE(pages.count(), expected.pages.size());
    // Back to the first, laid out again from their marks.
    for (int i = int(expected.pages.size()) - 1; i >= 0; --i)
        QCOMPARE(textsOf(*pages.page(i)), textsOf(expected.pages.at(i)));

    // Printed from the same streamed data: a paginator of its own over the
    // rows already read.
    const ReportPaginator::Result again = ReportPaginator::paginate(*layout, streamed.data, measurer);
    QCOMPARE(again.pages.size(), expected.pages.size());
    QCOMPARE(textsOf(again.pages.last()), textsOf(expected.pages.last()));
}

namespace {

// Interrupts every statement of the connection from now on.
int interrupt(void*)
{
    return 1;
}

} // namespace

// A later row that cannot be read (the statement is interrupted by SQLite)
// is reported once under the builder's name; the report is neither saved
// as PDF nor printed short, and no file is left behind or replaced.
void tst_ReportStreaming::readFailureMidReportIsReportedAndNothingIsWritten()
{
    ReportFixture fx;
    addItems(fx, Items);
    const ReportBuild b = CompleteAccountReport::build(fx.db(), {PrintDay}, ReportFixture::settings());
    QVERIFY(b.ready());
    const ReportDocument document = documentOf(b);
    const FixedTextMeasurer measurer;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("complete.pdf"));
    const QString kept = dir.filePath(QStringLiteral("kept.pdf"));
    {
        QFile old(kept);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an earlier save");
    }

    // The first page is read and shown; then reading fails.
    ReportPageCache pages(document, measurer);
    QVERIFY(pages.page(0));
    sqlite3_progress_handler(fx.db().handle(), 1, interrupt, nullptr);
    ScriptedPrompts prompts;
    prompts.expectMsgBoxContaining(QStringLiteral("fFilter.ProShowCompleteAccountRpt Line number :10"), Vb::OK);
    const ReportOutcome outcome = ReportPrinting::writePdf(document, path, measurer);
    sqlite3_progress_handler(fx.db().handle(), 0, nullptr, nullptr);
    QVERIFY(prompts.verifyDone());
    QVERIFY(outcome.failed());
    QVERIFY2(outcome.error.contains(QStringLiteral("could not all be read")), qPrintable(outcome.error));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.pdf")});
    QVERIFY(b.data.readFailed());

    // Asked again, it fails at once, with no second report of the failure
    // and without touching a file already there.
    const ReportOutcome again = ReportPrinting::writePdf(document, kept, measurer);
    QVERIFY(again.failed());
    QFile old(kept);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("an earlier save"));
    QCOMPARE(ReportPrinting::printTo(document, QStringLiteral("Nowhere")).kind, ReportOutcome::Kind::Failed);
    // The window shows what was read and no more.
    pages.layOutAll();
    QVERIFY(pages.complete());
    QVERIFY(prompts.verifyDone());
}

// The report window of a long report opens on its first page with only the
// rows that page needs read, and reads on while it is idle; a read that
// fails on the way is reported once, the window keeps what it showed, and
// Print and Save as PDF are then disabled: nothing is asked, no file made.
void tst_ReportStreaming::windowShowsTheFirstRowsAndAFailedReadIsNotSaved()
{
    ReportFixture fx;
    addItems(fx, Items);
    const ReportBuild b = CompleteAccountReport::build(fx.db(), {PrintDay}, ReportFixture::settings());
    QVERIFY(b.ready());
    ReportPreview window(documentOf(b));
    QCOMPARE(window.pages().count(), 1);
    QVERIFY(b.data.source->rowsRead() <= 3 * ReportRowSource::ReadAhead);
    QCOMPARE(window.lblPage->text(), QStringLiteral("Page 1 of 1+"));

    ScriptedPrompts prompts;
    prompts.expectMsgBoxContaining(QStringLiteral("fFilter.ProShowCompleteAccountRpt Line number :10"), Vb::OK);

    sqlite3_progress_handler(fx.db().handle(), 1, interrupt, nullptr);
    QVERIFY(TestWindow::showActive(window));
    QTRY_VERIFY(window.pages().complete());
    sqlite3_progress_handler(fx.db().handle(), 0, nullptr, nullptr);
    QVERIFY(b.data.readFailed());
    QVERIFY(window.pages().count() >= 1);
    QCOMPARE(window.lblPage->text(), QStringLiteral("Page 1 of %1, incomplete").arg(window.pages().count()));
    window.grab().save(QDir(m_dir.path()).filePath(QStringLiteral("window.png")));

    QVERIFY(!window.actPrint->isEnabled());
    QVERIFY(!window.actSavePdf->isEnabled());
    QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
    window.actSavePdf->trigger();
    QCOMPARE(window.saveAsPdf().kind, ReportOutcome::Kind::Failed);
    QCOMPARE(window.printReport().kind, ReportOutcome::Kind::Failed);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("window.png")});
    QVERIFY(prompts.verifyDone());
}

// The reconciliation's first row comes without every client's sums made and
// sorted first: SQLite walks the clients in name order, no sort of its own.
// Its rows are those of the clients with an item in the range, by name.
void tst_ReportStreaming::reconciliationStepsClientsInNameOrder()
{
    ReportFixture fx;
    addItems(fx, 300);
    const ReportStatement q = AccountReconciliationReport::query({QDate(2023, 1, 1), QDate(2023, 12, 31)});
    Recordset plan = fx.db().query(QStringLiteral("EXPLAIN QUERY PLAN ") + q.sql, q.params);
    QStringList steps;
    for (; !plan.eof(); plan.next())
        steps << plan.text(3);
    QVERIFY2(!steps.join(u'\n').contains(QLatin1String("TEMP B-TREE")), qPrintable(steps.join(u'\n')));

    Recordset rs = fx.db().query(q.sql, q.params);
    QStringList names;
    for (; !rs.eof(); rs.next())
        names << rs.text(0);
    const QStringList expected =
        fx.db()
            .query(QStringLiteral("SELECT group_concat(FName, '|') FROM (SELECT FName FROM Client WHERE ClientID IN "
                                  "(SELECT ClientID FROM Trans WHERE TransDate >= '2023-01-01' AND TransDate < "
                                  "'2024-01-01') ORDER BY FName COLLATE NOCASE, ClientID)"))
            .text(0)
            .split(u'|');
    QCOMPARE(names, expected);
    QVERIFY(names.size() >= 3);
}

// Checks and deposits of the whole account by client name come in the
// order of the name index, read from the index alone: no sort of every
// item before the first page, no lookup of each row in the table.
// Names compare without regard to case, then dates, then entry order.
void tst_ReportStreaming::everyItemByNameNeedsNoSort()
{
    ReportFixture fx;
    addItems(fx, 300);
    fx.db().execute(QStringLiteral("UPDATE Trans SET CName = 'ADAMS, carol' WHERE TransID % 5 = 0 AND CName = 'Adams, Carol'"));
    const ReportStatement q = AllChecksDepositsReport::query({{}, {}, PrintDay, ItemOrder::ClientName, true});
    Recordset plan = fx.db().query(QStringLiteral("EXPLAIN QUERY PLAN ") + q.sql, q.params);
    QStringList steps;
    for (; !plan.eof(); plan.next())
        steps << plan.text(3);
    QVERIFY2(!steps.join(u'\n').contains(QLatin1String("TEMP B-TREE")), qPrintable(steps.join(u'\n')));
    QVERIFY2(steps.join(u'\n').contains(QLatin1String("COVERING INDEX idx_Trans_CName")), qPrintable(steps.join(u'\n')));

    Recordset rs = fx.db().query(q.sql, q.params);
    QStringList rows;
    for (; !rs.eof(); rs.next())
        rows << rs.text(0).toLower() + u'|' + rs.text(2);
    QStringList sorted = rows;
    std::stable_sort(sorted.begin(), sorted.end());
    QCOMPARE(rows, sorted);
    QCOMPARE(qsizetype(rows.size()),
             qsizetype(fx.db()
                           .scalar(QStringLiteral("SELECT count(*) FROM Trans t JOIN Client c ON c.ClientID = t.ClientID "
                                                  "WHERE c.Active <> 0"))
                           .toLongLong()));
    QVERIFY(rows.size() >= 300);
}

QTEST_MAIN(tst_ReportStreaming)
#include "tst_ReportStreaming.moc"
