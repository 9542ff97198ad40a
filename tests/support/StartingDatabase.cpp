/*
 * Writes a starting database file and opens it behind the globals of Module1, which db() and
 * openShared() then reach. A second fixture would replace the connection and logger of the first,
 * so keep one alive at a time.
 */
#include "support/StartingDatabase.h"

#include "core/AppReferences.h"
#include "core/DatabaseSchema.h"
#include "core/Settings.h"
#include "core/SharedConnection.h"
#include "core/cLogger.h"
#include "platform/Database.h"

StartingDatabase::StartingDatabase(const QString& name)
    : dbPath(app.file(name))
{
    DatabaseSchema::createStartingDatabase(dbPath);
    Module1::Options = Settings();
    Module1::ErrorLogger = std::make_unique<cLogger>();
    Module1::DbConnection = std::make_unique<SharedConnection>();
    Module1::DbConnection->open(dbPath);
}

StartingDatabase::~StartingDatabase()
{
    // This body runs before the member app is destroyed, so the connection goes while the
    // temporary folder still exists.
    Module1::DbConnection.reset();
    Module1::ErrorLogger.reset();
}

Database& StartingDatabase::db()
{
    return Module1::Db();
}

Database& StartingDatabase::openShared(const QString& path)
{
    DatabaseSchema::createStartingDatabase(path);
    Module1::DbConnection = std::make_unique<SharedConnection>();
    Module1::DbConnection->open(path);
    return Module1::Db();
}
