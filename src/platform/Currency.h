#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

// Exact money: a whole number of 1/10000 units in 64 bits. Never passes
// through binary floating point. Stored in the database as those units
// (INTEGER), so sums taken by SQL are exact.
class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromUnits(std::int64_t units) { Currency c; c.m_units = units; return c; }
    constexpr std::int64_t units() const { return m_units; }

    constexpr auto operator<=>(const Currency&) const = default;

private:
    std::int64_t m_units = 0;
};

Q_DECLARE_METATYPE(Currency)
