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
    m_db.reset();
}

Database& SharedConnection::db()
{
    if (!m_db)
        throw DbError(ObjectClosedError, QStringLiteral("Operation is not allowed when the object is closed."));
    return *m_db;
}
