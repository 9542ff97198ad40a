#pragma once

#include <QString>
#include <memory>

class Database;

// The one shared database connection of the program (Module1::DbConnection).
// The object is made at the first opening of the client workspace and kept
// until exit; the connection itself is open exactly while the workspace is
// loaded, and is closed and opened again on the current database path.
//
//     Database& db = Module1::DbConnection->db();   // or Module1::Db()
//     Recordset rs = db.query("SELECT * FROM Client WHERE ClientID = ?", {id});
class SharedConnection {
public:
    SharedConnection();
    ~SharedConnection();
    SharedConnection(const SharedConnection&) = delete;
    SharedConnection& operator=(const SharedConnection&) = delete;

    // Opens the database file at `path` (closing an open connection first).
    // Never creates a file; throws DbError when the file is missing or is
    // not a usable database, and the connection then stays closed.
    void open(const QString& path);
    // Closes the connection, after PRAGMA optimize (the planner's statistics
    // brought up to date where they are missing or stale); nothing happens
    // when it is closed.
    void close();
    bool isOpen() const { return bool(m_db); }

    // The open database. Throws DbError (3704, "Operation is not allowed
    // when the object is closed.") when the connection is closed.
    Database& db();
    // The path of the last open() (kept after close(), so the connection
    // can be opened again on it).
    QString path() const { return m_path; }

    static constexpr long ObjectClosedError = 3704;

private:
    std::unique_ptr<Database> m_db;
    QString m_path;
};
