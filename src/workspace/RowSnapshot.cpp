/*
 * Reads a query's whole result into memory and keeps a current position over it. Opening closes
 * first and marks the snapshot open only after every row is read; each opening puts its rows in a
 * new StoredRows, so a grid sharing the former rows keeps them. Reads by name go through indexOf
 * and currentValue, which check the name and the position. Key searches move the position and
 * remember what they learned of a field until the next close.
 */
#include "workspace/RowSnapshot.h"

#include "platform/Database.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"

namespace {

// Carries the same error number as closedSnapshot; only the message tells the two apart.
DbError noCurrentRecord()
{
    return DbError(DbError::NoCurrentRecord,
                   QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                  "Requested operation requires a current record."));
}

DbError closedSnapshot()
{
    return DbError(DbError::NoCurrentRecord,
                   QStringLiteral("Operation is not allowed when the object is closed."));
}

// Null gives false and leaves out as it was. A value that does not convert directly is tried once
// more as trimmed text.
bool wholeNumberOf(const QVariant& v, qint64& out)
{
    if (v.isNull())
        return false;
    bool ok = false;
    out = v.toLongLong(&ok);
    if (ok)
        return true;
    const QString t = v.toString().trimmed();
    out = t.toLongLong(&ok);
    return ok;
}

} // namespace

void RowSnapshot::open(Database& db, const QString& sql, const QVariantList& params)
{
    // Closing first means that a query or read that throws leaves a closed, empty snapshot, though
    // m_sql and m_params already name the new query.
    close();
    m_sql = sql;
    m_params = params;
    Recordset rs = db.query(sql, params);
    QStringList fields = rs.fieldNames();
    QStringList types;
    if (!rs.eof()) {
        for (int i = 0; i < fields.size(); ++i)
            types << rs.declaredType(i);
    }
    // Read into locals first; the members are filled only when nothing more of the query can fail.
    StoredRows rows = StoredRows::read(rs, int(fields.size()));
    m_fields = std::move(fields);
    m_types = std::move(types);
    m_values = std::make_shared<StoredRows>(std::move(rows));
    m_open = true;
    m_pos = m_values->isEmpty() ? -1 : 0;
}

void RowSnapshot::close()
{
    m_open = false;
    m_fields.clear();
    m_types.clear();
    // The rows are replaced, not emptied, because others may share them through sharedRows. An
    // empty object can stay, and m_values is never null.
    if (!m_values->isEmpty())
        m_values = std::make_shared<StoredRows>();
    // The indexes go by field number and row number, so they mean nothing for the next query's
    // rows.
    m_keyIndex.clear();
    m_searched.clear();
    m_pos = -1;
}

void RowSnapshot::checkOpen() const
{
    if (!m_open)
        throw closedSnapshot();
}

bool RowSnapshot::eof() const
{
    checkOpen();
    return m_values->isEmpty() || m_pos >= recordCount();
}

bool RowSnapshot::bof() const
{
    checkOpen();
    return m_values->isEmpty() || m_pos < 0;
}

void RowSnapshot::moveFirst()
{
    checkOpen();
    m_pos = m_values->isEmpty() ? -1 : 0;
}

void RowSnapshot::moveNext()
{
    checkOpen();
    // Stepping from the last row to just past it is allowed; a further step throws.
    if (m_pos >= recordCount())
        throw noCurrentRecord();
    ++m_pos;
}

bool RowSnapshot::findFirst(const QString& field, qint64 key)
{
    checkOpen();
    const int f = indexOf(field);
    auto it = m_keyIndex.find(f);
    if (it == m_keyIndex.end() && !m_searched.contains(f)) {
        // The first search of a field walks the rows (a list just opened is
        // mostly searched for its first row); the index is made for the next.
        m_searched.insert(f);
        for (int r = 0; r < recordCount(); ++r) {
            qint64 k = 0;
            if (wholeNumberOf(m_values->value(r, f), k) && k == key) {
                m_pos = r;
                return true;
            }
        }
        m_pos = recordCount();
        return false;
    }
    // The second search of a field builds its index. A key that occurs twice keeps its first row,
    // as the walk would find it: keys 12, 7, 12 give 12 -> 0 and 7 -> 1. Values that are not whole
    // numbers are left out, so no key finds them.
    if (it == m_keyIndex.end()) {
        QHash<qint64, int> index;
        index.reserve(recordCount());
        for (int r = 0; r < recordCount(); ++r) {
            qint64 k = 0;
            if (wholeNumberOf(m_values->value(r, f), k) && !index.contains(k))
                index.insert(k, r);
        }
        it = m_keyIndex.insert(f, index);
    }
    const auto hit = it->constFind(key);
    if (hit == it->constEnd()) {
        m_pos = recordCount();
        return false;
    }
    m_pos = *hit;
    return true;
}

HeldRows RowSnapshot::gridRows() const
{
    return HeldRows(m_fields, m_types, *m_values, m_sql);
}

// When two columns share a name, the first one is taken.
int RowSnapshot::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int RowSnapshot::indexOf(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(DbError::ItemNotFound,
                      QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                                     "name or ordinal. (%1)")
                          .arg(name));
    return i;
}

QVariant RowSnapshot::currentValue(int i) const
{
    checkOpen();
    if (m_pos < 0 || m_pos >= recordCount())
        throw noCurrentRecord();
    return m_values->value(m_pos, i);
}

QVariant RowSnapshot::value(const QString& name) const
{
    const int i = indexOf(name);
    return currentValue(i);
}

bool RowSnapshot::isNull(const QString& name) const { return value(name).isNull(); }

QString RowSnapshot::text(const QString& name) const
{
    const QVariant v = value(name);
    return v.isNull() ? QString() : v.toString();
}

// Null reads as 0 before the number test, so only a value that is present and not a whole number
// throws TypeMismatch.
qint64 RowSnapshot::integer(const QString& name) const
{
    const QVariant v = value(name);
    qint64 n = 0;
    if (v.isNull())
        return 0;
    if (!wholeNumberOf(v, n))
        throw DbError(DbError::TypeMismatch, QStringLiteral("\"%1\" in %2 is not a whole number").arg(v.toString(), name));
    return n;
}

// Any number but 0 is true, so both 1 and -1 count; text that is no number throws as integer does.
bool RowSnapshot::boolean(const QString& name) const { return integer(name) != 0; }
