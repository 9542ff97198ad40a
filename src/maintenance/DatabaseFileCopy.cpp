#include "maintenance/DatabaseFileCopy.h"

#include "platform/BookGroupFiles.h"
#include "platform/ByteCopy.h"
#include "platform/FileAccess.h"
#include "platform/FileIdentity.h"
#include "platform/PartialCopies.h"
#include "platform/RaisedError.h"
#include "platform/ReadOnlyDatabase.h"
#include "platform/ReadOnlyOpening.h"
#include "platform/ReplacementFile.h"
#include "platform/SafeFileWriter.h"
#include "platform/SqliteFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QStringList>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

DatabaseFileCopy::StageHook& hookSlot()
{
    static DatabaseFileCopy::StageHook hook;
    return hook;
}

void passStage(DatabaseFileCopy::Stage stage)
{
    // Copy: a hook may replace itself while it runs.
    const DatabaseFileCopy::StageHook hook = hookSlot();
    if (hook)
        hook(stage);
}

[[noreturn]] void fail(const QString& description)
{
    throw RaisedError(DatabaseFileCopy::FileAccessError, description);
}

// Whether a failed write found the disk (or the process's share of it) full.
bool noRoom(int systemErrno)
{
    return systemErrno == ENOSPC || systemErrno == EFBIG || systemErrno == EDQUOT;
}

// A copy that does not fit where it is written: named by the folder, which
// is where the user has to make room.
[[noreturn]] void failNoRoom(const QString& path)
{
    throw RaisedError(DatabaseFileCopy::DiskFullError,
                      QStringLiteral("The disk is full: there is no room for the copy in the folder '%1'.")
                          .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
}

QString sqliteMessage(sqlite3* db, int rc)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
}

// One SQLite handle, closed when it goes.
class Handle {
public:
    Handle(const QString& path, int flags)
    {
        QString message;
        if (SqliteFile::open(path, flags, BookGroupFiles::vfsName(), &m_db,
                             [&message](sqlite3* db, int rc) { message = sqliteMessage(db, rc); })
            != SQLITE_OK)
            fail(QStringLiteral("The file '%1' cannot be opened as a database (%2).").arg(path, message));
        m_path = path;
    }
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    sqlite3* get() const { return m_db; }

    // A failure `rc` of this handle that was a full disk, said as one.
    void failIfFull(int rc) const
    {
        if ((rc & 0xff) == SQLITE_FULL || (m_db && noRoom(sqlite3_system_errno(m_db))))
            failNoRoom(m_path);
    }

    void exec(const char* sql)
    {
        char* err = nullptr;
        const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            const QString message = err ? QString::fromUtf8(err) : sqliteMessage(m_db, rc);
            sqlite3_free(err);
            failIfFull(rc);
            fail(QStringLiteral("%1 failed on '%2' (%3).").arg(QString::fromUtf8(sql), m_path, message));
        }
    }

    // The rows of a one-column statement, as text.
    QStringList column(const char* sql)
    {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
        QStringList rows;
        while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            rows.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))));
            rc = SQLITE_OK;
        }
        const QString message = sqliteMessage(m_db, rc);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            failIfFull(rc);
        if (rc != SQLITE_DONE)
            fail(QStringLiteral("%1 failed on '%2' (%3).").arg(QString::fromUtf8(sql), m_path, message));
        return rows;
    }

    // Closes the handle; throws when SQLite could not close the file cleanly.
    void closeOrFail()
    {
        if (!m_db)
            return;
        const int rc = sqlite3_close(m_db);
        if (rc != SQLITE_OK) {
            failIfFull(rc);
            const QString message = sqliteMessage(m_db, rc);
            sqlite3_close_v2(m_db);
            m_db = nullptr;
            fail(QStringLiteral("The file '%1' could not be closed (%2).").arg(m_path, message));
        }
        m_db = nullptr;
    }

private:
    void close()
    {
        if (m_db)
            sqlite3_close_v2(m_db);
        m_db = nullptr;
    }

    sqlite3* m_db = nullptr;
    QString m_path;
};

// A free name beside `target` for a copy in progress.
QString temporaryNameBeside(const QString& target)
{
    const QString name = PartialCopies::nameBeside(target);
    if (name.isEmpty())
        fail(QStringLiteral("No temporary name is free beside '%1'.").arg(target));
    return name;
}

// Writes what the file holds to the disk before it is renamed into place.
void flushToDisk(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        fail(QStringLiteral("'%1' cannot be opened to flush it: %2.").arg(path, ReplacementFile::reason(errno, path)));
    const int rc = ::fsync(fd);
    const int saved = errno;
    ::close(fd);
    if (rc != 0 && noRoom(saved))
        failNoRoom(path);
    if (rc != 0)
        fail(QStringLiteral("'%1' could not be written to the disk: %2.")
                 .arg(path, ReplacementFile::reason(saved, path)));
}

void renameOrFail(const QString& from, const QString& to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        fail(QStringLiteral("'%1' could not be put in place: %2.").arg(to, ReplacementFile::reason(errno, to)));
}

// Gives the copy at `path` the group, owner and mode of the file at
// `model`, or `newMode` when nothing is there: a copy changes no one's right
// to read or write the file it stands for.
void giveAccessOf(const QString& path, const QString& model, mode_t newMode = FileAccess::newFileMode())
{
    FileAccess::giveAccessOf(path, model, newMode);
}

void removeQuietly(const QString& path)
{
    QFile::remove(path);
    for (const QString& companion : DatabaseFileCopy::journalFiles(path))
        QFile::remove(companion);
}

// Opening flags for a source: read and write when the file allows it, so a
// hot journal is rolled back as any opening would; read-only otherwise.
int sourceFlags(const QString& source)
{
    return QFileInfo(source).isWritable() ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
}

// Writes a consistent copy of `source` to `temporary`: SQLite's online
// backup, a file of its own in rollback-journal mode, PRAGMA quick_check
// passed, on the disk. The backup copies the pages as they are, so the quick
// check (every page readable, every record well formed) is the fitting
// check; comparing every index with its table is for files that come from
// outside (RestoreSourceCheck). `announce`: pass the stages Copied and
// Checked. `onlyRead`: the source is opened read-only and left byte for
// byte as it was (a write-ahead log is read, never written into the file),
// as a file chosen for a restore must be.
void writeCopy(const QString& source, const QString& temporary, bool announce, bool onlyRead = false)
{
    if (!QFileInfo(source).isFile())
        fail(QStringLiteral("The file '%1' does not exist.").arg(source));
    const ReadOnlyOpening untouched(source);
    // A file only read is read where it lies, on read-only media too.
    std::unique_ptr<ReadOnlyDatabase> onlyReading;
    std::unique_ptr<Handle> opened;
    if (onlyRead) {
        onlyReading = std::make_unique<ReadOnlyDatabase>(source);
        if (!onlyReading->isOpen())
            fail(QStringLiteral("The file '%1' cannot be opened as a database (%2).")
                     .arg(source, onlyReading->failure()));
    } else {
        opened = std::make_unique<Handle>(source, sourceFlags(source));
    }
    sqlite3* const from = onlyRead ? onlyReading->handle() : opened->get();
    Handle to(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // A new file of its own that takes its name only once it is whole and
    // flushed: no journal and no syncs of its own while it is written.
    to.exec("PRAGMA journal_mode = OFF");
    to.exec("PRAGMA synchronous = OFF");

    sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from, "main");
    if (!backup)
        fail(QStringLiteral("The copy of '%1' could not start (%2).").arg(source, sqliteMessage(to.get(), SQLITE_ERROR)));
    int rc = sqlite3_backup_step(backup, -1);
    const int finish = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE || finish != SQLITE_OK) {
        const QString message = sqliteMessage(to.get(), rc == SQLITE_DONE ? finish : rc);
        to.failIfFull(rc == SQLITE_DONE ? finish : rc);
        fail(QStringLiteral("'%1' could not be copied (%2).").arg(source, message));
    }
    if (opened)
        opened->closeOrFail();
    onlyReading.reset();
    if (announce)
        passStage(DatabaseFileCopy::Stage::Copied);

    // The copy stands alone: no write-ahead log beside it.
    to.exec("PRAGMA journal_mode = DELETE");
    const QStringList check = to.column("PRAGMA quick_check");
    if (check != QStringList{QStringLiteral("ok")})
        fail(QStringLiteral("The copy of '%1' fails the integrity check (%2).")
                 .arg(source, check.mid(0, 3).join(QStringLiteral("; "))));
    to.closeOrFail();
    if (announce)
        passStage(DatabaseFileCopy::Stage::Checked);
    flushToDisk(temporary);
}

// A file SQLite cannot read, copied byte for byte to `temporary`.
void writeBytes(const QString& source, const QString& temporary)
{
    const ByteCopy copy = ByteCopy::copy(source, temporary);
    switch (copy.failed) {
    case ByteCopy::Failed::Nothing:
        break;
    case ByteCopy::Failed::Read:
        fail(QStringLiteral("'%1' cannot be read (%2).").arg(source, copy.why));
    case ByteCopy::Failed::Create:
        fail(QStringLiteral("'%1' cannot be written (%2).").arg(temporary, copy.why));
    case ByteCopy::Failed::Write:
        if (noRoom(copy.number))
            failNoRoom(temporary);
        fail(QStringLiteral("'%1' cannot be written: %2.").arg(temporary, copy.why));
    }
    flushToDisk(temporary);
}

// Keeps the database about to be replaced under `keepAs` (a name that is
// free): a consistent copy when SQLite reads it (what a hot journal or a
// write-ahead log beside it holds is applied by SQLite as it reads), its
// bytes as they are when it does not. True when SQLite read it.
bool keepCopy(const QString& live, const QString& keepAs)
{
    const QString temporary = temporaryNameBeside(keepAs);
    bool readable = true;
    try {
        try {
            writeCopy(live, temporary, false);
        } catch (const RaisedError& e) {
            // A disk without room takes the bytes no better.
            if (e.number() == DatabaseFileCopy::DiskFullError)
                throw;
            removeQuietly(temporary);
            readable = false;
            writeBytes(live, temporary);
        }
        if (QFileInfo::exists(keepAs))
            fail(QStringLiteral("'%1' already exists.").arg(keepAs));
        giveAccessOf(temporary, live);
        renameOrFail(temporary, keepAs);
    } catch (...) {
        removeQuietly(temporary);
        throw;
    }
    return readable;
}

// Makes the database at `path` stand alone, through SQLite itself: a hot
// journal is rolled back as the file is read, and a write-ahead log is
// written into the file and goes. Afterwards no journal file beside it holds
// anything the database needs.
void settle(const QString& path)
{
    Handle db(path, SQLITE_OPEN_READWRITE);
    db.column("SELECT COUNT(*) FROM sqlite_master");
    db.column("PRAGMA journal_mode = DELETE");
    db.closeOrFail();
}

// Moves the journal files of `from` to the same names beside `to`; gives
// back the pairs moved (from, to), to be moved back when needed.
QList<QPair<QString, QString>> moveJournals(const QString& from, const QString& to)
{
    QList<QPair<QString, QString>> moved;
    const QStringList sources = DatabaseFileCopy::journalFiles(from);
    const QStringList targets = DatabaseFileCopy::journalFiles(to);
    for (int i = 0; i < sources.size(); ++i) {
        if (!QFileInfo::exists(sources.at(i)))
            continue;
        if (QFileInfo::exists(targets.at(i)))
            fail(QStringLiteral("'%1' already exists.").arg(targets.at(i)));
        renameOrFail(sources.at(i), targets.at(i));
        moved.append({sources.at(i), targets.at(i)});
    }
    return moved;
}

} // namespace

DatabaseFileCopy::StageHook DatabaseFileCopy::setStageHook(StageHook hook)
{
    StageHook previous = std::move(hookSlot());
    hookSlot() = std::move(hook);
    return previous;
}

QStringList DatabaseFileCopy::journalFiles(const QString& path)
{
    return {path + QStringLiteral("-journal"), path + QStringLiteral("-wal"), path + QStringLiteral("-shm")};
}

void DatabaseFileCopy::removeJournalFiles(const QString& path)
{
    for (const QString& companion : journalFiles(path)) {
        if (!QFileInfo::exists(companion) && !QFileInfo(companion).isSymLink())
            continue;
        QFile file(companion);
        if (!file.remove())
            fail(QStringLiteral("The journal file '%1' could not be removed (%2).").arg(companion, file.errorString()));
    }
}

bool DatabaseFileCopy::canWriteBeside(const QString& target, QString* why)
{
    ReplacementFile probe(target);
    const bool ok = probe.create();
    if (why)
        *why = ok ? QString() : probe.error();
    return ok;
}

void DatabaseFileCopy::copyOver(const QString& source, const QString& chosen)
{
    if (FileIdentity::sameFile(source, chosen))
        fail(QStringLiteral("'%1' cannot be copied over itself.").arg(source));
    // Through a symbolic link, the file it leads to is written; the link stays.
    const QString target = ReplacementFile::finalTarget(chosen);
    if (QFileInfo(target).isDir())
        fail(QStringLiteral("'%1' is a folder.").arg(target));

    const QString temporary = temporaryNameBeside(target);
    try {
        writeCopy(source, temporary, true);
        // A backup over an older one keeps that file's access; a new one
        // gets the book's.
        giveAccessOf(temporary, QFileInfo(target).isFile() ? target : source);
        removeJournalFiles(target);
        passStage(Stage::Placing);
        renameOrFail(temporary, target);
    } catch (...) {
        removeQuietly(temporary);
        throw;
    }
    // The file is in place; the folder's sync only makes the rename outlive a power cut.
    SafeFileWriter::syncFolderOf(target);
}

QString DatabaseFileCopy::replaceDatabase(const QString& source, const QString& chosen, const QString& keepAs,
                                          const Trial& trial)
{
    if (FileIdentity::sameFile(source, chosen))
        fail(QStringLiteral("'%1' cannot be copied over itself.").arg(source));
    // Through a symbolic link, the file it leads to is replaced; the link stays.
    const QString live = ReplacementFile::finalTarget(chosen);
    if (QFileInfo(live).isDir())
        fail(QStringLiteral("'%1' is a folder.").arg(live));
    const bool hadLive = QFileInfo(live).isFile();
    if (hadLive && (keepAs.isEmpty() || QFileInfo::exists(keepAs) || FileIdentity::sameFile(keepAs, source)))
        fail(QStringLiteral("The database '%1' cannot be kept under the name '%2'.").arg(live, keepAs));

    const QString temporary = temporaryNameBeside(live);
    bool kept = false;
    QList<QPair<QString, QString>> setAside;
    try {
        writeCopy(source, temporary, true, true);
        // What the program writes is tried on the copy, which it leaves as
        // it was; a copy it cannot work on replaces nothing.
        const QString refused = trial ? trial(temporary) : QString();
        if (!refused.isEmpty()) {
            removeQuietly(temporary);
            return refused;
        }
        // The restored book keeps the access of the book it replaces.
        giveAccessOf(temporary, live);
        if (hadLive) {
            const bool readable = keepCopy(live, keepAs);
            kept = true;
            passStage(Stage::Kept);
            if (readable) {
                // Nothing beside it is needed any more once SQLite has read it whole.
                settle(live);
                passStage(Stage::Settled);
                removeJournalFiles(live);
            } else {
                // A file SQLite cannot read keeps its journal files: they go
                // with its kept bytes, and come back if the restore fails.
                passStage(Stage::Settled);
                setAside = moveJournals(live, keepAs);
            }
        } else {
            // Journal files without their database belong to no file that is kept.
            removeJournalFiles(live);
        }
        passStage(Stage::Placing);
        renameOrFail(temporary, live);
    } catch (...) {
        removeQuietly(temporary);
        for (const auto& [from, to] : std::as_const(setAside))
            std::rename(QFile::encodeName(to).constData(), QFile::encodeName(from).constData());
        if (kept)
            removeQuietly(keepAs);
        throw;
    }
    SafeFileWriter::syncFolderOf(live);
    return {};
}
