/*
 * Does exact arithmetic, reading and pattern formatting on signed 64-bit counts of 1/10000.
 * Rounding and text work split a value into a sign and an unsigned magnitude, so the lowest value
 * takes the same path as the others, and fromMagnitude() joins the two again and tests the range.
 * The parse functions take off blanks, sign and symbol in their own ways and then meet in
 * readDigits(). format() cuts the pattern into sections, picks one, rounds to its decimals and
 * only then lays out the digits.
 */
#include "platform/Currency.h"

#include <QList>
#include <stdexcept>

namespace {

constexpr quint64 kPow10[] = {1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL};
// Largest magnitude of a positive and of a negative value, in units.
constexpr quint64 kMaxPositive = quint64(INT64_MAX);
constexpr quint64 kMaxNegative = quint64(INT64_MAX) + 1;

[[noreturn]] void overflow(const char* what)
{
    throw std::overflow_error(std::string("Currency overflow: ") + what);
}

// Subtracts in unsigned arithmetic because -units would overflow for INT64_MIN; here it gives
// 2^63.
quint64 magnitude(std::int64_t units)
{
    return units < 0 ? quint64(0) - quint64(units) : quint64(units);
}

std::optional<std::int64_t> fromMagnitude(quint64 mag, bool negative)
{
    if (negative) {
        if (mag > kMaxNegative)
            return std::nullopt;
        // The same subtraction backwards: a magnitude of 2^63 becomes INT64_MIN.
        return std::int64_t(quint64(0) - mag);
    }
    if (mag > kMaxPositive)
        return std::nullopt;
    return std::int64_t(mag);
}

// Rounds a magnitude half away from zero to a multiple of 10^(4 - decimals).
// A Currency magnitude is at most 2^63, so the result always fits in 64
// unsigned bits; whether it still fits the Currency range is the caller's
// test.
quint64 roundMagnitude(quint64 mag, int decimals)
{
    // decimals must be 0 to 4, as it picks the table entry; callers clamp it first.
    const quint64 step = kPow10[4 - decimals];
    const quint64 rem = mag % step;
    mag -= rem;
    // With 2 decimals the step is 100: 123450 leaves 50 and goes up to 123500, 123449 goes down to
    // 123400. With 4 decimals the step is 1, nothing is left over and the value stays.
    if (rem * 2 >= step)
        mag += step;
    return mag;
}

int clampDecimals(int decimals)
{
    return decimals < 0 ? 0 : (decimals > 4 ? 4 : decimals);
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView trimBlanks(QStringView s)
{
    while (!s.isEmpty() && isBlank(s.front()))
        s = s.mid(1);
    while (!s.isEmpty() && isBlank(s.back()))
        s.chop(1);
    return s;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The common reader of the digits after any sign. decimals < 0: strict, at
// most 4 decimals. decimals 0..4: any number of decimals, rounded half away
// from zero to that many.
std::optional<Currency> readDigits(QStringView s, int decimals, bool negative)
{
    if (s.isEmpty())
        return std::nullopt;

    const qsizetype point = s.indexOf(u'.');
    const QStringView intPart = point < 0 ? s : s.left(point);
    const QStringView fracPart = point < 0 ? QStringView() : s.mid(point + 1);
    if (intPart.isEmpty() && fracPart.isEmpty())
        return std::nullopt;

    // Integer part: plain digits, or digits grouped by ',' in threes.
    constexpr quint64 kWholeLimit = kMaxNegative / 10000 + 1; // at or above: out of range
    quint64 whole = 0;
    const bool grouped = intPart.contains(u',');
    qsizetype groupLen = 0;
    bool firstGroup = true;
    for (QChar c : intPart) {
        if (c == u',') {
            // A comma closes a group: the first may hold one to three digits, later ones exactly
            // three. "12,34,567" fails at its second comma, ",123" at once.
            if (groupLen == 0 || (firstGroup && groupLen > 3) || (!firstGroup && groupLen != 3))
                return std::nullopt;
            firstGroup = false;
            groupLen = 0;
            continue;
        }
        if (!isDigit(c))
            return std::nullopt;
        ++groupLen;
        // Stops growing once past the limit, so a very long number cannot wrap round into a valid
        // one; its remaining characters are still checked.
        if (whole < kWholeLimit)
            whole = whole * 10 + quint64(c.unicode() - u'0');
    }
    // The last group has no comma after it to test it: "1,23" ends here with two digits.
    if (grouped && groupLen != 3)
        return std::nullopt;
    if (whole >= kWholeLimit)
        return std::nullopt;

    // Fraction: digits only.
    for (QChar c : fracPart)
        if (!isDigit(c))
            return std::nullopt;
    if (decimals < 0 && fracPart.size() > 4)
        return std::nullopt;
    const int keep = decimals < 0 ? 4 : decimals;
    const int kept = int(qMin<qsizetype>(fracPart.size(), keep));
    quint64 frac = 0;
    for (int i = 0; i < kept; ++i)
        frac = frac * 10 + quint64(fracPart[i].unicode() - u'0');
    // Brings the kept digits to 1/10000: "1.5" keeps one digit, so 5 becomes 5000.
    frac *= kPow10[4 - kept];
    // The first dropped digit alone decides a rounding by halves. "0.999" to 2 decimals keeps
    // 9900, and the 9 adds 100, which carries into the whole part as 10000. Strict reading has
    // refused longer fractions by now.
    const bool roundUp = fracPart.size() > keep && fracPart[keep].unicode() >= u'5';

    quint64 mag = whole * 10000 + frac;
    if (roundUp)
        mag += kPow10[4 - keep];
    // The sign matters to the range: 922337203685477.5808 passes only with a minus.
    const auto units = fromMagnitude(mag, negative);
    if (!units)
        return std::nullopt;
    return Currency::fromUnits(*units);
}

std::optional<Currency> readNumber(QStringView text, int decimals)
{
    QStringView s = trimBlanks(text);
    bool negative = false;
    if (!s.isEmpty() && s.front() == u'-') {
        negative = true;
        // Takes off one minus and nothing more; a second minus or a blank after it reaches
        // readDigits() and is refused as a non-digit.
        s = s.mid(1);
    }
    return readDigits(s, decimals, negative);
}

// One section of a numeric pattern.
struct Section {
    QString prefix;
    QString suffix;
    int minInt = 0;       // number of '0' before the point
    bool grouping = false;
    int minDec = 0;       // '0' after the point
    int maxDec = 0;       // '0' and '#' after the point
    bool hasDigits = false;
};

// A ';' inside quotes or after a backslash does not split. The list holds at least one section,
// even if empty, which format() relies on. The sections are views into the pattern and must not
// outlive it.
QList<QStringView> splitSections(QStringView pattern)
{
    QList<QStringView> out;
    qsizetype start = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'\\')
            ++i;
        else if (!quoted && c == u';') {
            out.append(pattern.mid(start, i - start));
            start = i + 1;
        }
    }
    out.append(pattern.mid(start));
    return out;
}

// Text before the first placeholder becomes the prefix, text after it the suffix. The first
// literal after the digits ends the number, so later placeholders are plain text: "0.00 kg 0" has
// the suffix " kg 0".
Section parseSection(QStringView p)
{
    Section s;
    bool inDigits = false;
    bool afterPoint = false;
    bool digitsDone = false;
    auto literal = [&](QChar c) {
        if (s.hasDigits)
            s.suffix.append(c);
        else
            s.prefix.append(c);
    };
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'"') {
            for (++i; i < p.size() && p[i] != u'"'; ++i)
                literal(p[i]);
            if (s.hasDigits)
                digitsDone = true;
            continue;
        }
        if (c == u'\\') {
            if (i + 1 < p.size())
                literal(p[++i]);
            if (s.hasDigits)
                digitsDone = true;
            continue;
        }
        if (!digitsDone && (c == u'0' || c == u'#')) {
            s.hasDigits = true;
            inDigits = true;
            if (afterPoint) {
                ++s.maxDec;
                // A '0' forces every place up to its own, including a '#' before it: "0.#0" shows
                // at least two decimals.
                if (c == u'0')
                    s.minDec = s.maxDec;
            } else if (c == u'0') {
                ++s.minInt;
            }
            continue;
        }
        // A comma before any placeholder or after the point is not grouping and is copied as text.
        if (!digitsDone && c == u',' && inDigits && !afterPoint) {
            s.grouping = true;
            continue;
        }
        if (!digitsDone && c == u'.' && !afterPoint) {
            afterPoint = true;
            s.hasDigits = true;
            inDigits = true;
            continue;
        }
        if (s.hasDigits)
            digitsDone = true;
        literal(c);
    }
    return s;
}

QString groupDigits(const QString& digits)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one with six
        // left and one with three left.
        if (i > 0 && (n - i) % 3 == 0)
            out.append(u',');
        out.append(digits[i]);
    }
    return out;
}

// The number part of a section for a magnitude already rounded to the
// section's decimals.
QString formatMagnitude(const Section& s, quint64 mag)
{
    const quint64 whole = mag / 10000;
    const quint64 frac = mag % 10000;

    // Zero starts as empty text, so just the '0' placeholders give it digits: 0 is "0.00" under
    // "#0.00" but ".00" under "#.00".
    QString intText = whole == 0 ? QString() : QString::number(whole);
    if (intText.size() < s.minInt)
        intText = QString(s.minInt - intText.size(), u'0') + intText;
    // Grouping comes after the padding, so added zeros are grouped too: 5 under "0,000" gives
    // "0,005".
    if (s.grouping)
        intText = groupDigits(intText);

    QString decText;
    if (s.maxDec > 0) {
        // Without the zeros in front, 0.05 (500 units) would read as .5.
        decText = QString::number(frac).rightJustified(4, u'0');
        if (s.maxDec > 4)
            decText += QString(s.maxDec - 4, u'0');
        else
            decText.truncate(s.maxDec);
        qsizetype keep = decText.size();
        // Drops zeros that only a '#' asked for: 1.5 under "0.0#" goes from "50" to "5". When no
        // decimals remain, the point goes as well.
        while (keep > s.minDec && decText[keep - 1] == u'0')
            --keep;
        decText.truncate(keep);
    }
    if (decText.isEmpty())
        return intText;
    return intText + u'.' + decText;
}

} // namespace

Currency Currency::fromCents(qint64 cents)
{
    std::int64_t units = 0;
    // The builtin reports a product that does not fit, where a plain signed multiplication would
    // be undefined. The checked functions use its relatives for the same reason.
    if (__builtin_mul_overflow(std::int64_t(cents), std::int64_t(100), &units))
        overflow("fromCents");
    return fromUnits(units);
}

Currency Currency::fromInt(qint64 whole)
{
    std::int64_t units = 0;
    if (__builtin_mul_overflow(std::int64_t(whole), Scale, &units))
        overflow("fromInt");
    return fromUnits(units);
}

std::optional<Currency> Currency::checkedAdd(Currency a, Currency b)
{
    std::int64_t r = 0;
    if (__builtin_add_overflow(a.m_units, b.m_units, &r))
        return std::nullopt;
    return fromUnits(r);
}

std::optional<Currency> Currency::checkedSub(Currency a, Currency b)
{
    std::int64_t r = 0;
    if (__builtin_sub_overflow(a.m_units, b.m_units, &r))
        return std::nullopt;
    return fromUnits(r);
}

std::optional<Currency> Currency::checkedMul(Currency a, qint64 factor)
{
    std::int64_t r = 0;
    if (__builtin_mul_overflow(a.m_units, std::int64_t(factor), &r))
        return std::nullopt;
    return fromUnits(r);
}

Currency Currency::operator+(Currency other) const
{
    const auto r = checkedAdd(*this, other);
    if (!r)
        overflow("addition");
    return *r;
}

Currency Currency::operator-(Currency other) const
{
    const auto r = checkedSub(*this, other);
    if (!r)
        overflow("subtraction");
    return *r;
}

Currency& Currency::operator+=(Currency other)
{
    *this = *this + other;
    return *this;
}

Currency& Currency::operator-=(Currency other)
{
    *this = *this - other;
    return *this;
}

Currency Currency::operator-() const
{
    // The lowest value has no positive counterpart; abs() relies on this throw.
    if (m_units == INT64_MIN)
        overflow("negation");
    return fromUnits(-m_units);
}

Currency Currency::operator*(qint64 factor) const
{
    const auto r = checkedMul(*this, factor);
    if (!r)
        overflow("multiplication");
    return *r;
}

Currency Currency::abs() const
{
    return m_units < 0 ? -*this : *this;
}

Currency Currency::roundedToCents() const
{
    // Both ends of the range round towards zero here, to .58, so this stays in range. To 0
    // decimals they would round outwards and throw.
    return rounded(2);
}

Currency Currency::rounded(int decimals) const
{
    const quint64 mag = roundMagnitude(magnitude(m_units), clampDecimals(decimals));
    const auto units = fromMagnitude(mag, m_units < 0);
    if (!units)
        overflow("rounding");
    return fromUnits(*units);
}

std::optional<Currency> Currency::parse(QStringView text)
{
    // -1 selects strict reading, with at most four decimals.
    return readNumber(text, -1);
}

std::optional<Currency> Currency::parseRounded(QStringView text, int decimals)
{
    // The clamp also keeps a negative count from switching readDigits() to strict reading.
    return readNumber(text, clampDecimals(decimals));
}

std::optional<Currency> Currency::parseMoneyText(QStringView text, QStringView symbol)
{
    QStringView s = trimBlanks(text);
    // An empty symbol would match at any place, and the blanks trimmed after it would let "- 5"
    // through, which parse() refuses.
    if (symbol.isEmpty())
        return parse(s);
    bool negative = false;
    if (!s.isEmpty() && s.front() == u'-') {
        negative = true;
        s = s.mid(1);
    }
    if (s.startsWith(symbol)) {
        s = trimBlanks(s.mid(symbol.size()));
        if (!negative && !s.isEmpty() && s.front() == u'-') {
            negative = true;
            s = s.mid(1);
        }
    }
    // A minus may stand on either side of the symbol but not on both: "-$-5" still begins with '-'
    // here.
    if (s.isEmpty() || s.front() == u'-' || isBlank(s.front()))
        return std::nullopt;
    return readDigits(s, -1, negative);
}

QString Currency::format(QStringView pattern) const
{
    if (pattern.isEmpty())
        return toString();

    const QList<QStringView> parts = splitSections(pattern);
    QList<Section> sections;
    for (QStringView p : parts)
        sections.append(parseSection(p));

    // The decimals of the section the value would use decide the rounding;
    // the sign and zero test look at the rounded value.
    const bool negative = m_units < 0;
    const Section& first = sections[0];
    // Points into the list, which must not grow from here on.
    const Section* chosen = &first;
    // An empty second section, as in "0.00;", leaves negative values to the first.
    if (negative && sections.size() >= 2 && !parts[1].isEmpty())
        chosen = &sections[1];

    // A pattern may ask for more than four decimals; formatMagnitude() fills the rest with zeros.
    const int shown = clampDecimals(chosen->maxDec);
    quint64 mag = roundMagnitude(magnitude(m_units), shown);
    if (mag == 0) {
        // Zero after rounding: the zero section if there is one, else the
        // positive one; never a minus sign.
        chosen = (sections.size() >= 3 && !parts[2].isEmpty()) ? &sections[2] : &first;
        // A section without placeholders shows its text alone: 0 under "0.00;;\"none\"" gives
        // "none".
        const QString number = chosen->hasDigits ? formatMagnitude(*chosen, 0) : QString();
        return chosen->prefix + number + chosen->suffix;
    }

    const QString number = chosen->hasDigits ? formatMagnitude(*chosen, mag) : QString();
    const QString text = chosen->prefix + number + chosen->suffix;
    // A negative section of its own carries its own mark: -5 under "0.00;(0.00)" gives "(5.00)".
    if (negative && chosen == &first)
        return u'-' + text;
    return text;
}

QString Currency::toString() const
{
    const quint64 mag = magnitude(m_units);
    QString text = QString::number(mag / 10000);
    quint64 frac = mag % 10000;
    if (frac != 0) {
        QString dec = QString::number(frac).rightJustified(4, u'0');
        while (dec.endsWith(u'0'))
            dec.chop(1);
        text += u'.' + dec;
    }
    if (m_units < 0)
        text.prepend(u'-');
    return text;
}
