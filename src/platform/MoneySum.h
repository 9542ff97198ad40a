#pragma once

#include "platform/Currency.h"

#include <optional>

struct sqlite3;

// A sum of amounts that cannot overflow on the way: the running sum is kept
// in 128 bits (room for 2^64 amounts of any size), so only the final value
// has to be within the range of a Currency, whatever order the amounts come
// in. Every total of money the program reads or adds up over many entries
// goes through it: in C++ (report totals) and in SQL, where every connection
// has the aggregate money_sum(x) (installSqlFunction), the same sum of
// whole 1/10000 units: NULLs are skipped, no value at all gives NULL (as
// sum() does), a value that is not a whole number of units fails with
// "money_sum: not an amount", and a final sum outside the range fails with
// "integer overflow" (SQLite's own words for its sum()).
class MoneySum {
public:
    MoneySum& operator+=(Currency amount);
    MoneySum& operator-=(Currency amount);
    MoneySum& operator+=(const MoneySum& other);
    MoneySum& operator-=(const MoneySum& other);

    // True until an amount was added.
    bool isEmpty() const { return m_count == 0; }
    // The sum, or std::nullopt when it is outside the range of a Currency.
    std::optional<Currency> checkedValue() const;
    // The sum; throws std::overflow_error (as Currency arithmetic does) when
    // it is outside the range.
    Currency value() const;

    // Registers money_sum(x) on a connection (Database does it on each it
    // opens; a plain connection that runs the program's SQL may too).
    static void installSqlFunction(sqlite3* db);

private:
    __int128 m_units = 0;
    qint64 m_count = 0;
};
