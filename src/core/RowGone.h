#pragma once

#include <QString>
#include <exception>

class Database;

// A client or an entry a command works on was deleted after the list that
// showed it was read (by another user of the book or another program). The
// checks below raise it; a save makes them inside its own transaction, so
// that nothing is stored for a row that is gone. Whoever catches it says
// message() and reads the list again.
class RowGone : public std::exception {
public:
    enum Kind { Client, Entry };

    explicit RowGone(Kind kind) : m_kind(kind) {}
    Kind kind() const { return m_kind; }
    const char* what() const noexcept override;

    // What the windows say for a row of that kind that is gone.
    static QString message(Kind kind);
    QString message() const { return message(m_kind); }

    // True when the Client row is still stored.
    static bool clientExists(Database& db, qint64 clientId);
    // Raises RowGone when the Client row is not stored.
    static void requireClient(Database& db, qint64 clientId);

private:
    Kind m_kind;
};
