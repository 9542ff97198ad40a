// Filling the list grids: the client grid with 10,000 clients and a
// ledger-sized grid with 100,000 transactions, each beside the sqlite3
// command-line tool reading the same rows (output thrown away), in turn in
// either order, several runs after one that warms the caches: the median of
// the runs' ratios. The same rows read whole into memory in this process are
// shown for scale.
// Target: a fill takes at most twice the tool's read.
//
//   bench_gridfill [runs]   (default 5)

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/DatabaseSchema.h"
#include "core/GridHelpers.h"
#include "platform/Currency.h"
#include "platform/Database.h"
#include "platform/DbTransaction.h"
#include "platform/FlexGrid.h"
#include "platform/HeapSettings.h"
#include "platform/Recordset.h"
#include "support/BenchRatio.h"
#include "support/BenchTiming.h"

namespace {

// Every value is worked out from the row's index, so each start writes the same rows and timings
// can be compared between starts. Transactions go round the clients by t % clients, so clients
// must be above zero, and ClientID 1 + t % clients counts on the new table numbering its clients
// from 1.
void makeData(Database& db, int clients, int transactions)
{
    // One transaction holds all the inserts; committing each of the 110,000 by itself would make
    // writing the fixture far slower.
    DbTransaction tx(db);
    for (int i = 0; i < clients; ++i)
        db.execute(QStringLiteral("INSERT INTO Client (FName, FileNo, Attorney, Active, DateOpened, DateClosed, Other) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {QStringLiteral("Client %1, Name").arg(i), QStringLiteral("F-%1").arg(i, 6, 10, QLatin1Char('0')),
                    QStringLiteral("Attorney %1").arg(i % 40), i % 8 != 0, QDate(2017, 1, 1).addDays(i % 3000),
                    i % 8 == 0 ? QVariant(QDate(2024, 1, 1).addDays(i % 300)) : QVariant(), QVariant()});
    for (int t = 0; t < transactions; ++t) {
        // One in three is a deposit, with no check number or payee. t = 0 gives a deposit of 50.00
        // with status NC; t = 1 gives check 1001 with a debit of 10.01 and status C.
        const bool deposit = t % 3 == 0;
        db.execute(QStringLiteral("INSERT INTO Trans (ClientID, TransDate, ChkNo, FileNo, CName, PayTo, Details, Debit, Deposit, Status) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {1 + t % clients, QDate(2017, 1, 1).addDays(t % 3000),
                    deposit ? QVariant() : QVariant(QString::number(1000 + t)),
                    QStringLiteral("F-%1").arg(t % clients, 6, 10, QLatin1Char('0')),
                    QStringLiteral("Client %1, Name").arg(t % clients),
                    deposit ? QVariant() : QVariant(QStringLiteral("Payee %1").arg(t % 500)),
                    QStringLiteral("Details of item %1").arg(t),
                    QVariant::fromValue(deposit ? Currency() : Currency::fromCents(1000 + t % 99999)),
                    QVariant::fromValue(deposit ? Currency::fromCents(5000 + t % 99999) : Currency()),
                    t % 5 == 0 ? QStringLiteral("NC") : QStringLiteral("C")});
    }
    tx.commit();
}

// The plain read, timed once.
qint64 readOnly(Database& db, const QString& sql, qint64* rowsRead)
{
    // The clock covers the query as well as reading its rows, as it does in fill().
    QElapsedTimer timer;
    timer.start();
    *rowsRead = BenchTiming::readAll(db, sql);
    return timer.nsecsElapsed();
}

// Each call fills a new grid, so nothing is reused from an earlier run. Making and sizing it stay
// outside the clock; query, filling and show() are inside. No events are processed here, so
// painting left to the event loop is not counted.
qint64 fill(Database& db, const QString& sql, bool transactionLayout, bool markInactive, const QPixmap& picture,
            int* rowsFilled)
{
    FlexGrid grid;
    grid.resize(900, 500);
    QElapsedTimer timer;
    timer.start();
    grid.hide(); // the windows hide a grid while they fill it
    Recordset rs = db.query(sql);
    Module1::PopulateFlexGrid(grid, rs, transactionLayout, markInactive, picture, QStringLiteral("MM/dd/yyyy"));
    grid.show();
    // Read before the rows are counted; the count then leaves out the heading row.
    const qint64 ns = timer.nsecsElapsed();
    *rowsFilled = grid.rows() - 1;
    return ns;
}

// A negative toolMs means that there is no usable tool time: the ratio is then ignored and the
// target reported as not measured.
void report(const char* what, double toolMs, double readMs, qint64 readRows, double fillMs, int fillRows,
            double ratio)
{
    std::printf("%-34s sqlite3 tool %8.1f ms   read %8.1f ms (%lld rows)   fill %8.1f ms (%d rows)\n", what, toolMs,
                readMs, static_cast<long long>(readRows), fillMs, fillRows);
    const QString what_ = QStringLiteral("%1 fill vs sqlite3 tool's read").arg(QLatin1String(what));
    if (toolMs < 0)
        BenchRatio::notMeasured(what_, 2.0, QStringLiteral("the sqlite3 tool is missing or failed"));
    else
        BenchRatio::line(what_, ratio, 2.0);
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication is made, which picks its platform plugin then. A platform
    // already set in the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                      : qgetenv("QT_QPA_PLATFORM"));
    HeapSettings::keepFreedBuffers(); // as the program's main() does
    QApplication app(argc, argv);
    // Declared ahead of db, so that at the end the database goes before the folder removes itself
    // and the file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.mdb"));
    auto db = Database::create(path);
    DatabaseSchema::createTables(*db);
    QElapsedTimer setup;
    setup.start();
    makeData(*db, 10000, 100000);
    std::printf("fixture: 10000 clients, 100000 transactions written in %.1f s\n", setup.elapsed() / 1000.0);

    const QString clients = QStringLiteral(
        "Select ClientID, FName, FileNo, Attorney, Active, Dateopened, DateClosed, Other from Client Order By FName");
    const QString ledger = QStringLiteral("Select * from Trans order by TransDate, ChkNo ASC");
    // A QPixmap needs the application object to exist first. Only the ledger case gets this
    // picture.
    QPixmap box(16, 16);
    box.fill(Qt::white);

    // Text that is no number converts to 0 and is raised to 1, so every case has at least one kept
    // run for the minimum and medians below.
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
    struct Case {
        const char* what;
        QString sql;
        bool transactionLayout;
        bool markInactive;
        QPixmap picture;
        // Entries at the same index come from the same run, which the paired ratios depend on.
        std::vector<double> read, fill, tool;
        qint64 readRows = 0;
        int filled = 0;
    };
    std::vector<Case> cases;
    cases.push_back({"client grid (10,000 clients)", clients, false, true, QPixmap(), {}, {}, {}});
    cases.push_back({"ledger-sized grid (100,000 rows)", ledger, true, false, box, {}, {}, {}});
    for (int run = 0; run <= runs; ++run) { // run 0 warms the caches
        for (Case& c : cases) {
            // Even runs go tool, read, fill and odd runs fill, read, tool, so neither compared
            // side always profits from going second.
            const bool readFirst = run % 2 == 0;
            qint64 r = 0, f = 0;
            double toolMs = 0;
            if (readFirst) {
                toolMs = BenchTiming::toolReadMs(path, c.sql);
                r = readOnly(*db, c.sql, &c.readRows);
            }
            f = fill(*db, c.sql, c.transactionLayout, c.markInactive, c.picture, &c.filled);
            if (!readFirst) {
                r = readOnly(*db, c.sql, &c.readRows);
                toolMs = BenchTiming::toolReadMs(path, c.sql);
            }
            if (run > 0) {
                c.read.push_back(BenchTiming::ms(r));
                c.fill.push_back(BenchTiming::ms(f));
                c.tool.push_back(toolMs);
            }
        }
    }
    std::printf("median of %d runs\n", runs);
    for (const Case& c : cases) {
        // One failed run discards the tool's times for the whole case: of 80, -1 and 82 the median
        // would be a plausible 80, hiding the failure.
        const bool toolFailed = *std::min_element(c.tool.begin(), c.tool.end()) < 0;
        report(c.what, toolFailed ? -1.0 : BenchTiming::medianOf(c.tool), BenchTiming::medianOf(c.read), c.readRows,
               BenchTiming::medianOf(c.fill), c.filled, BenchTiming::medianRatioOf(c.fill, c.tool));
    }
    return BenchRatio::exitCode();
}
