#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <compare>
#include <cstdint>
#include <optional>

// Exact money: a whole number of 1/10000 units in 64 bits. Never passes
// through binary floating point. Stored in the database as those units
// (INTEGER), so sums taken by SQL are exact.
//
// Range: -922,337,203,685,477.5808 to 922,337,203,685,477.5807.
// Arithmetic that would leave that range throws std::overflow_error (a sum
// is never allowed to wrap round silently); the checked...() functions give
// std::nullopt instead for callers that prefer to test.
//
// Rounding, wherever this type rounds (roundedToCents, rounded, format,
// parseRounded): half away from zero, so 0.005 becomes 0.01 and -0.005
// becomes -0.01.
class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromUnits(std::int64_t units) { Currency c; c.m_units = units; return c; }
    constexpr std::int64_t units() const { return m_units; }

    constexpr auto operator<=>(const Currency&) const = default;

    // 1234 cents = 12.34; 12 whole = 12.00. Throw std::overflow_error when
    // the value does not fit.
    static Currency fromCents(qint64 cents);
    static Currency fromInt(qint64 whole);

    static constexpr Currency max() { return fromUnits(INT64_MAX); }
    static constexpr Currency min() { return fromUnits(INT64_MIN); }

    constexpr bool isZero() const { return m_units == 0; }
    constexpr bool isNegative() const { return m_units < 0; }

    // Arithmetic; throws std::overflow_error when the result leaves the range
    // (so does -min() and min().abs()).
    Currency operator+(Currency other) const;
    Currency operator-(Currency other) const;
    Currency& operator+=(Currency other);
    Currency& operator-=(Currency other);
    Currency operator-() const;
    Currency operator*(qint64 factor) const;
    friend Currency operator*(qint64 factor, Currency c) { return c * factor; }
    Currency abs() const;

    static std::optional<Currency> checkedAdd(Currency a, Currency b);
    static std::optional<Currency> checkedSub(Currency a, Currency b);
    static std::optional<Currency> checkedMul(Currency a, qint64 factor);

    // Rounded half away from zero to whole cents (12.345 -> 12.35,
    // -12.345 -> -12.35). Never overflows.
    Currency roundedToCents() const;
    // Rounded half away from zero to 0..4 decimals (values outside that are
    // clamped). Throws std::overflow_error when rounding up leaves the range
    // (only possible within a unit of max()/min()).
    Currency rounded(int decimals) const;

    // Strict reading of typed or stored amount text:
    //   optional blanks (space, tab) around the whole text;
    //   an optional leading '-' directly before the number;
    //   digits, optionally grouped by ',' in correct groups of three
    //   ("1,234,567" yes; "1,23" and "12,34,567" no);
    //   at most one '.', followed by at most 4 digits; "5." and ".5" are read
    //   as 5 and 0.5;
    // and nothing else. "", "-", ".", "12abc", "1.2.3", "1e3", "+5", "$5" and
    // any value outside the range give std::nullopt.
    static std::optional<Currency> parse(QStringView text);
    // As parse(), but any number of decimals is accepted and the value is
    // rounded half away from zero to `decimals` (0..4) decimals.
    static std::optional<Currency> parseRounded(QStringView text, int decimals);
    // As parse(), but the text may also carry the currency symbol in front of
    // the digits, before or after a minus sign: "$12.50", "-$5.00",
    // "$-02.50", "$ 7" (blanks may follow the symbol). The symbol is compared
    // exactly; an empty symbol makes this the same as parse().
    static std::optional<Currency> parseMoneyText(QStringView text, QStringView symbol);

    // Formats by a numeric pattern in the manner of the classic Format
    // function, always with '.' as decimal point and ',' as group separator
    // whatever the system locale:
    //   '0' a digit that is always shown, '#' a digit shown only when
    //   significant, ',' between integer placeholders turns on thousands
    //   grouping, '.' the decimal point; the number of placeholders after the
    //   point is the number of decimals shown (rounded half away from zero);
    //   text in double quotes, a character after '\' and any other character
    //   is copied as it stands before or after the number;
    //   up to three sections split by ';': positive;negative;zero. With one
    //   section a negative value gets '-' in front of everything.
    //   Whether a value counts as negative or zero is decided after rounding,
    //   so -0.001 under "0.00" gives "0.00", never "-0.00".
    // Examples: "0.00": 1234.5 -> "1234.50"; "#0.00": 0 -> "0.00";
    // "00.00": 5 -> "05.00", -5 -> "-05.00"; "#,##0.00": 1234.5 -> "1,234.50";
    // "\"$\"#,##0.00": 1234.5 -> "$1,234.50". An empty pattern gives
    // toString().
    QString format(QStringView pattern) const;

    // Plain decimal text: no exponent, no grouping, '.' as decimal point,
    // no trailing zeros and no point for whole values: 1234.5, 7, 0,
    // -0.0001. parse() reads it back to the same value.
    QString toString() const;

private:
    std::int64_t m_units = 0;
};

Q_DECLARE_METATYPE(Currency)
