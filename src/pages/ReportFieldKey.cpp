/*
 * Resolves a field name to a row's key; an exact match wins over keys differing only in case.
 */
#include "pages/ReportFieldKey.h"

QString ReportFieldKey::find(const ReportRow& row, const QString& field)
{
    if (row.contains(field))
        return field;
    for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
        if (it.key().compare(field, Qt::CaseInsensitive) == 0)
            return it.key();
    }
    return QString();
}
