/*
 * Sets up a throwaway program folder for a benchmark: settings file and error logger first, then a
 * book database, then the program's own shared connection to it. The calls build on one another:
 * the constructor fixes the database path, writeFixture puts a book there, connect opens it, and
 * close drops the connection and logger.
 */
#include "support/BenchProgramFolder.h"

#include "core/AppReferences.h"
#include "core/Connection.h"
#include "core/Settings.h"
#include "core/SharedConnection.h"
#include "core/cLogger.h"
#include "platform/AppFolder.h"
#include "platform/Database.h"
#include "platform/InstanceLock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

BenchProgramFolder::BenchProgramFolder()
{
    AppFolder::setOverride(dir_.path());
    dbPath_ = dir_.filePath(QStringLiteral("Quorvale.mdb"));
    QFile ini(dir_.filePath(QStringLiteral("Preference.ini")));
    if (ini.open(QIODevice::WriteOnly))
        ini.write(QStringLiteral("[Preference]\r\nDatabasePath=%1\r\nDateFormat=MM/dd/yyyy\r\n").arg(dbPath_).toUtf8());
    ini.close();
    Module1::ErrorLogger = std::make_unique<cLogger>();
}

FixtureGenerator::Summary BenchProgramFolder::writeFixture(int clients, qint64 transactions)
{
    // The generator gives the same book for the same sizes: one written
    // before into the folder QUORVALE_BENCH_BOOKS is copied instead.
    const QString books = qEnvironmentVariable("QUORVALE_BENCH_BOOKS");
    // The name carries the two sizes alone, e.g. book-10000-1000000.mdb, so after a change to the
    // generator the kept books must be deleted or the old ones are reused. Empty means nothing is
    // looked up or kept.
    const QString kept = books.isEmpty()
        ? QString()
        : QDir(books).filePath(QStringLiteral("book-%1-%2.mdb").arg(clients).arg(transactions));
    if (!kept.isEmpty() && QFileInfo::exists(kept)) {
        std::printf("Copying the book of %d clients and %lld transactions from %s...\n", clients,
                    static_cast<long long>(transactions), qPrintable(kept));
        std::fflush(stdout);
        QElapsedTimer t;
        t.start();
        // QFile::copy does not overwrite, so a database already at this path ends the run here.
        if (!QFile::copy(kept, dbPath_)) {
            std::fprintf(stderr, "could not copy %s\n", qPrintable(kept));
            std::exit(1);
        }
        FixtureGenerator::Summary s;
        s.clients = clients;
        s.transactions = transactions;
        // Here the time is that of the copy, not of generating the book.
        s.seconds = double(t.nsecsElapsed()) / 1e9;
        return s;
    }
    std::printf("Writing %d clients and %lld transactions...\n", clients, static_cast<long long>(transactions));
    std::fflush(stdout);
    const FixtureGenerator::Summary s = FixtureGenerator::create(dbPath_, clients, transactions);
    // A failed copy is ignored: the book in use is already written, and the next run generates it
    // again.
    if (!kept.isEmpty() && QDir().mkpath(books))
        QFile::copy(dbPath_, kept);
    return s;
}

Database& BenchProgramFolder::connect()
{
    Module1::LoadOptions();
    // Set after LoadOptions, so this path wins over whatever the settings gave.
    Module1::Options.DatabasePath = dbPath_;
    Module1::DatabaseFound = true;
    Module1::SetConnection();
    return Module1::Db();
}

void BenchProgramFolder::close()
{
    Module1::CloseConnection();
    Module1::DbConnection.reset();
    // Released after the connection, so a logger still exists while the connection closes.
    Module1::ErrorLogger.reset();
    // The locks lie in the temporary folder: give them up while it is there.
    InstanceLock::resetApplication();
}
