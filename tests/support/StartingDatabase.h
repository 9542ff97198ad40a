#pragma once

#include <QString>

#include "support/TestApp.h"

class Database;

// A test's database: the starting database written in the test's own
// application folder and opened as the program's shared connection, with
// cleared options and an error logger. The connection and the logger go
// with the object.
//
//     StartingDatabase fx;
//     fx.db().execute(...);
class StartingDatabase {
public:
    explicit StartingDatabase(const QString& name = QStringLiteral("Quorvale.mdb"));
    ~StartingDatabase();
    StartingDatabase(const StartingDatabase&) = delete;
    StartingDatabase& operator=(const StartingDatabase&) = delete;

    Database& db();

    // Writes the starting database at `path` and opens it as the shared
    // connection (the options and the logger as they are).
    static Database& openShared(const QString& path);

    TestApp app;
    QString dbPath;
};
