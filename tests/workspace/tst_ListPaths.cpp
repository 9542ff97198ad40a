// Every way a list reaches a grid shows and sorts the same rows alike: the
// fill from a query, the fill from rows held in memory, the grid fed by its
// query on demand, the workspace's client list and the master ledger's rows.
// The same items (odd values among them) go through every path; the cells,
// their stored dates, the order after each heading sort and what is said of
// values that cannot be shown or sorted are compared.

#include "core/FillFailures.h"
#include "core/GridHelpers.h"
#include "core/HeldRows.h"
#include "core/QueryGridFeed.h"
#include "platform/Currency.h"
#include "platform/Database.h"
#include "platform/DbError.h"
#include "platform/FlexGrid.h"
#include "platform/FlexGridModel.h"
#include "platform/Recordset.h"
#include "support/ScriptedPrompts.h"
#include "support/StartingDatabase.h"
#include "transactions/LedgerSheetRows.h"
#include "workspace/ClientListRows.h"
#include "workspace/RowSnapshot.h"

#include <QtTest>
#include <memory>

namespace {

const QString Format = QStringLiteral("MM/dd/yyyy");
const QStringList Columns = {"TransID", "TransDate AS TDate", "ChkNo",   "FileNo", "CName", "Status",
                             "Debit",   "Deposit AS Credit",  "ClientID"};
constexpr int Fields = 9;

QString sql()
{
    return QStringLiteral("SELECT %1 FROM Trans ORDER BY TransID").arg(Columns.join(QStringLiteral(", ")));
}

// Items with names in many scripts, check numbers that are and are not
// numbers, Null values, dates with and without a time and texts that are no
// date, amounts stored as they should not be.
void fill(Database& db, int items)
{
    const QStringList names = {"O'Brien",     "o'brien", "Zoë Müller", "王小明", "שלום עולם", "😀 Emoji Ltd",
                               "𝐀𝐁 Holdings", "apple",   "Apple",      "",       "Núñez"};
    const QStringList checks = {"1001", "12", "012", "A5", "", " 7 ", "-3", "1e3", "99.50", "١٢"};
    db.begin();
    for (int i = 0; i < items; ++i) {
        QVariant date = QDate(2019, 1, 1).addDays((i * 37) % 900);
        if (i % 17 == 0)
            date = QVariant();
        else if (i % 23 == 0)
            date = QStringLiteral("someday");
        else if (i % 29 == 0)
            date = QStringLiteral("2021-02-30");
        else if (i % 31 == 0)
            date = QStringLiteral("2021-03-04 10:20:30");
        const QVariant chkNo = i % 13 == 0 ? QVariant() : QVariant(checks.at(i % checks.size()));
        const QVariant name = i % 19 == 0 ? QVariant() : QVariant(names.at(i % names.size()));
        QVariant debit = QVariant::fromValue(Currency::fromUnits(qint64(i % 9 - 4) * 12345));
        if (i % 41 == 0)
            debit = QStringLiteral("lots");
        else if (i % 11 == 0)
            debit = QVariant::fromValue(Currency());
        QVariant deposit = QVariant::fromValue(Currency::fromCents(i * 100 + 1));
        if (i % 43 == 0)
            deposit = 1.5; // not a whole number of units
        db.execute(QStringLiteral("INSERT INTO Trans (ClientID, TransDate, ChkNo, FileNo, CName, Debit, Deposit, "
                                  "Status) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {1 + i % 5, date, chkNo, QStringLiteral("F-%1").arg(i % 7), name, debit, deposit,
                    i % 2 ? QStringLiteral("NC") : QStringLiteral("C")});
    }
    db.commit();
}

// One list path: its grid and the grid column of field 0.
struct Path {
    QString name;
    std::unique_ptr<FlexGrid> grid = std::make_unique<FlexGrid>();
    int offset = 1;
};

// The data rows as shown: each field's text and the date kept with it.
QStringList shown(const Path& p)
{
    QStringList rows;
    const FlexGrid& g = *p.grid;
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        QStringList row;
        for (int j = 0; j < Fields; ++j) {
            const int c = j + p.offset;
            row << g.textMatrix(r, c) + (g.hasCellKeyAt(r, c) ? QStringLiteral("{") + g.cellKeyAt(r, c) + "}" : "");
        }
        rows << row.join(QLatin1Char('|'));
    }
    return rows;
}

// Everything said while `work` runs (each box answered OK), the events
// that say it late included.
template <class Work>
QStringList said(Work work)
{
    ScriptedPrompts prompts([](const ScriptedPrompts::Failure&) {});
    work();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    return prompts.msgBoxTexts();
}

} // namespace

class tst_ListPaths : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyPathShowsSortsAndSaysAlike_data();
    void everyPathShowsSortsAndSaysAlike();
};

void tst_ListPaths::everyPathShowsSortsAndSaysAlike_data()
{
    // Each step: field, then "d" date sort, "n" numeric, "t" text.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("as read") << QStringList{};
    QTest::newRow("check numbers") << QStringList{"2n", "2n"};
    QTest::newRow("names, then file numbers") << QStringList{"4t", "3t", "4t"};
    QTest::newRow("dates") << QStringList{"1d", "1d"};
    QTest::newRow("amounts, ties kept") << QStringList{"5t", "6n", "7n", "6n"};
    QTest::newRow("a date sort of texts") << QStringList{"4d"};
}

void tst_ListPaths::everyPathShowsSortsAndSaysAlike()
{
    QFETCH(QStringList, steps);
    StartingDatabase fx;
    // More rows than the fed grid reads with its first screen.
    fill(fx.db(), 400);

    Path query{QStringLiteral("fill from the query")};
    Path held{QStringLiteral("fill from held rows")};
    Path fed{QStringLiteral("grid fed by its query")};
    Path clients{QStringLiteral("client list rows")};
    Path ledger{QStringLiteral("master ledger rows"), std::make_unique<FlexGrid>(), 0};
    std::vector<Path*> paths = {&query, &held, &fed, &clients, &ledger};
    std::vector<QStringList> fillSaid;

    RowSnapshot snapshot;
    snapshot.open(fx.db(), sql());
    fillSaid.push_back(said([&] {
        Recordset rs = fx.db().query(sql());
        QVERIFY(Module1::PopulateFlexGrid(*query.grid, rs, false, false, QPixmap(), Format));
    }));
    fillSaid.push_back(said([&] {
        HeldRows rows = snapshot.gridRows();
        QVERIFY(Module1::PopulateFlexGrid(*held.grid, rows, false, false, QPixmap(), Format));
    }));
    fillSaid.push_back(said([&] {
        QueryGridFeed::Query q{QStringLiteral("Trans"), Columns, QString(), {}, QStringLiteral("TransID")};
        QVERIFY(Module1::ShowQueryInGrid(*fed.grid, std::make_unique<QueryGridFeed>(fx.db(), q, false, Format)));
        // Every row read once, as scrolling to the end reads them.
        (void)shown(fed);
    }));
    fillSaid.push_back(said([&] {
        auto rows = std::make_unique<ClientListRows>(snapshot.fieldNames(), snapshot.declaredTypes(),
                                                     snapshot.sharedRows(), snapshot.source(), false, Format);
        const ClientListRows* listed = rows.get();
        const std::vector<int> alignments = rows->alignments();
        QVERIFY(Module1::ShowRowsInGrid(*clients.grid, std::move(rows), snapshot.fieldNames(), alignments,
                                        [listed] { listed->reportFailures(); }));
    }));
    FillFailures ledgerFailures;
    {
        FlexGrid& g = *ledger.grid;
        g.setFixedRows(1);
        g.setFixedCols(0);
        g.setCols(LedgerSheetRows::Columns);
        g.setRows(1);
        auto rows = std::make_unique<LedgerSheetRows>(QPixmap(), QPixmap(), Format);
        Recordset rs = fx.db().query(sql());
        rows->readRows(rs, Fields, -1, ledgerFailures);
        g.setFeed(std::move(rows));
    }

    // The cells, and the stored dates kept with them.
    const QStringList expected = shown(query);
    QCOMPARE(expected.size(), 400);
    for (Path* p : paths)
        QVERIFY2(shown(*p) == expected, qPrintable(p->name));
    for (const char* text : {"someday", "2021-02-30", "lots", "王小明", "𝐀𝐁 Holdings", "0.00"})
        QVERIFY2(expected.join(QLatin1Char('\n')).contains(QString::fromUtf8(text)), text);

    // What could not be shown as its column says is said once a fill, the
    // first value and how many; the fed grid, which reads rows as they are
    // shown, says the first value it meets.
    QCOMPARE(fillSaid[0].size(), 1);
    QVERIFY(fillSaid[0].at(0).contains(QStringLiteral("more values shown as stored")));
    QCOMPARE(fillSaid[1], fillSaid[0]);
    QCOMPARE(fillSaid[3], fillSaid[0]);
    QCOMPARE(ledgerFailures.count() > 1, true);
    QVERIFY2(fillSaid[0].at(0).contains(ledgerFailures.description()), qPrintable(ledgerFailures.description()));
    const QString first = QStringLiteral("The value of field 'Debit' is not an amount of money.");
    QVERIFY(fillSaid[0].at(0).contains(first));
    QCOMPARE(fillSaid[2].size(), 1);
    QVERIFY(fillSaid[2].at(0).contains(first));

    for (const QString& step : steps) {
        const int field = step.left(step.size() - 1).toInt();
        const auto kind = step.endsWith(QLatin1Char('d')) ? Module1::HeadingSortKind::Date
            : step.endsWith(QLatin1Char('n'))             ? Module1::HeadingSortKind::Numeric
                                                          : Module1::HeadingSortKind::Text;
        std::vector<QStringList> sortSaid;
        for (Path* p : paths) {
            sortSaid.push_back(said([&] {
                p->grid->setCol(field + p->offset);
                Module1::SortByHeading(*p->grid, kind, Format);
            }));
        }
        const QStringList order = shown(query);
        for (Path* p : paths)
            QVERIFY2(shown(*p) == order, qPrintable(p->name + QStringLiteral(" after ") + step));
        // A date sort of texts that are no date says so, once, on every path.
        for (size_t i = 1; i < paths.size(); ++i) {
            QVERIFY2(sortSaid[i] == sortSaid[0], qPrintable(paths[i]->name + QStringLiteral(" after ") + step));
        }
        if (kind == Module1::HeadingSortKind::Date) {
            QCOMPARE(sortSaid[0].size(), 1);
            QVERIFY(sortSaid[0].at(0).contains(QStringLiteral("is not a date")));
        } else {
            QCOMPARE(sortSaid[0].size(), 0);
        }
    }
}

QTEST_MAIN(tst_ListPaths)
#include "tst_ListPaths.moc"
