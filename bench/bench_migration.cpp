// The data migration's table copy: every table of the 1,000,000-transaction
// fixture copied into an empty starting database, beside two copies by
// SQLite itself, timed the same way (from the start to the last byte
// written):
//   - "sqlite3 source .dump | sqlite3 target": every row as an INSERT
//     statement, read back into a new file;
//   - ATTACH and INSERT INTO ... SELECT in one transaction: for tables of the
//     same shape SQLite copies the stored records as they are, without
//     reading their values (its transfer optimisation), the floor of any
//     copy, and the target's reference.
// Target: the migration at most 3x INSERT INTO ... SELECT.
//
//   bench_migration [clients] [transactions] [runs]   (default 10000 1000000 3)

#include "platform/HeapSettings.h"
#include "support/BenchRatio.h"
#include "support/BenchTiming.h"
#include "support/FixtureGenerator.h"

#include "core/DatabaseSchema.h"
#include "maintenance/DataMigration.h"
#include "maintenance/MigrationLog.h"
#include "platform/Catalogue.h"
#include "platform/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Builds one source database in a temporary folder, then makes up to three timed copies of it per
// run, each into a new file that is counted and deleted before the next copy starts. The times
// collect in one vector per method, and their medians give the printed figures and the ratio
// handed to BenchRatio, which also supplies the exit status. Quiet gives the migration an observer
// that shows nothing and never cancels, so the time holds no display work. A count is taken only
// after the copy's own connection or process has ended.
struct Quiet : DataMigration::Observer {
    void generalLabel(const QString&) override {}
    void tableLabel(const QString&) override {}
    void recordLabel(const QString&) override {}
    void statusLine(const QString&, bool) override {}
    void tableProgress(qint64, qint64) override {}
    void recordProgress(qint64, qint64) override {}
    void tableDone(int) override {}
    void keepResponsive() override {}
    bool cancelRequested() override { return false; }
};

// Opens its own connection, so it sees what the copy left in the file and not the state of the
// connection that wrote it. The table name is quoted into the text because SQL cannot bind an
// identifier as a parameter.
qint64 count(const QString& path, const QString& table)
{
    std::unique_ptr<Database> db = Database::open(path);
    return db->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + Catalogue::quoteIdentifier(table)).toLongLong();
}

} // namespace

int main(int argc, char** argv)
{
    HeapSettings::keepFreedBuffers(); // as the program's main() does
    QCoreApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to 1, so "abc" or "-5" gives one client.
    const int clients = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const qint64 transactions = argc > 2 ? std::max(1LL, atoll(argv[2])) : 1000000;
    const int runs = argc > 3 ? std::max(1, atoi(argv[3])) : 3;

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString source = dir.filePath(QStringLiteral("source.mdb"));
    std::printf("writing the fixture: %d clients, %lld transactions...\n", clients, transactions);
    std::fflush(stdout);
    FixtureGenerator::create(source, clients, transactions);
    // The lambda's connection closes on return, before any copy is timed. Only the reference copy
    // uses this list; the migration makes its own.
    const QStringList tables = [&] {
        std::unique_ptr<Database> db = Database::open(source);
        return Catalogue(*db).tables();
    }();

    // Empty when sqlite3 is not on the PATH: the .dump copy is then skipped, its times print as 0
    // and its ratio is left out.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    bool copyFailed = false;
    std::vector<double> ours;
    std::vector<double> reference;
    std::vector<double> dumped;
    // The methods take turns within a run, so a slow spell of the machine does not fall on one of
    // them alone.
    for (int run = 0; run < runs; ++run) {
        // sqlite3's .dump into a new file.
        if (!tool.isEmpty()) {
            const QString target = dir.filePath(QStringLiteral("dumped%1.mdb").arg(run));
            QElapsedTimer timer;
            timer.start();
            QProcess dump;
            QProcess load;
            // The pipe must be set up before either process starts.
            dump.setStandardOutputProcess(&load);
            load.setStandardOutputFile(QProcess::nullDevice());
            dump.start(tool, {QStringLiteral("-batch"), source, QStringLiteral(".dump")});
            load.start(tool, {QStringLiteral("-batch"), target});
            // The loader reads until its input ends, which happens when the dump exits, so the
            // dump is waited for first. Each wait lasts at most ten minutes, and an exit code is
            // read only once its process has finished.
            const bool ok = dump.waitForFinished(600000) && load.waitForFinished(600000) && dump.exitCode() == 0
                            && load.exitCode() == 0;
            dumped.push_back(double(timer.nsecsElapsed()) / 1e6);
            if (!ok || count(target, QStringLiteral("Trans")) != transactions)
                std::fprintf(stderr, "the .dump copy failed: %s\n", load.readAllStandardError().constData());
            QFile::remove(target);
        }
        // SQLite's own copy.
        {
            const QString target = dir.filePath(QStringLiteral("reference%1.mdb").arg(run));
            // Made before the clock starts, as for the migration below; the .dump copy creates its
            // tables within its time.
            DatabaseSchema::createStartingDatabase(target);
            QElapsedTimer timer;
            timer.start();
            std::unique_ptr<Database> db = Database::open(target);
            // The path is bound as a value, so it needs no quoting.
            db->execute(QStringLiteral("ATTACH DATABASE ? AS src"), {source});
            db->begin();
            for (const QString& t : tables) {
                const QString name = Catalogue::quoteIdentifier(t);
                // Rows the new database already holds would otherwise stay beside the copied ones
                // and could clash with their keys.
                db->execute(QStringLiteral("DELETE FROM main.") + name);
                // SELECT * pairs columns by position, so both tables need the same columns in the
                // same order. The one arg() fills both places of %1.
                db->execute(QStringLiteral("INSERT INTO main.%1 SELECT * FROM src.%1").arg(name));
            }
            db->commit();
            // Closes the file before the clock is read, so the work of closing counts as well.
            db.reset();
            reference.push_back(double(timer.nsecsElapsed()) / 1e6);
            if (count(target, QStringLiteral("Trans")) != transactions)
                std::fprintf(stderr, "the reference copy lost rows\n");
            QFile::remove(target);
        }
        // The migration's copy.
        {
            const QString target = dir.filePath(QStringLiteral("migrated%1.mdb").arg(run));
            DatabaseSchema::createStartingDatabase(target);
            const QString logs = dir.filePath(QStringLiteral("logs%1").arg(run));
            QDir().mkpath(logs);
            QElapsedTimer timer;
            timer.start();
            std::unique_ptr<Database> from = Database::open(source);
            std::unique_ptr<Database> to = Database::open(target);
            MigrationLog log(logs);
            Quiet quiet;
            DataMigration migration(*from, *to, log, quiet);
            // The table list is built inside the timed span, as part of the migration's own work.
            const DataMigration::Result result = migration.MigrateTables(migration.FillTableList());
            // Both databases are closed within the measured time. The migration was built on these
            // objects, so it must not be called after this.
            to.reset();
            from.reset();
            ours.push_back(double(timer.nsecsElapsed()) / 1e6);
            // Only Trans is counted; for the other tables the check rests on the failed count.
            if (result.failed != 0 || count(target, QStringLiteral("Trans")) != transactions) {
                std::fprintf(stderr, "the migration did not copy every row (%d tables failed)\n", result.failed);
                // Stays set for the remaining runs: one incomplete copy in three is enough to
                // withhold the ratio.
                copyFailed = true;
            }
            QFile::remove(target);
        }
        std::printf("run %d: migration %.0f ms, .dump | sqlite3 %.0f ms, INSERT INTO ... SELECT %.0f ms\n", run + 1,
                    ours.back(), dumped.empty() ? 0.0 : dumped.back(), reference.back());
        std::fflush(stdout);
    }
    std::printf("median: migration %.0f ms, .dump | sqlite3 %.0f ms, INSERT INTO ... SELECT %.0f ms\n", BenchTiming::medianOf(ours),
                dumped.empty() ? 0.0 : BenchTiming::medianOf(dumped), BenchTiming::medianOf(reference));
    if (!dumped.empty())
        std::printf("  migration / .dump | sqlite3: %.2f\n",
                    BenchTiming::medianOf(ours) / BenchTiming::medianOf(dumped));
    // The ratio divides the two medians and is not a median of per-run ratios: 2400 ms against
    // 1000 ms gives 2.40, within the limit of 3.0. A copy that lost rows did less work, so its
    // time is not compared.
    if (copyFailed)
        BenchRatio::notMeasured(QStringLiteral("migration copy vs INSERT INTO ... SELECT"), 3.0,
                                QStringLiteral("the migration did not copy every row"));
    else
        BenchRatio::line(QStringLiteral("migration copy vs INSERT INTO ... SELECT"),
                         BenchTiming::medianOf(ours) / BenchTiming::medianOf(reference), 3.0);
    return BenchRatio::exitCode();
}
