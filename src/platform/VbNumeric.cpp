/*
 * Judges and reads numbers typed as text, by two different rules. IsNumeric() demands that the
 * whole text be a number and allows commas, a dollar sign, parentheses and a trailing sign. Val()
 * takes the longest number at the start, as cut out by ValText(), and ignores what follows. So
 * "1,234" is numeric, yet Val() gives 1. Both share readRadix() for hexadecimal and octal.
 */
#include "platform/VbNumeric.h"

#include <QLocale>

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// ASCII digits only; QChar::isDigit would also accept the digits of other scripts.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isHexDigit(QChar c)
{
    return isDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

bool isOctDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('7');
}

// "&H1F" / "&O17" after the optional sign; pos stands on the '&'.
bool readRadix(QStringView s, qsizetype& pos)
{
    // This length test guards the read of s[pos + 1] below.
    if (pos + 2 > s.size() || s[pos] != QLatin1Char('&'))
        return false;
    const QChar kind = s[pos + 1].toUpper();
    if (kind != QLatin1Char('H') && kind != QLatin1Char('O'))
        return false;
    qsizetype p = pos + 2;
    const qsizetype start = p;
    while (p < s.size() && (kind == QLatin1Char('H') ? isHexDigit(s[p]) : isOctDigit(s[p])))
        ++p;
    // A prefix without digits is refused with pos unmoved, so the caller can try another reading
    // from the same place.
    if (p == start)
        return false;
    pos = p;
    return true;
}

// Digits with commas, decimals and an exponent, from pos; false when no digit.
bool readDecimal(QStringView s, qsizetype& pos)
{
    qsizetype p = pos;
    int digits = 0;
    // Commas count only after a first digit, and their grouping is not checked: "1,2,34" passes
    // and ",123" does not.
    while (p < s.size() && (isDigit(s[p]) || (digits > 0 && s[p] == QLatin1Char(',')))) {
        if (isDigit(s[p]))
            ++digits;
        ++p;
    }
    if (p < s.size() && s[p] == QLatin1Char('.')) {
        ++p;
        while (p < s.size() && isDigit(s[p])) {
            ++digits;
            ++p;
        }
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." alone does not.
    if (digits == 0)
        return false;
    if (p < s.size() && (s[p].toUpper() == QLatin1Char('E') || s[p].toUpper() == QLatin1Char('D'))) {
        qsizetype q = p + 1;
        if (q < s.size() && (s[q] == QLatin1Char('+') || s[q] == QLatin1Char('-')))
            ++q;
        const qsizetype expStart = q;
        while (q < s.size() && isDigit(s[q]))
            ++q;
        if (q == expStart)
            return false; // "1e" and "1e+" are not whole numbers
        p = q;
    }
    pos = p;
    return true;
}

bool isSign(QChar c)
{
    return c == QLatin1Char('+') || c == QLatin1Char('-');
}

} // namespace

bool VbNumeric::IsNumeric(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    // From here s is a view into the caller's text with the outer blanks gone; a blank text is not
    // numeric.
    QStringView s = text.mid(begin, end - begin);
    if (s.isEmpty())
        return false;

    bool parenthesised = false;
    // Parentheses stand in for a sign, so "(5)" passes while "(-5)" and "(5-)" fail. A lone "("
    // cannot match both ends, so the cut below has two characters to remove.
    if (s.front() == QLatin1Char('(') && s.back() == QLatin1Char(')')) {
        parenthesised = true;
        s = s.mid(1, s.size() - 2);
    }

    qsizetype pos = 0;
    bool leadingSign = false;
    auto skipBlanks = [&] {
        while (pos < s.size() && isBlank(s[pos]))
            ++pos;
    };
    // Takes at most one sign in all, before or after the dollar sign: "-$5" and "$-5" pass, "-$-5"
    // fails.
    auto takeSign = [&] {
        if (!leadingSign && !parenthesised && pos < s.size() && isSign(s[pos])) {
            leadingSign = true;
            ++pos;
            skipBlanks();
        }
    };
    takeSign();
    if (pos < s.size() && s[pos] == QLatin1Char('$')) {
        ++pos;
        skipBlanks();
        takeSign();
    }

    if (!readRadix(s, pos) && !readDecimal(s, pos))
        return false;

    skipBlanks();
    // A trailing sign is allowed only where no other sign or parentheses were used: "5-" passes,
    // "-5-" does not.
    if (pos < s.size() && isSign(s[pos]) && !leadingSign && !parenthesised) {
        ++pos;
        skipBlanks();
    }
    // Anything left over, such as the "x" in "5x", makes the text not numeric.
    return pos == s.size();
}

// Blanks and line breaks are dropped even between digits, so "1 2 abc" gives "12". The result
// keeps its sign, prefix and exponent letter for Val() to interpret, and is empty when no digit
// was found.
QString VbNumeric::ValText(QStringView text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            continue;
        s.append(c);
    }

    qsizetype pos = 0;
    if (pos < s.size() && isSign(s[pos]))
        ++pos;

    if (readRadix(s, pos))
        return s.left(pos);

    int digits = 0;
    while (pos < s.size() && isDigit(s[pos])) {
        ++digits;
        ++pos;
    }
    if (pos < s.size() && s[pos] == QLatin1Char('.')) {
        qsizetype p = pos + 1;
        int decimals = 0;
        while (p < s.size() && isDigit(s[p])) {
            ++decimals;
            ++p;
        }
        // A point is taken only when a digit stands on at least one side of it; "5." keeps its
        // point, which Val() removes later.
        if (digits + decimals > 0) {
            digits += decimals;
            pos = p;
        }
    }
    if (digits == 0)
        return QString();
    if (pos < s.size() && (s[pos].toUpper() == QLatin1Char('E') || s[pos].toUpper() == QLatin1Char('D'))) {
        qsizetype q = pos + 1;
        if (q < s.size() && isSign(s[q]))
            ++q;
        const qsizetype expStart = q;
        while (q < s.size() && isDigit(s[q]))
            ++q;
        // An exponent without digits is left out instead of spoiling the number: "1e+" gives "1".
        if (q > expStart)
            pos = q;
    }
    return s.left(pos);
}

double VbNumeric::Val(QStringView text)
{
    QString t = ValText(text);
    if (t.isEmpty())
        return 0.0;
    bool negative = false;
    // The sign comes off first so that the '&' test sees the prefix: "-&H1F" is read as 31 and
    // negated at the end.
    if (isSign(t[0])) {
        negative = t[0] == QLatin1Char('-');
        t.remove(0, 1);
    }
    double value = 0.0;
    if (t.startsWith(QLatin1Char('&'))) {
        bool ok = false;
        // Digits too large for 64 bits make the conversion fail, and the value is then 0.
        const qulonglong n = t.mid(2).toULongLong(&ok, t[1].toUpper() == QLatin1Char('H') ? 16 : 8);
        value = ok ? double(n) : 0.0;
    } else {
        // The exponent letter D becomes E before the point is dealt with, so "5.D3" turns into
        // "5.E3", then "5E3", which is 5000.
        for (QChar& c : t)
            if (c.toUpper() == QLatin1Char('D'))
                c = QLatin1Char('E');
        // "5." and "5.E3" carry a point without decimals.
        t.replace(QLatin1String(".E"), QLatin1String("E"), Qt::CaseInsensitive);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
        bool ok = false;
        // The C locale keeps the point as the decimal sign whatever the user's settings are.
        value = QLocale::c().toDouble(t, &ok);
        if (!ok)
            value = 0.0;
    }
    return negative ? -value : value;
}
