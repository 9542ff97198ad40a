// Per-client actual and cleared balances over a large trust account, read
// through the data layer, beside the same SQL read through SQLite's C API
// directly on a plain connection, timed alike: both in this process, on a
// connection opened for the run, in pairs (alternating which goes first).
// The ratio is taken on the processor time each side spends (this thread's,
// the system's work for it included), which other programs busy on the
// machine do not change, as the median of the pairs' own ratios; the
// medians of each side and the times by the clock are shown beside it. The sqlite3 command-line tool is timed too, as a whole
// process, for reference.
//
//   bench_balances [clients] [transactions] [file]   (default 10000 1000000)
//
// Without a file the fixture is written to a temporary folder and removed
// afterwards; a file given (which must not exist yet) is kept.

#include "platform/HeapSettings.h"
#include "support/BenchRatio.h"
#include "support/BenchTiming.h"
#include "support/FixtureGenerator.h"

#include "platform/Currency.h"
#include "platform/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// The data layer sums as the program does, with money_sum (which cannot
// overflow on the way); the C API beside it with SQLite's own sum.
const char* const BalanceSql =
    "SELECT ClientID, Sum(Deposit) - Sum(Debit) AS Balance, "
    "Sum(CASE WHEN Status = 'C' THEN Deposit ELSE 0 END) - Sum(CASE WHEN Status = 'C' THEN Debit ELSE 0 END) "
    "AS ClearedBalance FROM Trans GROUP BY ClientID";
const char* const ProgramBalanceSql = "SELECT ClientID, money_sum(Deposit) - money_sum(Debit) AS Balance, "
                                      "money_sum(CASE WHEN Status = 'C' THEN Deposit ELSE 0 END) - "
                                      "money_sum(CASE WHEN Status = 'C' THEN Debit ELSE 0 END) "
                                      "AS ClearedBalance FROM Trans GROUP BY ClientID";

struct Totals {
    qint64 rows = 0;
    qint64 balance = 0;
    qint64 cleared = 0;
};

// Open, query, read every row into the program's types: what a window does.
Totals throughDataLayer(const QString& path)
{
    Totals t;
    std::unique_ptr<Database> db = Database::open(path);
    std::vector<std::pair<qint64, Currency>> balances;
    for (Recordset rs = db->query(QString::fromLatin1(ProgramBalanceSql)); !rs.eof(); rs.next()) {
        const qint64 id = rs.integer(0);
        const Currency balance = rs.currency(1);
        const Currency cleared = rs.currency(2);
        balances.emplace_back(id, balance);
        ++t.rows;
        t.balance += balance.units();
        t.cleared += cleared.units();
    }
    return t;
}

// The same work through the C API alone: open, prepare, step, every value
// read as an integer.
Totals throughCApi(const QString& path)
{
    Totals t;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return t;
    }
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, BalanceSql, -1, &stmt, nullptr);
    std::vector<std::pair<qint64, qint64>> balances;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const qint64 id = sqlite3_column_int64(stmt, 0);
        const qint64 balance = sqlite3_column_int64(stmt, 1);
        const qint64 cleared = sqlite3_column_int64(stmt, 2);
        balances.emplace_back(id, balance);
        ++t.rows;
        t.balance += balance;
        t.cleared += cleared;
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return t;
}

bool throughCommandLine(const QString& tool, const QString& path, const QString& sql)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(tool, {QStringLiteral("-batch"), path, sql});
    if (!p.waitForFinished(600000))
        return false;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3 failed: %s\n", p.readAllStandardError().constData());
        return false;
    }
    return true;
}

double msSince(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// This thread's processor time, in milliseconds.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    HeapSettings::keepFreedBuffers(); // as the program's main() does
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int clients = args.size() > 1 ? args.at(1).toInt() : 10000;
    const qint64 transactions = args.size() > 2 ? args.at(2).toLongLong() : 1000000;
    const int rounds = 7;

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString path = args.size() > 3 ? args.at(3) : dir.filePath(QStringLiteral("bench.mdb"));

    std::printf("bench_balances: %d clients, %lld transactions\n", clients, static_cast<long long>(transactions));
    const FixtureGenerator::Summary s = FixtureGenerator::create(path, clients, transactions, 20240611);
    std::printf("  fixture written in %.2f s (%lld deposits, %lld not cleared)\n", s.seconds,
                static_cast<long long>(s.deposits), static_cast<long long>(s.notCleared));

    // Correctness first: the sums must be exact.
    const Totals check = throughDataLayer(path);
    const qint64 expectBalance = s.depositUnits - s.debitUnits;
    const qint64 expectCleared = s.clearedDepositUnits - s.clearedDebitUnits;
    if (check.balance != expectBalance || check.cleared != expectCleared) {
        std::fprintf(stderr, "WRONG SUMS: balance %lld (expected %lld), cleared %lld (expected %lld)\n",
                     static_cast<long long>(check.balance), static_cast<long long>(expectBalance),
                     static_cast<long long>(check.cleared), static_cast<long long>(expectCleared));
        return 1;
    }
    std::printf("  %lld client balances; account balance %s, cleared %s (exact)\n",
                static_cast<long long>(check.rows), qPrintable(Currency::fromUnits(check.balance).format(u"#,##0.00")),
                qPrintable(Currency::fromUnits(check.cleared).format(u"#,##0.00")));

    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    const QString sql = QString::fromLatin1(BalanceSql);
    if (!tool.isEmpty())
        throughCommandLine(tool, path, sql); // warm the file cache for both

    std::vector<double> layer, layerCpu;
    std::vector<double> capi, capiCpu;
    std::vector<double> cli;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        // Pairs, alternating which goes first.
        for (int k = 0; k < 2; ++k) {
            t.restart();
            const double cpu = threadCpuMs();
            if ((r + k) % 2 == 0) {
                throughDataLayer(path);
                layer.push_back(msSince(t));
                layerCpu.push_back(threadCpuMs() - cpu);
            } else {
                throughCApi(path);
                capi.push_back(msSince(t));
                capiCpu.push_back(threadCpuMs() - cpu);
            }
        }
        if (!tool.isEmpty()) {
            t.restart();
            if (!throughCommandLine(tool, path, sql))
                return 1;
            cli.push_back(msSince(t));
        }
    }

    std::vector<double> ratios;
    for (size_t i = 0; i < layerCpu.size() && i < capiCpu.size(); ++i)
        ratios.push_back(layerCpu[i] / capiCpu[i]);
    const double layerMs = BenchTiming::medianOf(layer);
    const double capiMs = BenchTiming::medianOf(capi);
    const double layerCpuMs = BenchTiming::medianOf(layerCpu);
    const double capiCpuMs = BenchTiming::medianOf(capiCpu);
    std::printf("  data layer (open, query, read every row as money): median %.1f ms of processor time, %.1f ms by the "
                "clock, of %d runs\n",
                layerCpuMs, layerMs, rounds);
    std::printf("  C API (open, prepare, step, read every value): median %.1f ms of processor time, %.1f ms by the "
                "clock, of %d runs\n",
                capiCpuMs, capiMs, rounds);
    if (!cli.empty())
        std::printf("  sqlite3 command-line tool, whole process (reference only): median %.1f ms\n", BenchTiming::medianOf(cli));
    std::printf("  ratio of the medians %.2f; per pair %.2f to %.2f\n", layerCpuMs / capiCpuMs,
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    const double ratio = BenchTiming::medianOf(ratios);
    BenchRatio::line(QStringLiteral("per-client balances data layer vs C API"), ratio, 1.2);
    return BenchRatio::exitCode();
}
