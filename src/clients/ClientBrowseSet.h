#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <vector>

class Database;

// The client window's browse set: the rows of one query read whole when it
// is opened (a static, read-only set that does not see later changes until
// it is read again), with a current row that moves first, last, next and
// previous, and the position of that row counted from 1.
//
// Like the recordsets the window was built around, the set may stand before
// its first row (bof) or past its last (eof); reading a value then, or while
// the set is closed, throws DbError (NoCurrentRecord). An unknown field name
// throws DbError (ItemNotFound).
class ClientBrowseSet {
public:
    // Runs the query and reads every row; stands on the first row. Throws
    // DbError and is then closed.
    void open(Database& db, const QString& sql, const QVariantList& params = {});
    // Reads the same query again; stands on the first row.
    void requery(Database& db);
    void close();
    bool isOpen() const { return m_open; }
    QString source() const { return m_sql; }

    int recordCount() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    bool bof() const { return m_pos < 0 || m_rows.empty(); }
    bool eof() const { return m_pos >= recordCount(); }
    bool hasCurrentRow() const { return m_open && !bof() && !eof(); }
    // 1 for the first row; 0 when there is no current row.
    int absolutePosition() const { return hasCurrentRow() ? m_pos + 1 : 0; }

    void moveFirst();
    void moveLast();
    void moveNext();     // from the last row to eof
    void movePrevious(); // from the first row to bof
    // Moves to the row at `position` (from 1); false (and no move) when there
    // is no such row.
    bool moveTo(int position);
    // Searches from the first row for the client `clientID`; not found: the
    // set stands past its last row and the answer is false.
    bool findClient(qint64 clientID);

    QVariant value(const QString& name) const;
    bool isNull(const QString& name) const;
    QString text(const QString& name) const;   // Null -> ""
    qint64 integer(const QString& name) const; // Null -> 0
    bool boolean(const QString& name) const;   // Null -> false
    QDate date(const QString& name) const;     // Null -> invalid date

private:
    int indexOf(const QString& name) const;
    const QVariantList& row() const;

    bool m_open = false;
    QString m_sql;
    QVariantList m_params;
    QStringList m_fields;
    std::vector<QVariantList> m_rows;
    int m_pos = -1;
};
