// The backup's copy of the 1,000,000-transaction fixture (the copy that
// "Backup Data" writes: SQLite's online backup into a temporary file, its
// check, the flush to the disk and the rename), beside the sqlite3 tool's
// ".backup" of the same file, timed the same way (from the start to the
// last byte on the disk) in pairs, in turn in either order, from the same
// warm page cache; the ratio is the median of the pairs' ratios.
//
//   bench_backup [clients] [transactions] [pairs]   (default 10000 1000000 5)

#include "platform/HeapSettings.h"
#include "support/BenchRatio.h"
#include "support/BenchTiming.h"
#include "support/FixtureGenerator.h"

#include "maintenance/DatabaseFileCopy.h"
#include "platform/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

qint64 transactionsIn(const QString& path)
{
    std::unique_ptr<Database> db = Database::open(path);
    return db->scalar(QStringLiteral("SELECT COUNT(*) FROM Trans")).toLongLong();
}

// Reads the whole file once, so that both sides start from a warm cache.
void warm(const QString& path)
{
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        while (!f.read(1 << 20).isEmpty()) {
        }
}

} // namespace

int main(int argc, char** argv)
{
    HeapSettings::keepFreedBuffers(); // as the program's main() does
    QCoreApplication app(argc, argv);
    const int clients = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const qint64 transactions = argc > 2 ? std::max(1LL, atoll(argv[2])) : 1000000;
    const int pairs = argc > 3 ? std::max(1, atoi(argv[3])) : 5;

    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (tool.isEmpty()) {
        BenchRatio::notMeasured(QStringLiteral("backup vs sqlite3 .backup"), 2.0,
                                QStringLiteral("no sqlite3 tool found"));
        return BenchRatio::exitCode();
    }
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString source = dir.filePath(QStringLiteral("Quorvale.mdb"));
    std::printf("writing the fixture: %d clients, %lld transactions...\n", clients, transactions);
    std::fflush(stdout);
    FixtureGenerator::create(source, clients, transactions);
    std::printf("database: %.1f MB\n", double(QFileInfo(source).size()) / 1e6);

    auto ours = [&](const QString& target) {
        QElapsedTimer timer;
        timer.start();
        DatabaseFileCopy::copyOver(source, target);
        return double(timer.nsecsElapsed()) / 1e6;
    };
    auto theirs = [&](const QString& target) {
        QElapsedTimer timer;
        timer.start();
        QProcess sqlite;
        sqlite.start(tool, {QStringLiteral("-batch"), source, QStringLiteral(".backup '%1'").arg(target)});
        const bool ok = sqlite.waitForFinished(600000) && sqlite.exitCode() == 0;
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (!ok)
            std::fprintf(stderr, "sqlite3 .backup failed: %s\n", sqlite.readAllStandardError().constData());
        return ms;
    };

    warm(source);
    std::vector<double> oursMs;
    std::vector<double> theirsMs;
    for (int pair = 0; pair < pairs; ++pair) {
        const QString mine = dir.filePath(QStringLiteral("Ours%1.bak").arg(pair));
        const QString tools = dir.filePath(QStringLiteral("Tool%1.bak").arg(pair));
        if (pair % 2 == 0) {
            oursMs.push_back(ours(mine));
            theirsMs.push_back(theirs(tools));
        } else {
            theirsMs.push_back(theirs(tools));
            oursMs.push_back(ours(mine));
        }
        if (pair == 0 && (transactionsIn(mine) != transactions || transactionsIn(tools) != transactions))
            std::fprintf(stderr, "a copy lost rows\n");
        QFile::remove(mine);
        QFile::remove(tools);
        std::printf("pair %d: backup %.0f ms, sqlite3 .backup %.0f ms\n", pair + 1, oursMs.back(), theirsMs.back());
        std::fflush(stdout);
    }
    const double mine = BenchTiming::medianOf(oursMs);
    const double tools = BenchTiming::medianOf(theirsMs);
    std::printf("median: backup %.0f ms, sqlite3 .backup %.0f ms; ratio of the medians %.2f\n", mine, tools,
                mine / tools);
    BenchRatio::line(QStringLiteral("backup vs sqlite3 .backup"), BenchTiming::medianRatioOf(oursMs, theirsMs), 2.0);
    return BenchRatio::exitCode();
}
