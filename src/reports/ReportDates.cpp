#include "reports/ReportDates.h"

#include "platform/DateText.h"
#include "reports/ReportText.h"

ReportDates::ReportDates(const QString& dateFormat) : m_pattern(ReportText::rowDatePattern(dateFormat)) {}

QString ReportDates::field(QByteArrayView stored)
{
    if (stored.isEmpty())
        return QString();
    if (!m_lastBytes.isEmpty() && stored == QByteArrayView(m_lastBytes))
        return m_lastShown;
    const QString shown = field(QString::fromUtf8(stored));
    m_lastBytes = stored.toByteArray();
    return shown;
}

QString ReportDates::field(const QString& stored)
{
    if (stored.isEmpty())
        return QString();
    // Texts read through a pool share their data: the same day is the same
    // string, compared without reading it.
    if ((stored.constData() == m_lastStored.constData() && stored.size() == m_lastStored.size())
        || stored == m_lastStored)
        return m_lastShown;
    auto it = m_shown.constFind(stored);
    QString shown;
    if (it != m_shown.constEnd()) {
        shown = *it;
    } else {
        const QDate date = DateText::fromIso(stored);
        shown = date.isValid() ? DateText::format(date, m_pattern) : QString();
        m_shown.insert(stored, shown);
    }
    m_lastStored = stored;
    m_lastShown = shown;
    return shown;
}
