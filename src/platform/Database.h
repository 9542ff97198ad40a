#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

#include "platform/DbError.h"
#include "platform/Recordset.h"

struct sqlite3;
class StatementCache;

// One connection to a database file (SQLite 3, whatever its extension).
// Every failure throws DbError (numbers: see DbError.h).
//
// Every connection works with the rollback journal and synchronous=EXTRA: a
// commit that returned is on the disk, also after a power cut, and the
// database file alone always holds every committed save.
//
// Statements take positional `?` parameters, bound from QVariant:
//   invalid QVariant / nullptr      -> NULL
//   QString, QChar                  -> text (a null QString is empty text)
//   bool                            -> 0 / 1
//   integer types                   -> 64-bit integer
//   Currency                        -> its 1/10000 units as integer
//   QDate                           -> "yyyy-MM-dd" (invalid date -> NULL)
//   QDateTime                       -> "yyyy-MM-dd HH:mm:ss" (invalid -> NULL)
//   QTime                           -> "HH:mm:ss"
//   double, float                   -> real (only for non-money numbers such
//                                      as layout positions)
//   QByteArray                      -> blob
// Any other type throws DbError::TypeMismatch; a count of values that differs
// from the count of ? markers throws DbError::ParameterMismatch.
// User text always goes in as a parameter, never into the SQL text.
class Database {
public:
    // Opens an existing database file for reading and writing. Never creates
    // a file: a missing path throws FileNotFound; a file that is not a
    // database (a text file, an empty file) throws NotADatabase; a file that
    // cannot be written throws AccessDenied. The check reads the schema, so a
    // returned Database is known to be usable.
    static std::unique_ptr<Database> open(const QString& path);
    // Creates a new, empty database file. Refuses (FileExists) when a
    // non-empty file is already at the path, which is left untouched.
    static std::unique_ptr<Database> create(const QString& path);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs one statement; returns the number of rows it inserted, changed or
    // deleted (0 for other statements). Rows a statement returns are skipped.
    int execute(const QString& sql, const QVariantList& params = {});
    // Runs several statements separated by semicolons, without parameters
    // (schema scripts).
    void executeScript(const QString& sql);
    // Runs a query. The recordset stands on its first row (see Recordset.h).
    Recordset query(const QString& sql, const QVariantList& params = {});
    // The first field of the first row, or a null QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    // The AutoNumber given to the row inserted last on this connection.
    qint64 lastInsertId() const;

    // A plain transaction (BEGIN IMMEDIATE). begin() inside a transaction
    // throws; use DbTransaction, which nests through savepoints.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const;

    QString path() const { return m_path; }
    sqlite3* handle() const;

    // Milliseconds a statement waits for a lock held by another connection
    // before it fails with FileLocked (default 5000).
    void setBusyTimeout(int milliseconds);

    // Binds `params` to `stmt` by the rules above (for code that works on
    // handle() directly, such as bulk loaders).
    static void bind(struct sqlite3_stmt* stmt, const QVariantList& params,
                     const QString& sqlForMessages);

private:
    Database(const QString& path, sqlite3* db);
    static std::unique_ptr<Database> openWith(const QString& path, int flags);
    [[noreturn]] void fail(const QString& context) const;

    QString m_path;
    std::shared_ptr<StatementCache> m_cache;
    int m_savepointCounter = 0;

    friend class DbTransaction;
};
