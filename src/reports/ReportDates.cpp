#include "reports/ReportDates.h"

#include "platform/DateText.h"
#include "reports/ReportText.h"

QString ReportDates::field(const QString& stored)
{
    if (stored.isEmpty())
        return QString();
    auto it = m_shown.constFind(stored);
    if (it != m_shown.constEnd())
        return *it;
    const QString shown = ReportText::fieldDate(DateText::fromIso(stored));
    m_shown.insert(stored, shown);
    return shown;
}
