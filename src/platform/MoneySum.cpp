/*
 * Adds amounts as integer units in a 128-bit accumulator and checks the 64-bit range only when the
 * result is wanted. C++ callers use the operators, while SQLite drives step() per row and final()
 * per group. Both ways end in checkedValue(); out of range becomes an exception in value() and an
 * SQL error in final().
 */
#include "platform/MoneySum.h"

#include <sqlite3.h>

#include <stdexcept>

namespace {

constexpr __int128 MinUnits = INT64_MIN;
constexpr __int128 MaxUnits = INT64_MAX;

void step(sqlite3_context* context, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    // Leaves before the context is allocated, so a group of NULLs alone reaches final() without
    // one.
    if (type == SQLITE_NULL)
        return;
    auto* sum = static_cast<MoneySum*>(sqlite3_aggregate_context(context, sizeof(MoneySum)));
    if (!sum) {
        sqlite3_result_error_nomem(context);
        return;
    }
    // The storage type decides: a real 2.0 or a text '2' is refused, not converted.
    if (type != SQLITE_INTEGER) {
        sqlite3_result_error(context, "money_sum: not an amount", -1);
        return;
    }
    *sum += Currency::fromUnits(sqlite3_value_int64(argv[0]));
}

void final(sqlite3_context* context)
{
    // The context is zeroed memory when step made it, which is an empty sum.
    auto* sum = static_cast<MoneySum*>(sqlite3_aggregate_context(context, 0));
    if (!sum || sum->isEmpty()) {
        sqlite3_result_null(context);
        return;
    }
    const std::optional<Currency> value = sum->checkedValue();
    if (!value) {
        sqlite3_result_error(context, "integer overflow", -1);
        return;
    }
    sqlite3_result_int64(context, value->units());
}

} // namespace

MoneySum& MoneySum::operator+=(Currency amount)
{
    m_units += amount.units();
    ++m_count;
    return *this;
}

MoneySum& MoneySum::operator-=(Currency amount)
{
    m_units -= amount.units();
    // Counts operations, not sign: adding 5 and subtracting 5 gives a zero sum that is not empty.
    ++m_count;
    return *this;
}

MoneySum& MoneySum::operator+=(const MoneySum& other)
{
    m_units += other.m_units;
    m_count += other.m_count;
    return *this;
}

MoneySum& MoneySum::operator-=(const MoneySum& other)
{
    m_units -= other.m_units;
    // Added here too, so subtracting an empty sum from an empty one leaves it empty.
    m_count += other.m_count;
    return *this;
}

std::optional<Currency> MoneySum::checkedValue() const
{
    if (m_units < MinUnits || m_units > MaxUnits)
        return std::nullopt;
    return Currency::fromUnits(static_cast<std::int64_t>(m_units));
}

Currency MoneySum::value() const
{
    const std::optional<Currency> v = checkedValue();
    if (!v)
        throw std::overflow_error("Currency overflow: sum");
    return *v;
}

void MoneySum::installSqlFunction(sqlite3* db)
{
    // SQLite supplies and frees the aggregate's raw memory without running a constructor or
    // destructor, so the type must stay this plain.
    static_assert(std::is_trivially_copyable_v<MoneySum>);
    sqlite3_create_function_v2(db, "money_sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, &step, &final,
                               nullptr);
}
