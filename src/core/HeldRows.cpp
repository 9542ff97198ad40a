#include "core/HeldRows.h"

#include "platform/DbError.h"

#include <cmath>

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

HeldRows::HeldRows(const QStringList& fields, const QStringList& types, const std::vector<QVariantList>& rows,
                   const QString& sql)
    : m_fields(fields), m_types(types), m_rows(rows), m_sql(sql)
{
}

bool HeldRows::eof() const { return m_pos >= m_rows.size(); }

bool HeldRows::next()
{
    if (eof())
        return false;
    ++m_pos;
    return !eof();
}

int HeldRows::rowsLeft() const { return eof() ? 0 : static_cast<int>(m_rows.size() - m_pos); }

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
    for (int i = 0; i < fieldCount(); ++i)
        if (m_fields.at(i).toCaseFolded() == folded)
            return i;
    return -1;
}

QString HeldRows::declaredType(int index) const
{
    checkIndex(index);
    return index < m_types.size() ? m_types.at(index) : QString();
}

const QVariant& HeldRows::at(int index) const
{
    checkIndex(index);
    if (eof())
        throw withContext(DbError(DbError::NoCurrentRecord,
                                  QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                                 "deleted.")),
                          m_sql);
    return m_rows[m_pos][index];
}

QVariant HeldRows::value(int index) const { return at(index); }

bool HeldRows::isNull(int index) const { return isNullValue(at(index)); }

QString HeldRows::text(int index) const
{
    const QVariant& v = at(index);
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return isNullValue(v) ? QString() : storedText(v);
    }
}

namespace {

DbError mismatch(const QString& what, const QString& field, const QString& sql)
{
    return withContext(DbError(DbError::TypeMismatch,
                               QStringLiteral("The value of field '%1' is not %2.").arg(field, what)),
                       sql);
}

} // namespace

qint64 HeldRows::integer(int index) const
{
    const QVariant& v = at(index);
    if (isNullValue(v))
        return 0;
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return v.toLongLong();
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (d == std::trunc(d) && std::fabs(d) < 9.2e18)
            return qint64(d);
        throw mismatch(QStringLiteral("a whole number"), fieldName(index), m_sql);
    }
    default: {
        bool ok = false;
        const qint64 n = storedText(v).trimmed().toLongLong(&ok);
        if (!ok)
            throw mismatch(QStringLiteral("a whole number"), fieldName(index), m_sql);
        return n;
    }
    }
}

Currency HeldRows::currency(int index) const
{
    const QVariant& v = at(index);
    // Money is held as whole 1/10000 units, as the database stores it.
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (d != std::trunc(d) || std::fabs(d) >= 9.2e18)
            throw mismatch(QStringLiteral("an amount of money"), fieldName(index), m_sql);
    } else if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            throw mismatch(QStringLiteral("an amount of money"), fieldName(index), m_sql);
    }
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
    default: {
        const QString t = storedText(v).trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        bool ok = false;
        const qint64 n = t.toLongLong(&ok);
        if (!ok)
            throw mismatch(QStringLiteral("Yes/No"), fieldName(index), m_sql);
        return n != 0;
    }
    }
}
