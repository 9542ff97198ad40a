#include "support/BenchProgramFolder.h"

#include "core/AppReferences.h"
#include "core/Connection.h"
#include "core/Settings.h"
#include "core/SharedConnection.h"
#include "core/cLogger.h"
#include "platform/AppFolder.h"
#include "platform/Database.h"
#include "platform/InstanceLock.h"

#include <QFile>

#include <cstdio>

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
    std::printf("Writing %d clients and %lld transactions...\n", clients, static_cast<long long>(transactions));
    std::fflush(stdout);
    return FixtureGenerator::create(dbPath_, clients, transactions);
}

Database& BenchProgramFolder::connect()
{
    Module1::LoadOptions();
    Module1::Options.DatabasePath = dbPath_;
    Module1::DatabaseFound = true;
    Module1::SetConnection();
    return Module1::Db();
}

void BenchProgramFolder::close()
{
    Module1::CloseConnection();
    Module1::DbConnection.reset();
    Module1::ErrorLogger.reset();
    // The locks lie in the temporary folder: give them up while it is there.
    InstanceLock::resetApplication();
}
