#include "platform/Database.h"

#include "platform/BookGroupFiles.h"
#include "platform/Currency.h"
#include "platform/MoneySum.h"
#include "platform/SqliteFile.h"
#include "platform/StatementCache.h"
#include "platform/SystemError.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QTime>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <unistd.h>

namespace {

QString sqliteMessage(sqlite3* db)
{
    QString text = QString::fromUtf8(sqlite3_errmsg(db));
    // "disk I/O error" alone names no reason: the system's is added. A file
    // that may not be written (made immutable, taken read-only while the
    // program works on it) is said to be write-protected.
    const int code = sqlite3_extended_errcode(db) & 0xff;
    int system = sqlite3_system_errno(db);
    // The rollback after a refused write clears the system's error; the file
    // is then asked whether it may be written at all.
    const char* file = sqlite3_db_filename(db, "main");
    if (code == SQLITE_IOERR && system == 0 && file && *file && ::access(file, W_OK) != 0)
        system = errno;
    if ((code == SQLITE_IOERR || code == SQLITE_FULL) && system > 0) {
        const QString reason = SystemError::text(system);
        if (system == EPERM || system == EACCES || system == EROFS)
            text += QStringLiteral(": the file is write-protected (%1)").arg(reason);
        else
            text += QStringLiteral(" (%1)").arg(reason);
    }
    return text;
}

// Gives a statement back to the cache when a scope is left, also by a throw.
class StatementLease {
public:
    StatementLease(StatementCache& cache, const QString& sql)
        : m_cache(cache), m_sql(sql), m_stmt(cache.acquire(sql)) {}
    ~StatementLease() { m_cache.release(m_sql, m_stmt); }
    StatementLease(const StatementLease&) = delete;
    StatementLease& operator=(const StatementLease&) = delete;
    sqlite3_stmt* get() const { return m_stmt; }
    sqlite3_stmt* take() { sqlite3_stmt* s = m_stmt; m_stmt = nullptr; return s; }

private:
    StatementCache& m_cache;
    QString m_sql;
    sqlite3_stmt* m_stmt;
};

void bindText(sqlite3_stmt* stmt, int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    const char* data = utf8.isEmpty() ? "" : utf8.constData();
    sqlite3_bind_text64(stmt, index, data, sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

} // namespace

Database::Database(const QString& path, sqlite3* db)
    : m_path(path), m_cache(std::make_shared<StatementCache>(db))
{
}

Database::~Database()
{
    // A transaction left open is undone now, so its lock does not outlive the
    // connection while a recordset still holds a statement.
    if (sqlite3* db = handle(); db && sqlite3_get_autocommit(db) == 0)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_cache->close();
}

sqlite3* Database::handle() const
{
    return m_cache->db();
}

std::unique_ptr<Database> Database::open(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        DbError e(DbError::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
        e.setContext(path);
        throw e;
    }
    if (info.isDir()) {
        DbError e(DbError::NotADatabase, QStringLiteral("'%1' is a folder, not a database file.").arg(path));
        e.setContext(path);
        throw e;
    }
    if (info.size() == 0) {
        DbError e(DbError::NotADatabase, QStringLiteral("The file '%1' is empty: it is not a database.").arg(path));
        e.setContext(path);
        throw e;
    }
    // Without SQLITE_OPEN_CREATE: a file that vanished meanwhile fails
    // instead of being created.
    return openWith(path, SQLITE_OPEN_READWRITE);
}

std::unique_ptr<Database> Database::create(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty()) {
        throw DbError(DbError::FileNotFound, QStringLiteral("No path was given for the new database."));
    }
    if (info.exists() && (info.isDir() || info.size() > 0)) {
        DbError e(DbError::FileExists, QStringLiteral("The file '%1' already exists.").arg(path));
        e.setContext(path);
        throw e;
    }
    return openWith(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

std::unique_ptr<Database> Database::openWith(const QString& path, int flags)
{
    sqlite3* db = nullptr;
    int code = SQLITE_OK;
    QString message;
    // A connection belongs to the thread that opened it and is never shared
    // between threads, so SQLite's own per-connection lock (taken on every
    // column read of every row) is left out.
    const int rc = SqliteFile::open(
        path, flags | SQLITE_OPEN_NOMUTEX, BookGroupFiles::vfsName(), &db, [&](sqlite3* made, int failure) {
            code = made ? sqlite3_extended_errcode(made) : failure;
            message = made ? sqliteMessage(made) : QString::fromUtf8(sqlite3_errstr(failure));
        });
    if (rc != SQLITE_OK) {
        long number = DbError::GeneralFailure;
        QString description;
        if ((rc & 0xff) == SQLITE_CANTOPEN) {
            if (!QFileInfo::exists(path)) {
                number = DbError::FileNotFound;
                description = QStringLiteral("Could not find file '%1'.").arg(path);
            } else {
                number = DbError::AccessDenied;
                description = QStringLiteral("The file '%1' cannot be opened for reading and writing (%2).")
                                  .arg(path, message);
            }
        } else {
            DbError e = DbError::fromSqlite(code, message, path);
            throw e;
        }
        DbError e(number, description, code);
        e.setContext(path);
        throw e;
    }
    // Totals of money are read with money_sum(), which cannot overflow on the way.
    MoneySum::installSqlFunction(db);
    // References between tables are plain values: no foreign keys.
    sqlite3_exec(db, "PRAGMA foreign_keys = OFF", nullptr, nullptr, nullptr);
    // A save reported as done survives a power cut: the rollback journal
    // keeps the database one self-contained file (copied whole by backups,
    // usable on network folders), and EXTRA syncs the folder once the
    // journal is deleted, so a commit cannot come back as rolled back.
    sqlite3_exec(db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous = EXTRA", nullptr, nullptr, nullptr);
    // Pages are read into the connection's own cache, never through a
    // memory map of the file: a map makes every first read of a page a
    // fault (a scan of a large book costs about twice the time), and a file
    // shortened by another program under a mapped read ends the program,
    // where a read fails with an error the caller reports.
    sqlite3_exec(db, "PRAGMA mmap_size = 0", nullptr, nullptr, nullptr);

    if (sqlite3_db_readonly(db, "main") == 1) {
        sqlite3_close_v2(db);
        DbError e(DbError::AccessDenied,
                  QStringLiteral("The file '%1' is write-protected: it cannot be opened for writing.").arg(path));
        e.setContext(path);
        throw e;
    }

    // SQLite reads the file only when it needs to: read the schema now so a
    // file that is no database fails here, at the open.
    if ((flags & SQLITE_OPEN_CREATE) == 0) {
        char* err = nullptr;
        const int check = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err);
        if (check != SQLITE_OK) {
            const int code = sqlite3_extended_errcode(db);
            const QString message = err ? QString::fromUtf8(err) : sqliteMessage(db);
            sqlite3_free(err);
            sqlite3_close_v2(db);
            if ((code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT) {
                DbError e(DbError::NotADatabase,
                          QStringLiteral("The file '%1' is not a database (%2).").arg(path, message), code);
                e.setContext(path);
                throw e;
            }
            throw DbError::fromSqlite(code, message, path);
        }
    }
    return std::unique_ptr<Database>(new Database(path, db));
}

void Database::setBusyTimeout(int milliseconds)
{
    sqlite3_busy_timeout(handle(), milliseconds);
}

void Database::fail(const QString& context) const
{
    sqlite3* db = handle();
    throw DbError::fromSqlite(sqlite3_extended_errcode(db), sqliteMessage(db), context);
}

void Database::bind(sqlite3_stmt* stmt, const QVariantList& params, const QString& sql)
{
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != params.size()) {
        DbError e(DbError::ParameterMismatch,
                  QStringLiteral("The statement takes %1 parameter(s) but %2 value(s) were given.")
                      .arg(expected)
                      .arg(params.size()));
        e.setContext(sql);
        throw e;
    }
    static const QMetaType currencyType = QMetaType::fromType<Currency>();
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params.at(i);
        const int index = i + 1;
        int rc = SQLITE_OK;
        if (!v.isValid() || v.metaType().id() == QMetaType::Nullptr) {
            rc = sqlite3_bind_null(stmt, index);
        } else if (v.metaType() == currencyType) {
            rc = sqlite3_bind_int64(stmt, index, v.value<Currency>().units());
        } else {
            switch (v.metaType().id()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(stmt, index, v.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::Short:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::SChar:
            case QMetaType::Char:
                rc = sqlite3_bind_int64(stmt, index, v.toLongLong());
                break;
            case QMetaType::UInt:
            case QMetaType::UShort:
            case QMetaType::UChar:
            case QMetaType::ULong:
            case QMetaType::ULongLong: {
                const qulonglong u = v.toULongLong();
                if (u > qulonglong(std::numeric_limits<qint64>::max())) {
                    DbError e(DbError::TypeMismatch,
                              QStringLiteral("Parameter %1 is too large for a 64-bit integer.").arg(index));
                    e.setContext(sql);
                    throw e;
                }
                rc = sqlite3_bind_int64(stmt, index, qint64(u));
                break;
            }
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt, index, v.toDouble());
                break;
            case QMetaType::QString:
                bindText(stmt, index, v.toString());
                break;
            case QMetaType::QChar:
                bindText(stmt, index, QString(v.toChar()));
                break;
            case QMetaType::QDate: {
                const QDate d = v.toDate();
                if (d.isValid())
                    bindText(stmt, index, d.toString(QStringLiteral("yyyy-MM-dd")));
                else
                    rc = sqlite3_bind_null(stmt, index);
                break;
            }
            case QMetaType::QDateTime: {
                const QDateTime dt = v.toDateTime();
                if (dt.isValid())
                    bindText(stmt, index, dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
                else
                    rc = sqlite3_bind_null(stmt, index);
                break;
            }
            case QMetaType::QTime: {
                const QTime t = v.toTime();
                if (t.isValid())
                    bindText(stmt, index, t.toString(QStringLiteral("HH:mm:ss")));
                else
                    rc = sqlite3_bind_null(stmt, index);
                break;
            }
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob64(stmt, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                DbError e(DbError::TypeMismatch,
                          QStringLiteral("Parameter %1 has the type %2, which cannot be stored.")
                              .arg(index)
                              .arg(QString::fromLatin1(v.typeName())));
                e.setContext(sql);
                throw e;
            }
            }
        }
        if (rc != SQLITE_OK) {
            sqlite3* db = sqlite3_db_handle(stmt);
            throw DbError::fromSqlite(sqlite3_extended_errcode(db), sqliteMessage(db), sql);
        }
    }
}

int Database::execute(const QString& sql, const QVariantList& params)
{
    StatementLease lease(*m_cache, sql);
    sqlite3_stmt* stmt = lease.get();
    bind(stmt, params, sql);
    sqlite3* db = handle();
    const sqlite3_int64 before = sqlite3_total_changes64(db);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        fail(sql);
    if (sqlite3_total_changes64(db) == before)
        return 0;
    return int(sqlite3_changes64(db));
}

void Database::executeScript(const QString& sql)
{
    char* err = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_exec(handle(), utf8.constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString message = err ? QString::fromUtf8(err) : sqliteMessage(handle());
        sqlite3_free(err);
        throw DbError::fromSqlite(sqlite3_extended_errcode(handle()), message, sql);
    }
}

Recordset Database::query(const QString& sql, const QVariantList& params)
{
    StatementLease lease(*m_cache, sql);
    bind(lease.get(), params, sql);
    // The recordset now owns the statement and gives it back itself.
    return Recordset(m_cache, sql, lease.take());
}

QVariant Database::scalar(const QString& sql, const QVariantList& params)
{
    Recordset rs = query(sql, params);
    if (rs.eof() || rs.fieldCount() == 0)
        return QVariant();
    return rs.value(0);
}

qint64 Database::lastInsertId() const
{
    return sqlite3_last_insert_rowid(handle());
}

bool Database::inTransaction() const
{
    return sqlite3_get_autocommit(handle()) == 0;
}

void Database::begin()
{
    if (inTransaction())
        throw DbError(DbError::GeneralFailure,
                      QStringLiteral("A transaction is already open on this connection."));
    execute(QStringLiteral("BEGIN IMMEDIATE"));
}

void Database::commit()
{
    if (!inTransaction())
        throw DbError(DbError::GeneralFailure, QStringLiteral("There is no open transaction to commit."));
    execute(QStringLiteral("COMMIT"));
}

void Database::rollback()
{
    // SQLite may already have rolled back on its own (for example on a full
    // disk); then there is nothing left to undo.
    if (inTransaction())
        execute(QStringLiteral("ROLLBACK"));
}
