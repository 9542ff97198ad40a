/*
 * Converts SQLite values by storage class, giving an empty optional where a conversion would lose
 * or invent something. The money and Yes/No readings build on the two whole-number helpers, so
 * they accept the same numbers.
 */
#include "platform/StoredValue.h"

#include <sqlite3.h>

#include <cmath>

namespace StoredValue {

std::optional<qint64> wholeOfReal(double d)
{
    // The bound lies just under 2^63 (about 9.22e18), which keeps the cast defined. NaN fails the
    // first test and infinity the second.
    if (d == std::trunc(d) && std::fabs(d) < 9.2e18)
        return qint64(d);
    return std::nullopt;
}

std::optional<qint64> wholeOfText(const QString& text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

QString textOf(int type, qint64 whole, double real, QByteArrayView bytes)
{
    switch (type) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_INTEGER:
        return QString::number(whole);
    case SQLITE_FLOAT:
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 reads as "0.3".
        return QString::number(real, 'g', 15);
    default:
        return QString::fromUtf8(bytes);
    }
}

std::optional<qint64> moneyUnits(int type, qint64 whole, double real, const QString& text)
{
    switch (type) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
        return whole;
    case SQLITE_FLOAT:
        return wholeOfReal(real);
    default:
        return wholeOfText(text);
    }
}

std::optional<bool> yesNoOfText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    if (const auto n = wholeOfText(t))
        return *n != 0;
    return std::nullopt;
}

DbError mismatch(const QString& what, const QString& field, const QString& sql)
{
    // Both arguments go in with one arg() call, so a "%2" inside a field name is not replaced.
    DbError e(DbError::TypeMismatch, QStringLiteral("The value of field '%1' is not %2.").arg(field, what));
    e.setContext(sql);
    return e;
}

} // namespace StoredValue
