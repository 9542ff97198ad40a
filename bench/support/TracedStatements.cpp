/*
 * Records what a connection runs through SQLite's trace callback and can run it again on another
 * connection under a timer. A statement event adds an entry, and each row event is credited to the
 * newest entry of the prepared statement that produced it. replay() then steps each recorded text
 * in the same order and for the same number of rows.
 */
#include "support/TracedStatements.h"

#include <QElapsedTimer>
#include <cstdio>
#include <sqlite3.h>

TracedStatements::~TracedStatements()
{
    stop();
}

void TracedStatements::start(sqlite3* db)
{
    // Detaches from the earlier connection while m_db still names it.
    stop();
    m_statements.clear();
    m_running.clear();
    m_db = db;
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW, &TracedStatements::onTrace, this);
}

void TracedStatements::stop()
{
    // An empty mask turns the trace off. The connection must still be open at this point, also
    // when the destructor gets here; after a first stop() the null m_db makes further calls do
    // nothing.
    if (m_db)
        sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
    m_db = nullptr;
}

qint64 TracedStatements::rows() const
{
    qint64 n = 0;
    for (const Statement& s : m_statements)
        n += s.rows;
    return n;
}

int TracedStatements::onTrace(unsigned type, void* context, void* p, void* x)
{
    auto* self = static_cast<TracedStatements*>(context);
    // For both events asked for, p is the prepared statement; x is the SQL text for a statement
    // event only.
    auto* stmt = static_cast<sqlite3_stmt*>(p);
    if (type == SQLITE_TRACE_STMT) {
        // A trigger's program is announced as a comment: it belongs to the
        // statement that fired it.
        const char* text = static_cast<const char*>(x);
        if (text && text[0] == '-' && text[1] == '-')
            return 0;
        char* expanded = sqlite3_expanded_sql(stmt);
        Statement s;
        // The expansion is null when memory runs out or the text would exceed SQLite's length
        // limit; the text with its placeholders is kept then.
        s.sql = QByteArray(expanded ? expanded : sqlite3_sql(stmt));
        sqlite3_free(expanded);
        self->m_statements.push_back(s);
        // A prepared statement that runs again gets a new entry, and its rows count there from now
        // on: runs of 3 and 5 rows leave two entries, not one of 8.
        for (auto& running : self->m_running) {
            if (running.first == stmt) {
                running.second = self->m_statements.size() - 1;
                return 0;
            }
        }
        self->m_running.emplace_back(stmt, self->m_statements.size() - 1);
    } else if (type == SQLITE_TRACE_ROW) {
        for (const auto& running : self->m_running) {
            if (running.first == stmt) {
                ++self->m_statements[running.second].rows;
                break;
            }
        }
    }
    return 0;
}

qint64 TracedStatements::replay(sqlite3* db) const
{
    QElapsedTimer timer;
    timer.start();
    // Adding something from each value keeps the reads in use, so that they are not optimised
    // away; the sum itself is not reported.
    qint64 bytes = 0;
    for (const Statement& s : m_statements) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, s.sql.constData(), int(s.sql.size()), &stmt, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "replay: %s: %s\n", s.sql.constData(), sqlite3_errmsg(db));
            sqlite3_finalize(stmt);
            return -1;
        }
        qint64 stepped = 0;
        int rc = SQLITE_ROW;
        // A statement recorded with no rows is stepped to its end. Otherwise stepping stops at the
        // recorded count, so a program that read 40 rows of 1000 is matched by 40 steps and no
        // more.
        while ((s.rows == 0 || stepped < s.rows) && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const int columns = sqlite3_column_count(stmt);
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER:
                    bytes += sqlite3_column_int64(stmt, c) & 1;
                    break;
                case SQLITE_FLOAT:
                    bytes += sqlite3_column_double(stmt, c) > 0 ? 1 : 0;
                    break;
                case SQLITE_TEXT:
                    // The text is fetched before its length, because fetching may convert the
                    // value and change the byte count.
                    bytes += sqlite3_column_text(stmt, c) ? sqlite3_column_bytes(stmt, c) : 0;
                    break;
                case SQLITE_BLOB:
                    bytes += sqlite3_column_blob(stmt, c) ? sqlite3_column_bytes(stmt, c) : 0;
                    break;
                default:
                    break;
                }
            }
            ++stepped;
        }
        // SQLITE_ROW is a normal outcome here: it remains when the loop stopped at the recorded
        // count.
        const bool failed = rc != SQLITE_ROW && rc != SQLITE_DONE;
        if (failed)
            std::fprintf(stderr, "replay: %s: %s\n", s.sql.constData(), sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
        // Fewer rows than recorded means the work was not the same, so no time is given.
        if (failed || stepped < s.rows)
            return -1;
    }
    const qint64 ns = timer.nsecsElapsed();
    return bytes >= 0 ? ns : -1;
}
