// Two copies of the program on one database file, as two processes: the
// first copy runs in a child process (this test executable started again,
// with its own application folder, or the same one); the second, started
// here, is refused with message 701 before it opens the database. Once the
// first copy has ended, the second starts normally.

#include <QtTest>

#include "core/AppReferences.h"
#include "core/DatabaseSchema.h"
#include "core/MessageCatalogue.h"
#include "core/SharedConnection.h"
#include "workspace/Startup.h"
#include "platform/AppFolder.h"
#include "platform/InstanceLock.h"
#include "platform/ProgramEnded.h"
#include "support/ProgramRun.h"
#include "support/ScriptedPrompts.h"
#include "support/TestApp.h"
#include "workspace/mdiMain.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <cstdio>
#include <iostream>

namespace {

const char* const kFolderVariable = "QUORVALE_FIRST_COPY_FOLDER";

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
    if (!Module1::MainWindow || !Module1::MainWindow->isVisible() || !Module1::DbConnection
        || !Module1::DbConnection->isOpen())
        return 2;
    std::cout << "running" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    return 0;
}

} // namespace

class tst_SecondCopy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondCopyOnTheSameDatabaseIsRefused_data();
    void secondCopyOnTheSameDatabaseIsRefused();
};

void tst_SecondCopy::secondCopyOnTheSameDatabaseIsRefused_data()
{
    QTest::addColumn<bool>("sameFolder");
    QTest::newRow("started from another folder") << false;
    QTest::newRow("started from the same folder") << true;
}

void tst_SecondCopy::secondCopyOnTheSameDatabaseIsRefused()
{
    QFETCH(bool, sameFolder);
    TestApp app;
    QTemporaryDir shared;
    const QString database = shared.filePath(QStringLiteral("Trust.mdb"));
    DatabaseSchema::createStartingDatabase(database);
    writePreferences(app.folder(), database);
    QTemporaryDir otherFolder;
    const QString firstFolder = sameFolder ? app.folder() : otherFolder.path();
    if (!sameFolder)
        writePreferences(firstFolder, database);

    QProcess first;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kFolderVariable), firstFolder);
    first.setProcessEnvironment(env);
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(first.waitForStarted(20000));
    QByteArray said;
    while (!said.contains("running") && first.waitForReadyRead(30000))
        said += first.readAllStandardOutput();
    QVERIFY2(said.contains("running"), said.constData());
    QCOMPARE(first.state(), QProcess::Running);

    {
        ProgramRun run;
        ScriptedPrompts prompts;
        prompts.expectMsgBox(Module1::LoadRES(701), Vb::OK)
            .withStyle(Vb::OKOnly | Vb::Exclamation)
            .withTitle(QStringLiteral("Quorvale"));
        prompts.expectEndProgram(0);
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, Module1::Main());
        QVERIFY(prompts.verifyDone());
        QCOMPARE(prompts.msgBoxTexts(), QStringList{QStringLiteral("One Instance of the Quorvale is already running!")});
        QVERIFY(!Module1::MainWindow);
        QVERIFY(!Module1::DbConnection || !Module1::DbConnection->isOpen());
    }

    // The first copy ends: now this one runs on the file.
    first.closeWriteChannel();
    QVERIFY(first.waitForFinished(20000));
    QCOMPARE(first.exitCode(), 0);
    ProgramRun run;
    ScriptedPrompts prompts;
    Module1::Main();
    QCOMPARE(prompts.records().size(), 0);
    QVERIFY(Module1::DbConnection && Module1::DbConnection->isOpen());
    QCOMPARE(Module1::DbConnection->path(), database);
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QString folder = qEnvironmentVariable(kFolderVariable);
    if (!folder.isEmpty())
        return runFirstCopy(folder);
    tst_SecondCopy test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SecondCopy.moc"
