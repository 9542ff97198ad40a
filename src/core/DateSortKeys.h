#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

// The order of a date sort over a grid column, as the grid sorts the rows
// it holds: each cell by the date stored with it, else by its text read as
// a date (in the DateFormat setting, then as the platform reads one); blank
// cells and texts that are no date come first when ascending. Shared by the
// grid's own date sort and the lists that make their cells on demand.
//
//     DateSortKeys keys(dateFormat);
//     for (...) keys.add(shownText, hasKey ? &storedIso : nullptr);
//     const std::vector<size_t> order = keys.order(ascending);
//     keys.reportUndated();
class DateSortKeys {
public:
    explicit DateSortKeys(QString dateFormat) : m_dateFormat(std::move(dateFormat)) {}

    // The next cell: its text as shown and, when it has one, the ISO date
    // stored with it.
    void add(const QString& shown, const QString* stored = nullptr);
    // The cells' indices (in the order added), stably sorted by their dates.
    std::vector<size_t> order(bool ascending) const;
    // Says the texts that were no date, once for the sort; nothing when none.
    void reportUndated() const;

private:
    QString m_dateFormat;
    std::vector<qint64> m_days;
    int m_undated = 0;
    QString m_firstUndated;
};
