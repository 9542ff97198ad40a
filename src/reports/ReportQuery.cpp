/*
 * Makes the LIKE patterns, day-range bounds and ORDER BY lists that report queries are put
 * together from.
 */
#include "reports/ReportQuery.h"

QString ReportQuery::containsPattern(const QString& fragment)
{
    QString escaped;
    escaped.reserve(fragment.size() + 4);
    for (const QChar ch : fragment) {
        // The backslash is escaped as well, since it is the escape character: 50%_a becomes
        // %50\%\_a%.
        if (ch == u'%' || ch == u'_' || ch == u'\\')
            escaped += u'\\';
        escaped += ch;
    }
    return u'%' + escaped + u'%';
}

QVariant ReportQuery::rangeStart(const QDate& first)
{
    return first.isValid() ? QVariant(first) : QVariant();
}

QVariant ReportQuery::rangeEnd(const QDate& last)
{
    // The bound is exclusive: 31 March gives 1 April. An invalid date gives a null variant.
    return last.isValid() ? QVariant(last.addDays(1)) : QVariant();
}

QString ReportQuery::orderBy(ItemOrder order)
{
    switch (order) {
    case ItemOrder::ClientName:
        return QStringLiteral("t.CName, t.TransDate, t.TransID");
    case ItemOrder::CheckNo:
        return QStringLiteral("t.ChkNo, t.TransDate, t.TransID");
    case ItemOrder::Date:
        break;
    }
    return QStringLiteral("t.TransDate, t.TransID");
}
