// Two copies of the program on one database file, as two processes: the
// first copy runs in a child process (this test executable started again,
// with its own application folder, or the same one); the second, started
// here, is refused with message 701 before it opens the database (and, when
// only the book is shared, offered the pick of another one). Once the first
// copy has ended, the second starts normally.

#include <QtTest>

#include "core/AppReferences.h"
#include "core/DatabaseSchema.h"
#include "core/MessageCatalogue.h"
#include "core/SharedConnection.h"
#include "workspace/Startup.h"
#include "platform/AppFolder.h"
#include "platform/InstanceLock.h"
#include "platform/ProgramEnded.h"
#include "support/OtherRunningCopy.h"
#include "support/ProgramRun.h"
#include "support/ScriptedPrompts.h"
#include "support/TestApp.h"
#include "workspace/mdiMain.h"

#include <QApplication>
#include <QDir>
#include <QSysInfo>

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
    QVERIFY(OtherRunningCopy::writePreferences(app.folder(), database));
    QTemporaryDir otherFolder;
    const QString firstFolder = sameFolder ? app.folder() : otherFolder.path();
    if (!sameFolder)
        QVERIFY(OtherRunningCopy::writePreferences(firstFolder, database));

    OtherRunningCopy first(firstFolder);
    QVERIFY2(first.start(), first.said().constData());

    // A book of the user's own, to go on with while the shared one is used.
    const QString own = app.file(QStringLiteral("Own.mdb"));
    DatabaseSchema::createStartingDatabase(own);
    {
        ProgramRun run;
        ScriptedPrompts prompts;
        prompts.expectMsgBoxContaining(Module1::LoadRES(701), Vb::OK)
            .withStyle(Vb::OKOnly | Vb::Exclamation)
            .withTitle(QStringLiteral("Quorvale"));
        if (sameFolder) {
            // The program folder's own lock: this copy ends.
            prompts.expectEndProgram(0);
            QVERIFY_THROWS_EXCEPTION(ProgramEnded, Module1::Main());
        } else {
            // Only the book is used: another one is picked, as for a book
            // that cannot be used.
            prompts.expectMsgBox(Module1::SelectValidDatabaseMessage(), Vb::OK);
            prompts.expectOpenFile(FileDialogResult::chosen(own));
            Module1::Main();
        }
        QVERIFY(prompts.verifyDone());
        // Said once, with who runs it: a program of this computer, to be
        // closed there, and no lock file to remove (the program folder's, or
        // the book's), which would let this copy in beside it.
        QCOMPARE(prompts.msgBoxTexts().size(), sameFolder ? 1 : 2); // and the pick's own box
        const QString said = prompts.msgBoxTexts().first();
        QVERIFY(said.startsWith(QStringLiteral("One Instance of the Quorvale is already running!\r\n\r\n")
                                + QStringLiteral("It is used by ")));
        QVERIFY(said.contains(QStringLiteral(" on this computer (%1)").arg(QSysInfo::machineHostName())));
        QVERIFY2(said.endsWith(QStringLiteral("It is open in the program on this computer (process %1): close it "
                                              "there first.")
                                   .arg(first.processId())),
                 qPrintable(said));
        const QString lockFile = sameFolder ? app.file(QStringLiteral("Quorvale.lock"))
                                            : InstanceLock::databaseLockPath(database);
        QVERIFY2(!said.contains(QDir::toNativeSeparators(lockFile)), qPrintable(said));
        if (sameFolder) {
            QVERIFY(!Module1::MainWindow);
            QVERIFY(!Module1::DbConnection || !Module1::DbConnection->isOpen());
        } else {
            QVERIFY(Module1::MainWindow && Module1::MainWindow->isVisible());
            QCOMPARE(Module1::DbConnection->path(), own);
        }
    }
    if (!sameFolder) // the next start finds the shared book again
        QVERIFY(OtherRunningCopy::writePreferences(app.folder(), database));

    // The first copy ends: now this one runs on the file.
    QVERIFY(first.stop());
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
    if (OtherRunningCopy::isThisProcess())
        return OtherRunningCopy::run();
    tst_SecondCopy test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SecondCopy.moc"
