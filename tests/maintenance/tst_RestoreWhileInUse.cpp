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
#include "support/OtherRunningCopy.h"
#include "support/ScriptedPrompts.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QDir>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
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
    QVERIFY(OtherRunningCopy::writePreferences(firstFolder.path(), database));
    OtherRunningCopy first(firstFolder.path());
    QVERIFY2(first.start(), first.said().constData());

    // While the first copy works on the database, this one cannot restore
    // over it, and is told who works on it: a program of this computer, to
    // be closed there.
    const QByteArray before = bytesOf(database);
    {
        ScriptedPrompts prompts;
        prompts.expectMsgBoxContaining(QStringLiteral("cannot be restored while another running copy"), Vb::OK)
            .withStyle(Vb::OKOnly | Vb::Exclamation)
            .withTitle(QStringLiteral("Quorvale"));
        cBackup worker;
        QVERIFY(!worker.RestoreFile(backup, database));
        QVERIFY(prompts.verifyDone());
        const QString said = prompts.msgBoxTexts().first();
        QVERIFY(said.startsWith(Module1::LoadRES(701)));
        const passwd* me = ::getpwuid(::geteuid());
        QVERIFY(me);
        QVERIFY2(said.contains(QStringLiteral("It is used by %1 on this computer (%2) since ")
                                   .arg(QString::fromLocal8Bit(me->pw_name), QSysInfo::machineHostName())),
                 qPrintable(said));
        QVERIFY2(said.endsWith(QStringLiteral("close it there first.")), qPrintable(said));
        QVERIFY2(!said.contains(QDir::toNativeSeparators(InstanceLock::databaseLockPath(database))), qPrintable(said));
    }
    QCOMPARE(bytesOf(database), before);
    QVERIFY(QDir(shared.path())
                .entryList({QStringLiteral("* before restore *"), QStringLiteral("*.partial*")}, QDir::Files)
                .isEmpty());
    QVERIFY(first.isRunning());

    // The first copy ends: now the restore goes through, and leaves no lock behind.
    QVERIFY(first.stop());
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
    if (OtherRunningCopy::isThisProcess())
        return OtherRunningCopy::run();
    tst_RestoreWhileInUse test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_RestoreWhileInUse.moc"
