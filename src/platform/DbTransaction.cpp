/*
 * Opens a transaction on the connection, or a savepoint when one is already running, and undoes it
 * unless commit() succeeded. An empty m_savepoint selects the outermost branch in both commit()
 * and rollback(), and m_active tells the destructor whether anything is left to undo.
 */
#include "platform/DbTransaction.h"

#include "platform/Database.h"

DbTransaction::DbTransaction(Database& db) : m_db(db)
{
    if (m_db.inTransaction()) {
        m_savepoint = QStringLiteral("dbtx_%1").arg(++m_db.m_savepointCounter);
        m_db.execute(QStringLiteral("SAVEPOINT ") + m_savepoint);
    } else {
        m_db.begin();
    }
    m_active = true;
}

DbTransaction::~DbTransaction()
{
    if (!m_active)
        return;
    try {
        rollback();
    } catch (...) {
        // A destructor must not throw; closing the connection rolls back what
        // could not be undone here.
    }
}

void DbTransaction::commit()
{
    if (!m_active)
        throw DbError(DbError::GeneralFailure, QStringLiteral("The transaction is no longer open."));
    if (m_savepoint.isEmpty()) {
        m_db.commit();
    } else {
        if (!m_db.inTransaction())
            throw DbError(DbError::GeneralFailure,
                          QStringLiteral("The enclosing transaction was rolled back; nothing was saved."));
        m_db.execute(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
    }
    // Reached only when nothing threw, so after a failed commit the destructor still rolls back.
    m_active = false;
}

void DbTransaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    if (!m_db.inTransaction())
        return; // already undone (SQLite rolls back by itself on some failures)
    if (m_savepoint.isEmpty()) {
        m_db.rollback();
    } else {
        m_db.execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_savepoint);
        // ROLLBACK TO undoes the changes but keeps the savepoint open; releasing it takes it off
        // the stack.
        m_db.execute(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
    }
}
