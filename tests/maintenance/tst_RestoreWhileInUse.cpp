// A restore over a database another running copy of the program works on,
// as two processes: the first copy runs in a child process (this test
// executable started again, with its own application folder) on the
// database; a restore here is refused with the reason and the database is
// left byte for byte as it was. Once the first copy has ended, the restore
// goes through.

#include <QtTest>

#include "core/AppReferences.h"
#include "core/DatabaseSchema.h"
#include "core/MessageCatalogue.h"
#include "core/SharedConnection.h"
#include "maintenance/cBackup.h"
#include "platform/AppFolder.h"
#include "platform/Database.h"
#include "platform/InstanceLock.h"
#include "platform/MsgBoxStyle.h"
#include "support/ProgramRun.h"
#include "support/ScriptedPrompts.h"
#include "support/TestApp.h"
#include "workspace/Startup.h"
#include "workspace/mdiMain.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <iostream>

namespace {

const char* const kFolderVariable = "QUORVALE_FIRST_COPY_FOLDER";

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writePreferences(const QString& folder, const QString& databasePath)
{
    QFile f(folder + QStringLiteral("/Preference.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("[Preference]\r\nDatabasePath=%1\r\n").arg(databasePath).toUtf8());
}

// The first copy: the program started in the given folder; it says
// "running" once its main window shows and runs until its input closes.
int runFirstCopy(const QString& folder)
{
    AppFolder::setOverride(folder);
    ProgramRun run;
    ScriptedPrompts prompts;
    Module1::Main();
    if (!Module1::MainWindow || !Module1::DbConnection || !Module1::DbConnection->isOpen())
        return 2;
    std::cout << "running" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    return 0;
}

int clients(const QString& path)
{
    return Database::open(path)->scalar(QStringLiteral("SELECT COUNT(*) FROM Client")).toInt();
}

} // namespace

class tst_RestoreWhileInUse : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void restoreWaitsForTheOtherCopy();
};

void tst_RestoreWhileInUse::restoreWaitsForTheOtherCopy()
{
    TestApp app;
    QTemporaryDir shared;
    const QString database = shared.filePath(QStringLiteral("Trust.mdb"));
    DatabaseSchema::createStartingDatabase(database);
    const QString backup = shared.filePath(QStringLiteral("Friday.bak"));
    DatabaseSchema::createStartingDatabase(backup);
    Database::open(backup)->execute(
        QStringLiteral("INSERT INTO Client (FName, FileNo, Active) VALUES ('From backup', 'B-1', 1)"));
    QTemporaryDir firstFolder;
    writePreferences(firstFolder.path(), database);

    QProcess first;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kFolderVariable), firstFolder.path());
    first.setProcessEnvironment(env);
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(first.waitForStarted(20000));
    QByteArray said;
    while (!said.contains("running") && first.waitForReadyRead(30000))
        said += first.readAllStandardOutput();
    QVERIFY2(said.contains("running"), said.constData());

    // While the first copy works on the database, this one cannot restore over it.
    const QByteArray before = bytesOf(database);
    {
        ScriptedPrompts prompts;
        prompts.expectMsgBox(cBackup::databaseInUseText(database), Vb::OK)
            .withStyle(Vb::OKOnly | Vb::Exclamation)
            .withTitle(QStringLiteral("Quorvale"));
        cBackup worker;
        QVERIFY(!worker.RestoreFile(backup, database));
        QVERIFY(prompts.verifyDone());
        QVERIFY(cBackup::databaseInUseText(database).startsWith(Module1::LoadRES(701)));
    }
    QCOMPARE(bytesOf(database), before);
    QVERIFY(QDir(shared.path())
                .entryList({QStringLiteral("* before restore *"), QStringLiteral("*.partial*")}, QDir::Files)
                .isEmpty());
    QCOMPARE(first.state(), QProcess::Running);

    // The first copy ends: now the restore goes through, and leaves no lock behind.
    first.closeWriteChannel();
    QVERIFY(first.waitForFinished(20000));
    QCOMPARE(first.exitCode(), 0);
    {
        ScriptedPrompts prompts;
        prompts.expectMsgBoxContaining(QStringLiteral("Data is Restored"), Vb::OK);
        cBackup worker;
        QVERIFY(worker.RestoreFile(backup, database));
        QVERIFY(prompts.verifyDone());
    }
    QCOMPARE(clients(database), 1);
    InstanceLock again(InstanceLock::databaseLockPath(database));
    QVERIFY(again.tryAcquire());
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QString folder = qEnvironmentVariable(kFolderVariable);
    if (!folder.isEmpty())
        return runFirstCopy(folder);
    tst_RestoreWhileInUse test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_RestoreWhileInUse.moc"
