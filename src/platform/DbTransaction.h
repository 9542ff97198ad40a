#pragma once

#include <QString>

class Database;

// A transaction that lands whole or not at all:
//
//     DbTransaction tx(db);     // begins
//     db.execute(...);          // any DbError thrown here ...
//     tx.commit();              // ... skips this, and the destructor rolls back
//
// When the connection is already inside a transaction, the object works on a
// savepoint of it instead: commit() releases the savepoint into the outer
// transaction, and a rollback undoes only what was done since the savepoint.
// The destructor never throws.
class DbTransaction {
public:
    explicit DbTransaction(Database& db);
    ~DbTransaction();
    DbTransaction(const DbTransaction&) = delete;
    DbTransaction& operator=(const DbTransaction&) = delete;

    void commit();
    void rollback();
    bool isActive() const { return m_active; }
    bool isNested() const { return !m_savepoint.isEmpty(); }

private:
    Database& m_db;
    QString m_savepoint; // empty for an outermost transaction
    bool m_active = false;
};
