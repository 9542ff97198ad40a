/*
 * Runs DataMigration between two SQLite files in a temporary folder and checks what the
 * destination, the observer and the logs hold afterwards. Each test builds its files from SQL
 * scripts with make(), gives the migration a MigrationLog and a Recorder that collects what a user
 * would be shown, and then calls MigrateTables(). Rows are compared through dump(), and whole
 * files through contentHash(). The rule behind most tests is that a run lands whole or leaves the
 * destination as it was, also when a row is refused, the disk fills, the process dies or the user
 * cancels. Time comes from a fake clock, so log names and lines are fixed.
 */
#include "maintenance/DataMigration.h"
#include "maintenance/MigrationLog.h"
#include "platform/Catalogue.h"
#include "platform/Clock.h"
#include "platform/Database.h"

#include "support/FileSizeLimit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Records what the copy shows.
struct Recorder : DataMigration::Observer {
    // What the status list would show at the end: a line that was replaced on the way is no longer
    // here.
    QStringList lines;
    QStringList tableLabels;
    QStringList recordLabels;
    // Positions of finished tables, counted from 1. A table that failed because it is missing is
    // ticked too, as copy() checks.
    QList<int> ticked;
    int cancelAfterTables = -1;   // -1: never
    // Counts how often the copy gave the user interface a chance to react.
    int responsive = 0;

    void generalLabel(const QString&) override {}
    void tableLabel(const QString& t) override { tableLabels << t; }
    void recordLabel(const QString& t) override { recordLabels << t; }
    void statusLine(const QString& t, bool replaceLast) override
    {
        // With nothing to replace yet, the line is simply added.
        if (replaceLast && !lines.isEmpty())
            lines.last() = t;
        else
            lines << t;
    }
    void tableProgress(qint64, qint64) override {}
    void recordProgress(qint64, qint64) override {}
    void tableDone(int position) override { ticked << position; }
    void keepResponsive() override { ++responsive; }
    // Turns true once enough tables have been ticked and stays true from then on. With 1, the
    // first table is finished before the run is told to stop.
    bool cancelRequested() override { return cancelAfterTables >= 0 && ticked.size() >= cancelAfterTables; }
};

// Gives each row as one text, such as 5|'O''Brien'|12345600. The rows come in rowid order, so the
// table must have a rowid; an integer primary key takes that role and sorts by id.
QStringList dump(Database& db, const QString& table)
{
    QStringList cols;
    // quote() writes a value as an SQL literal, so NULL, an empty text and the number 1 against
    // the text '1' can all be told apart. It also keeps a NULL from turning the whole joined row
    // into NULL.
    for (const Catalogue::Column& c : Catalogue(db).columns(table))
        cols << QStringLiteral("quote(%1)").arg(Catalogue::quoteIdentifier(c.name));
    QStringList rows;
    for (Recordset rs = db.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                     .arg(cols.join(QStringLiteral(" || '|' || ")), Catalogue::quoteIdentifier(table)));
         !rs.eof(); rs.next())
        rows << rs.text(0);
    return rows;
}

// Every table's statement and rows, and every index's statement, as one hash.
QByteArray contentHash(const QString& path)
{
    // A connection of its own reads what the file holds, independent of the one used for the copy.
    // Sorting by type and name makes the hash depend on content and not on the order of creation.
    std::unique_ptr<Database> db = Database::open(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (Recordset rs = db->query(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
         !rs.eof(); rs.next()) {
        hash.addData(QStringLiteral("%1|%2|%3\n").arg(rs.text(0), rs.text(1), rs.text(2)).toUtf8());
        if (rs.text(0) == QLatin1String("table"))
            hash.addData(dump(*db, rs.text(1)).join(QLatin1Char('\n')).toUtf8());
    }
    return hash.result().toHex();
}

// A file that can't be opened gives no bytes, so a missing log fails the comparison that follows.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// init() and cleanup() also run around each data row, so each row has a new folder and a clock set
// back to the same moment.
class tst_DataMigration : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void percent_data();
    void percent();
    void copy_data();
    void copy();
    void tablesAreListedAlphabeticallyWithoutViews();
    void refusedRowLeavesTheWholeDestinationAsItWas();
    void failureAfterTheFirstTableLeavesTheDestinationAsItWas_data();
    void failureAfterTheFirstTableLeavesTheDestinationAsItWas();
    void counterOfANewTypeStartsAtOne();
    void destinationIndexesStandAfterTheCopy();
    void sameShapedTableKeepsIdsIndexesAndTheNextId();
    void cancelStopsBetweenTables();
    void sameFileIsRefused();
    void manyRowsReportProgressInSteps();
    void logNamesAndLines_data();
    void logNamesAndLines();
    void runPastMidnightWritesToTheNewDaysLogs();

private:
    // Creates a database file in m_dir and runs the script on it. A caller that drops the result
    // closes the connection and leaves the file for opening later.
    std::unique_ptr<Database> make(const QString& name, const QString& script);

    // Held by pointer so that each test can have a new folder; databases opened in a test are
    // local to it and are closed before cleanup() deletes the folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::optional<Clock::ScopedFake> m_clock; // each test's own
};

void tst_DataMigration::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The day gives the log names their 101226 part, and the time appears as 04:35:07 AM in the
    // lines.
    m_clock.emplace(QDateTime(QDate(2026, 12, 10), QTime(4, 35, 7)));
}

void tst_DataMigration::cleanup()
{
    m_clock.reset();
    m_dir.reset();
}

std::unique_ptr<Database> tst_DataMigration::make(const QString& name, const QString& script)
{
    std::unique_ptr<Database> db = Database::create(m_dir->filePath(name));
    // An empty script means a database without tables.
    if (!script.isEmpty())
        db->executeScript(script);
    return db;
}

void tst_DataMigration::percent_data()
{
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("percent");
    // Halves go to the even neighbour: 1 of 8 is 12.5 and gives 12, while 3 of 8 is 37.5 and gives
    // 38. Plain rounding up would give 13 for the first.
    QTest::newRow("1 of 8") << qint64(1) << qint64(8) << 12;
    QTest::newRow("3 of 8") << qint64(3) << qint64(8) << 38;
    QTest::newRow("5 of 8") << qint64(5) << qint64(8) << 62;
    QTest::newRow("7 of 8") << qint64(7) << qint64(8) << 88;
    QTest::newRow("1 of 2") << qint64(1) << qint64(2) << 50;
    QTest::newRow("1 of 3") << qint64(1) << qint64(3) << 33;
    QTest::newRow("2 of 3") << qint64(2) << qint64(3) << 67;
    QTest::newRow("1 of 200: a half, to the even 0") << qint64(1) << qint64(200) << 0;
    QTest::newRow("3 of 200: a half, to the even 2") << qint64(3) << qint64(200) << 2;
    QTest::newRow("none") << qint64(0) << qint64(5) << 0;
    QTest::newRow("all") << qint64(5) << qint64(5) << 100;
    QTest::newRow("0 of 1") << qint64(0) << qint64(1) << 0;
    // A total of zero must give 0 and not divide by it.
    QTest::newRow("no total") << qint64(0) << qint64(0) << 0;
    // 99.9999 rounds to 100, so 100 percent can be shown before the last row is done.
    QTest::newRow("a million rows") << qint64(999999) << qint64(1000000) << 100;
}

void tst_DataMigration::percent()
{
    QFETCH(qint64, done);
    QFETCH(qint64, total);
    QFETCH(int, percent);
    QCOMPARE(DataMigration::GetPercent(done, total), percent);
}

// Each row holds both scripts, the destination table to look at, its expected rows and one status
// line that must appear. Those lines say MS Access or Access for the source and MySQL for the
// destination, although both are SQLite files here.
void tst_DataMigration::copy_data()
{
    QTest::addColumn<QString>("sourceScript");
    QTest::addColumn<QString>("destinationScript");
    QTest::addColumn<QString>("table");            // destination table to look at
    QTest::addColumn<QStringList>("rows");         // its rows afterwards, quote()d
    QTest::addColumn<int>("failed");
    QTest::addColumn<QString>("line");             // a status line that must be shown

    // The old row goes and the source rows keep their ids 5 and 9. The deletion line has the table
    // name in lower case, while some other lines keep the source's spelling.
    QTest::newRow("plain copy replaces the destination's rows")
        << "CREATE TABLE Client (ClientID INTEGER PRIMARY KEY AUTOINCREMENT, FName TEXT, Amount CURRENCY);"
           "INSERT INTO Client VALUES (5, 'O''Brien', 12345600); INSERT INTO Client VALUES (9, 'Ann', 0);"
        << "CREATE TABLE Client (ClientID INTEGER PRIMARY KEY AUTOINCREMENT, FName TEXT, Amount CURRENCY);"
           "INSERT INTO Client VALUES (1, 'Old', 1);"
        << "Client" << QStringList{"5|'O''Brien'|12345600", "9|'Ann'|0"} << 0
        << "Previous 1 records deleted from table client in MySQL Database.";
    // Being empty is no reason to skip a table: the destination's two old rows are still deleted.
    QTest::newRow("empty source empties the destination")
        << "CREATE TABLE t (a TEXT);"
        << "CREATE TABLE t (a TEXT); INSERT INTO t VALUES ('x'); INSERT INTO t VALUES ('y');"
        << "t" << QStringList{} << 0 << "No records found in table t in MS Access Database.";
    // The table counts as failed, and the unrelated table in the destination keeps its row.
    QTest::newRow("table missing in the destination")
        << "CREATE TABLE Gone (a TEXT); INSERT INTO Gone VALUES ('x');"
        << "CREATE TABLE other (a TEXT); INSERT INTO other VALUES ('keep');"
        << "other" << QStringList{"'keep'"} << 1 << "Table gone does not exist in MySQL Database.";
    // Columns are matched by name without regard to case, so B fills b. The value 'lost' has no
    // column to go to, and the column missing from the source gets its default.
    QTest::newRow("missing and extra columns")
        << "CREATE TABLE t (a TEXT, onlyInSource TEXT, B INTEGER); INSERT INTO t VALUES ('x', 'lost', 2);"
        << "CREATE TABLE t (a TEXT, b INTEGER, onlyInDestination TEXT DEFAULT 'dflt');"
        << "t" << QStringList{"'x'|2|'dflt'"} << 0 << "Total records found in table t: 1";
    // In the first row a was NULL and becomes 'def'. In the second b has no default and stays
    // NULL, and the row arrives although both its values were NULL.
    QTest::newRow("Nulls are left out: the destination's default applies")
        << "CREATE TABLE t (a TEXT, b TEXT); INSERT INTO t VALUES (NULL, 'y'); INSERT INTO t VALUES (NULL, NULL);"
        << "CREATE TABLE t (a TEXT DEFAULT 'def', b TEXT);"
        << "t" << QStringList{"'def'|'y'", "'def'|NULL"} << 0 << "Table t opened from Access Database.";
    // The column's declared type decides: -1 becomes 1 in the BOOLEAN column but stays -1 in the
    // INTEGER one beside it.
    QTest::newRow("Yes/No arrives as the program's 1 and 0")
        << "CREATE TABLE t (Active BOOLEAN NOT NULL DEFAULT 0, n INTEGER);"
           "INSERT INTO t VALUES (-1, -1); INSERT INTO t VALUES (0, 0); INSERT INTO t VALUES (1, 1);"
        << "CREATE TABLE t (active BOOLEAN NOT NULL DEFAULT 0, n INTEGER);"
        << "t" << QStringList{"1|-1", "0|0", "1|1"} << 0 << "Checking Table t in MySQL Database.";
    // A date that is present is replaced by the text 12345, whatever it was, and a NULL stays
    // NULL. The quotes in the expected row show that it is stored as text.
    QTest::newRow("tblcvs: rundate becomes 12345, a mixed-case name too")
        << "CREATE TABLE TblCVS (id INTEGER, RunDate DATETIME); INSERT INTO TblCVS VALUES (1, '2024-01-02');"
           "INSERT INTO TblCVS VALUES (2, NULL);"
        << "CREATE TABLE tblcvs (id INTEGER, rundate TEXT);"
        << "tblcvs" << QStringList{"1|'12345'", "2|NULL"} << 0 << "Checking Table tblcvs in MySQL Database.";
    // The rule covers the service column alone. In the same row the other NULL is left out, so
    // that column gets its default 'd'.
    QTest::newRow("tblsupplieroffers: a Null service is an empty text")
        << "CREATE TABLE tblSupplierOffers (id INTEGER, Service TEXT, other TEXT);"
           "INSERT INTO tblSupplierOffers VALUES (1, NULL, NULL);"
        << "CREATE TABLE tblsupplieroffers (id INTEGER, service TEXT DEFAULT 'd', other TEXT DEFAULT 'd');"
        << "tblsupplieroffers" << QStringList{"1|''|'d'"} << 0 << "Total records found in table tblSupplierOffers: 1";
    // The numbers go on from LastIssue 41 of the type QueryTemp: 42, 43, 44. The source's own 900,
    // NULL and 901 are ignored, and the counter for Other plays no part.
    QTest::newRow("the counter table numbers querytemp's rows")
        << "CREATE TABLE QueryTemp (name TEXT, qnextnumber INTEGER);"
           "INSERT INTO QueryTemp VALUES ('a', 900); INSERT INTO QueryTemp VALUES ('b', NULL);"
           "INSERT INTO QueryTemp VALUES ('c', 901);"
        << "CREATE TABLE querytemp (name TEXT, qnextnumber INTEGER);"
           "CREATE TABLE adminnumbers (Type TEXT, LastIssue INTEGER);"
           "INSERT INTO adminnumbers VALUES ('QueryTemp', 41); INSERT INTO adminnumbers VALUES ('Other', 7);"
        << "querytemp" << QStringList{"'a'|42", "'b'|43", "'c'|44"} << 0 << "Table querytemp found in MySQL Database.";
    // Both sides have the same statement, no NULL meets a default and no Yes/No value is -1, so
    // each row must arrive unchanged.
    QTest::newRow("same shape: Nulls without a default and Yes/No 1 or 0 arrive as they are")
        << "CREATE TABLE t (Active BOOLEAN NOT NULL DEFAULT 0, a TEXT, b TEXT DEFAULT 'd');"
           "INSERT INTO t VALUES (1, NULL, 'x'); INSERT INTO t VALUES (0, 'y', 'z');"
        << "CREATE TABLE t (Active BOOLEAN NOT NULL DEFAULT 0, a TEXT, b TEXT DEFAULT 'd');"
        << "t" << QStringList{"1|NULL|'x'", "0|'y'|'z'"} << 0 << "Total records found in table t: 2";
    // 9223372036854775807 is the largest signed 64-bit number; a detour through a double would
    // round it to a different one. The wide gap between the ids must stay as well.
    QTest::newRow("ids and money kept exactly")
        << "CREATE TABLE Trans (TransID INTEGER PRIMARY KEY AUTOINCREMENT, Debit CURRENCY, TransDate DATETIME);"
           "INSERT INTO Trans VALUES (7, 1, '2024-03-15'); INSERT INTO Trans VALUES (70000, 9223372036854775807, NULL);"
        << "CREATE TABLE Trans (TransID INTEGER PRIMARY KEY AUTOINCREMENT, Debit CURRENCY, TransDate DATETIME);"
        << "Trans" << QStringList{"7|1|'2024-03-15'", "70000|9223372036854775807|NULL"} << 0
        << "Table Trans opened from Access Database.";
}

void tst_DataMigration::copy()
{
    QFETCH(QString, sourceScript);
    QFETCH(QString, destinationScript);
    QFETCH(QString, table);
    QFETCH(QStringList, rows);
    QFETCH(int, failed);
    QFETCH(QString, line);

    // The names differ because the two files must not be the same one; MigrateTables() refuses
    // that.
    std::unique_ptr<Database> source = make(QStringLiteral("source.mdb"), sourceScript);
    std::unique_ptr<Database> destination = make(QStringLiteral("destination.mdb"), destinationScript);
    MigrationLog log(m_dir->path());
    Recorder seen;
    DataMigration migration(*source, *destination, log, seen);
    // The list comes from the source, so a table that exists only in the destination is never
    // asked for.
    const QStringList tables = migration.FillTableList();
    const DataMigration::Result result = migration.MigrateTables(tables);
    QCOMPARE(result.tables, int(tables.size()));
    QCOMPARE(result.failed, failed);
    // In these cases a failure is a table missing from the destination, and the rest count as
    // copied. After a refused row or a cancel, copied is 0 instead.
    QCOMPARE(result.copied, int(tables.size()) - failed);
    QCOMPARE(dump(*destination, table), rows);
    // On failure the message prints all the status lines, so a changed wording can be found at
    // once.
    QVERIFY2(seen.lines.contains(line), qPrintable(seen.lines.join(QLatin1Char('\n'))));
    QCOMPARE(seen.ticked.size(), tables.size());
    // The transaction must have been closed by the time MigrateTables() returns.
    QVERIFY(!destination->inTransaction());
}

void tst_DataMigration::tablesAreListedAlphabeticallyWithoutViews()
{
    // AUTOINCREMENT makes SQLite add its own table sqlite_sequence, which must not be listed, nor
    // the view v. The tables are created with zeta first, so the order of creation can't pass for
    // the sorted one.
    std::unique_ptr<Database> source = make(
        QStringLiteral("source.mdb"),
        QStringLiteral("CREATE TABLE zeta (a); CREATE TABLE Alpha (a); CREATE TABLE beta (a);"
                       "CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT); CREATE VIEW v AS SELECT * FROM zeta;"));
    std::unique_ptr<Database> destination = make(QStringLiteral("destination.mdb"), QString());
    MigrationLog log(m_dir->path());
    Recorder seen;
    DataMigration migration(*source, *destination, log, seen);
    QCOMPARE(migration.FillTableList(), (QStringList{"Alpha", "beta", "t", "zeta"}));
}

void tst_DataMigration::refusedRowLeavesTheWholeDestinationAsItWas()
{
    // The tables run in the order a, b, c. a copies well, b fails at its second row and c is never
    // started, so all three positions around a failure are covered.
    std::unique_ptr<Database> source = make(
        QStringLiteral("source.mdb"),
        QStringLiteral("CREATE TABLE a (x TEXT); INSERT INTO a VALUES ('a1');"
                       "CREATE TABLE b (x TEXT); INSERT INTO b VALUES ('new1'); INSERT INTO b VALUES (NULL);"
                       "INSERT INTO b VALUES ('new3');"
                       "CREATE TABLE c (x TEXT); INSERT INTO c VALUES ('c1');"));
    // b takes no NULL and has no default, so leaving the NULL out of the insert doesn't help. a
    // and b hold old rows to show that deleting them is undone too.
    std::unique_ptr<Database> destination =
        make(QStringLiteral("destination.mdb"),
             QStringLiteral("CREATE TABLE a (x TEXT); INSERT INTO a VALUES ('olda'); CREATE TABLE b (x TEXT NOT NULL);"
                            "INSERT INTO b VALUES ('old1'); INSERT INTO b VALUES ('old2'); CREATE TABLE c (x TEXT);"));
    MigrationLog log(m_dir->path());
    Recorder seen;
    DataMigration migration(*source, *destination, log, seen);
    const DataMigration::Result result = migration.MigrateTables(migration.FillTableList());
    QVERIFY(!result.landed);
    QCOMPARE(result.failed, 1);
    QCOMPARE(result.failedTable, QStringLiteral("b"));
    // 0 although a had been copied: its rows were undone with the rest, so it no longer counts.
    QCOMPARE(result.copied, 0);
    QCOMPARE(result.notReached, 1);   // c
    // Neither the table before it nor the failed one is changed.
    QCOMPARE(dump(*destination, QStringLiteral("a")), QStringList{"'olda'"});
    QCOMPARE(dump(*destination, QStringLiteral("b")), (QStringList{"'old1'", "'old2'"}));
    QCOMPARE(dump(*destination, QStringLiteral("c")), QStringList{});
    QVERIFY(!destination->inTransaction());
    // The record number is the row's place in the source, counted from 1, and is followed by
    // SQLite's own message.
    QVERIFY2(seen.lines.contains(QStringLiteral("Error Occurred: Record 2 of 3: NOT NULL constraint failed: b.x")),
             qPrintable(seen.lines.join(QLatin1Char('\n'))));
    QCOMPARE(seen.lines.last(),
             QStringLiteral("Data Migration stopped at table b: nothing was copied, the destination "
                            "keeps every row it had."));
    // The error also goes to the records log, whose name has the fake day, month and two-digit
    // year.
    const QString records = QString::fromUtf8(bytesOf(m_dir->filePath(QStringLiteral("Records_LOG_101226.log"))));
    QVERIFY2(records.contains(QStringLiteral("04:35:07 AM :         Error No.: ")), qPrintable(records));
    QVERIFY(records.contains(QStringLiteral("Record 2 of 3: NOT NULL constraint failed: b.x")));
}

void tst_DataMigration::failureAfterTheFirstTableLeavesTheDestinationAsItWas_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("the second table refuses a row") << "refused";
    QTest::newRow("the disk fills") << "full disk";
    QTest::newRow("the program is killed after the first table") << "kill";
}

// A large first table copied, then a fault: the destination's whole content
// (tables, indexes, rows, the counter table) is what it was before.
void tst_DataMigration::failureAfterTheFirstTableLeavesTheDestinationAsItWas()
{
    // The three faults share both scripts and the final checks. They differ in how the run is
    // broken off and in what the result can say about it.
    QFETCH(QString, fault);
    const QString sourcePath = m_dir->filePath(QStringLiteral("source.mdb"));
    const QString destinationPath = m_dir->filePath(QStringLiteral("destination.mdb"));
    // The returned connection is dropped at once, which closes the file. This matters for the kill
    // case, since an open SQLite connection must not be carried across a fork.
    make(QStringLiteral("source.mdb"),
         QStringLiteral(
             "CREATE TABLE Client (ClientID INTEGER PRIMARY KEY, FName TEXT);"
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
             "  INSERT INTO Client SELECT i, 'client ' || i FROM n;"
             "CREATE TABLE Trans (TransID INTEGER PRIMARY KEY, ClientID INTEGER, Memo TEXT);"
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)"
             "  INSERT INTO Trans SELECT i, i % 3000, printf('%0200d', i) FROM n;"
             "CREATE TABLE QueryTemp (name TEXT, qnextnumber INTEGER); INSERT INTO QueryTemp VALUES ('q', 1);"));
    // Memo is the row number padded with zeros to 200 characters, so this CHECK refuses row 15000
    // and no other. The other two faults leave it out, because their later copy has to succeed.
    make(QStringLiteral("destination.mdb"),
         QStringLiteral(
             "CREATE TABLE client (ClientID INTEGER PRIMARY KEY, FName TEXT); CREATE INDEX idx_fname ON client (FName);"
             "INSERT INTO client VALUES (1, 'Old Ann'); INSERT INTO client VALUES (2, 'Old Bob');"
             "CREATE TABLE trans (TransID INTEGER PRIMARY KEY, ClientID INTEGER, Memo TEXT %1);"
             "INSERT INTO trans VALUES (7, 2, 'old deposit');"
             "CREATE TABLE querytemp (name TEXT, qnextnumber INTEGER);"
             "CREATE TABLE adminnumbers (Type TEXT, LastIssue INTEGER); INSERT INTO adminnumbers VALUES ('QueryTemp', "
             "41);")
             .arg(fault == QLatin1String("refused") ? QStringLiteral("CHECK (Memo <> printf('%0200d', 15000))")
                                                    : QString()));
    // The counter table is part of this hash. QueryTemp comes before Trans in the list, so its
    // number has already been drawn from adminnumbers when Trans is refused, and that has to be
    // undone too.
    const QByteArray before = contentHash(destinationPath);
    const qint64 sizeBefore = QFileInfo(destinationPath).size();

    struct KillAfterFirst : Recorder {
        bool kill = false;
        // Called from inside MigrateTables(), between the first table and the second, while the
        // copy is not yet final.
        void tableDone(int position) override
        {
            Recorder::tableDone(position);
            // SIGKILL can't be caught, so no destructor or rollback runs in the process. The :: is
            // needed because the member kill hides the function of that name.
            if (kill && position == 1)
                ::kill(::getpid(), SIGKILL);
        }
    };
    // Opens both files by path and closes them again on return, so that contentHash() and later
    // runs start from closed files.
    auto migrate = [&](bool kill) {
        std::unique_ptr<Database> source = Database::open(sourcePath);
        std::unique_ptr<Database> destination = Database::open(destinationPath);
        MigrationLog log(m_dir->path());
        KillAfterFirst seen;
        seen.kill = kill;
        DataMigration migration(*source, *destination, log, seen);
        const DataMigration::Result result = migration.MigrateTables(migration.FillTableList());
        // This would become the last line, so the check on lines.last() below would fail and print
        // it.
        if (destination->inTransaction())
            seen.lines << QStringLiteral("(the destination was left inside a transaction)");
        return std::make_pair(result, seen.lines);
    };

    if (fault == QLatin1String("kill")) {
        // The kill needs a process of its own, or the test program would die with it.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        // The child must never return into the test. Should the kill not happen, it leaves through
        // _exit(), which skips exit handlers and doesn't flush output buffers copied from the
        // parent.
        if (child == 0) {
            migrate(true);
            ::_exit(3);   // not killed
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // Ending by SIGKILL is demanded exactly. An exit with code 3 would mean that the copy ran
        // to its end and nothing was interrupted.
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, qPrintable(QString::number(status)));
    } else {
        // Optional so that the limit exists only in the full disk case and can be lifted before
        // the function ends.
        std::optional<FileSizeLimit> full;
        if (fault == QLatin1String("full disk")) {
            // The limit leaves 65536 bytes of growth, while the Trans rows alone carry 20000 memos
            // of 200 characters, about 4 MB.
            full.emplace(rlim_t(sizeBefore + 64 * 1024));   // the copy needs some 5 MB
            QVERIFY(full->isActive());
        }
        const auto [result, lines] = migrate(false);
        // Lifted straight after the copy, so that the checks and the second copy are not held back
        // by it.
        full.reset();
        QVERIFY(!result.landed);
        QCOMPARE(result.copied, 0);
        // Only this fault stops at a known row. With a full disk the table that fails depends on
        // when SQLite writes to the file, so the table is not checked.
        if (fault == QLatin1String("refused")) {
            QCOMPARE(result.failedTable, QStringLiteral("Trans"));
            QVERIFY2(lines.contains(QStringLiteral("Error Occurred: Record 15000 of 20000: CHECK constraint failed: "
                                                   "Memo <> printf('%0200d', 15000)")),
                     qPrintable(lines.join(QLatin1Char('\n'))));
        }
        QVERIFY2(lines.last().endsWith(QLatin1String("nothing was copied, the destination keeps every row it had.")),
                 qPrintable(lines.join(QLatin1Char('\n'))));
    }
    // After a kill this is the first time the file is opened again, which is when SQLite undoes
    // what the dead process left unfinished.
    QCOMPARE(contentHash(destinationPath), before);
    std::unique_ptr<Database> destination = Database::open(destinationPath);
    // Compares index entries with the rows, which the hash doesn't cover.
    QCOMPARE(destination->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // Nothing is left to undo: a later copy lands whole.
    destination.reset();
    // The refused case is left out since its CHECK would stop a second copy at the same row.
    if (fault != QLatin1String("refused")) {
        const auto [result, lines] = migrate(false);
        QVERIFY2(result.landed, qPrintable(lines.join(QLatin1Char('\n'))));
        QCOMPARE(result.copied, 3);
        // Guards against a copy that reports success but writes nothing.
        QVERIFY(contentHash(destinationPath) != before);
    }
}

void tst_DataMigration::counterOfANewTypeStartsAtOne()
{
    std::unique_ptr<Database> source = make(QStringLiteral("source.mdb"), QString());
    // Starts with a counter for one type only, whose name has a quote in it. The type asked for
    // first has no row yet.
    std::unique_ptr<Database> destination = make(
        QStringLiteral("destination.mdb"),
        QStringLiteral("CREATE TABLE adminnumbers (Type TEXT, LastIssue INTEGER); INSERT INTO adminnumbers VALUES ('x''y', 5);"));
    MigrationLog log(m_dir->path());
    Recorder seen;
    DataMigration migration(*source, *destination, log, seen);
    // A type without a row gets one and starts at 1; the next call goes on to 2.
    QCOMPARE(migration.GetNextNumber(QStringLiteral("QueryTemp")), qint64(1));
    QCOMPARE(migration.GetNextNumber(QStringLiteral("QueryTemp")), qint64(2));
    QCOMPARE(migration.GetNextNumber(QStringLiteral("x'y")), qint64(6));   // a quote in the type is just text
    // The new row comes after the existing one, and LastIssue holds the last number given out, not
    // the next one.
    QCOMPARE(dump(*destination, QStringLiteral("adminnumbers")), (QStringList{"'x''y'|6", "'QueryTemp'|2"}));
    QVERIFY(!destination->inTransaction());
}

void tst_DataMigration::destinationIndexesStandAfterTheCopy()
{
    // b has the same value twice, which the unique index on the destination's b can't take. a has
    // no such trouble and comes first.
    std::unique_ptr<Database> source = make(
        QStringLiteral("source.mdb"),
        QStringLiteral("CREATE TABLE a (x TEXT); INSERT INTO a VALUES ('p'); INSERT INTO a VALUES ('q');"
                       "CREATE TABLE b (x TEXT); INSERT INTO b VALUES ('same'); INSERT INTO b VALUES ('same');"));
    std::unique_ptr<Database> destination = make(
        QStringLiteral("destination.mdb"),
        QStringLiteral("CREATE TABLE a (x TEXT); CREATE INDEX idx_a ON a (x);"
                       "CREATE TABLE b (x TEXT); CREATE UNIQUE INDEX idx_b ON b (x); INSERT INTO b VALUES ('old');"));
    MigrationLog log(m_dir->path());
    Recorder seen;
    DataMigration migration(*source, *destination, log, seen);
    const DataMigration::Result result = migration.MigrateTables(migration.FillTableList());
    // Again a is undone because of b, so the run counts no table as copied.
    QCOMPARE(result.copied, 0);
    QCOMPARE(result.failed, 1);   // b's rows break its unique index: nothing is copied
    QCOMPARE(dump(*destination, QStringLiteral("a")), QStringList{});
    QCOMPARE(dump(*destination, QStringLiteral("b")), QStringList{"'old'"});
    // Both indexes must be there after the failed run, even if the copy dropped them for speed.
    // The inner query sorts the names so that the joined text is fixed.
    QCOMPARE(destination->scalar(QStringLiteral("SELECT group_concat(name) FROM (SELECT name FROM sqlite_master "
                                                "WHERE type = 'index' ORDER BY name)"))
                 .toString(),
             QStringLiteral("idx_a,idx_b"));
    // -2000 is SQLite's default, the minus meaning KiB and not pages. A changed setting has to be
    // restored on the failure path as well.
    QCOMPARE(destination->scalar(QStringLiteral("PRAGMA cache_size")).toLongLong(), -2000LL);   // put back
}

// A table of the same shape and indexes as its source: the rows with their
// ids, the indexes, and the next id after the highest copied.
void tst_DataMigration::sameShapedTableKeepsIdsIndexesAndTheNextId()
{
    const QString schema = QStringLiteral(
        "CREATE TABLE Trans (TransID INTEGER PRIMARY KEY AUTOINCREMENT, ClientID INTEGER, Debit CURRENCY NOT NULL "
        "DEFAULT 0, Status TEXT(10) COLLATE NOCASE);"
        "CREATE INDEX idx_Trans_ClientID ON Trans (ClientID, Status, Debit);");
    // Row 90 is deleted again, but AUTOINCREMENT remembers it, so the source itself would go on
    // with 91. The destination is expected to go by the highest row it received, which is 41.
    std::unique_ptr<Database> source = make(
        QStringLiteral("source.mdb"),
        schema
            + QStringLiteral("INSERT INTO Trans VALUES (3, 1, 500, 'C'); INSERT INTO Trans VALUES (90, 2, 0, 'nc');"
                             "INSERT INTO Trans VALUES (41, 1, 7, NULL); DELETE FROM Trans WHERE TransID = 90;"));
    // The index has another name but the same columns, so the shape still counts as equal. The old
    // row 1 has to disappear.
    std::unique_ptr<Database> destination =
        make(QStringLiteral("destination.mdb"),
             QString(schema).replace(QStringLiteral("idx_Trans_ClientID"), QStringLiteral("idx_other_name"))
                 + QStringLiteral("INSERT INTO Trans VALUES (1, 9, 9, 'C');"));
    MigrationLog log(m_dir->path());
    Recorder seen;
    DataMigration migration(*source, *destination, log, seen);
    const DataMigration::Result result = migration.MigrateTables({QStringLiteral("Trans")});
    QCOMPARE(result.copied, 1);
    // Sorted by id, not by insertion. The status of row 41 stays NULL, since that column has no
    // default.
    QCOMPARE(dump(*destination, QStringLiteral("Trans")), (QStringList{"3|1|500|'C'", "41|1|7|NULL"}));
    QCOMPARE(destination->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // INDEXED BY makes SQLite raise an error if it can't use that index, so this shows that the
    // index still exists and finds both rows of client 1.
    QCOMPARE(destination
                 ->scalar(QStringLiteral("SELECT count(*) FROM Trans INDEXED BY idx_other_name WHERE "
                                         "ClientID = 1"))
                 .toInt(),
             2);
    // The next id follows the highest copied one.
    destination->execute(QStringLiteral("INSERT INTO Trans (ClientID) VALUES (5)"));
    // 41 was the highest id copied, so the new row gets 42.
    QCOMPARE(destination->lastInsertId(), 42);
    // With fewer rows than one progress step the final count is still reported.
    QCOMPARE(seen.recordLabels.last(), QStringLiteral("Processed Record 2 Of 2"));
    // The source is no longer attached.
    QCOMPARE(destination
                 ->scalar(QStringLiteral("SELECT count(*) FROM pragma_database_list WHERE name <> 'main' "
                                         "AND name <> 'temp'"))
                 .toInt(),
             0);
}

void tst_DataMigration::cancelStopsBetweenTables()
{
    // One row per table is enough: what matters is where the run stops, not how long it takes.
    std::unique_ptr<Database> source = make(
        QStringLiteral("source.mdb"),
        QStringLiteral("CREATE TABLE a (x); INSERT INTO a VALUES (1); CREATE TABLE b (x); INSERT INTO b VALUES (2);"
                       "CREATE TABLE c (x); INSERT INTO c VALUES (3);"));
    std::unique_ptr<Database> destination = make(
        QStringLiteral("destination.mdb"),
        QStringLiteral("CREATE TABLE a (x); CREATE TABLE b (x); INSERT INTO b VALUES (20); CREATE TABLE c (x);"));
    MigrationLog log(m_dir->path());
    Recorder seen;
    // The first tick, after a, makes cancelRequested() true, so b and c are not started.
    seen.cancelAfterTables = 1;
    DataMigration migration(*source, *destination, log, seen);
    const DataMigration::Result result = migration.MigrateTables(migration.FillTableList());
    QVERIFY(result.cancelled);
    QVERIFY(!result.landed);
    QCOMPARE(result.copied, 0);
    // b and c. The table finished before the cancel is not among them, though its row was undone.
    QCOMPARE(result.notReached, 2);
    QCOMPARE(dump(*destination, QStringLiteral("a")), QStringList{});   // copied, then undone
    QCOMPARE(dump(*destination, QStringLiteral("b")), QStringList{"20"});
    // The wording differs from that of a failure, so a user can tell a cancel from an error.
    QCOMPARE(seen.lines.last(),
             QStringLiteral("Data Migration cancelled: nothing was copied, the destination keeps every row it had."));
}

// A copy empties the destination's table before filling it. If both sides were one file, that
// would delete the source's rows.
void tst_DataMigration::sameFileIsRefused()
{
    std::unique_ptr<Database> one = make(QStringLiteral("one.mdb"), QStringLiteral("CREATE TABLE a (x); INSERT INTO a VALUES (1);"));
    const QString path = m_dir->filePath(QStringLiteral("one.mdb"));
    const QString link = m_dir->filePath(QStringLiteral("link.mdb"));
    QVERIFY(QFile::link(path, link));
    const QString hardLink = m_dir->filePath(QStringLiteral("hard link.mdb"));
    // A hard link is a second name with equal standing, so resolving paths doesn't reveal it. The
    // file's identity on disk has to be compared.
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(hardLink).constData()), 0);
    QVERIFY(DataMigration::sameFile(path, path));
    QVERIFY(DataMigration::sameFile(path, hardLink));
    // The same path spelled with a needless /./ in it.
    QVERIFY(DataMigration::sameFile(path, m_dir->path() + QStringLiteral("/./one.mdb")));
    QVERIFY(DataMigration::sameFile(path, link));
    // two.mdb doesn't exist; that gives false and not an error.
    QVERIFY(!DataMigration::sameFile(path, m_dir->filePath(QStringLiteral("two.mdb"))));

    // Both kinds of link are opened as ordinary databases, so it is MigrateTables() itself that
    // has to notice, not the code that calls it.
    for (const QString& other : {link, hardLink}) {
        std::unique_ptr<Database> again = Database::open(other);
        MigrationLog log(m_dir->path());
        Recorder seen;
        DataMigration migration(*one, *again, log, seen);
        // The refusal is an exception and not a Result with a failure in it. The row must still be
        // there afterwards.
        QVERIFY_THROWS_EXCEPTION(DbError, migration.MigrateTables({QStringLiteral("a")}));
        QCOMPARE(dump(*one, QStringLiteral("a")), QStringList{"1"});
    }
}

void tst_DataMigration::manyRowsReportProgressInSteps()
{
    // 5001 is one more than a multiple of 1000 and no multiple of 2000, so the last report falls
    // outside the regular steps.
    std::unique_ptr<Database> source = make(QStringLiteral("source.mdb"),
                                            QStringLiteral("CREATE TABLE t (x INTEGER);"
                                                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                                           "WHERE i < 5001) INSERT INTO t SELECT i FROM n;"));
    std::unique_ptr<Database> destination = make(QStringLiteral("destination.mdb"), QStringLiteral("CREATE TABLE t (x INTEGER);"));
    MigrationLog log(m_dir->path());
    Recorder seen;
    DataMigration migration(*source, *destination, log, seen);
    migration.MigrateTables({QStringLiteral("t")});
    QCOMPARE(destination->scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 5001);
    // The sum of 1 to 5001 is 12507501. Together with the count it shows a row lost while another
    // arrived twice.
    QCOMPARE(destination->scalar(QStringLiteral("SELECT SUM(x) FROM t")).toLongLong(), 5001LL * 5002 / 2);
    // Reports come every 2000 rows and once at the end, not for each row.
    QCOMPARE(seen.recordLabels, (QStringList{"Processed Record 2000 Of 5001", "Processed Record 4000 Of 5001",
                                             "Processed Record 5001 Of 5001"}));
    // One status line follows the rows, replaced as they go.
    QCOMPARE(seen.lines.filter(QStringLiteral("Processed Record")), QStringList{"Processed Record 5001 Of 5001"});
    // At least once per report; the exact number is left open.
    QVERIFY(seen.responsive >= 3);
}

// File names use day, month and two-digit year, so 2000 gives 00. Lines have the full year and a
// 12-hour clock, in which hour 0 is 12 AM and hour 12 is 12 PM.
void tst_DataMigration::logNamesAndLines_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("general");
    QTest::addColumn<QString>("line");
    QTest::newRow("morning") << QDateTime(QDate(2026, 12, 10), QTime(4, 35, 7)) << "LOG_101226.log"
                             << "10-12-2026 04:35:07 AM : text";
    QTest::newRow("afternoon") << QDateTime(QDate(2026, 1, 2), QTime(16, 5, 9)) << "LOG_020126.log"
                               << "02-01-2026 04:05:09 PM : text";
    QTest::newRow("midnight") << QDateTime(QDate(2000, 2, 29), QTime(0, 0, 0)) << "LOG_290200.log"
                              << "29-02-2000 12:00:00 AM : text";
    QTest::newRow("noon") << QDateTime(QDate(2031, 7, 31), QTime(12, 0, 1)) << "LOG_310731.log"
                          << "31-07-2031 12:00:01 PM : text";
}

void tst_DataMigration::logNamesAndLines()
{
    QFETCH(QDateTime, when);
    QFETCH(QString, general);
    QFETCH(QString, line);
    // These three functions take the moment as an argument and don't ask the clock, so they can be
    // checked before a log exists.
    QCOMPARE(MigrationLog::generalFileName(when.date()), general);
    QCOMPARE(MigrationLog::recordsFileName(when.date()), QStringLiteral("Records_") + general);
    QCOMPARE(MigrationLog::line(when, QStringLiteral("text")), line);

    // Laid over the clock from init() for the rest of this test, because WriteLog() takes its time
    // from the current clock.
    Clock::ScopedFake clock(when);
    MigrationLog log(m_dir->path());
    log.WriteLog(QStringLiteral("text"));
    log.WriteLog(QStringLiteral("text"));
    log.WriteRecordsLog(QStringLiteral("text"));
    // The second line is added to the first, and each ends with a carriage return and line feed.
    // The two kinds of log don't mix: the records file has just its own line.
    QCOMPARE(bytesOf(m_dir->filePath(general)), (line + "\r\n" + line + "\r\n").toUtf8());
    QCOMPARE(bytesOf(m_dir->filePath(QStringLiteral("Records_") + general)), (line + "\r\n").toUtf8());
}

void tst_DataMigration::runPastMidnightWritesToTheNewDaysLogs()
{
    // One second before midnight, so a small step forward changes the day.
    Clock::ScopedFake clock(QDateTime(QDate(2026, 12, 10), QTime(23, 59, 59)));
    std::unique_ptr<Database> source = make(
        QStringLiteral("source.mdb"),
        QStringLiteral("CREATE TABLE a (x); INSERT INTO a VALUES (1); CREATE TABLE b (x); INSERT INTO b VALUES (2);"));
    std::unique_ptr<Database> destination =
        make(QStringLiteral("destination.mdb"), QStringLiteral("CREATE TABLE a (x); CREATE TABLE b (x);"));
    MigrationLog log(m_dir->path());
    struct Midnight : Recorder {
        // The base call records the tick first. The clock then moves 2000 milliseconds on, from
        // 23:59:59 to 00:00:01 of the next day, in the middle of the run.
        void tableDone(int position) override
        {
            Recorder::tableDone(position);
            Clock::advance(2000);   // the first table ends after midnight
        }
    } seen;
    DataMigration migration(*source, *destination, log, seen);
    // One MigrationLog lasts through the whole run, so it has to pick the file by the current date
    // for each line, not once when it is made.
    migration.MigrateTables(migration.FillTableList());

    const QStringList before = QString::fromUtf8(bytesOf(m_dir->filePath(QStringLiteral("LOG_101226.log"))))
                                   .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const QStringList after = QString::fromUtf8(bytesOf(m_dir->filePath(QStringLiteral("LOG_111226.log"))))
                                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(before.first(), QStringLiteral("10-12-2026 11:59:59 PM : Data Migration Process is started."));
    // The line for the finished first table already belongs to the new day, as it is written after
    // tableDone().
    QCOMPARE(after.first(), QStringLiteral("11-12-2026 12:00:01 AM : Processed Table 1 Of 2, Table Name: a"));
    QVERIFY(after.contains(QStringLiteral("11-12-2026 12:00:01 AM : Processing Table 2 Of 2, Table Name: b")));
    // The records log changes files at midnight in the same way.
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("Records_LOG_101226.log"))));
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("Records_LOG_111226.log"))));
}

// Runs without a graphical application object, so no display is needed.
QTEST_GUILESS_MAIN(tst_DataMigration)
#include "tst_DataMigration.moc"
