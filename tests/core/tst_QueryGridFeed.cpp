#include "core/GridHelpers.h"
#include "core/QueryGridFeed.h"
#include "core/SharedConnection.h"
#include "platform/Currency.h"
#include "platform/Database.h"
#include "platform/DbError.h"
#include "platform/FlexGrid.h"

#include "platform/MsgBoxStyle.h"
#include "support/EventLoopWait.h"
#include "support/LoggedTestApp.h"
#include "support/ScriptedPrompts.h"
#include "support/StartingDatabase.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

const QStringList Columns = {
    QStringLiteral("FileNo"), QStringLiteral("cName"), QStringLiteral("TransDate"), QStringLiteral("ChkNo"),
    QStringLiteral("Details"), QStringLiteral("Debit"), QStringLiteral("Deposit"),
    QStringLiteral("(Select Active from Client Where Client.ClientID = Trans.ClientID) as Active")};

// Rows with many equal keys, mixed case, accents, Nulls, check numbers that
// are no numbers and an archived client, in an order that is not sorted.
void fill(Database& db, int rows)
{
    QRandomGenerator random(20241212);
    db.execute(QStringLiteral("INSERT INTO Client (FileNo, FName, Active) VALUES ('F-1', 'Ann', 1)"));
    db.execute(QStringLiteral("INSERT INTO Client (FileNo, FName, Active) VALUES ('F-2', 'Bo', 0)"));
    const QStringList names = {"apple", "Apple", "banana", "Éclair", "", "zed", "O'Brien", "eclair", "APPLE"};
    const QStringList checks = {"12", "012", "A5", "", "7", "-3", "1e3", "100", " 12 "};
    db.begin();
    for (int i = 0; i < rows; ++i) {
        const int client = 1 + int(random.bounded(2));
        const QString name = names.at(int(random.bounded(names.size())));
        const QString check = checks.at(int(random.bounded(checks.size())));
        const QVariant date = random.bounded(10) == 0
            ? QVariant()
            : QVariant(QDate(2020, 1, 1).addDays(int(random.bounded(40))));
        const QVariant debit = QVariant::fromValue(Currency::fromUnits(qint64(random.bounded(30)) * 2500 - 20000));
        const QString details = names.at(int(random.bounded(names.size())));
        db.execute(QStringLiteral("INSERT INTO Trans (ClientID, TransDate, ChkNo, FileNo, CName, Details, Debit, "
                                  "Deposit, Status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'C')"),
                   {client, date, check.isEmpty() ? QVariant() : QVariant(check), QStringLiteral("F-%1").arg(client),
                    name, details.isEmpty() ? QVariant() : QVariant(details), debit,
                    QVariant::fromValue(Currency::fromUnits(qint64(random.bounded(4)) * 10000))});
    }
    db.commit();
}

// A feed of every item in entry order, as the search window makes it.
std::unique_ptr<QueryGridFeed> transFeed(Database& db)
{
    return std::make_unique<QueryGridFeed>(
        db, QueryGridFeed::Query{QStringLiteral("Trans"), Columns, QString(), {}, QStringLiteral("Trans.rowid")}, true,
        QStringLiteral("MM/dd/yyyy"));
}

QString cells(const FlexGrid& g)
{
    QStringList out;
    for (int r = 0; r < g.rows(); ++r) {
        QStringList row;
        for (int c = 0; c < g.cols(); ++c) {
            QString cell = g.textMatrix(r, c);
            if (g.cellForeColorAt(r, c).isValid())
                cell += QStringLiteral("{red}");
            if (g.hasCellKeyAt(r, c))
                cell += QStringLiteral("{") + g.cellKeyAt(r, c) + QStringLiteral("}");
            row << cell;
        }
        out << row.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace

class tst_QueryGridFeed : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsAndSortsAsTheHeldGrid_data();
    void showsAndSortsAsTheHeldGrid();
    void rowsComeInChunksAndMemoryStaysWithTheBlocksHeld();
    void noRowsLeavesTheHeadingsOverOneBlankRow();
    void aDateWrittenBetweenSortsIsSortedByItsDay();
    void aWriteBeforeTheRestIsReadShowsTheRowsAsTheyAreNow();
    void aNameSortShowsItsFirstRowsBeforeTheWholeOrder_data();
    void aNameSortShowsItsFirstRowsBeforeTheWholeOrder();
    void everyFailedReadIsSaidAfterABadValue();
};

void tst_QueryGridFeed::showsAndSortsAsTheHeldGrid_data()
{
    // Each step: grid column, then "d" date sort, "n" numeric, "t" text
    // (heading clicks), or a FlexGrid sort code.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("as filled") << QStringList{};
    QTest::newRow("text, twice") << QStringList{"2t", "2t"};
    QTest::newRow("numbers") << QStringList{"4n", "6n", "6n", "7n"};
    QTest::newRow("dates") << QStringList{"3d", "3d", "3d"};
    // One stored date with a time: dates are compared by their day.
    QTest::newRow("dates, one with a time") << QStringList{"withTime", "2t", "3d", "3d", "5t", "3d"};
    QTest::newRow("ties keep the order before") << QStringList{"3d", "2t", "5t", "6n", "2t"};
    QTest::newRow("row numbers as text") << QStringList{"5t", "0t", "0t"};
    QTest::newRow("active as text") << QStringList{"8t", "4n"};
    QTest::newRow("other codes") << QStringList{"2:5", "5:6", "4:1", "2:2", "6:4"};
    // Names that are Null beside names that are empty: both show blank and
    // sort as one, ties kept in the order before.
    QTest::newRow("blank and Null names") << QStringList{"nullNames", "3d", "2t", "2t", "2:5", "5:6"};
}

void tst_QueryGridFeed::showsAndSortsAsTheHeldGrid()
{
    QFETCH(QStringList, steps);
    StartingDatabase fx;
    try {
        fill(fx.db(), 400);
        if (steps.value(0) == QLatin1String("withTime")) {
            steps.removeFirst();
            fx.db().execute(QStringLiteral("UPDATE Trans SET TransDate = '2020-01-05 10:00:00' WHERE rowid = 7"));
        }
        if (steps.value(0) == QLatin1String("nullNames")) {
            steps.removeFirst();
            fx.db().execute(QStringLiteral("UPDATE Trans SET CName = NULL WHERE rowid % 2 = 0 AND CName = ''"));
            fx.db().execute(QStringLiteral("UPDATE Trans SET Details = '' WHERE rowid % 3 = 0 AND Details IS NULL"));
        }
    } catch (const DbError& e) {
        QFAIL(qPrintable(e.description()));
    }

    FlexGrid held;
    FlexGrid fed;
    Recordset rs = fx.db().query(QStringLiteral("SELECT %1 FROM Trans ORDER BY Trans.rowid").arg(Columns.join(", ")));
    QVERIFY(Module1::PopulateFlexGrid(held, rs, false, true, QPixmap(), QStringLiteral("MM/dd/yyyy")));
    auto feed = transFeed(fx.db());
    QueryGridFeed* f = feed.get();
    QVERIFY(Module1::ShowQueryInGrid(fed, std::move(feed)));
    QVERIFY(fed.gridModel()->feed());
    // The first screen at once, the rest from the event loop.
    QTRY_VERIFY(f->complete());
    QCOMPARE(fed.rows(), held.rows());
    QCOMPARE(cells(fed), cells(held));
    for (int c = 0; c < held.cols(); ++c)
        QCOMPARE(fed.colAlignment(c), held.colAlignment(c));

    for (const QString& step : steps) {
        const int col = step.section(QRegularExpression("[a-z:]"), 0, 0).toInt();
        for (FlexGrid* g : {&held, &fed}) {
            g->setCol(col);
            if (step.contains(QLatin1Char(':'))) {
                g->setSort(step.section(QLatin1Char(':'), 1).toInt());
            } else {
                const auto kind = step.endsWith(QLatin1Char('d')) ? Module1::HeadingSortKind::Date
                    : step.endsWith(QLatin1Char('n'))              ? Module1::HeadingSortKind::Numeric
                                                                    : Module1::HeadingSortKind::Text;
                Module1::SortByHeading(*g, kind, QStringLiteral("MM/dd/yyyy"));
            }
        }
        QCOMPARE(fed.tag(), held.tag());
        QCOMPARE(fed.col(), held.col());
        QCOMPARE(cells(fed), cells(held));
    }
    QVERIFY(fed.gridModel()->feed());   // still read on demand
}

void tst_QueryGridFeed::rowsComeInChunksAndMemoryStaysWithTheBlocksHeld()
{
    StartingDatabase fx;
    const int rows = QueryGridFeed::FirstChunk * 3 + 17;
    fill(fx.db(), rows);
    FlexGrid fed;
    auto feed = transFeed(fx.db());
    QueryGridFeed* f = feed.get();
    QVERIFY(Module1::ShowQueryInGrid(fed, std::move(feed)));
    // The first rows at once, the rest from the event loop.
    QCOMPARE(fed.rows(), QueryGridFeed::FirstChunk + 1);
    QVERIFY(!f->complete());
    QTRY_VERIFY(f->complete());
    QCOMPARE(fed.rows(), rows + 1);
    const int last = int(fx.db().scalar(QStringLiteral("SELECT max(rowid) FROM Trans")).toLongLong());
    QCOMPARE(fed.textMatrix(rows, 0), QString::number(rows));
    QCOMPARE(fed.textMatrix(rows, 2),
             fx.db().scalar(QStringLiteral("SELECT cName FROM Trans WHERE rowid = ?"), {last}).toString());

    // Reading every row keeps only a few blocks of rows.
    for (int r = 1; r <= rows; ++r)
        QVERIFY(!fed.textMatrix(r, 1).isEmpty());

    // A sort keeps the count while its rows are read, first those in view.
    FlexGrid held;
    Recordset rs = fx.db().query(QStringLiteral("SELECT %1 FROM Trans ORDER BY Trans.rowid").arg(Columns.join(", ")));
    QVERIFY(Module1::PopulateFlexGrid(held, rs, false, true, QPixmap(), QStringLiteral("MM/dd/yyyy")));
    for (FlexGrid* g : {&held, &fed}) {
        g->setCol(3);
        Module1::SortByHeading(*g, Module1::HeadingSortKind::Date, QStringLiteral("MM/dd/yyyy"));
        g->setCol(5);
        Module1::SortByHeading(*g, Module1::HeadingSortKind::Text);
    }
    QCOMPARE(fed.rows(), rows + 1);
    QVERIFY(!f->complete());
    QCOMPARE(fed.textMatrix(rows, 5), held.textMatrix(rows, 5));   // the last row, read on demand
    QCOMPARE(cells(fed), cells(held));
    QTRY_VERIFY(f->complete());
    QCOMPARE(fed.rows(), rows + 1);
    // Writing a size ends the feed: an ordinary grid again.
    fed.setRows(3);
    QVERIFY(!fed.gridModel()->feed());
    QCOMPARE(fed.rows(), 3);
    QCOMPARE(fed.textMatrix(1, 1), QString());
}

void tst_QueryGridFeed::noRowsLeavesTheHeadingsOverOneBlankRow()
{
    StartingDatabase fx;
    FlexGrid fed;
    fed.setTag(QStringLiteral("03,07"));
    auto feed = std::make_unique<QueryGridFeed>(
        fx.db(), QueryGridFeed::Query{QStringLiteral("Trans"), Columns, QStringLiteral("Details = ?"), {"O'Brien"},
                                      QStringLiteral("Trans.rowid")},
        true, QStringLiteral("MM/dd/yyyy"));
    QVERIFY(!Module1::ShowQueryInGrid(fed, std::move(feed)));
    QCOMPARE(fed.rows(), 2);
    QCOMPARE(fed.textMatrix(0, 3), QStringLiteral("TransDate"));
    QCOMPARE(fed.textMatrix(1, 2), QString());
    QCOMPARE(fed.tag(), QStringLiteral("03,07"));
    QVERIFY(!fed.gridModel()->feed());
}

void tst_QueryGridFeed::aDateWrittenBetweenSortsIsSortedByItsDay()
{
    // Sorted once while every stored date is a plain yyyy-mm-dd, then a date
    // is written as shown: the next sort still orders by the day.
    StartingDatabase fx;
    fill(fx.db(), 400);
    FlexGrid fed;
    QVERIFY(Module1::ShowQueryInGrid(
        fed, transFeed(fx.db())));
    fed.setCol(3);
    QVERIFY(Module1::SortByHeading(fed, Module1::HeadingSortKind::Date, QStringLiteral("MM/dd/yyyy")));
    QCOMPARE(fed.textMatrix(fed.rows() - 1, 3), QStringLiteral("02/09/2020"));
    fx.db().execute(QStringLiteral("UPDATE Trans SET TransDate = '01/15/2021' WHERE rowid = 7"));
    fed.setCol(3);
    QVERIFY(!Module1::SortByHeading(fed, Module1::HeadingSortKind::Date, QStringLiteral("MM/dd/yyyy")));
    QCOMPARE(fed.textMatrix(1, 3), QStringLiteral("01/15/2021"));
    QCOMPARE(fed.textMatrix(1, 0), QStringLiteral("7"));
    QCOMPARE(fed.textMatrix(2, 3), QStringLiteral("02/09/2020"));
}

void tst_QueryGridFeed::aWriteBeforeTheRestIsReadShowsTheRowsAsTheyAreNow()
{
    // The first rows are read with their cells at once; a row among them
    // goes before the ids of the rest are read: the list shows it gone.
    StartingDatabase fx;
    fill(fx.db(), QueryGridFeed::FirstChunk * 2);
    FlexGrid fed;
    auto feed = transFeed(fx.db());
    QueryGridFeed* f = feed.get();
    QVERIFY(Module1::ShowQueryInGrid(fed, std::move(feed)));
    QCOMPARE(fed.rows(), QueryGridFeed::FirstChunk + 1);
    fx.db().execute(QStringLiteral("DELETE FROM Trans WHERE rowid = 3"));
    QTRY_VERIFY(f->complete());
    QTRY_COMPARE(fed.rows(), QueryGridFeed::FirstChunk * 2);

    FlexGrid held;
    Recordset rs = fx.db().query(QStringLiteral("SELECT %1 FROM Trans ORDER BY Trans.rowid").arg(Columns.join(", ")));
    QVERIFY(Module1::PopulateFlexGrid(held, rs, false, true, QPixmap(), QStringLiteral("MM/dd/yyyy")));
    QCOMPARE(cells(fed), cells(held));
}

void tst_QueryGridFeed::aNameSortShowsItsFirstRowsBeforeTheWholeOrder_data()
{
    // Sort codes given in turn to the name column.
    QTest::addColumn<QList<int>>("codes");
    QTest::newRow("case-sensitive text, then descending") << QList<int>{7, 8, 7};
    QTest::newRow("text without case, then descending") << QList<int>{5, 6};
    QTest::newRow("generic, then descending") << QList<int>{1, 2};
}

void tst_QueryGridFeed::aNameSortShowsItsFirstRowsBeforeTheWholeOrder()
{
    // The first screen of a sort the database must make over every row
    // comes from the first rows alone; scrolling on reads the whole order.
    // Either way the rows stand as the grid's own sort puts them.
    QFETCH(QList<int>, codes);
    StartingDatabase fx;
    fill(fx.db(), QueryGridFeed::FirstChunk * 6);
    const QStringList names = {QStringLiteral("王伟"),     QStringLiteral("李娜"),     QStringLiteral("Zoë"),
                               QStringLiteral("zoe"),      QStringLiteral("o'brien"),  QStringLiteral("O'BRIEN"),
                               QStringLiteral("Ängström"), QStringLiteral("angstrom"), QString()};
    for (int i = 0; i < names.size(); ++i)
        fx.db().execute(QStringLiteral("UPDATE Trans SET CName = ? WHERE rowid % ? = ?"),
                        {names.at(i).isNull() ? QVariant() : QVariant(names.at(i)), names.size() + 3, i});
    FlexGrid held;
    Recordset rs = fx.db().query(QStringLiteral("SELECT %1 FROM Trans ORDER BY Trans.rowid").arg(Columns.join(", ")));
    QVERIFY(Module1::PopulateFlexGrid(held, rs, false, true, QPixmap(), QStringLiteral("MM/dd/yyyy")));
    FlexGrid fed;
    auto feed = transFeed(fx.db());
    QueryGridFeed* f = feed.get();
    QVERIFY(Module1::ShowQueryInGrid(fed, std::move(feed)));
    QTRY_VERIFY(f->complete());
    for (int code : codes) {
        for (FlexGrid* g : {&held, &fed}) {
            g->setCol(2);
            g->setSort(code);
        }
        // Only the first rows' ids are known: the screen shows them.
        QVERIFY(!f->complete());
        QCOMPARE(fed.rows(), held.rows());
        for (int r = 1; r <= QueryGridFeed::FirstChunk; ++r)
            for (int c = 0; c < held.cols(); ++c)
                QCOMPARE(fed.textMatrix(r, c), held.textMatrix(r, c));
        QVERIFY(!f->complete());
        // Scrolled through to the end.
        QCOMPARE(cells(fed), cells(held));
        QTRY_VERIFY(f->complete());
        QCOMPARE(cells(fed), cells(held));
    }
}

// A value that is no amount is said once, however often its rows are read;
// each read that fails after it is said, with its reason.
void tst_QueryGridFeed::everyFailedReadIsSaidAfterABadValue()
{
    LoggedTestApp app;
    StartingDatabase fx;
    fill(fx.db(), QueryGridFeed::FirstChunk * 3);
    fx.db().execute(QStringLiteral("UPDATE Trans SET Debit = 'n/a' WHERE rowid = 2"));
    ScriptedPrompts prompts;
    prompts.expectMsgBoxContaining(QStringLiteral("Error : 13 - "), Vb::OK).withStyle(Vb::OKOnly | Vb::Critical);
    FlexGrid fed;
    auto feed = transFeed(fx.db());
    QueryGridFeed* f = feed.get();
    QVERIFY(Module1::ShowQueryInGrid(fed, std::move(feed)));
    EventLoopWait::until([&] { return f->complete() && prompts.records().size() == 1; });
    QVERIFY(prompts.verifyDone());

    // The table goes from under the list: reading rows not read yet fails.
    fx.db().execute(QStringLiteral("ALTER TABLE Trans RENAME TO TransAway"));
    prompts.expectMsgBoxContaining(QStringLiteral("no such table: Trans"), Vb::OK).withStyle(Vb::OKOnly | Vb::Critical);
    QCOMPARE(fed.textMatrix(QueryGridFeed::FirstChunk + 10, 2), QString());
    QCoreApplication::processEvents();
    QVERIFY(prompts.verifyDone());
    QCOMPARE(prompts.records().size(), 2);

    // Each read that fails is said, not only the first.
    prompts.expectMsgBoxContaining(QStringLiteral("no such table: Trans"), Vb::OK).withStyle(Vb::OKOnly | Vb::Critical);
    QCOMPARE(fed.textMatrix(QueryGridFeed::FirstChunk * 2 + 10, 2), QString());
    QCoreApplication::processEvents();
    QVERIFY(prompts.verifyDone());
    QCOMPARE(prompts.records().size(), 3);
}

QTEST_MAIN(tst_QueryGridFeed)
#include "tst_QueryGridFeed.moc"
