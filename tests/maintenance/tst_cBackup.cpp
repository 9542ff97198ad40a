#include "core/AppReferences.h"
#include "core/DatabaseSchema.h"
#include "core/MessageCatalogue.h"
#include "core/Settings.h"
#include "core/SharedConnection.h"
#include "maintenance/BackupName.h"
#include "maintenance/DatabaseFileCopy.h"
#include "maintenance/cBackup.h"
#include "platform/Database.h"
#include "platform/MsgBoxStyle.h"
#include "platform/RaisedError.h"

#include "support/FileSizeLimit.h"
#include "support/ScriptedPrompts.h"
#include "support/StartingDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <sqlite3.h>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A raw connection for what the program never does itself: a write-ahead
// log, a transaction left open, a cache that spills.
struct Raw {
    sqlite3* db = nullptr;
    explicit Raw(const QString& path) { sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr); }
    ~Raw() { sqlite3_close_v2(db); }
    bool exec(const QString& sql) { return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK; }
    // The rows of a query, fields joined by "|", or "error: ..." when it fails.
    QStringList rows(const QString& sql)
    {
        sqlite3_stmt* st = nullptr;
        QStringList out;
        int rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList fields;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                fields << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            out << fields.join(u'|');
            rc = SQLITE_OK;
        }
        if (rc != SQLITE_DONE)
            out << QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
        return out;
    }
};

// Everything a database holds: its integrity check, its tables and their rows.
QStringList contents(const QString& path)
{
    if (!QFileInfo::exists(path))
        return {QStringLiteral("<missing>")};
    Raw raw(path);
    QStringList out = raw.rows(QStringLiteral("PRAGMA integrity_check"));
    const QStringList tables = raw.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    for (const QString& t : tables) {
        out << QStringLiteral("[%1]").arg(t);
        out << raw.rows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t));
    }
    return out;
}

int clientCount(const QString& path)
{
    Raw raw(path);
    const QStringList r = raw.rows(QStringLiteral("SELECT COUNT(*) FROM Client"));
    return r.size() == 1 ? r.first().toInt() : -1;
}

QString integrity(const QString& path)
{
    Raw raw(path);
    return raw.rows(QStringLiteral("PRAGMA integrity_check")).join(u';');
}

// Files beside `path` left by a copy in progress.
QStringList leftovers(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.partial*")}, QDir::Files | QDir::Hidden);
}

struct Fixture : StartingDatabase {
    Fixture()
    {
        // The program copies only while its connection is closed.
        Module1::DbConnection->close();
        Module1::Options.DatabasePath = dbPath;
        addClients(dbPath, QStringLiteral("Live"), 3);
    }
    ~Fixture() { DatabaseFileCopy::setStageHook({}); }

    static void addClients(const QString& path, const QString& prefix, int count)
    {
        auto db = Database::open(path);
        for (int i = 1; i <= count; ++i)
            db->execute(QStringLiteral("INSERT INTO Client (FName, FileNo, Active) VALUES (?, ?, 1)"),
                        {QStringLiteral("%1 %2").arg(prefix).arg(i), QStringLiteral("%1-%2").arg(prefix).arg(i)});
    }
    // A second sound database of the program, with its own clients.
    QString otherDatabase(const QString& name, int clients = 2)
    {
        const QString path = app.file(name);
        DatabaseSchema::createStartingDatabase(path);
        addClients(path, QStringLiteral("Backup"), clients);
        return path;
    }
};

const QString Msg2003 = QStringLiteral("File with the same name already exists, Do you want to overwrite it?");
const QString Msg2004 = QStringLiteral("File with the same name still Exists, Can't continue.");

} // namespace

class tst_cBackup : public QObject {
    Q_OBJECT
private slots:
    void backupNameReplacesTheLastExtension_data();
    void backupNameReplacesTheLastExtension();
    void backupIsACheckedCopyBesideTheChosenName();
    void backupHoldsRowsStillInTheWriteAheadLog();
    void backupOfACrashedDatabaseHoldsTheCommittedRowsOnly();
    void existingBackupAsksBeforeItIsReplaced_data();
    void existingBackupAsksBeforeItIsReplaced();
    void backupOfAMissingDatabaseSaysSo();
    void backupNamedAsTheDatabaseItselfIsRefused();
    void failedBackupLeavesNoFileAndReportsIt_data();
    void failedBackupLeavesNoFileAndReportsIt();
    void fullDiskKeepsTheOldBackupAndSaysSo();
    void restoreRefusesAFileThatIsNoSoundDatabase_data();
    void restoreRefusesAFileThatIsNoSoundDatabase();
    void failedRestoreLeavesTheDatabaseAsItWas_data();
    void failedRestoreLeavesTheDatabaseAsItWas();
    void restorePutsTheBackupInPlaceWithoutStaleJournals();
};

void tst_cBackup::backupNameReplacesTheLastExtension_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "/data/Ledger" << "/data/Ledger.bak";
    QTest::newRow(".mdb") << "/data/Ledger.mdb" << "/data/Ledger.bak";
    QTest::newRow(".bak") << "/data/Ledger.bak" << "/data/Ledger.bak";
    QTest::newRow("short extension") << "/data/Ledger.db" << "/data/Ledger.bak";
    QTest::newRow("long extension") << "/data/Ledger.backup" << "/data/Ledger.bak";
    QTest::newRow("dots in the name") << "/data/my.data.mdb" << "/data/my.data.bak";
    QTest::newRow("one-letter extension") << "/data/ab.c" << "/data/ab.bak";
    QTest::newRow("three characters") << "/data/a.b" << "/data/a.bak";
    QTest::newRow("dot in a folder only") << "/data/v1.2/Ledger" << "/data/v1.2/Ledger.bak";
    QTest::newRow("name starting with a dot") << "/data/.ledger" << "/data/.ledger.bak";
    QTest::newRow("trailing dot") << "/data/Ledger." << "/data/Ledger.bak";
    QTest::newRow("blanks and pound sign") << "/data/Smith & Co £.mdb" << "/data/Smith & Co £.bak";
}

void tst_cBackup::backupNameReplacesTheLastExtension()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QCOMPARE(BackupName::forChosenPath(chosen), written);
}

void tst_cBackup::backupIsACheckedCopyBesideTheChosenName()
{
    Fixture fx;
    ScriptedPrompts prompts;
    prompts.expectMsgBox(QStringLiteral("Data is backed up"), Vb::OKOnly | Vb::Information, Vb::OK)
        .withTitle(QStringLiteral("Quorvale"));
    cBackup worker;
    QVERIFY(worker.BackupFile(fx.dbPath, fx.app.file(QStringLiteral("Monday.mdb"))));
    const QString written = fx.app.file(QStringLiteral("Monday.bak"));
    QCOMPARE(integrity(written), QStringLiteral("ok"));
    QCOMPARE(contents(written), contents(fx.dbPath));
    QCOMPARE(clientCount(written), 3);
    QVERIFY(leftovers(fx.app.folder()).isEmpty());
    // The copy opens as the program's database.
    QVERIFY(Database::open(written));
}

void tst_cBackup::backupHoldsRowsStillInTheWriteAheadLog()
{
    Fixture fx;
    Raw writer(fx.dbPath);
    QVERIFY(writer.exec(QStringLiteral("PRAGMA journal_mode = WAL")));
    QVERIFY(writer.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0")));
    for (int i = 0; i < 20; ++i)
        QVERIFY(writer.exec(QStringLiteral("INSERT INTO Client (FName, FileNo, Active) VALUES ('Wal %1', 'W-%1', 1)").arg(i)));
    QVERIFY(QFileInfo(fx.dbPath + QStringLiteral("-wal")).size() > 0);
    // A byte copy of the database file alone misses them.
    QVERIFY(QFile::copy(fx.dbPath, fx.app.file(QStringLiteral("bytes.mdb"))));
    QCOMPARE(clientCount(fx.app.file(QStringLiteral("bytes.mdb"))), 3);

    ScriptedPrompts prompts;
    prompts.expectMsgBox(QStringLiteral("Data is backed up"), Vb::OK);
    cBackup worker;
    QVERIFY(worker.BackupFile(fx.dbPath, fx.app.file(QStringLiteral("Wal.mdb"))));
    const QString written = fx.app.file(QStringLiteral("Wal.bak"));
    QCOMPARE(clientCount(written), 23);
    QCOMPARE(integrity(written), QStringLiteral("ok"));
    // The backup stands alone: no log of its own is needed to read it.
    QVERIFY(!QFileInfo::exists(written + QStringLiteral("-wal")));
    Raw check(written);
    QCOMPARE(check.rows(QStringLiteral("PRAGMA journal_mode")), QStringList{QStringLiteral("delete")});
}

void tst_cBackup::backupOfACrashedDatabaseHoldsTheCommittedRowsOnly()
{
    Fixture fx;
    const QString crashed = fx.app.file(QStringLiteral("Crashed.mdb"));
    {
        // A transaction large enough to spill into the file, caught half-way
        // as a crash would leave it: the file and its hot journal.
        Raw writer(fx.dbPath);
        QVERIFY(writer.exec(QStringLiteral("PRAGMA cache_size = 2")));
        QVERIFY(writer.exec(QStringLiteral("BEGIN")));
        for (int i = 0; i < 400; ++i)
            QVERIFY(writer.exec(QStringLiteral("INSERT INTO Client (FName, FileNo, Active) VALUES ('%1', 'U-%2', 1)")
                                    .arg(QString(200, QLatin1Char('x')))
                                    .arg(i)));
        QVERIFY(QFileInfo(fx.dbPath + QStringLiteral("-journal")).size() > 0);
        QVERIFY(QFile::copy(fx.dbPath, crashed));
        QVERIFY(QFile::copy(fx.dbPath + QStringLiteral("-journal"), crashed + QStringLiteral("-journal")));
        QVERIFY(writer.exec(QStringLiteral("ROLLBACK")));
    }
    // The file alone is not what was committed.
    const QString bytes = fx.app.file(QStringLiteral("bytes.mdb"));
    QVERIFY(QFile::copy(crashed, bytes));
    QVERIFY(clientCount(bytes) != 3 || integrity(bytes) != QStringLiteral("ok"));

    ScriptedPrompts prompts;
    prompts.expectMsgBox(QStringLiteral("Data is backed up"), Vb::OK);
    cBackup worker;
    QVERIFY(worker.BackupFile(crashed, fx.app.file(QStringLiteral("After crash"))));
    const QString written = fx.app.file(QStringLiteral("After crash.bak"));
    QCOMPARE(integrity(written), QStringLiteral("ok"));
    QCOMPARE(contents(written), contents(fx.dbPath));
}

void tst_cBackup::existingBackupAsksBeforeItIsReplaced_data()
{
    QTest::addColumn<int>("answer");          // to message 2003
    QTest::addColumn<QString>("newName");     // given through GetNewFileName; "-" when not asked
    QTest::addColumn<bool>("newNameTaken");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("writtenAt");   // "" when nothing is written
    QTest::newRow("Yes replaces it") << int(Vb::Yes) << "-" << false << true << "Ledger.bak";
    QTest::newRow("No, then a free name") << int(Vb::No) << "Other.copy" << false << true << "Other.copy";
    QTest::newRow("No, then a taken name") << int(Vb::No) << "Taken.bak" << true << false << "";
    QTest::newRow("No, then Cancel") << int(Vb::No) << "" << false << false << "";
    QTest::newRow("Cancel") << int(Vb::Cancel) << "-" << false << false << "";
}

void tst_cBackup::existingBackupAsksBeforeItIsReplaced()
{
    QFETCH(int, answer);
    QFETCH(QString, newName);
    QFETCH(bool, newNameTaken);
    QFETCH(bool, result);
    QFETCH(QString, writtenAt);

    Fixture fx;
    const QString old = fx.app.file(QStringLiteral("Ledger.bak"));
    QVERIFY(writeBytes(old, "the old backup"));
    if (newNameTaken)
        QVERIFY(writeBytes(fx.app.file(newName), "taken"));

    ScriptedPrompts prompts;
    prompts.expectMsgBox(Msg2003, Vb::YesNoCancel | Vb::Question, answer).withTitle(QStringLiteral("Quorvale"));
    if (newNameTaken)
        prompts.expectMsgBox(Msg2004, Vb::OKOnly | Vb::Critical, Vb::OK).withTitle(QStringLiteral("Quorvale"));
    if (result)
        prompts.expectMsgBox(QStringLiteral("Data is backed up"), Vb::OK);

    cBackup worker;
    int asked = 0;
    connect(&worker, &cBackup::GetNewFileName, &worker, [&](QString& FileName) {
        ++asked;
        QVERIFY(FileName.isEmpty());
        FileName = newName.isEmpty() ? QString() : fx.app.file(newName);
    });
    QCOMPARE(worker.BackupFile(fx.dbPath, fx.app.file(QStringLiteral("Ledger.mdb"))), result);
    QVERIFY(prompts.verifyDone());
    QCOMPARE(asked, newName == QStringLiteral("-") ? 0 : 1);

    if (writtenAt.isEmpty()) {
        QCOMPARE(bytesOf(old), QByteArray("the old backup"));
        if (newNameTaken)
            QCOMPARE(bytesOf(fx.app.file(newName)), QByteArray("taken"));
    } else {
        QCOMPARE(contents(fx.app.file(writtenAt)), contents(fx.dbPath));
        if (writtenAt != QStringLiteral("Ledger.bak"))
            QCOMPARE(bytesOf(old), QByteArray("the old backup"));
    }
    QVERIFY(leftovers(fx.app.folder()).isEmpty());
}

void tst_cBackup::backupOfAMissingDatabaseSaysSo()
{
    Fixture fx;
    const QString missing = fx.app.file(QStringLiteral("Gone.mdb"));
    ScriptedPrompts prompts;
    prompts.expectMsgBox(QStringLiteral("The File '%1' doesn't Exist!").arg(missing), Vb::OKOnly | Vb::Exclamation, Vb::OK)
        .withTitle(QStringLiteral("Quorvale"));
    cBackup worker;
    QVERIFY(!worker.BackupFile(missing, fx.app.file(QStringLiteral("Gone copy.mdb"))));
    QVERIFY(!QFileInfo::exists(fx.app.file(QStringLiteral("Gone copy.bak"))));
}

void tst_cBackup::backupNamedAsTheDatabaseItselfIsRefused()
{
    Fixture fx;
    // A database kept under a .bak name, and the user picks that very name.
    const QString live = fx.app.file(QStringLiteral("Books.bak"));
    QVERIFY(QFile::copy(fx.dbPath, live));
    const QByteArray before = bytesOf(live);
    ScriptedPrompts prompts;
    prompts.expectMsgBox(cBackup::backupIsDatabaseText(live), Vb::OKOnly | Vb::Exclamation, Vb::OK);
    cBackup worker;
    QVERIFY(!worker.BackupFile(live, fx.app.file(QStringLiteral("Books.mdb"))));
    QCOMPARE(bytesOf(live), before);
}

void tst_cBackup::failedBackupLeavesNoFileAndReportsIt_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<bool>("oldBackup");
    QTest::newRow("copied, new name") << int(DatabaseFileCopy::Stage::Copied) << false;
    QTest::newRow("checked, new name") << int(DatabaseFileCopy::Stage::Checked) << false;
    QTest::newRow("placing, replacing") << int(DatabaseFileCopy::Stage::Placing) << true;
}

void tst_cBackup::failedBackupLeavesNoFileAndReportsIt()
{
    QFETCH(int, stage);
    QFETCH(bool, oldBackup);
    Fixture fx;
    const QString target = fx.app.file(QStringLiteral("Ledger.bak"));
    if (oldBackup)
        QVERIFY(writeBytes(target, "the old backup"));
    DatabaseFileCopy::setStageHook([stage](DatabaseFileCopy::Stage s) {
        if (int(s) == stage)
            throw RaisedError(61, QStringLiteral("Disk full"));
    });
    ScriptedPrompts prompts;
    if (oldBackup)
        prompts.expectMsgBox(Msg2003, Vb::Yes);
    prompts.expectMsgBoxContaining(QStringLiteral("Disk full Module - <cBackup.BackupFile Error Line:60>"), Vb::OK);
    cBackup worker;
    QVERIFY(!worker.BackupFile(fx.dbPath, fx.app.file(QStringLiteral("Ledger.mdb"))));
    QVERIFY(prompts.verifyDone());   // and no "Data is backed up"
    QCOMPARE(bytesOf(target), oldBackup ? QByteArray("the old backup") : QByteArray("<missing>"));
    QVERIFY(leftovers(fx.app.folder()).isEmpty());
}

// A disk that fills up during the copy: the backup that was there stays as it
// was, the failure is reported and "Data is backed up" is never said.
void tst_cBackup::fullDiskKeepsTheOldBackupAndSaysSo()
{
    Fixture fx;
    const QString target = fx.app.file(QStringLiteral("Ledger.bak"));
    QVERIFY(writeBytes(target, "the old backup"));
    QVERIFY(QFileInfo(fx.dbPath).size() > 8192);
    ScriptedPrompts prompts;
    prompts.expectMsgBox(Msg2003, Vb::Yes);
    prompts.expectMsgBoxContaining(QStringLiteral("cBackup.BackupFile Error Line:"), Vb::OK);
    cBackup worker;
    {
        FileSizeLimit full(8192);
        QVERIFY(full.isActive());
        QVERIFY(!worker.BackupFile(fx.dbPath, fx.app.file(QStringLiteral("Ledger.mdb"))));
    }
    QVERIFY(prompts.verifyDone());
    QCOMPARE(bytesOf(target), QByteArray("the old backup"));
    QVERIFY(leftovers(fx.app.folder()).isEmpty());
    QCOMPARE(integrity(fx.dbPath), QStringLiteral("ok"));
}

void tst_cBackup::restoreRefusesAFileThatIsNoSoundDatabase_data()
{
    QTest::addColumn<QString>("source");      // "LIVE" for the live database under another spelling
    QTest::addColumn<QByteArray>("bytes");    // written at source; empty: written by the test body
    QTest::addColumn<QString>("message");     // part of the refusal
    QTest::newRow("text file") << "Notes.bak" << QByteArray("Dear client,\nthese are not records.\n")
                               << "it is not a database";
    QTest::newRow("empty file") << "Empty.bak" << QByteArray() << "it is empty";
    QTest::newRow("missing tables") << "Other.bak" << QByteArray("tables") << "missing tables Users, States";
    QTest::newRow("damaged database") << "Damaged.bak" << QByteArray("damaged")
                                      << "it is damaged (it fails the integrity check)";
    QTest::newRow("same file") << "LIVE" << QByteArray() << "cannot be restored over itself";
    QTest::newRow("missing file") << "Nowhere.bak" << QByteArray("-") << "doesn't Exist!";
}

void tst_cBackup::restoreRefusesAFileThatIsNoSoundDatabase()
{
    QFETCH(QString, source);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);

    Fixture fx;
    Module1::DbConnection->open(fx.dbPath);   // open, as the restore may find it
    Module1::DbConnection->close();
    QString path = fx.app.file(source);
    if (source == QStringLiteral("LIVE")) {
        path = fx.app.folder() + QStringLiteral("/./") + QFileInfo(fx.dbPath).fileName();
    } else if (bytes == "tables") {
        Raw other(path);
        QVERIFY(other.exec(QStringLiteral("CREATE TABLE Client (ClientID INTEGER PRIMARY KEY)")));
        QVERIFY(other.exec(QStringLiteral("CREATE TABLE Trans (TransID INTEGER PRIMARY KEY)")));
    } else if (bytes == "damaged") {
        // A database of the program whose index no longer matches its rows.
        path = fx.otherDatabase(source);
        Raw other(path);
        QVERIFY(other.exec(QStringLiteral("CREATE INDEX ClientNameIndex ON Client (FName)")));
        QVERIFY(other.exec(QStringLiteral("PRAGMA writable_schema = ON")));
        QVERIFY(other.exec(QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE INDEX ClientNameIndex ON Client (FName DESC)' "
                                          "WHERE name = 'ClientNameIndex'")));
    } else if (bytes != "-") {
        QVERIFY(writeBytes(path, bytes));
    }
    const QByteArray before = bytesOf(fx.dbPath);
    const QByteArray sourceBefore = bytesOf(path);

    ScriptedPrompts prompts;
    prompts.expectMsgBoxContaining(message, Vb::OK).withStyle(Vb::OKOnly | Vb::Exclamation).withTitle(QStringLiteral("Quorvale"));
    cBackup worker;
    QVERIFY(!worker.RestoreFile(path, fx.dbPath));
    QVERIFY(prompts.verifyDone());
    QCOMPARE(bytesOf(fx.dbPath), before);
    QCOMPARE(bytesOf(path), sourceBefore);
    QCOMPARE(clientCount(fx.dbPath), 3);
    QVERIFY(leftovers(fx.app.folder()).isEmpty());
}

void tst_cBackup::failedRestoreLeavesTheDatabaseAsItWas_data()
{
    QTest::addColumn<int>("stage");
    QTest::newRow("copied") << int(DatabaseFileCopy::Stage::Copied);
    QTest::newRow("checked") << int(DatabaseFileCopy::Stage::Checked);
    QTest::newRow("placing") << int(DatabaseFileCopy::Stage::Placing);
}

void tst_cBackup::failedRestoreLeavesTheDatabaseAsItWas()
{
    QFETCH(int, stage);
    Fixture fx;
    const QString backup = fx.otherDatabase(QStringLiteral("Friday.bak"));
    const QByteArray before = bytesOf(fx.dbPath);
    DatabaseFileCopy::setStageHook([stage](DatabaseFileCopy::Stage s) {
        if (int(s) == stage)
            throw RaisedError(57, QStringLiteral("Device I/O error"));
    });
    ScriptedPrompts prompts;
    prompts.expectMsgBoxContaining(QStringLiteral("Device I/O error Module - <cBackup.RestoreFile Error Line:60>"), Vb::OK);
    cBackup worker;
    QVERIFY(!worker.RestoreFile(backup, fx.dbPath));
    QVERIFY(prompts.verifyDone());   // and no "Data is Restored"
    QCOMPARE(bytesOf(fx.dbPath), before);
    QVERIFY(leftovers(fx.app.folder()).isEmpty());
}

void tst_cBackup::restorePutsTheBackupInPlaceWithoutStaleJournals()
{
    Fixture fx;
    const QString backup = fx.otherDatabase(QStringLiteral("Friday.bak"), 5);
    const QStringList expected = contents(backup);
    const QByteArray backupBytes = bytesOf(backup);
    Module1::DbConnection->open(fx.dbPath);   // the restore closes it
    // Journal files of the old database would spoil the new one.
    QVERIFY(writeBytes(fx.dbPath + QStringLiteral("-journal"), QByteArray(1024, 'j')));
    QVERIFY(writeBytes(fx.dbPath + QStringLiteral("-wal"), QByteArray(4096, 'w')));

    ScriptedPrompts prompts;
    prompts.expectMsgBox(QStringLiteral("Data is Restored"), Vb::OKOnly | Vb::Information, Vb::OK)
        .withTitle(QStringLiteral("Quorvale"));
    cBackup worker;
    QVERIFY(worker.RestoreFile(backup, fx.dbPath));
    QVERIFY(!Module1::DbConnection->isOpen());
    for (const QString& journal : DatabaseFileCopy::journalFiles(fx.dbPath))
        QVERIFY2(!QFileInfo::exists(journal), qPrintable(journal));
    QCOMPARE(contents(fx.dbPath), expected);
    QCOMPARE(clientCount(fx.dbPath), 5);
    QCOMPARE(bytesOf(backup), backupBytes);   // the backup itself is only read
    QVERIFY(leftovers(fx.app.folder()).isEmpty());
    // The program opens it as its database again.
    Module1::DbConnection->open(fx.dbPath);
    QCOMPARE(Module1::Db().scalar(QStringLiteral("SELECT COUNT(*) FROM Client")).toInt(), 5);
}

QTEST_MAIN(tst_cBackup)
#include "tst_cBackup.moc"
