#include "reports/ReportDates.h"

#include "platform/DateText.h"
#include "reports/ReportText.h"

QString ReportDates::field(const QString& stored)
{
    if (stored.isEmpty())
        return QString();
    if (stored == m_lastStored)
        return m_lastShown;
    auto it = m_shown.constFind(stored);
    QString shown;
    if (it != m_shown.constEnd()) {
        shown = *it;
    } else {
        shown = ReportText::fieldDate(DateText::fromIso(stored));
        m_shown.insert(stored, shown);
    }
    m_lastStored = stored;
    m_lastShown = shown;
    return shown;
}
