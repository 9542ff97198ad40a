/*
 * Runs the grid helpers of `Module1` against real database files and real `FlexGrid` widgets and
 * checks what ends up in the cells. Rows go from the insert helpers through a query into
 * `PopulateFlexGrid`, and the tests then read texts, alignments, colours, pictures and stored
 * dates back from the grid. The sort tests build on a filled grid: a click is a `setCol` followed
 * by `SortByHeading`, and the grid's tag carries the sort state from one click to the next. The
 * database is a member shared by the test functions, so a test that uses it first calls
 * `freshDatabase` or `fourClients`. Error tests also need a logger and scripted answers in place
 * before the fill or sort runs.
 */
#include <QtTest>

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <limits>
#include <memory>

#include "core/AppReferences.h"
#include "core/DatabaseSchema.h"
#include "core/GridCells.h"
#include "core/GridHelpers.h"
#include "core/GridPictures.h"
#include "core/HeldRows.h"
#include "core/StoredRows.h"
#include "core/cLogger.h"
#include "platform/Currency.h"
#include "platform/Database.h"
#include "platform/DbTransaction.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBoxStyle.h"
#include "platform/Recordset.h"
#include "platform/Twips.h"
#include "support/GridProbe.h"
#include "support/ScriptedPrompts.h"
#include "support/TestApp.h"

namespace {

// The field order here fixes the column numbers used in the tests: the grid puts a serial number
// in column 0, so field n lands in column n + 1. FName is column 2, FileNo 3, Active 5, the two
// dates 6 and 7, Other 8. The text ends with the table name so that a test can append an ORDER BY
// to it.
const QString ClientQuery = QStringLiteral(
    "Select ClientID, FName, FileNo, Attorney, Active, Dateopened, DateClosed, Other from Client");
// Takes the client's id as its one bound value. With the serial number in front, the star puts
// TransDate in column 3, ChkNo in 4, PayTo in 7, Debit in 9 and Deposit in 10.
const QString TransQuery = QStringLiteral("Select * from Trans Where ClientID = ? order by TransDate, ChkNo ASC");

// A private application folder with the day's error log, for the tests
// whose fill or sort reports a failure.
class ReportedErrors {
public:
    // `m_app` is a member, so it is already built when this body runs and the logger is made after
    // it.
    ReportedErrors() { Module1::ErrorLogger = std::make_unique<cLogger>(); }
    // The logger goes here, in the body, because members are destroyed only after it: `m_app` is
    // still there when the logger is let go.
    ~ReportedErrors() { Module1::ErrorLogger.reset(); }
    // Log lines that contain `part`.
    int lines(const QString& part) const
    {
        // The path is asked of the current logger, so this works only while the object is alive
        // and nothing else has reset `ErrorLogger`. A log that can't be opened gives -1, which no
        // expected count matches, rather than a 0 that could pass for "nothing logged".
        QFile log(Module1::ErrorLogger->filePath());
        if (!log.open(QIODevice::ReadOnly))
            return -1;
        // Counts lines, not occurrences: a line holding `part` twice adds one. The match is
        // case-sensitive.
        return int(QString::fromUtf8(log.readAll()).split(u'\n').filter(part).size());
    }

private:
    TestApp m_app;
};

// Two calls with the same colour give pixmaps with different cache keys. A test that wants to
// recognise its picture in a cell must keep the one it passed in and compare with that.
QPixmap box(const QColor& c)
{
    QPixmap p(16, 16);
    p.fill(c);
    return p;
}

} // namespace

// A slot with the suffix _data supplies the rows for the slot of the same name, which then runs
// once for each row. The private functions above the slots are plain helpers and are not run as
// tests.
class tst_GridHelpers : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after `m_dir`, so it is destroyed first: the database object is gone before the
    // temporary folder that holds its file is removed.
    std::unique_ptr<Database> m_db;
    // Numbers the database files, so that a new one never takes the name of an earlier one in the
    // same folder.
    int m_files = 0;

    // Gives the caller empty tables in a file of its own. What earlier tests, or earlier data rows
    // of the same test, inserted can't leak into the expected row counts.
    void freshDatabase()
    {
        // The old database is released before the new one is made. With the assignment alone, both
        // would exist side by side until `create` returned.
        m_db.reset();
        m_db = Database::create(m_dir.filePath(QStringLiteral("grid%1.mdb").arg(++m_files)));
        DatabaseSchema::createTables(*m_db);
    }

    // Leaving out `closed` stores Null, which is how a client that is still open looks in the
    // table. Other is stored as Null for each client, so column 8 of the client list serves as the
    // empty cell in the colour checks.
    qint64 addClient(const QString& name, const QString& fileNo, bool active, const QVariant& opened,
                     const QVariant& closed = QVariant())
    {
        m_db->execute(QStringLiteral("INSERT INTO Client (FName, FileNo, Attorney, Active, DateOpened, DateClosed, Other) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                      {name, fileNo, QStringLiteral("Attorney of ") + name, active, opened, closed, QVariant()});
        // Must directly follow the insert, since a later insert on the same database would change
        // the answer.
        return m_db->lastInsertId();
    }

    // File number, client name and details are fixed texts, because the tests that use this helper
    // look at the other fields. An amount that doesn't apply is passed as a zero `Currency`, not
    // as Null, and so shows as "0.00".
    void addTrans(qint64 client, const QDate& date, const QVariant& chkNo, const QString& payTo,
                  Currency debit, Currency deposit, const QString& status = QStringLiteral("NC"))
    {
        m_db->execute(QStringLiteral("INSERT INTO Trans (ClientID, TransDate, ChkNo, FileNo, CName, PayTo, Details, Debit, Deposit, Status) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {client, date, chkNo, QStringLiteral("F1"), QStringLiteral("Client"), payTo,
                       QStringLiteral("details"), QVariant::fromValue(debit), QVariant::fromValue(deposit), status});
    }

    // Four clients with opening dates out of order, one archived, one still open.
    void fourClients()
    {
        // The values are picked so that the kinds of sort give different results. File numbers 7,
        // 35, 120, 1000 in number order would be 1000, 120, 35, 7 as text, and the lower-case
        // "adams" would come last if capitals sorted before small letters. The order by closing
        // date also differs from the order by opening date.
        freshDatabase();
        addClient(QStringLiteral("O'Brien, Pat"), QStringLiteral("120"), true, QDate(2021, 3, 5), QDate(2022, 1, 9));
        addClient(QStringLiteral("adams, Lee"), QStringLiteral("7"), false, QDate(2020, 12, 31), QDate(2021, 6, 1));
        addClient(QStringLiteral("Baker, Sam"), QStringLiteral("35"), true, QDate(2021, 1, 15));
        addClient(QStringLiteral("Cole, Ann"), QStringLiteral("1000"), true, QDate(2021, 3, 4), QDate(2020, 2, 2));
    }

    // Fills in the client list layout: no transaction layout and a null picture. Returns what
    // `PopulateFlexGrid` returns, true when rows were found and false when the query gave none, so
    // callers check it before they look at cells.
    bool fillClients(FlexGrid& g, const QString& dateFormat, bool markInactive = true)
    {
        Recordset rs = m_db->query(ClientQuery);
        return Module1::PopulateFlexGrid(g, rs, false, markInactive, QPixmap(), dateFormat);
    }

private Q_SLOTS:
    // Qt Test runs this slot before the others and gives up the run if it fails, so the tests can
    // take the folder for granted.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Goes through the whole result of a client list fill: shape, headings, texts, alignments,
    // sort state, current row and colours.
    void clientListFill()
    {
        fourClients();
        FlexGrid g;
        // Stands for a sort state left by an earlier click. The fill finds rows, so it has to
        // clear the tag, which is checked further down.
        g.setTag(QStringLiteral("03,07"));
        QVERIFY(fillClients(g, QStringLiteral("MM/dd/yyyy")));

        // Four clients and the heading row make 5 rows; eight fields and the serial number make 9
        // columns.
        QCOMPARE(g.rows(), 5);
        QCOMPARE(g.cols(), 9);
        QCOMPARE(g.fixedRows(), 1);
        QCOMPARE(g.fixedCols(), 1);
        QCOMPARE(g.textMatrix(0, 0), QString("Sr"));
        QCOMPARE(g.textMatrix(0, 2), QString("FName"));
        // Compared in capitals because the query and the table spell this field with different
        // capitals, and the test accepts either spelling as the heading.
        QCOMPARE(g.textMatrix(0, 6).toUpper(), QString("DATEOPENED"));
        QCOMPARE(g.colWidth(0), 300);
        QCOMPARE(g.colAlignment(0), int(FlexGrid::AlignRightCenter));
        QCOMPARE(GridProbe::columnTexts(g, 0), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(GridProbe::columnTexts(g, 2),
                 (QStringList{"O'Brien, Pat", "adams, Lee", "Baker, Sam", "Cole, Ann"}));
        QCOMPARE(GridProbe::columnTexts(g, 5), (QStringList{"True", "False", "True", "True"}));
        QCOMPARE(GridProbe::columnTexts(g, 6), (QStringList{"03/05/2021", "12/31/2020", "01/15/2021", "03/04/2021"}));
        // Baker has no closing date, and the Null becomes an empty text in the third row.
        QCOMPARE(GridProbe::columnTexts(g, 7), (QStringList{"01/09/2022", "06/01/2021", "", "02/02/2020"}));
        // In this layout a date column is aligned right. The transaction layout leaves its date
        // column left, so the two expectations in this class differ on purpose.
        QCOMPARE(g.colAlignment(6), int(FlexGrid::AlignRightCenter));
        QCOMPARE(g.colAlignment(2), int(FlexGrid::AlignLeftCenter));
        QCOMPARE(g.colAlignment(1), int(FlexGrid::AlignLeftCenter));
        QCOMPARE(g.tag(), QString());
        QCOMPARE(g.row(), 1);

        // The archived client's non-empty cells are red; the others keep the
        // grid's colour; an empty cell gets no colour.
        const QColor red(255, 0, 0);
        // Row 2 is "adams, Lee", the one client with Active false. This client has a closing date
        // too, so columns 1 to 7 all hold text and all must be red.
        for (int c = 1; c <= 7; ++c)
            QCOMPARE(g.cellForeColorAt(2, c), red);
        QVERIFY(!g.cellForeColorAt(2, 8).isValid()); // Other is Null
        // An invalid colour means the cell has none of its own and is drawn in the grid's colour.
        for (int c = 1; c <= 8; ++c)
            QVERIFY(!g.cellForeColorAt(1, c).isValid());

        // Without the marking (the archived view) nothing is red.
        FlexGrid plain;
        QVERIFY(fillClients(plain, QStringLiteral("MM/dd/yyyy"), false));
        QVERIFY(!plain.cellForeColorAt(2, 2).isValid());
    }

    // Holds `GridCells::moneyText` to the same text as `Currency::format` with two decimals, so
    // that a change to one that isn't made to the other fails here.
    void moneyTextIsTheFormatOfTheCurrencyType()
    {
        // A unit is a ten-thousandth, so a cent is 100 units and a half cent is 50. The list sits
        // on and beside the points where rounding turns, such as 49, 50, 149 and 150, with both
        // signs, and adds two values near the ends of the 64-bit range.
        QList<qint64> units{0, 1, 49, 50, 99, 100, 149, 150, 151, 9999, 10000, 12345678, 500000,
                            -1, -49, -50, -51, -150, -12345678, -10000,
                            std::numeric_limits<qint64>::max() - 60000,
                            std::numeric_limits<qint64>::min() + 60000};
        // Covers -30.00 to 30.00. The step 97 shares no factor with 100, so the part below a cent
        // runs through all its hundred values instead of repeating a few.
        for (qint64 u = -300000; u <= 300000; u += 97)
            units << u;
        for (qint64 u : units) {
            const Currency c = Currency::fromUnits(u);
            QCOMPARE(GridCells::moneyText(c), c.format(u"#0.00"));
        }
        QCOMPARE(GridCells::moneyText(Currency::fromInt(5)), QString("5.00"));
        // -49 units is -0.0049, which rounds to zero and must not keep its minus sign. One unit
        // further, -50 is exactly half a cent and rounds away from zero to -0.01.
        QCOMPARE(GridCells::moneyText(Currency::fromUnits(-49)), QString("0.00"));
        QCOMPARE(GridCells::moneyText(Currency::fromUnits(-50)), QString("-0.01"));
    }

    // The fill of an empty result returns false, but it still reshapes the grid: old contents go,
    // the new headings come, and one blank row stays under them.
    void noRowsLeavesHeadingsAndTag()
    {
        freshDatabase();
        FlexGrid g;
        g.setCols(4);
        g.setRows(6);
        g.setTextMatrix(3, 2, "old");
        g.setTag(QStringLiteral("05,03"));
        QVERIFY(!fillClients(g, QStringLiteral("MM/dd/yyyy")));
        // The heading row and a single blank row; the 6 rows set above are gone, along with the
        // text "old".
        QCOMPARE(g.rows(), 2);
        QCOMPARE(g.cols(), 9);
        QCOMPARE(g.textMatrix(0, 2), QString("FName"));
        QCOMPARE(g.textMatrix(0, 0), QString("Sr"));
        for (int c = 0; c < g.cols(); ++c)
            QCOMPARE(g.textMatrix(1, c), QString());
        QCOMPARE(g.tag(), QString("05,03")); // the old sort state still counts
    }

    // While a fill runs, the tag is "****". Code listening to `RowColChange` can read it to tell
    // the fill's own moves from those of a user, so the marker must be up before the first signal
    // and gone at the end.
    void markerIsUpWhileTheFillMovesTheCurrentCell()
    {
        fourClients();
        FlexGrid g;
        g.setCols(9);
        g.setRows(30);
        // The fill shrinks the grid from 30 rows to 5, so row 20 can't stay current and at least
        // one signal must come.
        g.setRow(20); // the reshaping will move it
        QStringList tagsSeen;
        connect(&g, &FlexGrid::RowColChange, this, [&] { tagsSeen << g.tag(); });
        QVERIFY(fillClients(g, QStringLiteral("MM/dd/yyyy")));
        // Without this check the loop below would pass on an empty list and prove nothing.
        QVERIFY(!tagsSeen.isEmpty());
        for (const QString& t : tagsSeen)
            QCOMPARE(t, QString("****"));
        QCOMPARE(g.tag(), QString());

        // A fill that leaves row 1 where it was still says so once.
        tagsSeen.clear();
        QVERIFY(fillClients(g, QStringLiteral("MM/dd/yyyy")));
        QCOMPARE(tagsSeen, QStringList{"****"});
    }

    // Checks the transaction layout, where money columns are aligned right, the date column stays
    // left, and a picture can be put beside each date.
    void transactionLayout()
    {
        freshDatabase();
        const qint64 id = addClient(QStringLiteral("Client"), QStringLiteral("1"), true, QDate(2021, 1, 1));
        // A deposit with a Null check number and a payee that reads as a number. Being the first
        // row, it shows that neither value settles the alignment of its column for good.
        addTrans(id, QDate(2021, 2, 1), QVariant(), QStringLiteral("123"), Currency(), Currency::fromCents(100000));
        addTrans(id, QDate(2021, 2, 2), QStringLiteral("1001"), QStringLiteral("Smith"),
                 Currency::fromInt(5), Currency());
        // 12345678 units is 1234.5678, shown rounded as 1234.57.
        addTrans(id, QDate(2021, 2, 3), QStringLiteral("1002"), QStringLiteral("Jones"),
                 Currency::fromUnits(12345678), Currency());
        // Kept in a variable because the cells are checked by cache key: equal keys mean that this
        // very picture was put there, not one that looks the same.
        const QPixmap unticked = box(Qt::white);
        FlexGrid g;
        Recordset rs = m_db->query(TransQuery, {id});
        QVERIFY(Module1::PopulateFlexGrid(g, rs, true, false, unticked, QStringLiteral("dd/MM/yyyy")));

        QCOMPARE(g.cols(), 12);
        QCOMPARE(g.textMatrix(0, 9), QString("Debit"));
        QCOMPARE(g.textMatrix(0, 10), QString("Deposit"));
        QCOMPARE(GridProbe::columnTexts(g, 9), (QStringList{"0.00", "5.00", "1234.57"}));
        QCOMPARE(GridProbe::columnTexts(g, 10), (QStringList{"1000.00", "0.00", "0.00"}));
        QCOMPARE(g.colAlignment(9), int(FlexGrid::AlignRightCenter));
        QCOMPARE(g.colAlignment(10), int(FlexGrid::AlignRightCenter));
        QCOMPARE(GridProbe::columnTexts(g, 3), (QStringList{"01/02/2021", "02/02/2021", "03/02/2021"}));
        QCOMPARE(g.colAlignment(3), int(FlexGrid::AlignLeftCenter)); // a date is not a number
        // Check numbers: Null for the deposit, numbers after it: right.
        QCOMPARE(GridProbe::columnTexts(g, 4), (QStringList{"", "1001", "1002"}));
        QCOMPARE(g.colAlignment(4), int(FlexGrid::AlignRightCenter));
        // Payee: a number first, then names: the last value decides, left.
        QCOMPARE(g.colAlignment(7), int(FlexGrid::AlignLeftCenter));
        // One picture per row, in the Date column.
        for (int r = 1; r < g.rows(); ++r)
            QCOMPARE(g.cellPictureAt(r, 3).cacheKey(), unticked.cacheKey());
        // Column 4 of the same row must stay bare, so the picture isn't spread over the row.
        QVERIFY(g.cellPictureAt(1, 4).isNull());

        // Without a picture, none is put.
        FlexGrid bare;
        Recordset again = m_db->query(TransQuery, {id});
        QVERIFY(Module1::PopulateFlexGrid(bare, again, true, false, QPixmap(), QStringLiteral("dd/MM/yyyy")));
        QVERIFY(bare.cellPictureAt(1, 3).isNull());
    }

    // A query's rows (whose dates the fill knows by their stored bytes) and
    // the same rows held in memory (read value by value) fill the same
    // cells: texts, stored dates, colours, pictures and column alignments,
    // in both layouts, over Nulls, empty and non-ASCII texts, numbers stored
    // as text and values of every storage class in one column.
    void queryAndHeldRowsFillAlike_data()
    {
        // Each row gives a query, the layout and a date format. The queries are ordered by their
        // id field, because the two fills run separate queries and are compared row by row.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("transactionLayout");
        QTest::addColumn<QString>("dateFormat");
        const QString trans = QStringLiteral("SELECT * FROM Trans ORDER BY TransID");
        const QString clients = ClientQuery + QStringLiteral(" ORDER BY ClientID");
        // Values of every storage class in one column: text, whole, real, Null.
        const QString mixed =
            QStringLiteral("SELECT TransID, PayTo, CASE TransID % 4 WHEN 0 THEN 42 WHEN 1 THEN 1.5 WHEN 2 THEN NULL "
                           "ELSE ChkNo END AS Mixed, Status, Debit, Deposit, TransDate FROM Trans ORDER BY TransID");
        QTest::newRow("transactions, MM/dd/yyyy") << trans << true << QStringLiteral("MM/dd/yyyy");
        QTest::newRow("transactions, mmm dd, yyyy") << trans << true << QStringLiteral("mmm dd, yyyy");
        QTest::newRow("transactions as a list") << trans << false << QStringLiteral("dd/MM/yyyy");
        QTest::newRow("clients") << clients << false << QStringLiteral("MM/dd/yyyy");
        QTest::newRow("mixed storage, transaction layout") << mixed << true << QStringLiteral("yyyy-MM-dd");
        QTest::newRow("mixed storage, list") << mixed << false << QStringLiteral("MM/dd/yyyy");
    }

    // Fills one grid straight from a query and a second one from the same rows read into memory
    // beforehand, then compares the two cell by cell. A last check holds the texts against the
    // stored values, since two fills that were wrong in the same way would still agree.
    void queryAndHeldRowsFillAlike()
    {
        QFETCH(QString, sql);
        QFETCH(bool, transactionLayout);
        QFETCH(QString, dateFormat);
        freshDatabase();
        // The null string at index 3 is deliberate: it becomes "x" as a client's name, but Null as
        // CName in the transactions.
        const QStringList names = {QStringLiteral("O'Brien, Pat"), QStringLiteral("Müller, Zoë"),
                                   QStringLiteral("日本 商事"), QString(), QStringLiteral("  padded ")};
        // Clients at index 1 and 3 are inactive. The opening dates are the 28th or 29th of
        // successive months, and index 1 gives 29 February 2020, valid because 2020 is a leap
        // year; index 3 has no date.
        for (int i = 0; i < 5; ++i)
            addClient(names.at(i).isNull() ? QStringLiteral("x") : names.at(i), QString::number(100 + i), i % 2 == 0,
                      i == 3 ? QVariant() : QVariant(QDate(2020, 1 + i, 28 + i % 2)),
                      i == 1 ? QVariant(QDate(2023, 12, 31)) : QVariant());
        // Many rows with recurring payees and statuses, Null check numbers,
        // numbers and empty texts stored as text, amounts of every sign.
        DbTransaction tx(*m_db);
        // The conditions use different divisors, such as 7 for the payee, 11 for the date, 3 for
        // the check number and 4 for the deposit, so that Nulls and odd values meet in changing
        // combinations.
        for (int t = 0; t < 300; ++t) {
            // The remainder by 7 chooses the kind of payee: 0 gives a null string, stored as Null;
            // 1 an empty text that is not Null; 2 a number written as text; the rest take a name,
            // with an accented ending when t divides by 3.
            const QString payee = t % 7 == 0 ? QString()
                : t % 7 == 1                 ? QStringLiteral("")
                : t % 7 == 2                 ? QStringLiteral("1234.50")
                                             : names.at(t % 5) + (t % 3 == 0 ? QStringLiteral(" é") : QString());
            // Debits run from -4 to 4 times 12345 units, so t = 0 gives -4.9380 and t = 4 gives
            // zero. Deposits are zero for each fourth row and otherwise t whole units of money and
            // one cent, so t = 5 gives 5.01.
            m_db->execute(QStringLiteral("INSERT INTO Trans (ClientID, TransDate, ChkNo, FileNo, CName, PayTo, "
                                         "Details, Debit, Deposit, Status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {1 + t % 5, t % 11 == 0 ? QVariant() : QVariant(QDate(2019, 1, 1).addDays(t * 13)),
                           t % 3 == 0 ? QVariant() : QVariant(QString::number(1000 + t)),
                           QStringLiteral("F-%1").arg(t % 5), names.at(t % 5).isNull() ? QVariant() : names.at(t % 5),
                           payee.isNull() ? QVariant() : QVariant(payee), QStringLiteral("item %1").arg(t),
                           QVariant::fromValue(Currency::fromUnits(qint64(t % 9 - 4) * 12345)),
                           QVariant::fromValue(t % 4 == 0 ? Currency() : Currency::fromCents(t * 100 + 1)),
                           t % 2 ? QStringLiteral("NC") : QStringLiteral("C")});
        }
        tx.commit();
        const QPixmap picture = transactionLayout ? box(Qt::white) : QPixmap();
        // The search is case-sensitive and finds the field name Active in the client query only.
        // The transaction queries have no such field, so they are filled without marking.
        const bool markInactive = sql.contains(QLatin1String("Active")); // the client list's red rows

        FlexGrid fromQuery;
        Recordset rs = m_db->query(sql);
        QVERIFY(Module1::PopulateFlexGrid(fromQuery, rs, transactionLayout, markInactive, picture, dateFormat));

        Recordset again = m_db->query(sql);
        // The declared types are handed on with the held rows, because the values alone don't say
        // that a column holds money or dates.
        QStringList types;
        for (int i = 0; i < again.fieldCount(); ++i)
            types << again.declaredType(i);
        const QStringList fields = again.fieldNames();
        const StoredRows held = StoredRows::read(again, int(fields.size()));
        // Gets names, types, rows and the query text, and then takes the place of the `Recordset`
        // in the second fill.
        HeldRows heldRows(fields, types, held, sql);
        FlexGrid fromHeld;
        QVERIFY(Module1::PopulateFlexGrid(fromHeld, heldRows, transactionLayout, markInactive, picture, dateFormat));

        QCOMPARE(fromQuery.rows(), fromHeld.rows());
        QCOMPARE(fromQuery.cols(), fromHeld.cols());
        for (int c = 0; c < fromQuery.cols(); ++c) {
            QCOMPARE(fromQuery.colAlignment(c), fromHeld.colAlignment(c));
            for (int r = 0; r < fromQuery.rows(); ++r) {
                // Names the cell in the failure message, as the comparison runs over several
                // thousand cells.
                const QString where = QStringLiteral("row %1, column %2").arg(r).arg(c);
                QVERIFY2(fromQuery.textMatrix(r, c) == fromHeld.textMatrix(r, c), qPrintable(where));
                // Needed beside the comparison of the texts, since Qt treats a null string and an
                // empty one as equal.
                QVERIFY2(fromQuery.textMatrix(r, c).isNull() == fromHeld.textMatrix(r, c).isNull(), qPrintable(where));
                QVERIFY2(fromQuery.hasCellKeyAt(r, c) == fromHeld.hasCellKeyAt(r, c), qPrintable(where));
                QVERIFY2(fromQuery.cellKeyAt(r, c) == fromHeld.cellKeyAt(r, c), qPrintable(where));
                QVERIFY2(fromQuery.cellForeColorAt(r, c) == fromHeld.cellForeColorAt(r, c), qPrintable(where));
                // Both fills were given the same `picture`, so matching cells must share its cache
                // key. Cells without a picture hold null pixmaps, whose keys are equal too.
                QVERIFY2(fromQuery.cellPictureAt(r, c).cacheKey() == fromHeld.cellPictureAt(r, c).cacheKey(),
                         qPrintable(where));
            }
        }
        // The texts are the stored ones.
        const int payTo = fields.indexOf(QStringLiteral("PayTo")) + 1;
        if (payTo > 0) {
            QStringList stored;
            // The grid column less 1 is the field's index again.
            for (int r = 0; r < held.count(); ++r)
                stored << held.value(r, payTo - 1).toString();
            QCOMPARE(GridProbe::columnTexts(fromQuery, payTo), stored);
        }
    }

    // The query renames Deposit to Credit and moves the amounts to columns 3 and 4, yet both are
    // still written as money. So the format can't hang on a field name or a fixed position.
    void generalLayoutFormatsMoneyByColumnType()
    {
        freshDatabase();
        const qint64 id = addClient(QStringLiteral("Client"), QStringLiteral("1"), true, QDate(2021, 1, 1));
        addTrans(id, QDate(2021, 2, 1), QStringLiteral("77"), QStringLiteral("Payee"),
                 Currency::fromUnits(-50), Currency::fromInt(3));
        FlexGrid g;
        Recordset rs = m_db->query(QStringLiteral(
            "SELECT TransDate as [Date], ChkNo, Debit, Deposit as Credit, PayTo FROM Trans"));
        QVERIFY(Module1::PopulateFlexGrid(g, rs, false, false, QPixmap(), QStringLiteral("mmm dd, yyyy")));
        QCOMPARE(g.textMatrix(0, 1), QString("Date"));
        QCOMPARE(g.textMatrix(1, 1), QString("Feb 01, 2021"));
        QCOMPARE(g.textMatrix(1, 3), QString("-0.01"));
        QCOMPARE(g.textMatrix(1, 4), QString("3.00"));
        QCOMPARE(g.colAlignment(2), int(FlexGrid::AlignRightCenter)); // ChkNo
        // Here money gets its two decimals but no alignment, unlike in the transaction layout,
        // where the fill sets it to the right.
        QCOMPARE(g.colAlignment(3), int(FlexGrid::AlignGeneral));     // money: not set
        QCOMPARE(g.colAlignment(5), int(FlexGrid::AlignLeftCenter));
    }

    // A value that doesn't fit its column's type must not stop the fill or hide the row. The
    // stored text is shown as it is, and the fill still returns true.
    void oddStoredValueIsShownAndReportedOnce()
    {
        freshDatabase();
        const qint64 id = addClient(QStringLiteral("Client"), QStringLiteral("1"), true, QDate(2021, 1, 1));
        addTrans(id, QDate(2021, 2, 1), QStringLiteral("1"), QStringLiteral("a"), Currency::fromInt(1), Currency());
        addTrans(id, QDate(2021, 2, 2), QStringLiteral("2"), QStringLiteral("b"), Currency::fromInt(2), Currency());
        // Two rows with two fields each make the four odd values. The box describes one of them,
        // which is why its text is later expected to speak of "3 more values".
        m_db->execute(QStringLiteral("UPDATE Trans SET Debit = 'n/a', TransDate = 'someday'"));
        // Four odd values, one critical box and one log line for the fill.
        const ReportedErrors reported;
        ScriptedPrompts prompts;
        // The expected box is scripted before the fill, which would otherwise meet a message box
        // with no answer prepared.
        prompts.expectMsgBoxContaining(QStringLiteral("Module - <Module1.PopulateFlexGrid>Parameters - rs.source="), Vb::OK)
            .withStyle(Vb::OKOnly | Vb::Critical);
        FlexGrid g;
        Recordset rs = m_db->query(QStringLiteral("SELECT TransDate, Debit FROM Trans ORDER BY ChkNo"));
        QVERIFY(Module1::PopulateFlexGrid(g, rs, false, false, QPixmap(), QStringLiteral("MM/dd/yyyy")));
        QVERIFY(prompts.verifyDone());
        QVERIFY(prompts.msgBoxTexts().at(0).contains(QStringLiteral("3 more values")));
        // The count is 1, not 4: the log gets a line for the fill, not for each value.
        QCOMPARE(reported.lines(QStringLiteral("<Module1.PopulateFlexGrid>")), 1);
        QCOMPARE(g.rows(), 3);
        QCOMPARE(GridProbe::columnTexts(g, 1), (QStringList{"someday", "someday"}));
        QCOMPARE(GridProbe::columnTexts(g, 2), (QStringList{"n/a", "n/a"}));
    }

    // A list read on demand that should mark inactive rows but has no field
    // Active shows its rows, laid out, and says so once.
    void fedListWithoutActiveShowsItsRowsAndSaysSoOnce()
    {
        // The feed below is given the database itself and reads from it on demand, so the database
        // has to stay in place as long as the grid is used. The grid is local to this test and is
        // gone before another test replaces it.
        freshDatabase();
        const qint64 id = addClient(QStringLiteral("Client"), QStringLiteral("1"), true, QDate(2021, 1, 1));
        addTrans(id, QDate(2021, 2, 1), QStringLiteral("1"), QStringLiteral("O'Brien"), Currency::fromInt(1), Currency());
        addTrans(id, QDate(2021, 2, 2), QStringLiteral("2"), QStringLiteral("b"), Currency::fromInt(2), Currency());
        const ReportedErrors reported;
        ScriptedPrompts prompts;
        prompts.expectMsgBoxContaining(QStringLiteral("no field Active"), Vb::OK).withStyle(Vb::OKOnly | Vb::Critical);
        FlexGrid g;
        // The feed is handed over with its ownership, and the test keeps no pointer to it. The
        // `true` asks for inactive rows to be marked, which this query can't serve because it
        // selects ChkNo and PayTo only.
        QVERIFY(Module1::ShowQueryInGrid(
            g, std::make_unique<QueryGridFeed>(
                   *m_db,
                   QueryGridFeed::Query{QStringLiteral("Trans"), {QStringLiteral("ChkNo"), QStringLiteral("PayTo")},
                                        QString(), {}, QStringLiteral("Trans.rowid")},
                   true, QStringLiteral("MM/dd/yyyy"))));
        QVERIFY(prompts.verifyDone());
        // The report carries the name of `PopulateFlexGrid` although the grid was filled through
        // `ShowQueryInGrid`, so both ways of filling can be found in the log under one name.
        QCOMPARE(reported.lines(QStringLiteral("<Module1.PopulateFlexGrid>")), 1);
        QCOMPARE(g.rows(), 3);
        QCOMPARE(g.textMatrix(0, 2), QStringLiteral("PayTo"));
        // The rows must be there with their texts and the usual layout, even though the marking
        // failed.
        QCOMPARE(GridProbe::columnTexts(g, 2), (QStringList{"O'Brien", "b"}));
        QCOMPARE(g.colWidth(0), 300);
        QCOMPARE(g.colAlignment(1), int(FlexGrid::AlignRightCenter)); // ChkNo
        QCOMPARE(g.row(), 1);
    }

    // A signed 16-bit counter ends at 32767. With 40000 rows, a row number kept in one would go
    // wrong well before the end.
    void moreRowsThanA16BitCounter()
    {
        freshDatabase();
        const qint64 id = addClient(QStringLiteral("Client"), QStringLiteral("1"), true, QDate(2021, 1, 1));
        const int n = 40000;
        {
            // One transaction takes in all the inserts, which spares a commit for each of the
            // 40000 rows. It has to be committed before the block ends and the query is run.
            DbTransaction tx(*m_db);
            for (int i = 0; i < n; ++i)
                addTrans(id, QDate(2020, 1, 1).addDays(i % 700), QString::number(i), QStringLiteral("P"),
                         Currency::fromCents(i), Currency());
            tx.commit();
        }
        FlexGrid g;
        Recordset rs = m_db->query(QStringLiteral("SELECT * FROM Trans ORDER BY TransID"));
        QVERIFY(Module1::PopulateFlexGrid(g, rs, true, false, QPixmap(), QStringLiteral("MM/dd/yyyy")));
        QCOMPARE(g.rows(), n + 1);
        // Row r holds the record made with i = r - 1. The last one has check number 39999 and a
        // debit of 39999 cents, which is 399.99.
        QCOMPARE(g.textMatrix(n, 0), QString::number(n));
        QCOMPARE(g.textMatrix(n, 4), QString::number(n - 1));
        QCOMPARE(g.textMatrix(n, 9), QString("399.99"));
        // The first row whose number no longer fits in 16 signed bits.
        QCOMPARE(g.textMatrix(32768, 4), QString("32767"));
    }

    // Follows the tag through a series of clicks. It holds the sorted column and the sort code,
    // each with two digits: 03 and 04 are numeric ascending and descending, 07 and 08 the same for
    // text. `SortByHeading` returns true when it has sorted ascending.
    void headingClicksAndTag()
    {
        fourClients();
        FlexGrid g;
        QVERIFY(fillClients(g, QStringLiteral("MM/dd/yyyy")));
        using Module1::HeadingSortKind;

        // "File #" (column 3) as numbers: ascending, descending, ascending.
        g.setCol(3);
        QVERIFY(Module1::SortByHeading(g, HeadingSortKind::Numeric));
        QCOMPARE(g.tag(), QString("03,03"));
        QCOMPARE(GridProbe::columnTexts(g, 3), (QStringList{"7", "35", "120", "1000"}));
        // The tag says "03,03", so a second click on column 3 turns the order round and returns
        // false.
        QVERIFY(!Module1::SortByHeading(g, HeadingSortKind::Numeric));
        QCOMPARE(g.tag(), QString("03,04"));
        QCOMPARE(GridProbe::columnTexts(g, 3), (QStringList{"1000", "120", "35", "7"}));
        QVERIFY(Module1::SortByHeading(g, HeadingSortKind::Numeric));
        QCOMPARE(g.tag(), QString("03,03"));

        // "Name" (column 2) as text: another column starts ascending.
        g.setCol(2);
        QVERIFY(Module1::SortByHeading(g, HeadingSortKind::Text));
        QCOMPARE(g.tag(), QString("02,07"));
        QCOMPARE(GridProbe::columnTexts(g, 2),
                 (QStringList{"adams, Lee", "Baker, Sam", "Cole, Ann", "O'Brien, Pat"}));
        QVERIFY(!Module1::SortByHeading(g, HeadingSortKind::Text));
        QCOMPARE(g.tag(), QString("02,08"));
        // Rows moved whole: the serial number and id go with the name.
        QCOMPARE(g.textMatrix(1, 2), QString("O'Brien, Pat"));
        // O'Brien was loaded first and still carries serial number 1, now in the top row because
        // of the name and not because the numbers were given out again.
        QCOMPARE(g.textMatrix(1, 0), QString("1"));

        // "Sr" (column 0): ascending brings back the loaded order.
        g.setCol(0);
        // The tag left by the name sort is for column 2, so column 0 starts ascending, although
        // the last sort was a descending one.
        QVERIFY(Module1::SortByHeading(g, HeadingSortKind::Numeric));
        QCOMPARE(g.tag(), QString("00,03"));
        QCOMPARE(GridProbe::columnTexts(g, 0), (QStringList{"1", "2", "3", "4"}));

        // A reload that finds rows forgets the sort: ascending again.
        g.setCol(3);
        // This leaves "03,03" in the tag. If the reload below kept it, the next click on the same
        // column would go to "03,04"; because the fill empties it, the click gives "03,03" again.
        QVERIFY(Module1::SortByHeading(g, HeadingSortKind::Numeric));
        QVERIFY(fillClients(g, QStringLiteral("MM/dd/yyyy")));
        g.setCol(3);
        QVERIFY(Module1::SortByHeading(g, HeadingSortKind::Numeric));
        QCOMPARE(g.tag(), QString("03,03"));
    }

    // The rule in short: the descending code, one above the ascending one, comes only when the tag
    // names the same column with the ascending code. In the other cases the ascending code is the
    // answer.
    void toggleRule_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("ascendingCode");
        QTest::addColumn<int>("expected");
        QTest::newRow("empty") << "" << 5 << 3 << 3;
        QTest::newRow("filling") << "****" << 0 << 3 << 3;
        QTest::newRow("same column ascending") << "05,03" << 5 << 3 << 4;
        QTest::newRow("same column descending") << "05,04" << 5 << 3 << 3;
        QTest::newRow("other column") << "04,03" << 5 << 3 << 3;
        QTest::newRow("text same column") << "09,07" << 9 << 7 << 8;
        // The column matches, but 03 is not the ascending text code 7, so a change of sort kind
        // starts ascending too.
        QTest::newRow("numeric state, text click") << "09,03" << 9 << 7 << 7;
        QTest::newRow("column 12") << "12,07" << 12 << 7 << 8;
    }

    void toggleRule()
    {
        QFETCH(QString, tag);
        QFETCH(int, column);
        QFETCH(int, ascendingCode);
        QFETCH(int, expected);
        QCOMPARE(Module1::NextHeadingSortCode(tag, column, ascendingCode), expected);
        // The tag is always five characters here, two digits on each side of the comma, whether
        // the column is 5 or 12.
        QCOMPARE(Module1::SortTag(column, expected).size(), 5);
    }

    // The expected lists are the same four dates in the same order, written in different formats.
    // Most of these formats would not sort by date as plain text: in dd/MM/yyyy, "04/03/2021"
    // would come before "31/12/2020".
    void dateSort_data()
    {
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QStringList>("ascendingOpened");
        QTest::newRow("MM/dd/yyyy") << "MM/dd/yyyy"
                                    << QStringList{"12/31/2020", "01/15/2021", "03/04/2021", "03/05/2021"};
        QTest::newRow("dd/MM/yyyy") << "dd/MM/yyyy"
                                    << QStringList{"31/12/2020", "15/01/2021", "04/03/2021", "05/03/2021"};
        // The two short-year patterns of the preferences (the first is the
        // setting's default): read back as text they would not sort by date.
        QTest::newRow("MM/dd/yy") << "MM/dd/yy" << QStringList{"12/31/20", "01/15/21", "03/04/21", "03/05/21"};
        QTest::newRow("dd/MM/yy") << "dd/MM/yy" << QStringList{"31/12/20", "15/01/21", "04/03/21", "05/03/21"};
        QTest::newRow("mmm dd, yyyy") << "mmm dd, yyyy"
                                      << QStringList{"Dec 31, 2020", "Jan 15, 2021", "Mar 04, 2021", "Mar 05, 2021"};
        QTest::newRow("yyyy-mm-dd") << "yyyy-mm-dd"
                                    << QStringList{"2020-12-31", "2021-01-15", "2021-03-04", "2021-03-05"};
        QTest::newRow("d mmmm yyyy") << "d mmmm yyyy"
                                     << QStringList{"31 December 2020", "15 January 2021", "4 March 2021", "5 March 2021"};
    }

    // Shows that a date sort goes by the stored dates and not by the text in the cells, and
    // follows the toggle that the date columns have in common.
    void dateSort()
    {
        QFETCH(QString, dateFormat);
        QFETCH(QStringList, ascendingOpened);
        fourClients();
        FlexGrid g;
        QVERIFY(fillClients(g, dateFormat));
        using Module1::HeadingSortKind;

        // "Opened" (column 6): ascending, then descending.
        g.setCol(6);
        QVERIFY(Module1::SortByHeading(g, HeadingSortKind::Date, dateFormat));
        QCOMPARE(GridProbe::columnTexts(g, 6), ascendingOpened);
        // The sort uses a temporary key column added at the right. With 9 columns its index is 9,
        // so the tag names column 9 and not the clicked column 6.
        QCOMPARE(g.tag(), QString("09,03")); // the key column's index: the column count
        QCOMPARE(g.col(), 6);                // kept by the heading rule
        QCOMPARE(GridProbe::columnTexts(g, 2),
                 (QStringList{"adams, Lee", "Baker, Sam", "Cole, Ann", "O'Brien, Pat"}));

        QVERIFY(!Module1::SortByHeading(g, HeadingSortKind::Date, dateFormat));
        QCOMPARE(g.tag(), QString("09,04"));
        // Simply reversing the list is right because no two clients have the same opening date.
        QStringList descending = ascendingOpened;
        std::reverse(descending.begin(), descending.end());
        QCOMPARE(GridProbe::columnTexts(g, 6), descending);

        // All date columns share one toggle: "Closed" now sorts ascending
        // (after a descending date sort), blanks first...
        g.setCol(7);
        QVERIFY(Module1::SortByHeading(g, HeadingSortKind::Date, dateFormat));
        // Baker has no closing date and comes first, followed by 2020-02-02, 2021-06-01 and
        // 2022-01-09.
        QCOMPARE(GridProbe::columnTexts(g, 2),
                 (QStringList{"Baker, Sam", "Cole, Ann", "adams, Lee", "O'Brien, Pat"}));
        // ...and, sorted ascending, the next date click is descending, blanks last.
        g.setCol(6);
        QVERIFY(!Module1::SortByHeading(g, HeadingSortKind::Date, dateFormat));
        QCOMPARE(GridProbe::columnTexts(g, 6), descending);
        g.setCol(7);
        // The sort before was descending, so two clicks are needed to get back to descending: this
        // one goes up, the next one down.
        QVERIFY(Module1::SortByHeading(g, HeadingSortKind::Date, dateFormat));
        QVERIFY(!Module1::SortByHeading(g, HeadingSortKind::Date, dateFormat));
        QCOMPARE(GridProbe::columnTexts(g, 7).last(), QString());
    }

    // Calls `SortDate` directly, without the heading rule around it. Here the current column ends
    // on the last one, while `SortByHeading` puts it back where it was.
    void sortDateLeavesTheLastColumnCurrent()
    {
        fourClients();
        FlexGrid g;
        QVERIFY(fillClients(g, QStringLiteral("MM/dd/yyyy")));
        g.setCol(6);
        bool ascending = false;
        int changes = 0;
        connect(&g, &FlexGrid::RowColChange, this, [&] { ++changes; });
        Module1::SortDate(g, 6, ascending, QStringLiteral("MM/dd/yyyy"));
        // `ascending` is passed by reference and was false before the call, so true here is the
        // direction the sort reports.
        QVERIFY(ascending);
        QCOMPARE(g.col(), g.cols() - 1);
        // The key column comes and goes during the sort, yet a listener hears of one change only.
        // Code reacting to `RowColChange` therefore runs once for a sort.
        QCOMPARE(changes, 1);
        QCOMPARE(g.cols(), 9); // no column left behind
    }

    void dateSortOfTypedCells()
    {
        // A grid filled by hand (no stored values): the texts are read by the
        // date format, so day-first dates sort right; a text that is no date
        // sorts with the blanks and is reported once.
        FlexGrid g;
        // Column 1 holds the texts and column 2 their original positions; column 0 is left to the
        // grid.
        g.setCols(3);
        const QStringList typed{"05/03/2021", "31/12/2020", "", "bad", "15/01/2021", "worse"};
        g.setRows(1 + int(typed.size()));
        for (int i = 0; i < typed.size(); ++i) {
            g.setTextMatrix(i + 1, 1, typed.at(i));
            g.setTextMatrix(i + 1, 2, QString::number(i));
        }
        const ReportedErrors reported;
        ScriptedPrompts prompts;
        prompts.expectMsgBoxContaining(QStringLiteral("Error : 13 - "), Vb::OK).withStyle(Vb::OKOnly | Vb::Critical);
        bool ascending = false;
        Module1::SortDate(g, 1, ascending, QStringLiteral("dd/MM/yyyy"));
        QVERIFY(prompts.verifyDone());
        // The box quotes the first text that couldn't be read and counts both of them, then names
        // the procedure.
        QVERIFY(prompts.msgBoxTexts().at(0).contains(QRegularExpression("bad.*2 cells.*<Module1.SortDate Error Line:")));
        QCOMPARE(reported.lines(QStringLiteral("<Module1.SortDate Error Line:")), 1);
        QVERIFY(ascending);
        // The blank, "bad" and "worse" rank as equal and keep the order in which they were typed.
        // The real dates follow by day, month and year, so 15 January comes before 5 March.
        QCOMPARE(GridProbe::columnTexts(g, 1),
                 (QStringList{"", "bad", "worse", "31/12/2020", "15/01/2021", "05/03/2021"}));
        QCOMPARE(g.tag(), QString("03,03"));
    }

    // A date stored with a cell is only good as long as the text beside it stands. Writing a new
    // text drops it, and the sort then reads the text by the date format.
    void retypedCellDropsItsStoredDate()
    {
        fourClients();
        FlexGrid g;
        QVERIFY(fillClients(g, QStringLiteral("MM/dd/yyyy")));
        QVERIFY(g.hasCellKeyAt(1, 6));
        g.setTextMatrix(1, 6, QStringLiteral("01/01/1999"));
        QVERIFY(!g.hasCellKeyAt(1, 6));
        g.setCol(6);
        QVERIFY(Module1::SortByHeading(g, Module1::HeadingSortKind::Date, QStringLiteral("MM/dd/yyyy")));
        // 1999 is the earliest date, so the row comes first. Had the stored 2021-03-05 still
        // counted, it would have come last of the four.
        QCOMPARE(g.textMatrix(1, 6), QString("01/01/1999"));
    }

    // The lists hold headings in capitals, and "Opened" must be found as "OPENED", so capitals
    // don't matter in the heading. One that is in neither list is sorted as text.
    void classification()
    {
        using Module1::HeadingSortKind;
        const QStringList dates{"OPENED", "CLOSED"};
        const QStringList numbers{"FILE #", "SR"};
        QCOMPARE(Module1::ClassifyHeading("Opened", dates, numbers), HeadingSortKind::Date);
        QCOMPARE(Module1::ClassifyHeading("File #", dates, numbers), HeadingSortKind::Numeric);
        QCOMPARE(Module1::ClassifyHeading("Sr", dates, numbers), HeadingSortKind::Numeric);
        QCOMPARE(Module1::ClassifyHeading("Name", dates, numbers), HeadingSortKind::Text);
    }

    // Positions are in twips, like the column widths. The arrow is set 200 in from the left or the
    // right edge of its column, depending on the flag, and centred on the heading's height.
    void arrowPosition()
    {
        FlexGrid g;
        g.resize(600, 200);
        g.setCols(4);
        g.setRows(3);
        g.setColWidth(0, 300);
        g.setColWidth(1, 1200);
        g.setColWidth(2, 1500);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const QPoint left = Module1::SortArrowOffset(g, 2, false, 75);
        // The columns before it take 300 + 1200, so column 2 starts at 1500 and the arrow goes to
        // 1700.
        QCOMPARE(left.x(), 300 + 1200 + 200);
        // The arrow is 75 high; half of that in whole numbers is 37.
        QCOMPARE(left.y(), g.rowHeight(0) / 2 - 37);
        const QPoint right = Module1::SortArrowOffset(g, 2, true, 75);
        // The right edge is at 3000, which gives 2800.
        QCOMPARE(right.x(), 300 + 1200 + 1500 - 200);
    }

    // The arrow is a child of the window, while the grid sits inside a frame. `ShowSortArrow` must
    // translate the grid's position into the arrow's parent, and the unequal offsets on each level
    // make a forgotten one show.
    void arrowIsShownOverTheCurrentHeading()
    {
        QWidget window;
        window.resize(700, 300);
        auto* frame = new QFrame(&window);
        frame->setGeometry(10, 20, 650, 250);
        auto* g = new FlexGrid(frame);
        g->setGeometry(15, 25, 600, 200);
        g->setCols(4);
        g->setRows(3);
        g->setColWidth(0, 300);
        g->setColWidth(1, 1200);
        g->setColWidth(2, 1500);
        auto* arrow = new QLabel(&window);
        arrow->setPixmap(GridPictures::sortArrow(true, QSize(7, 5), QPoint(6, 4)));
        arrow->setFixedSize(7, 5);
        // Hidden at first, so that its being visible later can only come from `ShowSortArrow`.
        arrow->hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        g->setCol(2);
        Module1::ShowSortArrow(*arrow, *g, true);
        QVERIFY(arrow->isVisible());
        const QPoint offset = Module1::SortArrowOffset(*g, 2, true, Twips::fromPixels(5));
        // Frame position plus grid position, then the inner corner of the grid, because the offset
        // is counted from inside the grid's border.
        const QPoint origin = QPoint(10 + 15, 20 + 25) + g->contentsRect().topLeft();
        QCOMPARE(arrow->pos(), origin + QPoint(Twips::toPixels(offset.x()), Twips::toPixels(offset.y())));
    }

    // Checks the drawn pictures by single pixels: points inside the shape have its colour, points
    // outside are fully transparent.
    void gridPictures()
    {
        // The tick boxes are the same pictures wherever they are asked for.
        QCOMPARE(GridPictures::checked().cacheKey(), GridPictures::checked().cacheKey());
        QCOMPARE(GridPictures::unchecked().cacheKey(), GridPictures::unchecked().cacheKey());
        // Equal keys alone would also come from one picture used for both states, so the two must
        // differ as well.
        QVERIFY(GridPictures::checked().cacheKey() != GridPictures::unchecked().cacheKey());
        QCOMPARE(GridPictures::checked().size(), QSize(16, 16));
        const QImage ticked = GridPictures::checked().toImage();
        const QImage empty = GridPictures::unchecked().toImage();
        QCOMPARE(QColor(empty.pixel(7, 7)), QColor(Qt::white));
        QCOMPARE(QColor(ticked.pixel(7, 11)), QColor(Qt::black));

        // Arrows: a dark triangle, its tip in the middle of the width and its
        // base along the span.
        const QColor dark(64, 64, 64);
        // The picture is 11 by 7, but the triangle spans only 10 by 6. That is why column 10 is
        // expected to be clear further down, while column 9 is still dark.
        const QImage up = GridPictures::sortArrow(true, QSize(11, 7), QPoint(10, 6)).toImage();
        QCOMPARE(up.size(), QSize(11, 7));
        QCOMPARE(QColor(up.pixel(4, 1)), dark);
        QCOMPARE(QColor(up.pixel(0, 5)), dark);
        QCOMPARE(QColor(up.pixel(9, 5)), dark);
        QCOMPARE(qAlpha(up.pixel(0, 1)), 0);
        QCOMPARE(qAlpha(up.pixel(10, 5)), 0);
        const QImage down = GridPictures::sortArrow(false, QSize(11, 7), QPoint(10, 6)).toImage();
        // The triangle is turned over: its base lies along row 0, and the lower corner at the left
        // is clear.
        QCOMPARE(QColor(down.pixel(0, 0)), dark);
        QCOMPARE(QColor(down.pixel(9, 0)), dark);
        QCOMPARE(QColor(down.pixel(4, 4)), dark);
        QCOMPARE(qAlpha(down.pixel(0, 4)), 0);
        QCOMPARE(qAlpha(down.pixel(5, 6)), 0);
    }

    // Checks little by itself and serves to look at the result. It is skipped unless GRID_SHOT is
    // set, so an ordinary run writes no pictures.
    void screenshot()
    {
        const QString out = qEnvironmentVariable("GRID_SHOT");
        if (out.isEmpty())
            QSKIP("set GRID_SHOT to a PNG path to write a picture of a filled grid");
        fourClients();
        // The id is kept because the transactions of the second picture are booked to this client.
        const qint64 id = addClient(QStringLiteral("Davis, Kim"), QStringLiteral("88"), true, QDate(2022, 5, 6));
        for (int i = 0; i < 12; ++i)
            addClient(QStringLiteral("Client %1").arg(i), QString::number(200 + i), i % 4 != 0,
                      QDate(2019, 1, 1).addDays(i * 37));
        Q_UNUSED(id);
        FlexGrid g;
        g.resize(640, 300);
        // OLE colours keep blue in the high byte, so 0x800000 is a dark blue, not a dark red.
        g.setForeColor(FlexGrid::fromOleColor(0x800000));
        QVERIFY(fillClients(g, QStringLiteral("MM/dd/yyyy")));
        // Set after the fill, which writes the field names into the heading row.
        g.setTextMatrix(0, 2, "Name");
        g.setTextMatrix(0, 3, "File #");
        g.setTextMatrix(0, 4, "Attorney");
        g.setTextMatrix(0, 6, "Opened");
        g.setTextMatrix(0, 7, "Closed");
        // Width 0 hides a column but keeps its number, so the other columns are still addressed as
        // before.
        for (int c : {1, 5, 8})
            g.setColWidth(c, 0);
        for (int c : {2, 3, 4})
            g.setColWidth(c, 2400);
        g.setColWidth(6, 1200);
        g.setColWidth(7, 1200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.setRow(3);
        g.setCol(1);
        // Extends the selection from column 1 to the last column, so the picture shows a whole row
        // selected.
        g.setColSel(g.cols() - 1);
        g.grab().save(out);

        // The transaction layout, with the tick box in the Date cells.
        for (int i = 0; i < 8; ++i)
            addTrans(id, QDate(2022, 5, 6).addDays(i * 3), i % 3 ? QVariant(QString::number(1000 + i)) : QVariant(),
                     i % 3 ? QStringLiteral("Payee %1").arg(i) : QString(),
                     i % 3 ? Currency::fromCents(12345 * i) : Currency(),
                     i % 3 ? Currency() : Currency::fromCents(500000 + i));
        QPixmap unticked(13, 13);
        unticked.fill(Qt::white);
        {
            // The inner block ends the painter before the pixmap is used elsewhere. The rectangle
            // of 12 by 12 draws its outline over 13 pixels each way and so fills the picture to
            // its edge.
            QPainter p(&unticked);
            p.setPen(Qt::darkGray);
            p.drawRect(0, 0, 12, 12);
        }
        FlexGrid t;
        t.resize(640, 220);
        t.setForeColor(FlexGrid::fromOleColor(0x800000));
        Recordset rs = m_db->query(TransQuery, {id});
        QVERIFY(Module1::PopulateFlexGrid(t, rs, true, false, unticked, QStringLiteral("MM/dd/yyyy")));
        const QStringList headings{"Date", "Check #", "File #", "Client Name", "Payee", "Details", "Debit", "Credit", "Status"};
        for (int i = 0; i < headings.size(); ++i)
            t.setTextMatrix(0, 3 + i, headings.at(i));
        // Also has to come after the fill, which leaves the date column aligned left in this
        // layout.
        t.setColAlignment(3, FlexGrid::AlignRightCenter);
        for (int c : {1, 2, 5, 6})
            t.setColWidth(c, 0);
        for (int c : {4, 9, 10})
            t.setColWidth(c, 1300);
        t.setColWidth(3, 1500);
        for (int c : {7, 8})
            t.setColWidth(c, 2000);
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        t.setCol(1);
        t.setColSel(t.cols() - 1);
        QString transOut = out;
        // The second file's name is made from the first: "grid.png" gives "grid-trans.png".
        // GRID_SHOT must contain ".png" in small letters for the two names to differ.
        transOut.replace(QLatin1String(".png"), QLatin1String("-trans.png"));
        t.grab().save(transOut);
    }
};

// Supplies a main function that creates the application object needed by widgets and pixmaps
// before the tests run.
QTEST_MAIN(tst_GridHelpers)
#include "tst_GridHelpers.moc"
