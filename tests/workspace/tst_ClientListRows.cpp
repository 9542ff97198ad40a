/*
 * Compares two grids made from one snapshot of the client query: one filled whole, which serves as
 * the reference, and one whose rows a ClientListRows feed makes on demand. Both get the same
 * steps, and then their texts, colours, keys, sort state and messages must be equal. Further tests
 * scroll the fed grid page by page, put in values that do not fit their columns, read the snapshot
 * again under a living grid and search the feed for rows. Test data comes from a seeded generator,
 * so a failure can be repeated.
 */
#include "core/GridHelpers.h"
#include "core/HeldRows.h"
#include "platform/Database.h"
#include "platform/DbError.h"
#include "platform/FlexGrid.h"
#include "platform/FlexGridModel.h"
#include "platform/MsgBoxStyle.h"
#include "support/ScriptedPrompts.h"
#include "support/StartingDatabase.h"
#include "workspace/ClientListRows.h"
#include "workspace/RowSnapshot.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Grid column 0 holds the row numbers, so field i stands in column i + 1: FName is column 2,
// Dateopened 6 and DateClosed 7. The tests use these numbers, so a changed field order means
// changing them too. Equal names have no set order in SQL, which does no harm since both grids
// take their rows from the same snapshot.
const QString ClientQuery = QStringLiteral(
    "Select ClientID, FName, FileNo, Attorney, Active, Dateopened, DateClosed, Other from Client Order By FName");
const QString Format = QStringLiteral("MM/dd/yyyy");

// Clients with names that repeat, differ only in case or accents, quote
// marks, Chinese, empty and Null names; archived and active clients, Null
// dates and file numbers that are no numbers.
void fill(Database& db, int rows)
{
    // The fixed seed gives the same clients on every run. Adding, dropping or moving a draw below
    // changes all the data after it.
    QRandomGenerator random(20261214);
    const QStringList names = {"O'Brien", "o'brien", "Zoë Müller", "王小明", "", "Éclair", "eclair", "apple", "Apple",
                               "zed", "李四", "Núñez"};
    const QStringList files = {"12", "012", "A5", "", "7", "-3", "100", " 12 "};
    const QStringList attorneys = {"Smith", "smith", "Ñúñez", "", "陈律师"};
    db.begin();
    for (int i = 0; i < rows; ++i) {
        // The range is one larger than the list; the extra value, equal to names.size(), stands
        // for a Null name.
        const int n = int(random.bounded(names.size() + 1));
        // Every fifth row gets its number added, as in "apple10" for i = 10, while the others
        // repeat the plain names and so give the sorts many ties.
        const QVariant name = n == names.size() ? QVariant() : QVariant(names.at(n) + (i % 5 ? QString() : QString::number(i)));
        const QString file = files.at(int(random.bounded(files.size())));
        // Draws 0, 1 or 2, and the remainder by 2 stores 0, 1 or 0, so about two clients in three
        // are inactive.
        const int active = int(random.bounded(3));
        const QVariant opened = random.bounded(8) == 0 ? QVariant()
                                                       : QVariant(QDate(2019, 1, 1).addDays(int(random.bounded(900))));
        const QVariant closed = random.bounded(3) == 0 ? QVariant(QDate(2022, 1, 1).addDays(int(random.bounded(90))))
                                                       : QVariant();
        // The values stand in braces, which C++ evaluates from left to right, so the draws made
        // inside them keep a fixed order.
        db.execute(QStringLiteral("INSERT INTO Client (FName, FileNo, Attorney, Active, Dateopened, DateClosed, Other) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {name, file.isEmpty() ? QVariant() : QVariant(file),
                    attorneys.at(int(random.bounded(attorneys.size()))), active % 2,
                    opened, closed, random.bounded(4) == 0 ? QVariant(QStringLiteral("note %1").arg(i)) : QVariant()});
    }
    db.commit();
}

// Puts all that is compared of a cell into one string: the text, then its own colour and its key
// in braces where it has them. A wrong colour or key thus fails the comparison even when the text
// is right.
QString cell(const FlexGrid& g, int r, int c)
{
    QString text = g.textMatrix(r, c);
    if (g.cellForeColorAt(r, c).isValid())
        text += QStringLiteral("{") + g.cellForeColorAt(r, c).name() + QStringLiteral("}");
    if (g.hasCellKeyAt(r, c))
        text += QStringLiteral("{") + g.cellKeyAt(r, c) + QStringLiteral("}");
    return text;
}

QString rowText(const FlexGrid& g, int r)
{
    QStringList row;
    for (int c = 0; c < g.cols(); ++c)
        row << cell(g, r, c);
    return row.join(QLatin1Char('|'));
}

// Starts at row 0, so the headings are compared along with the data.
QString cells(const FlexGrid& g)
{
    QStringList out;
    for (int r = 0; r < g.rows(); ++r)
        out << rowText(g, r);
    return out.join(QLatin1Char('\n'));
}

// The list filled whole into `held` and shown on demand in `fed`.
bool showBoth(RowSnapshot& rs, FlexGrid& held, FlexGrid& fed, bool markInactive)
{
    HeldRows rows = rs.gridRows();
    const bool heldRows = Module1::PopulateFlexGrid(held, rows, false, markInactive, QPixmap(), Format);
    auto feed = std::make_unique<ClientListRows>(rs.fieldNames(), rs.declaredTypes(), rs.sharedRows(), rs.source(),
                                                 markInactive, Format);
    // The grid takes the feed over below, so the plain pointer and the alignments must be taken
    // before the move. The pointer stays good as long as the grid keeps the feed.
    const ClientListRows* listed = feed.get();
    const std::vector<int> alignments = feed->alignments();
    const bool fedRows = Module1::ShowRowsInGrid(fed, std::move(feed), rs.fieldNames(), alignments,
                                                 [listed] { listed->reportFailures(); });
    // Both grids have been filled by now, whatever the first result was.
    return heldRows && fedRows;
}

} // namespace

class tst_ClientListRows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsAndSortsAsTheHeldGrid_data();
    void showsAndSortsAsTheHeldGrid();
    void rowsSeenByScrollingEqualTheFullRead();
    void oddValuesAreShownAndReportedAsTheFillDoes();
    void theRowsStayWhenTheListIsReadAgain();
    void aRowIsFoundAsTheGridFindsIt();
};

void tst_ClientListRows::showsAndSortsAsTheHeldGrid_data()
{
    // Each step: grid column, then "d" date sort, "n" numeric, "t" text
    // (heading clicks), or a FlexGrid sort code.
    QTest::addColumn<bool>("markInactive");
    // A step such as "6d" is a heading click and "2:5" is column 2 with sort code 5. The steps of
    // a row run one after another on the same grids, so each starts from the order the last one
    // left.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("as filled") << true << QStringList{};
    QTest::newRow("archived colours") << false << QStringList{};
    QTest::newRow("names, twice") << true << QStringList{"2t", "2t"};
    QTest::newRow("file numbers") << true << QStringList{"3n", "3n", "3t"};
    QTest::newRow("dates") << true << QStringList{"6d", "6d", "7d", "7d"};
    // Names, attorneys and file numbers repeat in the test data, so rows with equal values must
    // stay in the order of the sort before; an unstable sort would show up here.
    QTest::newRow("ties keep the order before") << true << QStringList{"6d", "4t", "2t", "3n", "4t"};
    QTest::newRow("row numbers") << true << QStringList{"2t", "0n", "0n", "0t"};
    QTest::newRow("other codes") << true << QStringList{"2:5", "4:6", "3:1", "2:2", "8:4", "1:3"};
}

void tst_ClientListRows::showsAndSortsAsTheHeldGrid()
{
    QFETCH(bool, markInactive);
    QFETCH(QStringList, steps);
    StartingDatabase fx;
    // More rows than the grid keeps blocks of: blocks are dropped and read again.
    const int count = FlexGridModel::FeedBlockRows * FlexGridModel::FeedBlocksHeld + 500;
    fill(fx.db(), count);
    RowSnapshot rs;
    rs.open(fx.db(), ClientQuery);
    FlexGrid held;
    FlexGrid fed;
    ScriptedPrompts prompts;
    QVERIFY(showBoth(rs, held, fed, markInactive));
    QCOMPARE(prompts.records().size(), 0);
    // Without a feed the second grid would be just another held one and the comparisons would
    // prove nothing.
    QVERIFY(fed.gridModel()->feed());
    // One row more than the clients, for the headings.
    QCOMPARE(fed.rows(), count + 1);
    QCOMPARE(fed.rows(), held.rows());
    QCOMPARE(fed.row(), held.row());
    QCOMPARE(fed.tag(), held.tag());
    QCOMPARE(cells(fed), cells(held));
    for (int c = 0; c < held.cols(); ++c) {
        QCOMPARE(fed.colAlignment(c), held.colAlignment(c));
        QCOMPARE(fed.fixedAlignment(c), held.fixedAlignment(c));
    }

    for (const QString& step : steps) {
        // Takes what stands before the first letter or colon: "6" from "6d", "2" from "2:5".
        const int col = step.section(QRegularExpression("[a-z:]"), 0, 0).toInt();
        for (FlexGrid* g : {&held, &fed}) {
            // The sort works on the current column, so this has to come first.
            g->setCol(col);
            if (step.contains(QLatin1Char(':'))) {
                g->setSort(step.section(QLatin1Char(':'), 1).toInt());
            } else {
                const auto kind = step.endsWith(QLatin1Char('d')) ? Module1::HeadingSortKind::Date
                    : step.endsWith(QLatin1Char('n'))              ? Module1::HeadingSortKind::Numeric
                                                                    : Module1::HeadingSortKind::Text;
                Module1::SortByHeading(*g, kind, Format);
            }
        }
        QCOMPARE(fed.tag(), held.tag());
        QCOMPARE(fed.col(), held.col());
        QCOMPARE(cells(fed), cells(held));
    }
    QVERIFY(fed.gridModel()->feed()); // still made on demand
    QCOMPARE(prompts.records().size(), 0);
}

void tst_ClientListRows::rowsSeenByScrollingEqualTheFullRead()
{
    StartingDatabase fx;
    fill(fx.db(), 700);
    RowSnapshot rs;
    rs.open(fx.db(), ClientQuery);
    FlexGrid held;
    FlexGrid fed;
    QVERIFY(showBoth(rs, held, fed, true));
    // Kept small so that 700 rows take many pages; the page count is checked after the loop.
    fed.resize(640, 360);
    fed.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fed));

    // Page by page from the top, as the user scrolls: every row once on
    // screen, painted, and read as the whole fill holds it.
    QStringList seen(held.rows() - 1);
    int pages = 0;
    for (int top = 1; top < fed.rows(); ++pages) {
        fed.setTopRow(top);
        // repaint draws at once, where update would only queue it, so the rows are painted before
        // their texts are read.
        fed.viewport()->repaint();
        int last = top;
        for (int r = top; r < fed.rows() && fed.rowIsVisible(r); ++r) {
            seen[r - 1] = rowText(fed, r);
            last = r;
        }
        QVERIFY(last >= top);
        // last is never below top, so the loop moves on by at least one row each time and must
        // end.
        top = last + 1;
    }
    QVERIFY(pages > 10);
    for (int r = 1; r < held.rows(); ++r)
        QCOMPARE(seen.at(r - 1), rowText(held, r));
    // The names as stored, quote marks, accents and Chinese included.
    QStringList names;
    for (int r = 1; r < held.rows(); ++r)
        names << fed.textMatrix(r, 2);
    for (const char* name : {"O'Brien", "Zoë Müller", "王小明", "Núñez"})
        QVERIFY2(names.contains(QString::fromUtf8(name)), name);
    // An empty and a null QString compare equal, so this finds a client with either an empty or a
    // Null name.
    QVERIFY(names.contains(QString()));
}

void tst_ClientListRows::oddValuesAreShownAndReportedAsTheFillDoes()
{
    StartingDatabase fx;
    fill(fx.db(), 60);
    fx.db().execute(QStringLiteral("UPDATE Client SET Dateopened = 'someday' WHERE ClientID % 7 = 0"));
    // Shaped like a date, but February has no 30th day.
    fx.db().execute(QStringLiteral("UPDATE Client SET DateClosed = '2021-02-30' WHERE ClientID % 11 = 0"));
    fx.db().execute(QStringLiteral("UPDATE Client SET Active = 'maybe' WHERE ClientID = 5"));
    // A valid date with a time of day, unlike the other values put in here.
    fx.db().execute(QStringLiteral("UPDATE Client SET Dateopened = '2021-03-04 10:20:30' WHERE ClientID = 6"));
    RowSnapshot rs;
    rs.open(fx.db(), ClientQuery);

    FlexGrid held;
    QStringList heldSaid;
    {
        // Each fill has its own prompts in its own block, so the boxes of one cannot be counted
        // for the other. That is also why showBoth is not used here.
        ScriptedPrompts prompts;
        prompts.expectMsgBoxContaining(QStringLiteral("Module1.PopulateFlexGrid"), Vb::OK);
        HeldRows rows = rs.gridRows();
        QVERIFY(Module1::PopulateFlexGrid(held, rows, false, true, QPixmap(), Format));
        QVERIFY(prompts.verifyDone());
        heldSaid = prompts.msgBoxTexts();
    }
    FlexGrid fed;
    {
        ScriptedPrompts prompts;
        // One box is expected for the whole list, however many values are odd.
        prompts.expectMsgBoxContaining(QStringLiteral("Module1.PopulateFlexGrid"), Vb::OK);
        auto feed = std::make_unique<ClientListRows>(rs.fieldNames(), rs.declaredTypes(), rs.sharedRows(), rs.source(),
                                                     true, Format);
        const ClientListRows* listed = feed.get();
        const std::vector<int> alignments = feed->alignments();
        QVERIFY(Module1::ShowRowsInGrid(fed, std::move(feed), rs.fieldNames(), alignments,
                                        [listed] { listed->reportFailures(); }));
        QVERIFY(prompts.verifyDone());
        QCOMPARE(prompts.msgBoxTexts(), heldSaid);
    }
    // value(0) gives an empty string for an empty list, so a missing message fails the check
    // instead of stopping the program.
    QVERIFY(heldSaid.value(0).contains(QStringLiteral("more values shown as stored")));
    QCOMPARE(cells(fed), cells(held));
    QVERIFY(cells(fed).contains(QStringLiteral("someday")));

    // A date sort puts them with the blank cells and says so once a sort.
    for (int round = 0; round < 2; ++round) {
        // Filled in the order of the loop: 0 is the held grid, 1 the fed one.
        QStringList said[2];
        int i = 0;
        for (FlexGrid* g : {&held, &fed}) {
            ScriptedPrompts prompts;
            prompts.expectMsgBoxContaining(QStringLiteral("is not a date"), Vb::OK);
            // Column 6 is Dateopened, where 'someday' was stored.
            g->setCol(6);
            Module1::SortByHeading(*g, Module1::HeadingSortKind::Date, Format);
            QVERIFY(prompts.verifyDone());
            said[i++] = prompts.msgBoxTexts();
        }
        QCOMPARE(said[1], said[0]);
        QCOMPARE(fed.tag(), held.tag());
        QCOMPARE(cells(fed), cells(held));
    }
}

void tst_ClientListRows::theRowsStayWhenTheListIsReadAgain()
{
    StartingDatabase fx;
    fill(fx.db(), 200);
    RowSnapshot rs;
    rs.open(fx.db(), ClientQuery);
    FlexGrid held;
    FlexGrid fed;
    QVERIFY(showBoth(rs, held, fed, true));
    // The list closed and read again (with other rows) before the grid is
    // filled anew: the grid shows what it showed.
    rs.close();
    fx.db().execute(QStringLiteral("DELETE FROM Client WHERE ClientID % 2 = 0"));
    rs.open(fx.db(), ClientQuery);
    // These cells are read after the close, the delete and the new read, so the feed must still
    // have the rows it was given and not look them up in the snapshot or the table.
    QCOMPARE(cells(fed), cells(held));
    // Makes sure the second read really brought fewer rows; otherwise the comparison above would
    // pass without showing anything.
    QVERIFY(rs.recordCount() < held.rows() - 1);
}

void tst_ClientListRows::aRowIsFoundAsTheGridFindsIt()
{
    StartingDatabase fx;
    fill(fx.db(), 300);
    RowSnapshot rs;
    rs.open(fx.db(), ClientQuery);
    FlexGrid held;
    FlexGrid fed;
    QVERIFY(showBoth(rs, held, fed, true));
    // The grid still owns the feed. The pointer is used again after the sort, which reorders the
    // rows within this same feed.
    auto* listed = dynamic_cast<ClientListRows*>(fed.gridModel()->feed());
    QVERIFY(listed);
    // The reference search: the first match from the top of the held grid, counted from 0 without
    // the heading, so grid row 1 gives 0. It gives -1 when there is no match, as findRow must.
    auto firstRow = [&](int col, const QString& text) {
        for (int r = 1; r < held.rows(); ++r)
            if (held.textMatrix(r, col) == text)
                return r - 1;
        return -1;
    };
    for (int round = 0; round < 2; ++round) {
        // The first two rows, one in the middle and the last one.
        for (int r : {1, 2, 150, held.rows() - 1}) {
            for (int col : {0, 1, 2, 3, 5, 6}) {
                const QString text = held.textMatrix(r, col);
                // The text may occur in earlier rows too, so the expected row is that of its first
                // match and not always r - 1.
                QCOMPARE(listed->findRow(col, [&](const QString& t) { return t == text; }), firstRow(col, text));
            }
        }
        QCOMPARE(listed->findRow(1, [](const QString& t) { return t == QStringLiteral("no such client"); }), -1);
        // Found where a sort put it.
        for (FlexGrid* g : {&held, &fed}) {
            // Sorts by Attorney, so the second round looks for the rows in a new order.
            g->setCol(4);
            Module1::SortByHeading(*g, Module1::HeadingSortKind::Text, Format);
        }
    }
}

QTEST_MAIN(tst_ClientListRows)
#include "tst_ClientListRows.moc"
