/*
 * Turns a SQLite result code into the data layer's own error number while keeping the raw code,
 * the message and the context apart. The description is also stored as UTF-8 bytes at
 * construction, because what() returns a pointer into them that must last as long as the
 * exception.
 */
#include "platform/DbError.h"

#include <sqlite3.h>

DbError::DbError(long number, const QString& description, int sqliteCode)
    : m_number(number), m_description(description), m_sqliteCode(sqliteCode),
      m_what(description.toUtf8())
{
}

bool DbError::isDamagedFile() const
{
    // A file refused at its opening is no database at all, not a damaged one.
    return m_number != NotADatabase && (m_sqliteCode & 0xff) == SQLITE_CORRUPT;
}

DbError DbError::fromSqlite(int code, const QString& message, const QString& context)
{
    long number = GeneralFailure;
    // The low byte is the primary code: 2067 (SQLITE_CONSTRAINT_UNIQUE, 8 * 256 + 19) gives 19,
    // hence IntegrityViolation.
    switch (code & 0xff) {
    case SQLITE_ERROR:
        number = CommandError;
        break;
    case SQLITE_CONSTRAINT:
        number = IntegrityViolation;
        break;
    case SQLITE_MISMATCH:
        number = TypeMismatch;
        break;
    case SQLITE_RANGE:
        number = ParameterMismatch;
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        number = FileLocked;
        break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        number = AccessDenied;
        break;
    case SQLITE_NOTADB:
        number = NotADatabase;
        break;
    default:
        break;
    }
    DbError e(number, message, code);
    e.setContext(context);
    return e;
}
