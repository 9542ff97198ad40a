// Every way a list reaches a grid shows and sorts the same rows alike: the
// fill from a query, the fill from rows held in memory, the grid fed by its
// query on demand, the workspace's client list and the master ledger's rows.
// The same items (odd values among them) go through every path; the cells,
// their stored dates, colours and column alignments, the order after each
// heading sort and what is said of values that cannot be shown or sorted are
// compared, the master ledger's own report and the transaction layout's
// fills included.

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
#include "transactions/frmLedgerSheet.h"
#include "workspace/ClientListRows.h"
#include "workspace/RowSnapshot.h"

#include <QtTest>
#include <memory>

namespace {

const QString Format = QStringLiteral("MM/dd/yyyy");
// The shown fields, then the client's Active flag (Null for client 5).
const QStringList Columns = {"TransID",  "TransDate AS TDate",
                             "ChkNo",    "FileNo",
                             "CName",    "Status",
                             "Debit",    "Deposit AS Credit",
                             "ClientID", "CASE WHEN ClientID = 5 THEN NULL ELSE ClientID % 2 END AS Active"};
constexpr int Fields = 9;
constexpr int ActiveField = 9;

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
    // Check numbers of a migrated book run to 16 digits and more, past the
    // digits a double keeps.
    const QStringList longChecks = {"9999999999999999",  "9999999999999998",  "12345678901234567",
                                    "12345678901234566", "-9007199254740993", "-9007199254740992"};
    const QStringList checks =
        QStringList{"1001", "12", "012", "A5", "", " 7 ", "-3", "1e3", "99.50", "١٢"} + longChecks;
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

// The data rows as shown: each field's text, the date kept with it and
// whether it is red ("!"); `money` false leaves out the colour of Debit and
// Credit (the master ledger never paints them).
QStringList shown(const Path& p, bool money = true)
{
    QStringList rows;
    const FlexGrid& g = *p.grid;
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        QStringList row;
        for (int j = 0; j < Fields; ++j) {
            const int c = j + p.offset;
            QString cell = g.textMatrix(r, c);
            if (g.hasCellKeyAt(r, c))
                cell += QStringLiteral("{") + g.cellKeyAt(r, c) + QStringLiteral("}");
            if ((money || (j != 6 && j != 7)) && g.cellForeColorAt(r, c) == FlexGrid::fromOleColor(255))
                cell += QStringLiteral("!");
            row << cell;
        }
        rows << row.join(QLatin1Char('|'));
    }
    return rows;
}

// Each field column's alignment code.
QList<int> alignments(const Path& p)
{
    QList<int> codes;
    for (int j = 0; j < Fields; ++j)
        codes << p.grid->colAlignment(j + p.offset);
    return codes;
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

// Every list path over the items of `db`, and what each said while it was made.
struct Lists {
    Path query{QStringLiteral("fill from the query")};
    Path held{QStringLiteral("fill from held rows")};
    Path fed{QStringLiteral("grid fed by its query")};
    Path clients{QStringLiteral("client list rows")};
    Path ledger{QStringLiteral("master ledger rows"), std::make_unique<FlexGrid>(), 0};
    std::vector<Path*> paths = {&query, &held, &fed, &clients, &ledger};
    std::vector<QStringList> fillSaid;
    FillFailures ledgerFailures;
    RowSnapshot snapshot;

    explicit Lists(Database& db)
    {
        snapshot.open(db, sql());
        fillSaid.push_back(said([&] {
            Recordset rs = db.query(sql());
            QVERIFY(Module1::PopulateFlexGrid(*query.grid, rs, false, true, QPixmap(), Format));
        }));
        fillSaid.push_back(said([&] {
            HeldRows rows = snapshot.gridRows();
            QVERIFY(Module1::PopulateFlexGrid(*held.grid, rows, false, true, QPixmap(), Format));
        }));
        fillSaid.push_back(said([&] {
            QueryGridFeed::Query q{QStringLiteral("Trans"), Columns, QString(), {}, QStringLiteral("TransID")};
            QVERIFY(Module1::ShowQueryInGrid(*fed.grid, std::make_unique<QueryGridFeed>(db, q, true, Format)));
            // Every row read once, as scrolling to the end reads them.
            (void)shown(fed);
        }));
        fillSaid.push_back(said([&] {
            auto rows = std::make_unique<ClientListRows>(snapshot.fieldNames(), snapshot.declaredTypes(),
                                                         snapshot.sharedRows(), snapshot.source(), true, Format);
            const ClientListRows* listed = rows.get();
            const std::vector<int> alignments = rows->alignments();
            QVERIFY(Module1::ShowRowsInGrid(*clients.grid, std::move(rows), snapshot.fieldNames(), alignments,
                                            [listed] { listed->reportFailures(); }));
        }));
        FlexGrid& g = *ledger.grid;
        g.setFixedRows(1);
        g.setFixedCols(0);
        g.setCols(LedgerSheetRows::Columns);
        g.setRows(1);
        auto rows = std::make_unique<LedgerSheetRows>(QPixmap(), QPixmap(), Format);
        Recordset rs = db.query(sql());
        rows->readRows(rs, Fields, ActiveField, ledgerFailures);
        g.setFeed(std::move(rows));
    }
};

} // namespace

class tst_ListPaths : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyPathShowsSortsAndSaysAlike_data();
    void everyPathShowsSortsAndSaysAlike();
    void aValueThatIsNoDateIsSaidWithItsSource();
    void theLedgerSaysTheListsNumber();
    void theTransactionLayoutShowsAndSaysAlike();
};

void tst_ListPaths::everyPathShowsSortsAndSaysAlike_data()
{
    // Each step: field, then "d" date sort, "n" numeric, "t" text.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("nulls"); // a column made Null in every item
    QTest::newRow("as read") << QStringList{} << "";
    QTest::newRow("check numbers") << QStringList{"2n", "2n"} << "";
    QTest::newRow("check numbers as text") << QStringList{"2t", "2n"} << "";
    QTest::newRow("names, then file numbers") << QStringList{"4t", "3t", "4t"} << "";
    QTest::newRow("dates") << QStringList{"1d", "1d"} << "";
    QTest::newRow("amounts, ties kept") << QStringList{"5t", "6n", "7n", "6n"} << "";
    QTest::newRow("a date sort of texts") << QStringList{"4d"} << "";
    QTest::newRow("a column of nothing but Null") << QStringList{"3t", "4t"} << "FileNo";
}

void tst_ListPaths::everyPathShowsSortsAndSaysAlike()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, nulls);
    StartingDatabase fx;
    // More rows than the fed grid reads with its first screen.
    fill(fx.db(), 400);
    if (!nulls.isEmpty())
        fx.db().execute(QStringLiteral("UPDATE Trans SET %1 = NULL").arg(nulls));
    Lists lists(fx.db());
    const std::vector<Path*>& paths = lists.paths;
    const std::vector<QStringList>& fillSaid = lists.fillSaid;

    // The cells, the stored dates kept with them and their colours; the
    // ledger paints no amount.
    const QStringList expected = shown(lists.query);
    QCOMPARE(expected.size(), 400);
    for (Path* p : paths) {
        if (p == &lists.ledger)
            QVERIFY2(shown(*p, false) == shown(lists.query, false), qPrintable(p->name));
        else
            QVERIFY2(shown(*p) == expected, qPrintable(p->name));
    }
    for (const char* text : {"someday", "2021-02-30", "lots", "王小明", "𝐀𝐁 Holdings", "0.00", "9999999999999999"})
        QVERIFY2(expected.join(QLatin1Char('\n')).contains(QString::fromUtf8(text)), text);
    QVERIFY(expected.join(QLatin1Char('\n')).contains(QStringLiteral("!")));
    // The columns are aligned alike (the ledger's window aligns its own).
    for (Path* p : {&lists.held, &lists.fed, &lists.clients})
        QVERIFY2(alignments(*p) == alignments(lists.query), qPrintable(p->name));

    // What could not be shown as its column says is said once a fill, in
    // the same words and number on every path: the first value and how
    // many (the fed grid, which reads its rows as they are shown, counts
    // those read when it says them).
    QCOMPARE(fillSaid[0].size(), 1);
    QVERIFY(fillSaid[0].at(0).contains(QStringLiteral("more values shown as stored")));
    QVERIFY2(fillSaid[0].at(0).contains(QStringLiteral("rs.source=") + sql()), qPrintable(fillSaid[0].at(0)));
    const auto anyCount = [](QStringList texts) {
        static const QRegularExpression count(QStringLiteral("\\(and \\d+ more "));
        for (QString& t : texts)
            t.replace(count, QStringLiteral("(and N more "));
        return texts;
    };
    for (size_t i = 1; i < fillSaid.size(); ++i) {
        const bool fed = paths[i] == &lists.fed;
        QVERIFY2((fed ? anyCount(fillSaid[i]) == anyCount(fillSaid[0]) : fillSaid[i] == fillSaid[0]),
                 qPrintable(paths[i]->name + QStringLiteral(": ") + fillSaid[i].join(u'\n')));
    }
    QVERIFY(lists.ledgerFailures.count() > 1);
    QCOMPARE(lists.ledgerFailures.firstNumber(), 13L);
    QVERIFY2(fillSaid[0].at(0).contains(lists.ledgerFailures.description()),
             qPrintable(lists.ledgerFailures.description()));
    QVERIFY(fillSaid[0].at(0).contains(QStringLiteral("The value of field 'Debit' is not an amount of money.")));
    QVERIFY(fillSaid[0].at(0).contains(QStringLiteral(" 13 - ")));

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
        const QStringList order = shown(lists.query, false);
        for (Path* p : paths)
            QVERIFY2(shown(*p, false) == order, qPrintable(p->name + QStringLiteral(" after ") + step));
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

void tst_ListPaths::aValueThatIsNoDateIsSaidWithItsSource()
{
    StartingDatabase fx;
    fx.db().execute(QStringLiteral("INSERT INTO Trans (ClientID, TransDate, ChkNo, CName, Debit, Deposit, Status) "
                                   "VALUES (1, 'someday', '1001', 'O''Brien', 0, 0, 'NC')"));
    Lists lists(fx.db());
    for (size_t i = 0; i < lists.paths.size() - 1; ++i) {
        const QStringList& s = lists.fillSaid[i];
        QCOMPARE(s.size(), 1);
        QVERIFY2(s.at(0).contains(QStringLiteral("is not a date")), qPrintable(s.at(0)));
        QVERIFY2(s.at(0).contains(QStringLiteral("rs.source=") + sql() + QStringLiteral("\r\nTrabDB=False")),
                 qPrintable(lists.paths[i]->name + QStringLiteral(": ") + s.at(0)));
    }
    QCOMPARE(lists.ledgerFailures.count(), 1);
    QCOMPARE(lists.ledgerFailures.firstNumber(), 13L);
}

void tst_ListPaths::theLedgerSaysTheListsNumber()
{
    StartingDatabase fx;
    fill(fx.db(), 120);
    for (int id = 1; id <= 5; ++id)
        fx.db().execute(QStringLiteral("INSERT INTO Client (ClientID, FName, FileNo, Active, DateOpened, Cleared) "
                                       "VALUES (?, ?, ?, 1, '2019-01-01', '')"),
                        {id, QStringLiteral("Client %1").arg(id), QStringLiteral("F-%1").arg(id)});
    QStringList fillSaid;
    {
        // The same items, through the query the fill reads.
        Recordset rs = fx.db().query(frmLedgerSheet::loadingQuery());
        FlexGrid grid;
        fillSaid = said([&] { Module1::PopulateFlexGrid(grid, rs, false, false, QPixmap(), Format); });
    }
    frmLedgerSheet ledger;
    const QStringList ledgerSaid = said([&] { ledger.Form_Load(); });
    QCOMPARE(fillSaid.size(), 1);
    QCOMPARE(ledgerSaid.size(), 1);
    // The ledger says it under its own procedure, with the number and the
    // words every list says.
    const QString words = fillSaid.at(0).section(QStringLiteral(" Module - "), 0, 0);
    QVERIFY2(ledgerSaid.at(0).startsWith(words), qPrintable(ledgerSaid.at(0) + QStringLiteral(" / ") + words));
    QVERIFY(ledgerSaid.at(0).contains(QStringLiteral("fLedger.PopulateFlexGrid")));
}

void tst_ListPaths::theTransactionLayoutShowsAndSaysAlike()
{
    StartingDatabase fx;
    fill(fx.db(), 200);
    RowSnapshot snapshot;
    snapshot.open(fx.db(), sql());
    // The workspace's transaction grid fills from held rows; a query gives
    // the same cells, alignments, pictures and report.
    QPixmap box(8, 8);
    box.fill(Qt::black);
    Path query{QStringLiteral("fill from the query")};
    Path held{QStringLiteral("fill from held rows")};
    const QStringList querySaid = said([&] {
        Recordset rs = fx.db().query(sql());
        QVERIFY(Module1::PopulateFlexGrid(*query.grid, rs, true, false, box, Format));
    });
    const QStringList heldSaid = said([&] {
        HeldRows rows = snapshot.gridRows();
        QVERIFY(Module1::PopulateFlexGrid(*held.grid, rows, true, false, box, Format));
    });
    QCOMPARE(shown(held), shown(query));
    QCOMPARE(alignments(held), alignments(query));
    QCOMPARE(heldSaid, querySaid);
    QCOMPARE(querySaid.size(), 1);
    QVERIFY(querySaid.at(0).contains(QStringLiteral("TrabDB=True")));
    QVERIFY(querySaid.at(0).contains(QStringLiteral("rs.source=") + sql()));

    const QStringList rows = shown(query);
    // Money by its heading only ("Debit"; "Credit" is no such heading),
    // dates in the setting with their stored value, a date column left.
    QVERIFY(QRegularExpression(QStringLiteral("^-?\\d+\\.\\d\\d$")).match(rows.at(1).section(u'|', 6, 6)).hasMatch());
    QVERIFY(rows.at(1).section(u'|', 1, 1).contains(QStringLiteral("{2019-")));
    QCOMPARE(alignments(query).at(1), int(FlexGrid::AlignLeftCenter));
    QCOMPARE(alignments(query).at(6), int(FlexGrid::AlignRightCenter));
    for (int r = 1; r < query.grid->rows(); ++r)
        QCOMPARE(held.grid->cellPictureAt(r, 3).isNull(), query.grid->cellPictureAt(r, 3).isNull());
}

QTEST_MAIN(tst_ListPaths)
#include "tst_ListPaths.moc"
