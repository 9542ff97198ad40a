/*
 * Lends prepared statements out and takes them back, so that repeated SQL is compiled once. A
 * statement is either leased or idle: acquire() moves it one way, release() the other, and
 * m_idleCount follows the idle lists across all texts. The same text can have several statements
 * when they are in use at once. After close() nothing can be acquired, but release() must still be
 * called for each leased statement.
 */
#include "platform/StatementCache.h"

#include "platform/DbError.h"

#include <sqlite3.h>

StatementCache::~StatementCache()
{
    close();
}

sqlite3_stmt* StatementCache::acquire(const QString& sql)
{
    if (!m_db)
        throw DbError(DbError::GeneralFailure, QStringLiteral("The database connection is closed."));
    auto it = m_idle.find(sql);
    if (it != m_idle.end() && !it->isEmpty()) {
        // The latest returned is taken from the back, so each list stays in order of release,
        // oldest first. dropLongestIdle() relies on that.
        sqlite3_stmt* stmt = it->takeLast().stmt;
        if (it->isEmpty())
            m_idle.erase(it);
        --m_idleCount;
        m_leased.insert(stmt);
        return stmt;
    }
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(stmt);
        throw DbError::fromSqlite(sqlite3_extended_errcode(m_db), message, sql);
    }
    if (tail) {
        // SQLite compiles only the first statement and points tail at the rest. Blanks and
        // semicolons may follow, so "SELECT 1; " passes and "SELECT 1; SELECT 2" is refused.
        for (const char* p = tail; *p; ++p) {
            if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != ';') {
                sqlite3_finalize(stmt);
                DbError e(DbError::CommandError,
                          QStringLiteral("Characters found after end of SQL statement."));
                e.setContext(sql);
                throw e;
            }
        }
    }
    if (!stmt) { // only blanks or comments
        DbError e(DbError::CommandError, QStringLiteral("The SQL statement is empty."));
        e.setContext(sql);
        throw e;
    }
    m_leased.insert(stmt);
    return stmt;
}

// The text must be the one given to acquire(), as it becomes the key under which the statement is
// found again.
void StatementCache::release(const QString& sql, sqlite3_stmt* stmt)
{
    if (!stmt)
        return;
    m_leased.remove(stmt);
    // Once the connection is closed there is no reuse; finalizing the last such statement lets
    // SQLite complete the deferred close.
    if (!m_db) {
        sqlite3_finalize(stmt);
        return;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (m_idleCount >= MaxIdle)
        dropLongestIdle();
    m_idle[sql].append(Idle{stmt, ++m_releases});
    ++m_idleCount;
}

// Only the front of each list needs comparing. With releases 3 and 9 under one text and 5 under
// another, number 3 is finalized.
void StatementCache::dropLongestIdle()
{
    auto oldest = m_idle.end();
    for (auto it = m_idle.begin(); it != m_idle.end(); ++it)
        if (!it->isEmpty() && (oldest == m_idle.end() || it->first().released < oldest->first().released))
            oldest = it;
    if (oldest == m_idle.end())
        return;
    sqlite3_finalize(oldest->takeFirst().stmt);
    if (oldest->isEmpty())
        m_idle.erase(oldest);
    --m_idleCount;
}

void StatementCache::close()
{
    for (auto& list : m_idle) {
        for (const Idle& idle : list)
            sqlite3_finalize(idle.stmt);
    }
    m_idle.clear();
    m_idleCount = 0;
    // Leased statements are reset but not finalized, because their holders still have the pointers
    // and will pass them to release().
    for (sqlite3_stmt* stmt : std::as_const(m_leased))
        sqlite3_reset(stmt);
    if (m_db) {
        // close_v2 defers the close until statements still held by
        // recordsets are finalized.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}
