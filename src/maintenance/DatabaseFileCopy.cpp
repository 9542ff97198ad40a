#include "maintenance/DatabaseFileCopy.h"

#include "platform/RaisedError.h"
#include "platform/SafeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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

QString sqliteMessage(sqlite3* db, int rc)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
}

// One SQLite handle, closed when it goes.
class Handle {
public:
    Handle(const QString& path, int flags)
    {
        const QByteArray file = path.toUtf8();
        const int rc = sqlite3_open_v2(file.constData(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK) {
            const QString message = sqliteMessage(m_db, rc);
            sqlite3_close_v2(m_db);
            m_db = nullptr;
            fail(QStringLiteral("The file '%1' cannot be opened as a database (%2).").arg(path, message));
        }
        sqlite3_extended_result_codes(m_db, 1);
        sqlite3_busy_timeout(m_db, 5000);
        m_path = path;
    }
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    sqlite3* get() const { return m_db; }

    void exec(const char* sql)
    {
        char* err = nullptr;
        const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            const QString message = err ? QString::fromUtf8(err) : sqliteMessage(m_db, rc);
            sqlite3_free(err);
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

// A free name beside `target` for the copy in progress.
QString temporaryNameBeside(const QString& target)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = QStringLiteral("%1.%2.partial")
                                 .arg(target)
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        bool taken = QFileInfo::exists(name);
        for (const QString& companion : DatabaseFileCopy::journalFiles(name))
            taken = taken || QFileInfo::exists(companion);
        if (!taken)
            return name;
    }
    fail(QStringLiteral("No temporary name is free beside '%1'.").arg(target));
}

// Writes what the file holds to the disk before it is renamed into place.
void flushToDisk(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        fail(QStringLiteral("'%1' cannot be opened to flush it (%2).").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    const int rc = ::fsync(fd);
    const int saved = errno;
    ::close(fd);
    if (rc != 0)
        fail(QStringLiteral("'%1' could not be written to the disk (%2).").arg(path, QString::fromLocal8Bit(std::strerror(saved))));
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

void writeCopy(const QString& source, const QString& temporary)
{
    if (!QFileInfo(source).isFile())
        fail(QStringLiteral("The file '%1' does not exist.").arg(source));
    Handle from(source, sourceFlags(source));
    Handle to(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);

    sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    if (!backup)
        fail(QStringLiteral("The copy of '%1' could not start (%2).").arg(source, sqliteMessage(to.get(), SQLITE_ERROR)));
    int rc = sqlite3_backup_step(backup, -1);
    const int finish = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE || finish != SQLITE_OK) {
        const QString message = sqliteMessage(to.get(), rc == SQLITE_DONE ? finish : rc);
        fail(QStringLiteral("'%1' could not be copied (%2).").arg(source, message));
    }
    from.closeOrFail();
    passStage(DatabaseFileCopy::Stage::Copied);

    // The copy stands alone: no write-ahead log beside it.
    to.exec("PRAGMA journal_mode = DELETE");
    const QStringList check = to.column("PRAGMA integrity_check");
    if (check != QStringList{QStringLiteral("ok")})
        fail(QStringLiteral("The copy of '%1' fails the integrity check (%2).")
                 .arg(source, check.mid(0, 3).join(QStringLiteral("; "))));
    to.closeOrFail();
    passStage(DatabaseFileCopy::Stage::Checked);
    flushToDisk(temporary);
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

bool DatabaseFileCopy::sameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

void DatabaseFileCopy::copyOver(const QString& source, const QString& target)
{
    if (sameFile(source, target))
        fail(QStringLiteral("'%1' cannot be copied over itself.").arg(source));
    if (QFileInfo(target).isDir())
        fail(QStringLiteral("'%1' is a folder.").arg(target));

    const QString temporary = temporaryNameBeside(target);
    try {
        writeCopy(source, temporary);
        removeJournalFiles(target);
        passStage(Stage::Placing);
        if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0)
            fail(QStringLiteral("'%1' could not be put in place (%2).")
                     .arg(target, QString::fromLocal8Bit(std::strerror(errno))));
    } catch (...) {
        removeQuietly(temporary);
        throw;
    }
    // The file is in place; the folder's sync only makes the rename outlive a power cut.
    SafeFileWriter::syncFolderOf(target);
}
