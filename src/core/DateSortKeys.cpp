#include "core/DateSortKeys.h"

#include "core/ErrorReporter.h"
#include "core/GridCells.h"
#include "platform/DateText.h"

#include <QDate>
#include <algorithm>
#include <limits>
#include <numeric>

namespace {
constexpr qint64 Blank = std::numeric_limits<qint64>::min();
}

void DateSortKeys::add(const QString& shown, const QString* stored)
{
    const QString t = shown.trimmed();
    if (t.isEmpty()) {
        m_days.push_back(Blank);
        return;
    }
    QDate d;
    if (stored)
        d = DateText::fromIso(*stored);
    if (!d.isValid() && !m_dateFormat.isEmpty())
        d = DateText::parse(t, m_dateFormat);
    if (!d.isValid())
        d = DateText::readAsDate(t, m_dateFormat);
    if (d.isValid()) {
        m_days.push_back(d.toJulianDay());
        return;
    }
    m_days.push_back(Blank);
    if (m_undated++ == 0)
        m_firstUndated = t;
}

std::vector<size_t> DateSortKeys::order(bool ascending) const
{
    std::vector<size_t> order(m_days.size());
    std::iota(order.begin(), order.end(), size_t(0));
    if (ascending)
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return m_days[a] < m_days[b]; });
    else
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return m_days[a] > m_days[b]; });
    return order;
}

void DateSortKeys::reportUndated() const
{
    if (m_undated == 0)
        return;
    // Texts that are no date sort with the blank cells; one report per sort.
    Module1::ReportError(static_cast<qint32>(GridCells::TypeMismatchNumber),
                         QStringLiteral("Type mismatch: \"%1\" is not a date%2")
                             .arg(m_firstUndated,
                                  m_undated > 1 ? QStringLiteral(" (%1 cells in all)").arg(m_undated) : QString()),
                         QStringLiteral("Module1.SortDate Error Line:2"), QString());
}
