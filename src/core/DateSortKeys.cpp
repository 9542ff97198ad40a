/*
 * Reduces each cell to one integer, a Julian day or Blank, and sorts cell indices by those
 * integers, so no date is parsed during a comparison. add() and addDay() each append exactly one
 * entry, which keeps an index in the result equal to the cell's place in the order added. sorted()
 * leaves the keys unchanged and ends by reporting the undated texts that add() counted.
 */
#include "core/DateSortKeys.h"

#include "core/ErrorReporter.h"
#include "core/GridCells.h"
#include "platform/DateText.h"

#include <QDate>
#include <algorithm>
#include <numeric>

std::optional<qint64> DateSortKeys::dayOf(QStringView t, QStringView stored, const QString& dateFormat)
{
    QDate d;
    // A stored value that does not parse leaves `d` invalid, so the shown text is still tried.
    if (!stored.isNull())
        d = DateText::fromIso(stored);
    if (!d.isValid() && !dateFormat.isEmpty())
        d = DateText::parse(t, dateFormat);
    if (!d.isValid())
        d = DateText::readAsDate(t, dateFormat);
    if (d.isValid())
        return d.toJulianDay();
    return std::nullopt;
}

bool DateSortKeys::undated(QStringView shown, QStringView stored, const QString& dateFormat)
{
    const QStringView t = shown.trimmed();
    return !t.isEmpty() && !dayOf(t, stored, dateFormat);
}

void DateSortKeys::add(QStringView shown, QStringView stored)
{
    const QStringView t = shown.trimmed();
    if (t.isEmpty()) {
        m_days.push_back(Blank);
        return;
    }
    if (const auto day = dayOf(t, stored, m_dateFormat)) {
        m_days.push_back(*day);
        return;
    }
    // An undated text still takes an entry, or all later indices would shift by one.
    m_days.push_back(Blank);
    if (m_undated++ == 0)
        m_firstUndated = t.toString();
}

void DateSortKeys::addDay(QStringView shown, qint64 day)
{
    // Blank text wins over the given day, and nothing here counts as undated.
    m_days.push_back(shown.trimmed().isEmpty() ? Blank : day);
}

std::vector<size_t> DateSortKeys::sorted(bool ascending) const
{
    std::vector<size_t> order(m_days.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Descending compares with > instead of reversing the ascending result, so equal days keep
    // their added order: days 5, 5, 7 give 2, 0, 1.
    if (ascending)
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return m_days[a] < m_days[b]; });
    else
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return m_days[a] > m_days[b]; });
    reportUndated(m_undated, m_firstUndated);
    return order;
}

void DateSortKeys::reportUndated(int count, const QString& first)
{
    if (count == 0)
        return;
    // Texts that are no date sort with the blank cells; one report per sort.
    Module1::ReportError(static_cast<qint32>(GridCells::TypeMismatchNumber),
                         QStringLiteral("Type mismatch: \"%1\" is not a date%2")
                             .arg(first, count > 1 ? QStringLiteral(" (%1 cells in all)").arg(count) : QString()),
                         QStringLiteral("Module1.SortDate Error Line:2"), QString());
}
