#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include "support/FixtureGenerator.h"

class Database;

// A temporary program folder for the benchmarks that open the program's
// windows: Preference.ini pointing at Quorvale.mdb in the folder, the error
// logger, the generated fixture and the program's shared connection to it.
class BenchProgramFolder {
public:
    // Makes the folder the program's folder and writes Preference.ini.
    BenchProgramFolder();

    QString databasePath() const { return dbPath_; }

    // Announces and writes the fixture database. With QUORVALE_BENCH_BOOKS
    // naming a folder, the book of these sizes kept there is copied instead
    // (written there first when missing): the same book, without writing it
    // again for every run. Only the sizes and the time of the summary are
    // then filled in.
    FixtureGenerator::Summary writeFixture(int clients, qint64 transactions);

    // Works on a database written already (by another process) instead of
    // one in the folder.
    void useDatabase(const QString& path) { dbPath_ = path; }

    // Loads the options and opens the shared connection to the fixture.
    Database& connect();

    // Closes the shared connection and drops the logger.
    void close();

private:
    QTemporaryDir dir_;
    QString dbPath_;
};
