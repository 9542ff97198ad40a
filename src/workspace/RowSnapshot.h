#pragma once

#include "core/HeldRows.h"
#include "core/StoredRows.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

class Database;

// The rows of one query read whole into memory, with a current row, as the
// workspace keeps its client list and the current client's transactions:
// it knows its row count, moves to its first row and finds a row by a whole
// number key (the first match from the first row on).
//
// A closed snapshot has no rows; reading a value while it is closed or while
// it stands before its first or past its last row throws DbError
// (NoCurrentRecord), an unknown field name throws DbError (ItemNotFound).
//
//     RowSnapshot rs;
//     rs.open(db, "SELECT ClientID, FName FROM Client WHERE Active = ?", {1});
//     if (rs.findFirst("ClientID", 12))
//         name = rs.text("FName");
class RowSnapshot {
public:
    RowSnapshot() = default;

    // Runs the query and reads every row; stands on the first row (at EOF
    // and BOF when there is none). Throws DbError on failure and is then
    // closed.
    void open(Database& db, const QString& sql, const QVariantList& params = {});
    void close();
    bool isOpen() const { return m_open; }

    // The query text and its values as last opened.
    QString source() const { return m_sql; }
    QVariantList parameters() const { return m_params; }

    int recordCount() const { return m_values->count(); }
    bool isEmpty() const { return m_values->isEmpty(); }
    // Past the last row (always when empty). Throws when closed.
    bool eof() const;
    // Before the first row (always when empty). Throws when closed.
    bool bof() const;
    // 0-based index of the current row; -1 before the first, recordCount()
    // past the last.
    int position() const { return m_pos; }

    void moveFirst();
    void moveNext();
    // Searches from the first row for the first whose `field` holds `key`
    // (compared as whole numbers). True when found; otherwise the snapshot
    // stands past its last row. Throws when closed or the field is unknown.
    bool findFirst(const QString& field, qint64 key);

    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString& name) const; // ignoring case; -1 if none

    // Every row from the first, for a grid fill that shows what the query
    // gave without running it again (PopulateFlexGrid through gridRows()).
    // The snapshot must stay open and unchanged while the result is read.
    HeldRows gridRows() const;
    // The rows themselves, shared: a list grid that reads them on demand
    // keeps them alive after the snapshot is closed or opened again.
    std::shared_ptr<const StoredRows> sharedRows() const { return m_values; }
    QStringList declaredTypes() const { return m_types; }

    // Values of the current row, as the data layer gives them (NULL is a
    // null QVariant).
    QVariant value(const QString& name) const;
    bool isNull(const QString& name) const;
    QString text(const QString& name) const;  // NULL -> ""
    qint64 integer(const QString& name) const; // NULL -> 0
    bool boolean(const QString& name) const;  // NULL -> false

private:
    // The current row's value of field i (i checked by the caller).
    QVariant currentValue(int i) const;
    int indexOf(const QString& name) const; // throws ItemNotFound
    void checkOpen() const;

    bool m_open = false;
    QString m_sql;
    QVariantList m_params;
    QStringList m_fields;
    QStringList m_types; // declared types, as the query's Recordset gave them
    // Never null; replaced, never changed, once read.
    std::shared_ptr<StoredRows> m_values = std::make_shared<StoredRows>();
    int m_pos = -1;
    // field index -> (key -> first row holding it), built on the first search
    mutable QHash<int, QHash<qint64, int>> m_keyIndex;
    QSet<int> m_searched; // fields searched once already (by walking the rows)
};
