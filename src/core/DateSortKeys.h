#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <limits>
#include <optional>
#include <vector>

// The order of a date sort over a list's column, for every list (the grid
// that holds its cells and the lists that make them on demand): each cell by
// the date stored with it, else by its text read as a date (in the
// DateFormat setting, then as the platform reads one); blank cells and texts
// that are no date come first when ascending. Each cell's day is made once,
// when it is added; the texts that are no date are said once per sort.
//
//     DateSortKeys keys(dateFormat);
//     for (...) keys.add(shownText, hasKey ? QStringView(storedIso) : QStringView());
//     const std::vector<size_t> order = keys.sorted(ascending);
class DateSortKeys {
public:
    // The day a cell sorts by; Blank for a blank cell or a text that is no date.
    static constexpr qint64 Blank = std::numeric_limits<qint64>::min();

    explicit DateSortKeys(QString dateFormat) : m_dateFormat(std::move(dateFormat)) {}

    void reserve(size_t cells) { m_days.reserve(cells); }
    // The next cell: its text as shown and, when it has one (not null), the
    // ISO date stored with it.
    void add(QStringView shown, QStringView stored = {});
    // The next cell, whose stored date is known as a day (QDate's Julian
    // day): as add() with that date stored.
    void addDay(QStringView shown, qint64 day);
    // The cells' indices (in the order added), stably sorted by their dates;
    // the texts that were no date are said, once (nothing when none).
    std::vector<size_t> sorted(bool ascending) const;

    // Whether a cell is a text that is no date (not blank, no stored date,
    // not read as a date): what a date sort puts with the blank cells and says.
    static bool undated(QStringView shown, QStringView stored, const QString& dateFormat);
    // Says that `count` cells of a date sort were no date, the first of them
    // `first` (its text as shown, trimmed); once a sort, for every list.
    static void reportUndated(int count, const QString& first);

    // The day a cell sorts by (QDate's Julian day), the one maker of it for
    // every list: the ISO date stored with it (when not null), else its text
    // as shown (`trimmed`) read as a date; nothing for a text that is no date.
    static std::optional<qint64> dayOf(QStringView trimmed, QStringView stored, const QString& dateFormat);

private:
    QString m_dateFormat;
    std::vector<qint64> m_days;
    int m_undated = 0;
    QString m_firstUndated;
};
