#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// Prepared statements of one connection, kept for reuse by their SQL text.
// Shared (through std::shared_ptr) by the Database and every Recordset it
// hands out, so a recordset that outlives its Database still finalizes its
// statement safely. Internal to the data layer.
class StatementCache {
public:
    explicit StatementCache(sqlite3* db) : m_db(db) {}
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    sqlite3* db() const { return m_db; }
    bool isOpen() const { return m_db != nullptr; }

    // A prepared statement for `sql`: an idle cached one, or a new one.
    // Throws DbError when SQLite refuses the text or it holds more than one
    // statement.
    sqlite3_stmt* acquire(const QString& sql);
    // Gives a statement back after use: reset, bindings cleared, kept for the
    // next acquire() of the same text (finalized when the cache is closed).
    // A full cache makes room by finalizing the statement idle longest.
    void release(const QString& sql, sqlite3_stmt* stmt);
    // Finalizes every idle statement, resets the statements still held by
    // recordsets (so no lock outlives the connection; those recordsets read
    // as ended) and closes the connection. The handle itself lives on until
    // the last of those statements is released.
    void close();

private:
    static constexpr int MaxIdle = 128;
    struct Idle {
        sqlite3_stmt* stmt = nullptr;
        quint64 released = 0;   // when it was given back
    };
    void dropLongestIdle();
    sqlite3* m_db;
    QHash<QString, QList<Idle>> m_idle;
    quint64 m_releases = 0;
    QSet<sqlite3_stmt*> m_leased;
    int m_idleCount = 0;
};
