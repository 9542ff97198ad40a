#include "core/AppReferences.h"
#include "core/DatabaseSchema.h"
#include "core/MessageCatalogue.h"
#include "core/RestoreSourceCheck.h"
#include "core/Settings.h"
#include "core/SharedConnection.h"
#include "maintenance/BackupName.h"
#include "maintenance/DatabaseFileCopy.h"
#include "maintenance/cBackup.h"
#include "platform/Catalogue.h"
#include "platform/Database.h"
#include "platform/MsgBoxStyle.h"
#include "platform/RaisedError.h"
#include "platform/ReplacementFile.h"

#include "support/EndedProcess.h"
#include "support/FileSizeLimit.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScriptedPrompts.h"
#include "support/SmallDisk.h"
#include "support/StartingDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QUuid>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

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

// Databases a restore kept in `folder`.
QStringList keptFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("* before restore *")}, QDir::Files | QDir::Hidden);
}

bool hardLink(const QString& from, const QString& to)
{
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Leaves `path` as a crash in the middle of a large save leaves it: the
// file with part of the save written into it, and its hot journal.
bool crash(const QString& path)
{
    const QString work = path + QStringLiteral(".work");
    QFile::remove(work);
    if (!QFile::copy(path, work))
        return false;
    Raw writer(work);
    bool ok = writer.exec(QStringLiteral("PRAGMA cache_size = 2")) && writer.exec(QStringLiteral("BEGIN"));
    for (int i = 0; ok && i < 400; ++i)
        ok = writer.exec(QStringLiteral("INSERT INTO Client (FName, FileNo, Active) VALUES ('%1', 'U-%2', 1)")
                             .arg(QString(200, QLatin1Char('x')))
                             .arg(i));
    ok = ok && QFileInfo(work + QStringLiteral("-journal")).size() > 0;
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
    ok = ok && QFile::copy(work, path) && QFile::copy(work + QStringLiteral("-journal"), path + QStringLiteral("-journal"));
    writer.exec(QStringLiteral("ROLLBACK"));
    QFile::remove(work);
    return ok;
}

// What `path` holds as SQLite reads it, read from a copy of the file and
// its journal so that the file itself is left as it is.
QStringList committedContents(const QString& path)
{
    const QString copy = path + QStringLiteral(".look");
    QFile::remove(copy);
    QFile::remove(copy + QStringLiteral("-journal"));
    QFile::copy(path, copy);
    QFile::copy(path + QStringLiteral("-journal"), copy + QStringLiteral("-journal"));
    const QStringList out = contents(copy);
    QFile::remove(copy);
    QFile::remove(copy + QStringLiteral("-journal"));
    return out;
}

// A group of users made for one test, removed again when it goes.
struct MadeGroup {
    QString name = QStringLiteral("qv") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    gid_t gid = 0;
    bool made = false;
    MadeGroup()
    {
        made = QProcess::execute(QStringLiteral("groupadd"), {name}) == 0;
        if (const group* g = made ? ::getgrnam(name.toUtf8().constData()) : nullptr)
            gid = g->gr_gid;
    }
    ~MadeGroup()
    {
        if (made)
            QProcess::execute(QStringLiteral("groupdel"), {name});
    }
};

// Who may read and write `path`: its mode and group.
QPair<mode_t, gid_t> accessOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {0, gid_t(-1)};
    return {st.st_mode & 07777, st.st_gid};
}

// An access list as the system stores it (system.posix_acl_access): the
// owner may read and write, so may the named user `colleague`; the owning
// group may do nothing, others nothing; the mask allows reading and writing.
QByteArray colleagueAccessList(uid_t colleague)
{
    struct Entry {
        quint16 tag;
        quint16 perm;
        quint32 id;
    };
    const quint32 none = 0xFFFFFFFFu;
    const Entry entries[] = {
        {0x01, 6, none}, {0x02, 6, quint32(colleague)}, {0x04, 0, none}, {0x10, 6, none}, {0x20, 0, none}};
    QByteArray acl;
    const quint32 version = 2;
    acl.append(reinterpret_cast<const char*>(&version), sizeof version);
    for (const Entry& e : entries) {
        acl.append(reinterpret_cast<const char*>(&e.tag), sizeof e.tag);
        acl.append(reinterpret_cast<const char*>(&e.perm), sizeof e.perm);
        acl.append(reinterpret_cast<const char*>(&e.id), sizeof e.id);
    }
    return acl;
}

// The access list of `path`, empty when it has none.
QByteArray accessListOf(const QString& path)
{
    QByteArray acl(1024, Qt::Uninitialized);
    const ssize_t size =
        ::getxattr(QFile::encodeName(path).constData(), "system.posix_acl_access", acl.data(), size_t(acl.size()));
    return size > 0 ? acl.left(size) : QByteArray();
}

struct Fixture : StartingDatabase {
    Fixture()
    {
        // The program copies only while its connection is closed.
        Module1::DbConnection->close();
        Module1::Options.DatabasePath = dbPath;
        addClients(dbPath, QStringLiteral("Live"), 3);
    }

    static void addClients(const QString& path, const QString& prefix, int count)
    {
        auto db = Database::open(path);
        db->begin();
        for (int i = 1; i <= count; ++i)
            db->execute(QStringLiteral("INSERT INTO Client (FName, FileNo, Active) VALUES (?, ?, 1)"),
                        {QStringLiteral("%1 %2").arg(prefix).arg(i), QStringLiteral("%1-%2").arg(prefix).arg(i)});
        db->commit();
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
    void backupNamedAsTheDatabaseItselfIsRefused_data();
    void backupNamedAsTheDatabaseItselfIsRefused();
    void failedBackupLeavesNoFileAndReportsIt_data();
    void failedBackupLeavesNoFileAndReportsIt();
    void fullDiskKeepsTheOldBackupAndSaysSo();
    void backupIntoAFolderThatCannotBeWrittenSaysSo();
    void restoreRefusesAFileThatIsNoSoundDatabase_data();
    void restoreRefusesAFileThatIsNoSoundDatabase();
    void failedRestoreLeavesTheDatabaseAsItWas_data();
    void failedRestoreLeavesTheDatabaseAsItWas();
    void restorePutsTheBackupInPlaceWithoutStaleJournals();
    void restoreKeepsTheReplacedDatabaseSoItCanBeUndone();
    void fullDiskWhileTheReplacedDatabaseIsKeptSaysSo();
    void restoreTakesExtraColumnsTheProgramCanLeaveOut_data();
    void restoreTakesExtraColumnsTheProgramCanLeaveOut();
    void restoreOverAnUnreadableDatabaseKeepsItsBytes_data();
    void restoreOverAnUnreadableDatabaseKeepsItsBytes();
    void killedCopiesLeaveNothingBehindAtTheNextCopy_data();
    void killedCopiesLeaveNothingBehindAtTheNextCopy();
    void restoreThroughALinkReplacesTheFileItLeadsTo();
    void backupThroughALinkWritesTheFileItLeadsTo();
    void backupIntoAFolderThatTakesNoNewFileSaysWhy();
    void refusalsForWantOfAFileSayTheSystemsReason();
    void restoreLeavesASourceInWriteAheadModeAsItWas_data();
    void restoreLeavesASourceInWriteAheadModeAsItWas();
    void longBackupNameSaves();
    void copiesKeepWhoMayReadAndWrite_data();
    void copiesKeepWhoMayReadAndWrite();
    void copiesKeepTheAccessList_data();
    void copiesKeepTheAccessList();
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

void tst_cBackup::backupNamedAsTheDatabaseItselfIsRefused_data()
{
    QTest::addColumn<bool>("hardLinked");
    QTest::newRow("the database kept under a .bak name") << false;
    QTest::newRow("a hard link of the database") << true;
}

void tst_cBackup::backupNamedAsTheDatabaseItselfIsRefused()
{
    QFETCH(bool, hardLinked);
    Fixture fx;
    // A database kept under a .bak name, or another name of the database
    // itself, and the user picks that very name.
    QString live = fx.app.file(QStringLiteral("Books.bak"));
    if (hardLinked) {
        live = fx.dbPath;
        QVERIFY(hardLink(live, fx.app.file(QStringLiteral("Books.bak"))));
    } else {
        QVERIFY(QFile::copy(fx.dbPath, live));
    }
    const QByteArray before = bytesOf(live);
    const QString target = fx.app.file(QStringLiteral("Books.bak"));
    ScriptedPrompts prompts;
    prompts.expectMsgBox(cBackup::backupIsDatabaseText(target), Vb::OKOnly | Vb::Exclamation, Vb::OK);
    cBackup worker;
    QVERIFY(!worker.BackupFile(live, fx.app.file(QStringLiteral("Books.mdb"))));
    QVERIFY(prompts.verifyDone());
    QCOMPARE(bytesOf(live), before);
    QCOMPARE(integrity(live), QStringLiteral("ok"));
    QVERIFY(leftovers(fx.app.folder()).isEmpty());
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
    const DatabaseFileCopy::ScopedStageHook hook([stage](DatabaseFileCopy::Stage s) {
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
    // The backups have a folder (a disk) of their own: it is the one that is full.
    const QString folder = fx.app.file(QStringLiteral("Backups"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/Ledger.bak");
    QVERIFY(writeBytes(target, "the old backup"));
    QVERIFY(QFileInfo(fx.dbPath).size() > 8192);
    ScriptedPrompts prompts;
    prompts.expectMsgBox(Msg2003, Vb::Yes);
    prompts.expectMsgBoxContaining(QStringLiteral("The disk is full: there is no room for the copy in the folder '%1'.")
                                       .arg(QDir::toNativeSeparators(folder)),
                                   Vb::OK);
    cBackup worker;
    {
        FileSizeLimit full(8192);
        QVERIFY(full.isActive());
        QVERIFY(!worker.BackupFile(fx.dbPath, folder + QStringLiteral("/Ledger.mdb")));
    }
    QVERIFY(prompts.verifyDone());
    QVERIFY(prompts.msgBoxTexts().last().contains(QStringLiteral("cBackup.BackupFile Error Line:60")));
    QCOMPARE(bytesOf(target), QByteArray("the old backup"));
    QVERIFY(leftovers(folder).isEmpty());
    QCOMPARE(integrity(fx.dbPath), QStringLiteral("ok"));
}

// A folder the program cannot make a file in is said as such, before any
// copy is tried, and not as a failure of a temporary file.
void tst_cBackup::backupIntoAFolderThatCannotBeWrittenSaysSo()
{
    Fixture fx;
    // No one can make a file in /proc, not even the superuser.
    QString why;
    QVERIFY(!DatabaseFileCopy::canWriteBeside(QStringLiteral("/proc/Ledger.bak"), &why));
    QVERIFY2(why.contains(QStringLiteral("'/proc'")), qPrintable(why));
    ScriptedPrompts prompts;
    prompts
        .expectMsgBox(cBackup::backupFolderNotWritableText(QStringLiteral("/proc/Ledger.bak"), why),
                      Vb::OKOnly | Vb::Exclamation, Vb::OK)
        .withTitle(QStringLiteral("Quorvale"));
    cBackup worker;
    QVERIFY(!worker.BackupFile(fx.dbPath, QStringLiteral("/proc/Ledger.mdb")));
    QVERIFY(prompts.verifyDone());
    QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/Ledger.bak")));
}

void tst_cBackup::restoreRefusesAFileThatIsNoSoundDatabase_data()
{
    QTest::addColumn<QString>("source");      // "LIVE" for the live database under another spelling
    QTest::addColumn<QByteArray>("bytes");    // written at source, or what the test body makes there
    QTest::addColumn<QString>("message");     // part of the refusal
    QTest::newRow("text file") << "Notes.bak" << QByteArray("Dear client,\nthese are not records.\n")
                               << "it is not a database";
    QTest::newRow("empty file") << "Empty.bak" << QByteArray() << "it is empty";
    QTest::newRow("missing tables") << "Other.bak" << QByteArray("tables") << "missing tables Users, States";
    QTest::newRow("the four names without their columns")
        << "Bare.bak" << QByteArray("bare")
        << "missing columns Client.ClientID, Client.FileNo";
    QTest::newRow("a column missing") << "NoDebit.bak" << QByteArray("no debit")
                                      << "it is not a database of this program (missing column Trans.Debit)";
    QTest::newRow("a column of the wrong type")
        << "TextDeposit.bak" << QByteArray("text deposit")
        << "it is not a database of this program (Trans.Deposit is TEXT(50), not an amount)";
    QTest::newRow("an extra column that needs a value and has no default")
        << "Newer.bak" << QByteArray("required extra")
        << "it is not a database of this program (a column the program cannot fill (a value required, no default): "
           "Trans.ClearedBy)";
    QTest::newRow("an extra column that needs a value and whose default is NULL")
        << "NullDefault.bak" << QByteArray("null default")
        << "it is not a database of this program (a column the program cannot fill (a value required, no default): "
           "Trans.ClearedBy)";
    QTest::newRow("a trigger that turns every deposit away")
        << "Locked.bak" << QByteArray("abort trigger")
        << "it is not a database of this program (a trigger that refuses the program's rows (it raises an error): "
           "NoDeposits on Trans)";
    QTest::newRow("triggers that fail or roll back")
        << "Audited.bak" << QByteArray("fail triggers")
        << "(triggers that refuse the program's rows (they raise an error): KeepClients on Client, "
           "OneBank on Trans)";
    // Files that pass every look at their schema, on which the program's
    // saves would fail or vanish: the copy is tried before it is taken.
    QTest::newRow("a CHECK constraint on amounts")
        << "Checked.bak"
        << QByteArray("sql:PRAGMA writable_schema = ON;;UPDATE sqlite_master SET sql = "
                      "substr(sql, 1, length(rtrim(sql)) - 1) || ', CHECK (Deposit IS NULL OR "
                      "Deposit < 100))' WHERE type = 'table' AND name = 'Trans'")
        << "cannot be restored: a deposit cannot be saved in it (CHECK constraint failed: ";
    QTest::newRow("a unique index on Trans(ClientID)")
        << "OneEntry.bak" << QByteArray("sql:CREATE UNIQUE INDEX OneEntry ON Trans (ClientID)")
        << "cannot be restored: a check cannot be saved in it (UNIQUE constraint failed: Trans.ClientID). Your "
           "current data was not changed.";
    QTest::newRow("a trigger that deletes the new row")
        << "Vanish.bak"
        << QByteArray("sql:CREATE TRIGGER Vanish AFTER INSERT ON Trans BEGIN "
                      "DELETE FROM Trans WHERE TransID = NEW.TransID; END")
        << "cannot be restored: a deposit cannot be saved in it (the new row does not stay in the file)";
    QTest::newRow("a trigger on a dropped table")
        << "Audit.bak"
        << QByteArray("sql:CREATE TABLE Audit (TransID INTEGER);;CREATE TRIGGER Audited AFTER INSERT ON Trans BEGIN "
                      "INSERT INTO Audit VALUES (NEW.TransID); END;;DROP TABLE Audit")
        << "cannot be restored: a deposit cannot be saved in it (no such table: main.Audit)";
    // Files where the program's writes go through but are changed, or
    // where a later write (a mark, archiving) fails: each write is tried and
    // read back by value.
    QTest::newRow("a trigger that zeroes every amount")
        << "Zeroed.bak"
        << QByteArray("sql:CREATE TRIGGER Zero AFTER INSERT ON Trans BEGIN "
                      "UPDATE Trans SET Deposit = 0, Debit = 0 WHERE TransID = NEW.TransID; END")
        << "cannot be restored: a deposit cannot be saved in it (what it stores is not what was written: "
           "Trans.Deposit holds 0.00, not 125.00)";
    QTest::newRow("a CHECK constraint on the status")
        << "Uncleared.bak"
        << QByteArray("sql:PRAGMA writable_schema = ON;;UPDATE sqlite_master SET sql = "
                      "substr(sql, 1, length(rtrim(sql)) - 1) || ', CHECK (Status IS NULL OR Status = ''NC''))' "
                      "WHERE type = 'table' AND name = 'Trans'")
        << "cannot be restored: an entry cannot be marked cleared or not cleared in it (CHECK constraint failed: ";
    QTest::newRow("a CHECK constraint on the active flag")
        << "AlwaysActive.bak"
        << QByteArray("sql:PRAGMA writable_schema = ON;;UPDATE sqlite_master SET sql = "
                      "substr(sql, 1, length(rtrim(sql)) - 1) || ', CHECK (Active <> 0))' "
                      "WHERE type = 'table' AND name = 'Client'")
        << "cannot be restored: a client cannot be deactivated in it (CHECK constraint failed: ";
    QTest::newRow("a trigger that keeps every client active")
        << "KeptActive.bak"
        << QByteArray("sql:CREATE TRIGGER KeepActive AFTER UPDATE OF Active ON Client BEGIN "
                      "UPDATE Client SET Active = 1 WHERE ClientID = NEW.ClientID; END")
        << "cannot be restored: a client cannot be deactivated in it (what it stores is not what was written: "
           "Client.Active holds 1, not 0)";
    QTest::newRow("a trigger that clears every new entry")
        << "Cleared.bak"
        << QByteArray("sql:CREATE TRIGGER Clear AFTER UPDATE OF Status ON Trans BEGIN "
                      "UPDATE Trans SET Status = 'C' WHERE TransID = NEW.TransID AND NEW.Status = 'NC'; END")
        << "cannot be restored: an entry cannot be marked cleared or not cleared in it (what it stores is not what "
           "was written: Trans.Status holds 'C', not 'NC')";
    QTest::newRow("a key that is no key") << "NoKey.bak" << QByteArray("no key")
                                          << "(Users.UserID is not the key of its table)";
    QTest::newRow("a database of another program")
        << "Foreign.bak" << QByteArray("foreign")
        << "it is not a database of this program (missing tables Client, Trans, Users, States, Template";
    QTest::newRow("a journal beside it") << "Crashed.bak" << QByteArray("journal")
                                         << "it has an unfinished change (a journal file beside it)";
    QTest::newRow("damaged database") << "Damaged.bak" << QByteArray("damaged")
                                      << "it is damaged (it fails the integrity check)";
    QTest::newRow("truncated database") << "Truncated.bak" << QByteArray("truncated") << "it is damaged";
    QTest::newRow("same file") << "LIVE" << QByteArray() << "cannot be restored over itself";
    QTest::newRow("same file through a hard link") << "Hard link.bak" << QByteArray("hard link")
                                                   << "cannot be restored over itself";
    QTest::newRow("same file through a symbolic link") << "Symbolic link.bak" << QByteArray("symbolic link")
                                                       << "cannot be restored over itself";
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
    // A sound database of the program, changed by `sql`.
    auto programDatabase = [&](const QStringList& sql) {
        path = fx.otherDatabase(source);
        Raw other(path);
        for (const QString& statement : sql)
            QVERIFY2(other.exec(statement), qPrintable(statement));
    };
    if (source == QStringLiteral("LIVE")) {
        path = fx.app.folder() + QStringLiteral("/./") + QFileInfo(fx.dbPath).fileName();
    } else if (bytes == "tables") {
        Raw other(path);
        QVERIFY(other.exec(QStringLiteral("CREATE TABLE Client (ClientID INTEGER PRIMARY KEY)")));
        QVERIFY(other.exec(QStringLiteral("CREATE TABLE Trans (TransID INTEGER PRIMARY KEY)")));
    } else if (bytes == "bare") {
        // The four names a database used to be known by, and nothing in them.
        Raw other(path);
        for (const char* table : {"Client", "Trans", "Users", "States"})
            QVERIFY(other.exec(QStringLiteral("CREATE TABLE %1 (x)").arg(QLatin1String(table))));
    } else if (bytes == "no debit") {
        programDatabase({QStringLiteral("DROP INDEX idx_Trans_ClientID"), QStringLiteral("DROP INDEX idx_Trans_CName"),
                         QStringLiteral("ALTER TABLE Trans DROP COLUMN Debit")});
    } else if (bytes == "text deposit") {
        path = fx.otherDatabase(source);
        auto db = Database::open(path);
        Catalogue(*db).changeColumnType(QStringLiteral("Trans"), QStringLiteral("Deposit"), QStringLiteral("TEXT(50)"));
    } else if (bytes == "journal") {
        // A copy of a database taken in the middle of a save, with its journal.
        path = fx.otherDatabase(source);
        QVERIFY(crash(path));
    } else if (bytes == "required extra") {
        // As a newer program might make it: Trans with one more column that
        // must have a value, which this program's inserts leave out.
        programDatabase({QStringLiteral("PRAGMA writable_schema = ON"),
                         QStringLiteral("UPDATE sqlite_master SET sql = substr(sql, 1, length(rtrim(sql)) - 1) || "
                                        "', ClearedBy TEXT(50) NOT NULL)' WHERE type = 'table' AND name = 'Trans'")});
    } else if (bytes == "null default") {
        // SQLite's own ALTER TABLE refuses such a column; another program's file may have one.
        programDatabase({QStringLiteral("PRAGMA writable_schema = ON"),
                         QStringLiteral("UPDATE sqlite_master SET sql = substr(sql, 1, length(rtrim(sql)) - 1) || "
                                        "', ClearedBy TEXT(50) NOT NULL DEFAULT NULL)' WHERE type = 'table' AND "
                                        "name = 'Trans'")});
    } else if (bytes == "abort trigger") {
        programDatabase({QStringLiteral("CREATE TRIGGER NoDeposits BEFORE INSERT ON Trans BEGIN "
                                        "SELECT RAISE(ABORT, 'This book is closed: Zo\u00eb O''Brien'); END")});
    } else if (bytes == "fail triggers") {
        programDatabase({QStringLiteral("CREATE TRIGGER OneBank BEFORE INSERT ON Trans WHEN NEW.ClientID > 0 BEGIN "
                                        "SELECT raise ( fail , 'no'); END"),
                         QStringLiteral("CREATE TRIGGER KeepClients BEFORE DELETE ON Client BEGIN "
                                        "SELECT RAISE(ROLLBACK, 'kept'); END")});
    } else if (bytes.startsWith("sql:")) {
        programDatabase(QString::fromUtf8(bytes.mid(4)).split(QStringLiteral(";;")));
    } else if (bytes == "no key") {
        programDatabase({QStringLiteral("DROP TABLE Users"), QStringLiteral("CREATE TABLE Users (UserID INTEGER, UserName TEXT(50))")});
    } else if (bytes == "foreign") {
        Raw other(path);
        QVERIFY(other.exec(QStringLiteral("CREATE TABLE Notes (ID INTEGER PRIMARY KEY, Body TEXT)")));
        QVERIFY(other.exec(QStringLiteral("INSERT INTO Notes (Body) VALUES ('a note')")));
    } else if (bytes == "damaged") {
        // A database of the program whose index no longer matches its rows.
        programDatabase({QStringLiteral("CREATE INDEX ClientNameIndex ON Client (FName)"),
                         QStringLiteral("PRAGMA writable_schema = ON"),
                         QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE INDEX ClientNameIndex ON Client (FName DESC)' "
                                        "WHERE name = 'ClientNameIndex'")});
    } else if (bytes == "truncated") {
        // A sound backup cut short, as a full disk or a killed copy leaves it.
        path = fx.otherDatabase(source, 3000);
        const qint64 size = QFileInfo(path).size();
        QVERIFY(size > 16 * 4096);
        QVERIFY(QFile::resize(path, size / 2));
    } else if (bytes == "hard link") {
        QVERIFY(hardLink(fx.dbPath, path));
    } else if (bytes == "symbolic link") {
        QVERIFY(QFile::link(fx.dbPath, path));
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
    QVERIFY(keptFiles(fx.app.folder()).isEmpty());
}

void tst_cBackup::failedRestoreLeavesTheDatabaseAsItWas_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<bool>("hotJournal");   // the live database was left by a crash, with its journal
    const QList<QPair<const char*, DatabaseFileCopy::Stage>> stages = {
        {"copied", DatabaseFileCopy::Stage::Copied},   {"checked", DatabaseFileCopy::Stage::Checked},
        {"kept", DatabaseFileCopy::Stage::Kept},       {"settled", DatabaseFileCopy::Stage::Settled},
        {"placing", DatabaseFileCopy::Stage::Placing},
    };
    for (const auto& [name, stage] : stages) {
        QTest::addRow("%s", name) << int(stage) << false;
        QTest::addRow("%s, after a crash", name) << int(stage) << true;
    }
}

void tst_cBackup::failedRestoreLeavesTheDatabaseAsItWas()
{
    QFETCH(int, stage);
    QFETCH(bool, hotJournal);
    Fixture fx;
    const QString backup = fx.otherDatabase(QStringLiteral("Friday.bak"));
    if (hotJournal)
        QVERIFY(crash(fx.dbPath));
    const QByteArray before = bytesOf(fx.dbPath);
    const QStringList committed = committedContents(fx.dbPath);
    QCOMPARE(committed.first(), QStringLiteral("ok"));
    const DatabaseFileCopy::ScopedStageHook hook([stage](DatabaseFileCopy::Stage s) {
        if (int(s) == stage)
            throw RaisedError(57, QStringLiteral("Device I/O error"));
    });
    ScriptedPrompts prompts;
    prompts.expectMsgBoxContaining(QStringLiteral("Device I/O error Module - <cBackup.RestoreFile Error Line:60>"), Vb::OK);
    cBackup worker;
    QVERIFY(!worker.RestoreFile(backup, fx.dbPath));
    QVERIFY(prompts.verifyDone());   // and no "Data is Restored"
    if (!hotJournal)
        QCOMPARE(bytesOf(fx.dbPath), before);
    // What SQLite reads from the database is what it read before, whatever
    // step failed: a journal it still needed was never taken from it.
    QCOMPARE(committedContents(fx.dbPath), committed);
    QCOMPARE(integrity(fx.dbPath), QStringLiteral("ok"));
    QCOMPARE(clientCount(fx.dbPath), 3);
    QVERIFY(leftovers(fx.app.folder()).isEmpty());
    QVERIFY(keptFiles(fx.app.folder()).isEmpty());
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

    const QStringList replaced = committedContents(fx.dbPath);
    const QString kept = fx.app.file(QStringLiteral("Quorvale before restore 2024-03-15 10-00-00.bak"));
    ScriptedPrompts prompts;
    prompts.expectMsgBox(cBackup::restoredText(kept), Vb::OKOnly | Vb::Information, Vb::OK)
        .withTitle(QStringLiteral("Quorvale"));
    cBackup worker;
    QVERIFY(worker.RestoreFile(backup, fx.dbPath));
    QVERIFY(!Module1::DbConnection->isOpen());
    QCOMPARE(contents(kept), replaced);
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

// A good backup restores; the database it replaced lies beside it under a
// dated name, which the message names; restoring that file undoes it.
void tst_cBackup::restoreTakesExtraColumnsTheProgramCanLeaveOut_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("a required column with a default")
        << "ALTER TABLE Trans ADD COLUMN ClearedBy TEXT(50) NOT NULL DEFAULT ''";
    QTest::newRow("a column that may be empty") << "ALTER TABLE Client ADD COLUMN Email TEXT(100)";
    QTest::newRow("an older book without the memo of its templates") << "ALTER TABLE Template DROP COLUMN MemoData";
    // A trigger that raises nothing: "RAISE(ABORT" only in its text and a comment.
    QTest::newRow("a trigger that raises nothing")
        << "CREATE TRIGGER Noted AFTER INSERT ON Trans BEGIN UPDATE Client SET FName = 'no RAISE(ABORT, here)' "
           "WHERE ClientID = NEW.ClientID AND 0; /* RAISE(FAIL) */ END";
}

// What the program's inserts can leave out does not keep a book from being
// restored, and the program writes to it afterwards.
void tst_cBackup::restoreTakesExtraColumnsTheProgramCanLeaveOut()
{
    QFETCH(QString, change);
    Fixture fx;
    const QString backup = fx.otherDatabase(QStringLiteral("Newer.bak"));
    {
        Raw other(backup);
        QVERIFY2(other.exec(change), qPrintable(change));
    }
    QCOMPARE(RestoreSourceCheck::refusal(backup, fx.dbPath), QString());
    ScriptedPrompts prompts;
    prompts.expectMsgBoxContaining(QStringLiteral("Data is Restored"), Vb::OK);
    cBackup worker;
    QVERIFY(worker.RestoreFile(backup, fx.dbPath));
    QVERIFY(prompts.verifyDone());
    auto db = Database::open(fx.dbPath);
    db->execute(QStringLiteral("INSERT INTO Trans (ClientID, Deposit) VALUES (1, 100)"));
    QCOMPARE(clientCount(fx.dbPath), 2);
}

// The backup's copy fits, the copy the restore keeps of the larger database
// it replaces does not: the disk is said to be full, and nothing changes.
void tst_cBackup::fullDiskWhileTheReplacedDatabaseIsKeptSaysSo()
{
    Fixture fx;
    Fixture::addClients(fx.dbPath, QStringLiteral("Many"), 3000);
    const QString backup = fx.otherDatabase(QStringLiteral("Friday.bak"));
    const qint64 limit = QFileInfo(backup).size() + 16384;
    QVERIFY(QFileInfo(fx.dbPath).size() > 2 * limit);
    const QByteArray before = bytesOf(fx.dbPath);
    ScriptedPrompts prompts;
    prompts.expectMsgBoxContaining(QStringLiteral("The disk is full: there is no room for the copy in the folder '%1'.")
                                       .arg(QDir::toNativeSeparators(fx.app.folder())),
                                   Vb::OK);
    cBackup worker;
    {
        FileSizeLimit full{rlim_t(limit)};
        QVERIFY(full.isActive());
        QVERIFY(!worker.RestoreFile(backup, fx.dbPath));
    }
    QVERIFY(prompts.verifyDone());
    QVERIFY(prompts.msgBoxTexts().last().contains(QStringLiteral("cBackup.RestoreFile Error Line:60")));
    QCOMPARE(bytesOf(fx.dbPath), before);
    QCOMPARE(clientCount(fx.dbPath), 3003);
    QVERIFY(leftovers(fx.app.folder()).isEmpty());
    QVERIFY(keptFiles(fx.app.folder()).isEmpty());
}

void tst_cBackup::restoreKeepsTheReplacedDatabaseSoItCanBeUndone()
{
    Fixture fx;
    const QString backup = fx.otherDatabase(QStringLiteral("Friday.bak"), 5);
    const QStringList live = contents(fx.dbPath);
    const QString kept = fx.app.file(QStringLiteral("Quorvale before restore 2024-03-15 10-00-00.bak"));
    QCOMPARE(cBackup::restoredText(kept),
             QStringLiteral("Data is Restored\n\nThe data it replaced is kept in '%1'; restore that file to go back "
                            "to it.")
                 .arg(kept));

    ScriptedPrompts prompts;
    prompts.expectMsgBox(cBackup::restoredText(kept), Vb::OKOnly | Vb::Information, Vb::OK);
    cBackup worker;
    QVERIFY(worker.RestoreFile(backup, fx.dbPath));
    QVERIFY(prompts.verifyDone());
    QCOMPARE(clientCount(fx.dbPath), 5);
    QCOMPARE(contents(kept), live);
    QCOMPARE(RestoreSourceCheck::refusal(kept, fx.dbPath), QString());

    // The wrong backup, undone: the kept file restores, and the one it
    // replaces is kept in turn under the next free name.
    const QString keptAgain = fx.app.file(QStringLiteral("Quorvale before restore 2024-03-15 10-00-00 (2).bak"));
    prompts.expectMsgBox(cBackup::restoredText(keptAgain), Vb::OK);
    QVERIFY(worker.RestoreFile(kept, fx.dbPath));
    QVERIFY(prompts.verifyDone());
    QCOMPARE(contents(fx.dbPath), live);
    QCOMPARE(clientCount(keptAgain), 5);
    QVERIFY(leftovers(fx.app.folder()).isEmpty());
}

// A database SQLite cannot read at all is kept as its bytes, with its
// journal beside them; a failure puts the journal back.
void tst_cBackup::restoreOverAnUnreadableDatabaseKeepsItsBytes_data()
{
    QTest::addColumn<bool>("failToPlace");
    QTest::newRow("restored") << false;
    QTest::newRow("the rename fails") << true;
}

void tst_cBackup::restoreOverAnUnreadableDatabaseKeepsItsBytes()
{
    QFETCH(bool, failToPlace);
    Fixture fx;
    const QString backup = fx.otherDatabase(QStringLiteral("Friday.bak"), 5);
    const QByteArray garbage = QByteArray("this was a database once ") + QByteArray(5000, '\x7f');
    // A journal SQLite does not take for a hot one (its first byte is 0):
    // nothing but the restore moves it.
    const QByteArray journal = QByteArray(1, '\0') + QByteArray(1023, 'j');
    QVERIFY(writeBytes(fx.dbPath, garbage));
    QVERIFY(writeBytes(fx.dbPath + QStringLiteral("-journal"), journal));
    std::optional<DatabaseFileCopy::ScopedStageHook> hook;
    if (failToPlace)
        hook.emplace([](DatabaseFileCopy::Stage s) {
            if (s == DatabaseFileCopy::Stage::Placing)
                throw RaisedError(57, QStringLiteral("Device I/O error"));
        });
    const QString kept = fx.app.file(QStringLiteral("Quorvale before restore 2024-03-15 10-00-00.bak"));
    ScriptedPrompts prompts;
    if (failToPlace)
        prompts.expectMsgBoxContaining(QStringLiteral("Device I/O error"), Vb::OK);
    else
        prompts.expectMsgBox(cBackup::restoredText(kept), Vb::OK);
    cBackup worker;
    QCOMPARE(worker.RestoreFile(backup, fx.dbPath), !failToPlace);
    QVERIFY(prompts.verifyDone());
    if (failToPlace) {
        QCOMPARE(bytesOf(fx.dbPath), garbage);
        QCOMPARE(bytesOf(fx.dbPath + QStringLiteral("-journal")), journal);
        QVERIFY(keptFiles(fx.app.folder()).isEmpty());
    } else {
        QCOMPARE(clientCount(fx.dbPath), 5);
        QCOMPARE(bytesOf(kept), garbage);
        QCOMPARE(bytesOf(kept + QStringLiteral("-journal")), journal);
        QVERIFY(!QFileInfo::exists(fx.dbPath + QStringLiteral("-journal")));
    }
    QVERIFY(leftovers(fx.app.folder()).isEmpty());
}

// Backups and restores killed half-way left their temporary copies; the next
// backup or restore clears those that no running copy is writing.
void tst_cBackup::killedCopiesLeaveNothingBehindAtTheNextCopy_data()
{
    QTest::addColumn<bool>("restore");
    QTest::newRow("backup") << false;
    QTest::newRow("restore") << true;
}

void tst_cBackup::killedCopiesLeaveNothingBehindAtTheNextCopy()
{
    QFETCH(bool, restore);
    Fixture fx;
    const QString backups = fx.app.file(QStringLiteral("backups"));
    QVERIFY(QDir().mkpath(backups));
    const QString backup = fx.otherDatabase(QStringLiteral("backups/Friday.bak"));
    const qint64 ended = endedProcessId();
    const QStringList stale = {
        fx.dbPath + QStringLiteral(".%1-0a0b0c0d.partial").arg(ended),
        fx.dbPath + QStringLiteral(".%1-0a0b0c0d.partial-journal").arg(ended),
        QDir(backups).filePath(QStringLiteral("Monday.bak.1a2b3c4d.partial")),
    };
    const QString notOurs = QDir(backups).filePath(QStringLiteral("Monday.partial"));
    for (const QString& file : stale + QStringList{notOurs})
        QVERIFY(writeBytes(file, QByteArray(70000, 'p')));

    ScriptedPrompts prompts;
    prompts.expectMsgBoxContaining(restore ? QStringLiteral("Data is Restored") : QStringLiteral("Data is backed up"),
                                   Vb::OK);
    cBackup worker;
    if (restore)
        QVERIFY(worker.RestoreFile(backup, fx.dbPath));
    else
        QVERIFY(worker.BackupFile(fx.dbPath, QDir(backups).filePath(QStringLiteral("Monday.mdb"))));
    QVERIFY(prompts.verifyDone());
    const QStringList leftBeside = leftovers(fx.app.folder());
    QVERIFY2(leftBeside.isEmpty(), qPrintable(leftBeside.join(u',')));
    if (!restore)
        QCOMPARE(leftovers(backups), QStringList{QStringLiteral("Monday.partial")});
    QVERIFY(QFileInfo::exists(notOurs));
}

// The book is a symbolic link to a file on a share: the restore replaces
// that file (written in its folder), the link stays a link, and the data
// replaced is kept beside the file.
void tst_cBackup::restoreThroughALinkReplacesTheFileItLeadsTo()
{
    Fixture fx;
    const QString share = fx.app.file(QStringLiteral("share"));
    QVERIFY(QDir().mkpath(share));
    const QString real = share + QStringLiteral("/Quorvale.mdb");
    QVERIFY(QFile::rename(fx.dbPath, real));
    QVERIFY(QFile::link(real, fx.dbPath));
    const QString backup = fx.otherDatabase(QStringLiteral("Friday.bak"), 5);
    const QStringList live = contents(real);
    const QString kept = share + QStringLiteral("/Quorvale before restore 2024-03-15 10-00-00.bak");

    ScriptedPrompts prompts;
    prompts.expectMsgBox(cBackup::restoredText(kept), Vb::OKOnly | Vb::Information, Vb::OK);
    cBackup worker;
    QVERIFY(worker.RestoreFile(backup, fx.dbPath));
    QVERIFY(prompts.verifyDone());
    QVERIFY(QFileInfo(fx.dbPath).isSymLink());
    QCOMPARE(QFileInfo(fx.dbPath).symLinkTarget(), real);
    QCOMPARE(clientCount(real), 5);
    QCOMPARE(clientCount(fx.dbPath), 5);
    QCOMPARE(contents(kept), live);
    QVERIFY(leftovers(share).isEmpty());
    QVERIFY(leftovers(fx.app.folder()).isEmpty());
    QVERIFY(keptFiles(fx.app.folder()).isEmpty());
}

// A backup onto a link to an older backup elsewhere: that backup is
// replaced, written in its own folder, and the link stays a link.
void tst_cBackup::backupThroughALinkWritesTheFileItLeadsTo()
{
    Fixture fx;
    const QString share = fx.app.file(QStringLiteral("share"));
    QVERIFY(QDir().mkpath(share));
    const QString real = share + QStringLiteral("/Ledger.bak");
    QVERIFY(writeBytes(real, "the old backup"));
    const QString link = fx.app.file(QStringLiteral("Ledger.bak"));
    QVERIFY(QFile::link(QStringLiteral("share/Ledger.bak"), link)); // relative

    ScriptedPrompts prompts;
    prompts.expectMsgBox(Msg2003, Vb::Yes);
    prompts.expectMsgBox(cBackup::backedUpText(), Vb::OK);
    cBackup worker;
    QVERIFY(worker.BackupFile(fx.dbPath, fx.app.file(QStringLiteral("Ledger.mdb"))));
    QVERIFY(prompts.verifyDone());
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), real);
    QCOMPARE(contents(real), contents(fx.dbPath));
    QVERIFY(leftovers(share).isEmpty());
    QVERIFY(leftovers(fx.app.folder()).isEmpty());
}

// A folder where no new file can be made (no right to add one, no inodes
// left): the backup is refused before it starts, with the system's reason,
// and an older backup there stays as it was.
void tst_cBackup::backupIntoAFolderThatTakesNoNewFileSaysWhy()
{
    Fixture fx;
    const QString target = fx.app.file(QStringLiteral("Ledger.bak"));
    QVERIFY(writeBytes(target, "the old backup"));
    ScriptedPrompts prompts;
    prompts.expectMsgBox(Msg2003, Vb::Yes);
    prompts
        .expectMsgBox(cBackup::backupFolderNotWritableText(
                          target,
                          QStringLiteral("no new file can be made in the folder '%1' (Permission denied), and "
                                         "the file is never written in place")
                              .arg(fx.app.folder())),
                      Vb::OKOnly | Vb::Exclamation, Vb::OK)
        .withTitle(QStringLiteral("Quorvale"));
    cBackup worker;
    {
        ReplacementFile::ScopedFault noNewFile(ReplacementFile::Step::Create, EACCES);
        QVERIFY(!worker.BackupFile(fx.dbPath, fx.app.file(QStringLiteral("Ledger.mdb"))));
    }
    QVERIFY(prompts.verifyDone());
    QCOMPARE(bytesOf(target), QByteArray("the old backup"));
    QVERIFY(leftovers(fx.app.folder()).isEmpty());
}

// A folder that can be written but takes no new file says the system's
// reason, not that the folder cannot be written: a restore over a book on a
// disk with no inodes left (its lock file cannot be made), and a backup
// named by a link that leads round in a loop.
void tst_cBackup::refusalsForWantOfAFileSayTheSystemsReason()
{
    Fixture fx;
    const QString backup = fx.otherDatabase(QStringLiteral("Friday.bak"), 5);

    const QString loop = fx.app.file(QStringLiteral("Loop.bak"));
    QVERIFY(QFile::link(loop, loop));
    QString why;
    QVERIFY(!DatabaseFileCopy::canWriteBeside(loop, &why));
    QVERIFY2(why.contains(QString::fromLocal8Bit(std::strerror(ELOOP))), qPrintable(why));
    ScriptedPrompts prompts;
    prompts.expectMsgBox(cBackup::backupFolderNotWritableText(loop, why), Vb::OKOnly | Vb::Exclamation, Vb::OK);
    cBackup worker;
    QVERIFY(!worker.BackupFile(fx.dbPath, loop));
    QVERIFY(prompts.verifyDone());
    QVERIFY2(!prompts.msgBoxTexts().first().contains(QStringLiteral("cannot be written")),
             qPrintable(prompts.msgBoxTexts().first()));

    const QString folder = fx.app.file(QStringLiteral("full"));
    QVERIFY(QDir().mkpath(folder));
    SmallDisk disk(folder, 4096, 64);
    if (!disk.isMounted())
        QSKIP("This process may not mount a disk of its own.");
    const QString book = folder + QStringLiteral("/Trust.mdb");
    DatabaseSchema::createStartingDatabase(book);
    Fixture::addClients(book, QStringLiteral("Kept"), 2);
    const QStringList before = contents(book);
    QVERIFY(disk.useEveryInode());

    InstanceLock::Refusal full;
    full.error = ENOSPC;
    full.reason = QString::fromLocal8Bit(std::strerror(ENOSPC));
    const QString said = cBackup::databaseNotLockedText(book, full);
    QVERIFY2(!said.contains(QStringLiteral("cannot be written")) && said.contains(full.reason), qPrintable(said));
    prompts.expectMsgBox(said, Vb::OKOnly | Vb::Exclamation, Vb::OK);
    QVERIFY(!worker.RestoreFile(backup, book));
    QVERIFY(prompts.verifyDone());
    QCOMPARE(contents(book), before);
}

// A backup file in write-ahead mode: the restore holds its newest rows,
// also where they are still in its log, and also from read-only media (a
// CD, a read-only mount), where SQLite cannot make its shared-memory file
// beside it. The file chosen and its log stay byte for byte as they were
// (nothing is written into them, nothing left beside them).
void tst_cBackup::restoreLeavesASourceInWriteAheadModeAsItWas_data()
{
    QTest::addColumn<QStringList>("beside"); // the companions copied with it: "-wal", "-shm"
    QTest::addColumn<bool>("readOnlyMedia");
    QTest::addColumn<bool>("noTemporaryCopy"); // the temporary folder takes no copy either
    const QStringList log{QStringLiteral("-wal")};
    QTest::newRow("its log beside it") << log << false << false;
    QTest::newRow("read-only media, its log written in") << QStringList() << true << false;
    QTest::newRow("read-only media, its log beside it") << log << true << false;
    QTest::newRow("read-only media, its log and shared memory beside it")
        << QStringList{QStringLiteral("-wal"), QStringLiteral("-shm")} << true << false;
    QTest::newRow("read-only media, its log beside it, no room to read them") << log << true << true;
}

void tst_cBackup::restoreLeavesASourceInWriteAheadModeAsItWas()
{
    QFETCH(QStringList, beside);
    QFETCH(bool, readOnlyMedia);
    QFETCH(bool, noTemporaryCopy);
    Fixture fx;
    const QString made = fx.otherDatabase(QStringLiteral("Made.bak"), 2);
    const QString media = fx.app.file(QStringLiteral("Media"));
    QVERIFY(QDir().mkpath(media));
    const QString backup = media + QStringLiteral("/Friday.bak");
    {
        Raw writer(made);
        QVERIFY(writer.exec(QStringLiteral("PRAGMA journal_mode = WAL")));
        QVERIFY(writer.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0")));
        QVERIFY(writer.exec(
            QStringLiteral("INSERT INTO Client (FName, FileNo, Active) VALUES ('Zo\u00eb \u738b', 'W-1', 1)")));
        QVERIFY(
            writer.exec(QStringLiteral("INSERT INTO Client (FName, FileNo, Active) VALUES ('O''Brien', 'W-2', 1)")));
        // The file and its companions as a copy taken while they were in use
        // leaves them; without them, as a copy taken after the program ended.
        QVERIFY(QFileInfo(made + QStringLiteral("-wal")).size() > 0);
        for (const QString& companion : std::as_const(beside))
            QVERIFY(QFile::copy(made + companion, backup + companion));
        if (!beside.isEmpty())
            QVERIFY(QFile::copy(made, backup));
    }
    if (beside.isEmpty())
        QVERIFY(QFile::copy(made, backup));
    QCOMPARE(bytesOf(backup).mid(18, 2), QByteArray("\x02\x02")); // in write-ahead mode
    QStringList companions{QString()};
    companions += beside;
    QHash<QString, QByteArray> before;
    for (const QString& companion : std::as_const(companions))
        before.insert(companion, bytesOf(backup + companion));

    std::unique_ptr<ReadOnlyFolder> readOnly;
    if (readOnlyMedia) {
        readOnly = std::make_unique<ReadOnlyFolder>(media);
        QVERIFY(readOnly->isMounted());
        QVERIFY(!QFile(media + QStringLiteral("/probe")).open(QIODevice::WriteOnly));
    }
    const bool hadTemporaryFolder = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray temporaryFolder = qgetenv("TMPDIR");
    if (noTemporaryCopy)
        qputenv("TMPDIR", QFile::encodeName(media));
    ScriptedPrompts prompts;
    if (noTemporaryCopy)
        prompts
            .expectMsgBoxContaining(QStringLiteral("cannot be restored: it is in write-ahead mode with a log beside it "
                                                   "('%1-wal') in a folder that cannot be written, and no copy of the "
                                                   "two could be made to read them (")
                                        .arg(backup),
                                    Vb::OK)
            .withStyle(Vb::OKOnly | Vb::Exclamation);
    else
        prompts.expectMsgBoxContaining(QStringLiteral("Data is Restored"), Vb::OK);
    cBackup worker;
    const bool restored = worker.RestoreFile(backup, fx.dbPath);
    if (noTemporaryCopy && hadTemporaryFolder)
        qputenv("TMPDIR", temporaryFolder);
    else if (noTemporaryCopy)
        qunsetenv("TMPDIR");
    QCOMPARE(restored, !noTemporaryCopy);
    QVERIFY(prompts.verifyDone());
    readOnly.reset();
    for (const QString& companion : std::as_const(companions))
        QVERIFY2(bytesOf(backup + companion) == before.value(companion), qPrintable(backup + companion));
    QCOMPARE(QDir(media).entryList(QDir::Files | QDir::Hidden).size(), companions.size());
    QCOMPARE(clientCount(fx.dbPath), noTemporaryCopy ? 3 : 4);
    QCOMPARE(integrity(fx.dbPath), QStringLiteral("ok"));
    for (const QString& journal : DatabaseFileCopy::journalFiles(fx.dbPath))
        QVERIFY2(!QFileInfo::exists(journal), qPrintable(journal));
}

// A backup name of close to 255 bytes is made: the copy's temporary name
// fits the folder too.
void tst_cBackup::longBackupNameSaves()
{
    Fixture fx;
    const QString stem = QString(78, QChar(0x738b)) + QStringLiteral(" Zo\u00eb");
    const QString target = fx.app.file(stem + QStringLiteral(".bak"));
    QVERIFY(QFile::encodeName(QFileInfo(target).fileName()).size() >= 242);
    QVERIFY(QFile::encodeName(QFileInfo(target).fileName()).size() <= 255);
    ScriptedPrompts prompts;
    prompts.expectMsgBox(cBackup::backedUpText(), Vb::OK);
    cBackup worker;
    QVERIFY(worker.BackupFile(fx.dbPath, fx.app.file(stem + QStringLiteral(".mdb"))));
    QVERIFY(prompts.verifyDone());
    QCOMPARE(contents(target), contents(fx.dbPath));
    QVERIFY(leftovers(fx.app.folder()).isEmpty());
}

QTEST_MAIN(tst_cBackup)
// A restore or a backup changes no one's right to the files: the restored
// book and the copy kept of the old one keep the book's mode and group, a
// backup over an older one keeps that one's, and a new backup gets the
// book's.
void tst_cBackup::copiesKeepWhoMayReadAndWrite_data()
{
    QTest::addColumn<QString>("copy");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("inGroup");
    QTest::addColumn<bool>("colleague"); // made by another user of the group, not the file's owner
    QTest::newRow("restore over a shared book") << "restore" << 0660 << true << false;
    QTest::newRow("restore over a private book") << "restore" << 0600 << false << false;
    QTest::newRow("backup over a private file") << "backup over" << 0600 << false << false;
    QTest::newRow("backup over a shared file") << "backup over" << 0660 << true << false;
    QTest::newRow("new backup of a private book") << "new backup" << 0600 << false << false;
    QTest::newRow("new backup of a shared book") << "new backup" << 0660 << true << false;
    QTest::newRow("a colleague restores over a shared book") << "restore" << 0660 << true << true;
    QTest::newRow("a colleague backs up a shared book") << "new backup" << 0660 << true << true;
}

void tst_cBackup::copiesKeepWhoMayReadAndWrite()
{
    QFETCH(QString, copy);
    QFETCH(int, mode);
    QFETCH(bool, inGroup);
    QFETCH(bool, colleague);
    Fixture fx;
    MadeGroup office;
    QVERIFY(office.made);
    const gid_t group = inGroup ? office.gid : ::getegid();
    // The file whose access the copy must keep.
    const QString backup = fx.otherDatabase(QStringLiteral("Friday.bak"), 5);
    const QString model = copy == QLatin1String("backup over") ? backup : fx.dbPath;
    QCOMPARE(::chown(QFile::encodeName(model).constData(), uid_t(-1), group), 0);
    QCOMPARE(::chmod(QFile::encodeName(model).constData(), mode_t(mode)), 0);
    const QPair<mode_t, gid_t> expected{mode_t(mode), group};
    const QString kept = fx.app.file(QStringLiteral("kept.bak"));
    const QString target = copy == QLatin1String("restore") ? fx.dbPath
        : copy == QLatin1String("backup over")              ? backup
                                                            : fx.app.file(QStringLiteral("Monday.bak"));
    const auto run = [&] {
        if (copy == QLatin1String("restore"))
            DatabaseFileCopy::replaceDatabase(backup, fx.dbPath, kept);
        else
            DatabaseFileCopy::copyOver(fx.dbPath, target);
    };

    if (colleague) {
        // Another user (nobody), in the office's group but owning nothing
        // here, in a folder everyone may write.
        QCOMPARE(::chmod(QFile::encodeName(fx.app.folder()).constData(), 0777), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            const uid_t nobody = 65534;
            if (::setgroups(1, &office.gid) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                ::_exit(3);
            try {
                run();
            } catch (...) {
                ::_exit(2);
            }
            ::_exit(0);
        }
        int status = 0;
        QVERIFY(child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    } else {
        run();
    }
    QCOMPARE(clientCount(target), copy == QLatin1String("restore") ? 5 : 3);
    QCOMPARE(accessOf(target), expected);
    if (copy == QLatin1String("restore"))
        QCOMPARE(accessOf(kept), expected);
    QVERIFY(leftovers(fx.app.folder()).isEmpty());
}

void tst_cBackup::copiesKeepTheAccessList_data()
{
    QTest::addColumn<QString>("copy");
    QTest::newRow("restore") << "restore";
    QTest::newRow("backup over an older one") << "backup over";
    QTest::newRow("new backup") << "new backup";
}

// A book shared with one colleague by an entry of its access list, its
// group given nothing: a copy in its place keeps the list whole, so the
// colleague may still write it and the group may still not read it.
void tst_cBackup::copiesKeepTheAccessList()
{
    QFETCH(QString, copy);
    Fixture fx;
    const QString backup = fx.otherDatabase(QStringLiteral("Friday.bak"), 5);
    const QString model = copy == QLatin1String("backup over") ? backup : fx.dbPath;
    const QByteArray name = QFile::encodeName(model);
    QCOMPARE(::chmod(name.constData(), 0600), 0);
    const QByteArray acl = colleagueAccessList(65534);
    if (::setxattr(name.constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0) != 0) {
        if (errno == ENOTSUP || errno == EOPNOTSUPP)
            QSKIP("the file system of the test keeps no access lists");
        QFAIL(qPrintable(QString::fromLocal8Bit(std::strerror(errno))));
    }
    QCOMPARE(accessListOf(model), acl);
    QCOMPARE(accessOf(model).first, mode_t(0660)); // the group bits show the mask
    const QString kept = fx.app.file(QStringLiteral("kept.bak"));
    const QString target = copy == QLatin1String("restore") ? fx.dbPath
        : copy == QLatin1String("backup over")              ? backup
                                                            : fx.app.file(QStringLiteral("Monday.bak"));
    if (copy == QLatin1String("restore"))
        DatabaseFileCopy::replaceDatabase(backup, fx.dbPath, kept);
    else
        DatabaseFileCopy::copyOver(fx.dbPath, target);
    QCOMPARE(clientCount(target), copy == QLatin1String("restore") ? 5 : 3);
    QCOMPARE(accessListOf(target), acl);
    QCOMPARE(accessOf(target).first, mode_t(0660));
    if (copy == QLatin1String("restore"))
        QCOMPARE(accessListOf(kept), acl);
    QVERIFY(leftovers(fx.app.folder()).isEmpty());
}

#include "tst_cBackup.moc"
