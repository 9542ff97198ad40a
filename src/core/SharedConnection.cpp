#include "core/SharedConnection.h"

#include "platform/Database.h"
#include "platform/DbError.h"

SharedConnection::SharedConnection() = default;
SharedConnection::~SharedConnection() = default;

void SharedConnection::open(const QString& path)
{
    m_db.reset();
    m_path = path;
    m_db = Database::open(path);
}

void SharedConnection::close()
{
    if (m_db) {
        // Let SQLite gather the statistics its planner lacks for the queries
        // this connection ran (a bounded look at each index, so a large file
        // closes quickly); a failure only leaves the statistics as they were.
        try {
            m_db->executeScript(QStringLiteral("PRAGMA analysis_limit=1000; PRAGMA optimize;"));
        } catch (const DbError&) {
        }
    }
    m_db.reset();
}

Database& SharedConnection::db()
{
    if (!m_db)
        throw DbError(ObjectClosedError, QStringLiteral("Operation is not allowed when the object is closed."));
    return *m_db;
}
