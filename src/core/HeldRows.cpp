/*
 * Walks a forward position over rows held in memory and converts the current row's values on
 * demand. The readers text, integer, currency and boolean fetch through at(), which checks the
 * field before the row and throws a DbError carrying the query text. Each reader then branches on
 * the stored type, leaving the parsing of texts to StoredValue. Null reads as empty text, zero or
 * No, so a caller that must tell them apart asks isNull().
 */
#include "core/HeldRows.h"

#include "platform/DbError.h"
#include "platform/StoredValue.h"

namespace {

DbError withContext(DbError e, const QString& sql)
{
    e.setContext(sql);
    return e;
}

bool isNullValue(const QVariant& v) { return !v.isValid(); }

// A stored text (or blob) as the database gives it as text.
QString storedText(const QVariant& v)
{
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

} // namespace

HeldRows::HeldRows(const QStringList& fields, const QStringList& types, const StoredRows& rows,
                   const QString& sql)
    : m_fields(fields), m_types(types), m_stored(&rows), m_count(size_t(rows.count())), m_sql(sql)
{
}

bool HeldRows::eof() const { return m_pos >= m_count; }

bool HeldRows::next()
{
    // At the end the position stays put, so further calls keep returning false. With three rows
    // the calls give true, true, false, and the position rests at 3.
    if (eof())
        return false;
    ++m_pos;
    return !eof();
}

// The end is tested first because the subtraction is unsigned: a position moved beyond the count
// would wrap round to a huge number.
int HeldRows::rowsLeft() const { return eof() ? 0 : static_cast<int>(m_count - m_pos); }

int HeldRows::fieldCount() const { return static_cast<int>(m_fields.size()); }

void HeldRows::checkIndex(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw withContext(DbError(DbError::ItemNotFound,
                                  QStringLiteral("Item cannot be found in the collection corresponding to the "
                                                 "requested name or ordinal: %1.")
                                      .arg(index)),
                          m_sql);
}

QString HeldRows::fieldName(int index) const
{
    checkIndex(index);
    return m_fields.at(index);
}

int HeldRows::fieldIndex(const QString& name) const
{
    const QString folded = name.toCaseFolded();
    // When two fields share a name apart from case, the first one wins.
    for (int i = 0; i < fieldCount(); ++i)
        if (m_fields.at(i).toCaseFolded() == folded)
            return i;
    return -1;
}

QString HeldRows::declaredType(int index) const
{
    checkIndex(index);
    // The type list may be shorter than the field list; a field without an entry reads as having
    // no declared type.
    return index < m_types.size() ? m_types.at(index) : QString();
}

QVariant HeldRows::at(int index) const
{
    checkIndex(index);
    if (eof())
        throw withContext(DbError(DbError::NoCurrentRecord,
                                  QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                                 "deleted.")),
                          m_sql);
    return m_stored->value(int(m_pos), index);
}

QVariant HeldRows::value(int index) const { return at(index); }

bool HeldRows::isNull(int index) const
{
    // A valid position is answered from the stored kind, without building a QVariant. Otherwise
    // at() below throws the error that fits.
    if (index >= 0 && index < fieldCount() && !eof())
        return m_stored->kind(int(m_pos), index) == StoredRows::Kind::Null;
    return isNullValue(at(index));
}

QString HeldRows::text(int index) const
{
    const QVariant& v = at(index);
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
        // Fifteen significant digits hide binary rounding: a stored 0.30000000000000004 reads as
        // 0.3.
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return isNullValue(v) ? QString() : storedText(v);
    }
}

qint64 HeldRows::integer(int index) const
{
    const QVariant& v = at(index);
    if (isNullValue(v))
        return 0;
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return v.toLongLong();
    case QMetaType::Double:
        // A Real counts as whole only if wholeOfReal gives a number for it; otherwise the read
        // throws rather than rounding.
        if (const auto n = StoredValue::wholeOfReal(v.toDouble()))
            return *n;
        throw StoredValue::mismatch(QStringLiteral("a whole number"), fieldName(index), m_sql);
    default:
        if (const auto n = StoredValue::wholeOfText(storedText(v)))
            return *n;
        throw StoredValue::mismatch(QStringLiteral("a whole number"), fieldName(index), m_sql);
    }
}

Currency HeldRows::currency(int index) const
{
    const QVariant& v = at(index);
    // Money is held as whole 1/10000 units, as the database stores it.
    if ((v.typeId() == QMetaType::Double && !StoredValue::wholeOfReal(v.toDouble()))
        || (v.typeId() == QMetaType::QString && !StoredValue::wholeOfText(v.toString())))
        throw StoredValue::mismatch(QStringLiteral("an amount of money"), fieldName(index), m_sql);
    // The check above comes first so that a Real or a text that is not whole is reported as an
    // amount of money, not as a whole number. Null passes it and gives zero; 125000 units give
    // 12.5.
    return Currency::fromUnits(integer(index));
}

bool HeldRows::boolean(int index) const
{
    const QVariant& v = at(index);
    if (isNullValue(v))
        return false;
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return v.toLongLong() != 0;
    case QMetaType::Double:
        return v.toDouble() != 0.0;
    default:
        if (const auto b = StoredValue::yesNoOfText(storedText(v)))
            return *b;
        throw StoredValue::mismatch(QStringLiteral("Yes/No"), fieldName(index), m_sql);
    }
}
