#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <vector>

struct sqlite3;

// The statements a piece of the program runs on its connection, each with
// its values written in and the rows the program stepped through, taken
// from SQLite's own trace; and the same statements run again through the
// C API on another connection, as the floor a window's reading is measured
// against.
//
//     TracedStatements trace;
//     trace.start(Module1::Db().handle());
//     ...                                   // the program's work
//     trace.stop();
//     qint64 ns = trace.replay(plainConnection);
class TracedStatements {
public:
    struct Statement {
        QByteArray sql; // as run, its values written in
        qint64 rows = 0; // the rows the program stepped through
    };

    ~TracedStatements();

    // Starts recording on `db` (what was recorded before is dropped).
    void start(sqlite3* db);
    void stop();
    const std::vector<Statement>& statements() const { return m_statements; }
    qint64 rows() const;

    // Runs every statement recorded on `db` through the C API: prepared,
    // stepped through as many rows as the program stepped (to its end when
    // it returns none), every column of each row read as the C API gives
    // it (integer, real, text or blob by the value's own type), finalised.
    // Nanoseconds, or -1 when a statement failed (said on stderr).
    qint64 replay(sqlite3* db) const;

private:
    static int onTrace(unsigned type, void* context, void* p, void* x);

    sqlite3* m_db = nullptr;
    std::vector<Statement> m_statements;
    std::vector<std::pair<void*, size_t>> m_running; // statement -> its entry
};
