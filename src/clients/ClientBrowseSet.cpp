/*
 * Keeps one query's rows in memory and walks them with a zero-based index, m_pos. Opening copies
 * field names and rows out of the recordset, so later moves and reads need no database. Each read
 * by name finds its column through indexOf and its row through row(), and both throw rather than
 * return a default. The typed readers add only the treatment of Null.
 */
#include "clients/ClientBrowseSet.h"

#include "platform/Database.h"
#include "platform/DateText.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"

void ClientBrowseSet::open(Database& db, const QString& sql, const QVariantList& params)
{
    close();
    // The rows go into locals first: if the query or the fetch throws, the set stays closed and
    // still holds its former SQL.
    Recordset rs = db.query(sql, params);
    QStringList fields = rs.fieldNames();
    std::vector<QVariantList> rows = rs.fetchAll();
    m_sql = sql;
    m_params = params;
    m_fields = fields;
    m_rows = std::move(rows);
    m_open = true;
    m_pos = 0; // the first row (an empty set is at bof and eof at once)
}

void ClientBrowseSet::requery(Database& db)
{
    // close() leaves m_sql and m_params alone, so a closed set can be read again. The copies keep
    // open's reference arguments apart from the members it assigns.
    const QString sql = m_sql;
    const QVariantList params = m_params;
    open(db, sql, params);
}

void ClientBrowseSet::close()
{
    m_open = false;
    m_rows.clear();
    m_fields.clear();
    m_pos = -1;
}

void ClientBrowseSet::moveFirst()
{
    m_pos = 0;
}

void ClientBrowseSet::moveLast()
{
    m_pos = m_rows.empty() ? 0 : recordCount() - 1;
}

void ClientBrowseSet::moveNext()
{
    // Stops at recordCount(), one past the last row: with 3 rows the index goes no higher than 3.
    if (m_pos < recordCount())
        ++m_pos;
}

void ClientBrowseSet::movePrevious()
{
    if (m_pos >= 0)
        --m_pos;
}

bool ClientBrowseSet::moveTo(int position)
{
    if (!m_open || position < 1 || position > recordCount())
        return false;
    m_pos = position - 1;
    return true;
}

bool ClientBrowseSet::findClient(qint64 clientID)
{
    const int column = indexOf(QStringLiteral("ClientID"));
    for (int i = 0; i < recordCount(); ++i) {
        const QVariant& v = m_rows[size_t(i)].at(column);
        if (!v.isNull() && v.toLongLong() == clientID) {
            m_pos = i;
            return true;
        }
    }
    // The former position is lost on a miss, so callers must move before they read.
    m_pos = recordCount();
    return false;
}

int ClientBrowseSet::indexOf(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    // A closed set has no field names, so each name ends up here and is reported as a closed set,
    // not as an unknown field.
    if (!m_open)
        throw DbError(DbError::NoCurrentRecord, QStringLiteral("Operation is not allowed when the object is closed."));
    throw DbError(DbError::ItemNotFound,
                  QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
}

const QVariantList& ClientBrowseSet::row() const
{
    if (!hasCurrentRow())
        throw DbError(DbError::NoCurrentRecord,
                      QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                     "Requested operation requires a current record."));
    return m_rows[size_t(m_pos)];
}

QVariant ClientBrowseSet::value(const QString& name) const
{
    // The column is looked up first, so a wrong name is reported even when no row is current.
    const int column = indexOf(name);
    return row().at(column);
}

bool ClientBrowseSet::isNull(const QString& name) const
{
    return value(name).isNull();
}

QString ClientBrowseSet::text(const QString& name) const
{
    const QVariant v = value(name);
    return v.isNull() ? QString() : v.toString();
}

qint64 ClientBrowseSet::integer(const QString& name) const
{
    const QVariant v = value(name);
    return v.isNull() ? 0 : v.toLongLong();
}

bool ClientBrowseSet::boolean(const QString& name) const
{
    const QVariant v = value(name);
    return !v.isNull() && v.toLongLong() != 0;
}

QDate ClientBrowseSet::date(const QString& name) const
{
    const QVariant v = value(name);
    return v.isNull() ? QDate() : DateText::fromIso(v.toString());
}
