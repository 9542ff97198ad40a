#include "reports/ReportDates.h"

#include "platform/DateText.h"
#include "reports/ReportText.h"

ReportDates::ReportDates(const QString& dateFormat) : m_pattern(ReportText::rowDatePattern(dateFormat)) {}

namespace {

// A plain stored day, "yyyy-mm-dd" and nothing after it, as the number
// yyyymmdd; -1 for any other text.
int plainDay(QByteArrayView stored)
{
    if (stored.size() != 10 || stored.at(4) != '-' || stored.at(7) != '-')
        return -1;
    int day = 0;
    for (const int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        const char c = stored.at(i);
        if (c < '0' || c > '9')
            return -1;
        day = day * 10 + (c - '0');
    }
    return day;
}

} // namespace

QString ReportDates::field(QByteArrayView stored)
{
    if (stored.isEmpty())
        return QString();
    const int day = plainDay(stored);
    if (day >= 0) {
        if (day == m_lastDay)
            return m_lastDayShown;
        auto it = m_days.constFind(day);
        if (it == m_days.constEnd())
            it = m_days.insert(day, field(QString::fromLatin1(stored)));
        m_lastDay = day;
        m_lastDayShown = *it;
        return m_lastDayShown;
    }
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
