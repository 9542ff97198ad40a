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

QByteArrayView ReportDates::utf8(QByteArrayView stored)
{
    if (stored.isEmpty())
        return {};
    const int day = plainDay(stored);
    if (day >= 0) {
        if (day != m_lastDay) {
            auto it = m_dayAt.constFind(day);
            if (it == m_dayAt.constEnd()) {
                m_dayShown.push_back(field(QString::fromLatin1(stored)).toUtf8());
                it = m_dayAt.insert(day, qsizetype(m_dayShown.size()) - 1);
            }
            m_lastDay = day;
            m_lastDayAt = *it;
        }
        // A stored text's bytes stay where they are as the list grows.
        return m_dayShown[size_t(m_lastDayAt)];
    }
    if (m_lastOtherStored.isEmpty() || stored != QByteArrayView(m_lastOtherStored)) {
        m_lastOtherShown = field(QString::fromUtf8(stored)).toUtf8();
        m_lastOtherStored = stored.toByteArray();
    }
    return m_lastOtherShown;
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
