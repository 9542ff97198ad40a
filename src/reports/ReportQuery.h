#pragma once

#include "reports/ItemOrder.h"

#include <QDate>
#include <QString>
#include <QVariant>

// Pieces of the report queries. Every value the user typed or picked goes
// in as a bound parameter; these only make the parameter values and the
// fixed SQL pieces.
class ReportQuery {
public:
    // The LIKE pattern that finds `fragment` anywhere in a text, without
    // regard to letter case; "%", "_" and "\" in the fragment stand for
    // themselves. Use with ESCAPE '\' (see LikeEscape).
    static QString containsPattern(const QString& fragment);
    static constexpr const char* LikeEscape = " ESCAPE '\\'";

    // A date range over whole days, both ends included: a stored date (with
    // or without a time of day) is in the range when it is not before the
    // first day's start (rangeStart) and before the start of the day after
    // the last day (rangeEnd). Bind them as "col >= ? AND col < ?".
    static QVariant rangeStart(const QDate& first);
    static QVariant rangeEnd(const QDate& last);

    // The ORDER BY list of the check and deposit lists over Trans as "t":
    // the chosen column, then date and entry order.
    static QString orderBy(ItemOrder order);
};
