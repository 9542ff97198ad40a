/*
 * Turns dates and times into text and back, following patterns of letters such as m, d, y, h, n
 * and s, or the fixed ISO forms. A pattern is first split into tokens, and the last split is kept
 * for the next call. write() walks the tokens to build text, parse() walks them alongside the
 * typed text to collect day, month and year, and toQtPattern() maps them to Qt's format letters.
 * Month and day names come from English tables here, so the system's language has no effect on
 * them. Invalid dates give an empty string and unreadable text gives an invalid date, so callers
 * have to test the result.
 */
#include "platform/DateText.h"

#include <QList>
#include <array>
#include <optional>

namespace {

// Indexed by month - 1. The first three letters of each name serve as its short form, in writing
// and in reading alike.
const std::array<const char*, 12> kMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};
const std::array<const char*, 7> kDayNames = {"Monday", "Tuesday", "Wednesday", "Thursday",
                                              "Friday", "Saturday", "Sunday"}; // Qt's dayOfWeek 1..7

// A new kind needs a case in write() and in toQtPattern(); parse() refuses a kind it has no case
// for.
enum class Kind {
    Literal,
    Day,            // width 1 or 2
    DayName,        // width 3 short, 4 long
    ShortDate,
    LongDate,
    Weekday,
    WeekOfYear,
    Month,          // width 1 or 2
    MonthName,      // width 3 short, 4 long
    Quarter,
    DayOfYear,
    Year2,
    Year4,
    Hour,           // width 1 or 2
    Minute,         // width 1 or 2
    Second,         // width 1 or 2
    AmPmUpper,      // AM/PM
    AmPmLower,      // am/pm
    APUpper,        // A/P
    APLower,        // a/p
    AmPmSystem,     // AMPM
    LongTime,
    GeneralDate,
};

// width is the number of pattern letters the token stands for, after capping. It separates forms
// that share a kind, such as m from mm or ddd from dddd. text stays empty except in literals.
struct Token {
    Kind kind;
    int width = 0;
    QString text; // literal text
};

bool isAmPm(Kind k)
{
    return k == Kind::AmPmUpper || k == Kind::AmPmLower || k == Kind::APUpper || k == Kind::APLower
        || k == Kind::AmPmSystem;
}

// Counts how often the letter repeats from i on, in either case. `lower` has to be given in lower
// case, as only the pattern's side is folded.
int runLength(QStringView p, qsizetype i, QChar lower)
{
    int n = 0;
    while (i + n < p.size() && p[i + n].toLower() == lower)
        ++n;
    return n;
}

// Reads the pattern from left to right. Each branch takes its letters, moves i past them and
// continues; a character no branch claims ends up as literal text.
QList<Token> tokenizeAnew(QStringView p)
{
    QList<Token> out;
    // Neighbouring literal characters are joined into one token, so ", " is a single literal of
    // two characters.
    auto literal = [&out](QStringView s) {
        if (!out.isEmpty() && out.back().kind == Kind::Literal)
            out.back().text += s;
        else
            out.append(Token{Kind::Literal, 0, s.toString()});
    };
    qsizetype i = 0;
    while (i < p.size()) {
        const QChar c = p[i];
        const QChar lc = c.toLower();
        if (c == u'"') {
            const qsizetype end = p.indexOf(u'"', i + 1);
            // A quote that is never closed makes the rest of the pattern literal.
            const qsizetype stop = end < 0 ? p.size() : end;
            literal(p.mid(i + 1, stop - i - 1));
            i = end < 0 ? p.size() : end + 1;
            continue;
        }
        // A backslash makes the next character literal, even a pattern letter or a quote. One at
        // the very end adds nothing; i then passes the end, which the loop's test allows for.
        if (c == u'\\') {
            if (i + 1 < p.size())
                literal(p.mid(i + 1, 1));
            i += 2;
            continue;
        }
        if (lc == u'a') {
            if (p.mid(i, 5).compare(u"am/pm", Qt::CaseInsensitive) == 0) {
                // The case of the first letter decides between AM/PM and am/pm; the case of the
                // others is not looked at.
                out.append(Token{c.isUpper() ? Kind::AmPmUpper : Kind::AmPmLower, 5, {}});
                i += 5;
                continue;
            }
            if (p.mid(i, 4).compare(u"ampm", Qt::CaseInsensitive) == 0) {
                out.append(Token{Kind::AmPmSystem, 4, {}});
                i += 4;
                continue;
            }
            if (p.mid(i, 3).compare(u"a/p", Qt::CaseInsensitive) == 0) {
                out.append(Token{c.isUpper() ? Kind::APUpper : Kind::APLower, 3, {}});
                i += 3;
                continue;
            }
            literal(p.mid(i, 1));
            ++i;
            continue;
        }
        if (lc == u'd') {
            // A run is cut at six letters and the rest starts a new token: eight d's give a
            // LongDate followed by a two-digit Day. n is at least 1 here, so the index n - 1 is in
            // range.
            const int n = qMin(runLength(p, i, u'd'), 6);
            static const Kind kinds[] = {Kind::Day, Kind::Day, Kind::DayName, Kind::DayName, Kind::ShortDate,
                                         Kind::LongDate};
            out.append(Token{kinds[n - 1], n, {}});
            i += n;
            continue;
        }
        if (lc == u'm') {
            const int n = qMin(runLength(p, i, u'm'), 4);
            // Whether m or mm means minutes cannot be told yet, as it depends on tokens further
            // on; the pass after this loop settles it.
            out.append(Token{n <= 2 ? Kind::Month : Kind::MonthName, n, {}});
            i += n;
            continue;
        }
        if (lc == u'y') {
            const int run = runLength(p, i, u'y');
            // Runs of three and of five or more are split: yyy becomes a two-digit year and then a
            // day of the year, yyyyy a four-digit year and then a day of the year.
            const int n = run >= 4 ? 4 : (run >= 2 ? 2 : 1);
            out.append(Token{n == 4 ? Kind::Year4 : (n == 2 ? Kind::Year2 : Kind::DayOfYear), n, {}});
            i += n;
            continue;
        }
        if (lc == u'w') {
            const int n = qMin(runLength(p, i, u'w'), 2);
            out.append(Token{n == 2 ? Kind::WeekOfYear : Kind::Weekday, n, {}});
            i += n;
            continue;
        }
        // n is a minute wherever it stands, unlike m, so a pattern can use it where m would be
        // read as the month.
        if (lc == u'h' || lc == u'n' || lc == u's') {
            const int n = qMin(runLength(p, i, lc), 2);
            out.append(Token{lc == u'h' ? Kind::Hour : (lc == u'n' ? Kind::Minute : Kind::Second), n, {}});
            i += n;
            continue;
        }
        if (lc == u'q') {
            out.append(Token{Kind::Quarter, 1, {}});
            ++i;
            continue;
        }
        // Fewer than five t's are no token; they fall through and become literal letters.
        if (lc == u't' && runLength(p, i, u't') >= 5) {
            out.append(Token{Kind::LongTime, 5, {}});
            i += 5;
            continue;
        }
        if (lc == u'c') {
            out.append(Token{Kind::GeneralDate, 1, {}});
            ++i;
            continue;
        }
        literal(p.mid(i, 1));
        ++i;
    }

    // m and mm next to an hour or before seconds are minutes.
    for (qsizetype k = 0; k < out.size(); ++k) {
        // In "mm/dd/yyyy hh:mm" the first mm has a day after it and stays a month, while the last
        // has an hour before it and becomes minutes. Literals between are skipped, but another
        // token in between breaks the link. An hour that follows the m does not count. Month names
        // are left alone.
        if (out[k].kind != Kind::Month)
            continue;
        qsizetype prev = k - 1;
        while (prev >= 0 && out[prev].kind == Kind::Literal)
            --prev;
        qsizetype next = k + 1;
        while (next < out.size() && out[next].kind == Kind::Literal)
            ++next;
        if ((prev >= 0 && out[prev].kind == Kind::Hour) || (next < out.size() && out[next].kind == Kind::Second))
            out[k].kind = Kind::Minute;
    }
    return out;
}

// A list formats and reads its dates with one pattern: the last pattern's
// tokens are kept, so a million dates are not each split into tokens
// afresh. Plain statics: dates are only made and read on the main thread.
QList<Token> tokenize(QStringView p)
{
    static QString lastPattern;
    static QList<Token> lastTokens;
    static bool known = false;
    // Only the last pattern is kept, so callers that alternate between two patterns split them
    // each time. The list is returned by value, so a caller's tokens stay as they are when a later
    // call replaces the kept ones.
    if (known && p == lastPattern)
        return lastTokens;
    lastTokens = tokenizeAnew(p);
    lastPattern = p.toString();
    known = true;
    return lastTokens;
}

bool hasAmPm(const QList<Token>& tokens)
{
    for (const Token& t : tokens)
        if (isAmPm(t.kind))
            return true;
    return false;
}

QString twoDigits(int v)
{
    if (v >= 0 && v < 100) {
        const QChar digits[2] = {QChar(u'0' + v / 10), QChar(u'0' + v % 10)};
        return QString(digits, 2);
    }
    // Values outside 0 to 99 are written in full and not cut: 100 gives "100".
    return QString::number(v).rightJustified(2, u'0');
}

QString shortMonth(int m)
{
    // m has to be 1 to 12, as the table is read without a check. The callers ensure this by
    // refusing invalid dates before write() runs; the same holds for the other name functions.
    return QString::fromLatin1(kMonthNames[m - 1]).left(3);
}

QString longMonth(int m)
{
    return QString::fromLatin1(kMonthNames[m - 1]);
}

QString shortDay(int dow)
{
    // dow is Qt's day number, 1 for Monday to 7 for Sunday.
    return QString::fromLatin1(kDayNames[dow - 1]).left(3);
}

QString longDay(int dow)
{
    return QString::fromLatin1(kDayNames[dow - 1]);
}

// Appends v in decimal, padded with zeros to `digits` (1, 2 or 4), without
// a string of its own.
void appendNumber(QString& out, int v, int digits)
{
    // The buffer below holds four digits, so larger and negative numbers take the slower way.
    if (v < 0 || v > 9999) {
        out += QString::number(v).rightJustified(digits, u'0');
        return;
    }
    // Digits come out last first and are put back in order at the end. With v = 7 and digits = 2,
    // n becomes 1, one zero is added and the result is "07". The do loop runs at least once, so 0
    // still gives a digit.
    char16_t reversed[4];
    int n = 0;
    do {
        reversed[n++] = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v != 0);
    for (int i = n; i < digits; ++i)
        out += u'0';
    while (n > 0)
        out += QChar(reversed[--n]);
}

// The digits a numeric token pads to: two for a token of two letters or more.
int paddedTo(int width)
{
    return width >= 2 ? 2 : 1;
}

// Date and time are handled apart so that no time zone can shift a date.
QString write(const QDate& d, const QTime& t, const QList<Token>& tokens)
{
    // One AM/PM marker anywhere in the pattern, even after the hour, turns every hour to the
    // twelve-hour clock, so this must be known before the first token is written.
    const bool twelve = hasAmPm(tokens);
    const bool pm = t.hour() >= 12;
    // The calendar is asked once for all three parts.
    int year = 0, month = 0, day = 0;
    // The date has to be valid; both format() functions test that before they call.
    d.getDate(&year, &month, &day);
    QString out;
    out.reserve(24);
    for (const Token& tok : tokens) {
        switch (tok.kind) {
        case Kind::Literal:
            out += tok.text;
            break;
        case Kind::Day:
            appendNumber(out, day, paddedTo(tok.width));
            break;
        case Kind::DayName:
            out += tok.width == 3 ? shortDay(d.dayOfWeek()) : longDay(d.dayOfWeek());
            break;
        case Kind::ShortDate:
            out += DateText::shortDate(d);
            break;
        case Kind::LongDate:
            out += longDay(d.dayOfWeek()) + QStringLiteral(", ") + longMonth(d.month()) + u' '
                 + QString::number(d.day()) + QStringLiteral(", ") + QString::number(d.year()).rightJustified(4, u'0');
            break;
        case Kind::Weekday:
            // Turns Qt's Monday-first number into a Sunday-first one: Sunday 7 gives 1, Monday 1
            // gives 2, Saturday 6 gives 7.
            out += QString::number(d.dayOfWeek() % 7 + 1);
            break;
        case Kind::WeekOfYear: {
            // Weeks start on Sunday; the week holding 1 January is week 1.
            const int jan1 = QDate(d.year(), 1, 1).dayOfWeek() % 7; // 0 = Sunday
            // Adding the weekday of 1 January lines the days up with Sunday weeks. In 2024 that
            // day is a Monday, so jan1 is 1: 6 January gives (5 + 1) / 7 + 1 = 1, and Sunday 7
            // January gives (6 + 1) / 7 + 1 = 2.
            out += QString::number((d.dayOfYear() - 1 + jan1) / 7 + 1);
            break;
        }
        case Kind::Month:
            appendNumber(out, month, paddedTo(tok.width));
            break;
        case Kind::MonthName:
            out += tok.width == 3 ? shortMonth(month) : longMonth(month);
            break;
        case Kind::Quarter:
            // Integer division groups the months by three: March gives 2 / 3 + 1 = 1, April 3 / 3
            // + 1 = 2.
            out += QString::number((month - 1) / 3 + 1);
            break;
        case Kind::DayOfYear:
            out += QString::number(d.dayOfYear());
            break;
        case Kind::Year2:
            appendNumber(out, year % 100, 2);
            break;
        case Kind::Year4:
            appendNumber(out, year, 4);
            break;
        case Kind::Hour: {
            int h = t.hour();
            if (twelve) {
                // 0 and 12 both leave 0 and are shown as 12; 13 becomes 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            appendNumber(out, h, paddedTo(tok.width));
            break;
        }
        case Kind::Minute:
            appendNumber(out, t.minute(), paddedTo(tok.width));
            break;
        case Kind::Second:
            appendNumber(out, t.second(), paddedTo(tok.width));
            break;
        case Kind::AmPmUpper:
        case Kind::AmPmSystem:
            out += pm ? QStringLiteral("PM") : QStringLiteral("AM");
            break;
        case Kind::AmPmLower:
            out += pm ? QStringLiteral("pm") : QStringLiteral("am");
            break;
        case Kind::APUpper:
            out += pm ? u'P' : u'A';
            break;
        case Kind::APLower:
            out += pm ? u'p' : u'a';
            break;
        case Kind::LongTime:
            out += DateText::longTime(t);
            break;
        case Kind::GeneralDate:
            // The time is left out at exactly midnight, the same rule as in generalDate(); the two
            // should be kept alike.
            out += DateText::shortDate(d);
            if (t != QTime(0, 0))
                out += u' ' + DateText::longTime(t);
            break;
        }
    }
    return out;
}

bool isDigit(QChar c)
{
    // Accepts ASCII digits only, where QChar::isDigit() takes those of other scripts too.
    // fixedNumber() relies on this when it subtracts '0'.
    return c >= u'0' && c <= u'9';
}

bool isDateSeparator(QChar c)
{
    return c == u'/' || c == u'-' || c == u'.';
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isNumeric(Kind k)
{
    // parse() uses this to see whether two numbers stand side by side, so it has to name the same
    // kinds as the number case there.
    return k == Kind::Day || k == Kind::Month || k == Kind::Year2 || k == Kind::Year4;
}

// Matches a run of letters against the English names (full or three
// letters). Returns the 1-based index or 0.
int matchName(QStringView word, const char* const* names, int count)
{
    // Only the full name or exactly its first three letters match, in either case: "Sep" and
    // "September" give 9, "Sept" gives 0. An empty word matches nothing.
    for (int i = 0; i < count; ++i) {
        const QString full = QString::fromLatin1(names[i]);
        if (word.compare(full, Qt::CaseInsensitive) == 0 || word.compare(full.left(3), Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

int twoDigitYear(int yy)
{
    // The window is fixed: 29 gives 2029 and 30 gives 1930.
    return yy < 30 ? 2000 + yy : 1900 + yy;
}

} // namespace

QString DateText::toIso(const QDate& date)
{
    // An invalid date gives an empty string, which fromIso() in turn reads as an invalid date.
    if (!date.isValid())
        return {};
    return QString::number(date.year()).rightJustified(4, u'0') + u'-' + twoDigits(date.month()) + u'-'
         + twoDigits(date.day());
}

QString DateText::toIsoDateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return {};
    // Written to whole seconds; milliseconds and the time zone are not kept.
    const QTime t = dateTime.time();
    return toIso(dateTime.date()) + u' ' + twoDigits(t.hour()) + u':' + twoDigits(t.minute()) + u':'
         + twoDigits(t.second());
}

namespace {

// Takes digits alone, with no sign or blank. An empty view gives 0 and not nullopt, so callers
// check the length themselves.
std::optional<int> fixedNumber(QStringView s)
{
    int v = 0;
    for (QChar c : s) {
        if (!isDigit(c))
            return std::nullopt;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

QDate isoDate(QStringView s)
{
    // The length is tested first because the indexes after it need it. The form is strict:
    // 2024-3-5 is refused for its missing zeros.
    if (s.size() != 10 || s[4] != u'-' || s[7] != u'-')
        return {};
    const auto y = fixedNumber(s.mid(0, 4));
    const auto m = fixedNumber(s.mid(5, 2));
    const auto d = fixedNumber(s.mid(8, 2));
    if (!y || !m || !d || *y == 0)
        return {};
    return QDate(*y, *m, *d); // invalid when the day does not exist
}

QTime isoTime(QStringView s)
{
    if (s.size() != 8 || s[2] != u':' || s[5] != u':')
        return {};
    const auto h = fixedNumber(s.mid(0, 2));
    const auto m = fixedNumber(s.mid(3, 2));
    const auto sec = fixedNumber(s.mid(6, 2));
    if (!h || !m || !sec)
        return {};
    // QTime itself rejects values out of range, so 24:00:00 comes back invalid.
    return QTime(*h, *m, *sec);
}

} // namespace

QDate DateText::fromIso(QStringView text)
{
    if (text.size() == 19) {
        if (text[10] != u' ' && text[10] != u'T')
            return {};
        // The time is not returned but still has to be real: "2024-05-01 25:00:00" gives no date
        // at all.
        if (!isoTime(text.mid(11)).isValid())
            return {};
        return isoDate(text.left(10));
    }
    return isoDate(text);
}

QDateTime DateText::fromIsoDateTime(QStringView text)
{
    // A date alone stands for midnight of that day.
    if (text.size() == 10) {
        const QDate d = isoDate(text);
        return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    }
    if (text.size() != 19 || (text[10] != u' ' && text[10] != u'T'))
        return {};
    const QDate d = isoDate(text.left(10));
    const QTime t = isoTime(text.mid(11));
    if (!d.isValid() || !t.isValid())
        return {};
    return QDateTime(d, t);
}

QString DateText::format(const QDate& date, QStringView pattern)
{
    if (!date.isValid())
        return {};
    // The time is passed as midnight, so hour and minute tokens show midnight and a general date
    // shows the date alone.
    return write(date, QTime(0, 0), tokenize(pattern));
}

QString DateText::format(const QDateTime& dateTime, QStringView pattern)
{
    if (!dateTime.isValid())
        return {};
    return write(dateTime.date(), dateTime.time(), tokenize(pattern));
}

QDate DateText::parse(QStringView text, QStringView pattern)
{
    // Both sides are walked together: each token must match at position i of the text and moves i
    // on. The first mismatch ends the reading with an invalid date. When a part occurs twice in
    // the pattern, the last one read counts.
    const QList<Token> tokens = tokenize(pattern);
    QStringView s = text;
    while (!s.isEmpty() && isBlank(s.front()))
        s = s.mid(1);
    while (!s.isEmpty() && isBlank(s.back()))
        s.chop(1);

    // -1 marks a part not read yet, so a pattern that lacks day, month or year fails the test at
    // the end. The weekday is optional, and 0 means none was given.
    int day = -1, month = -1, year = -1, weekday = 0;
    qsizetype i = 0;
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        const Token& tok = tokens[k];
        switch (tok.kind) {
        case Kind::Literal:
            for (QChar pc : tok.text) {
                if (isBlank(pc)) {
                    // A blank in the pattern matches any number of blanks, including none.
                    while (i < s.size() && isBlank(s[i]))
                        ++i;
                } else if (pc == u',') {
                    // The comma may be missing, so "mmm d, yyyy" also reads "Mar 5 2024".
                    if (i < s.size() && s[i] == u',')
                        ++i;
                } else if (isDateSeparator(pc)) {
                    // A separator is required, but which one does not matter: 3-5-24 and 3.5.24
                    // are both read by m/d/yy.
                    if (i >= s.size() || !isDateSeparator(s[i]))
                        return {};
                    ++i;
                } else {
                    if (i >= s.size() || s[i].toLower() != pc.toLower())
                        return {};
                    ++i;
                }
            }
            break;
        case Kind::Day:
        case Kind::Month:
        case Kind::Year2:
        case Kind::Year4: {
            // Directly followed by another number: exactly the pattern's
            // width; otherwise the whole run of digits.
            const bool packed = k + 1 < tokens.size() && isNumeric(tokens[k + 1].kind);
            const int maxLen = (tok.kind == Kind::Year4) ? 4 : 2;
            // With mmddyy the text 030524 has nothing between its numbers, so month and day take
            // exactly two digits each. The year comes last, is not packed and takes what is left,
            // 24. A packed single m or d also needs two digits, since there is no other way to
            // tell where it ends.
            const int want = packed ? (tok.kind == Kind::Year4 ? 4 : 2) : 0;
            qsizetype len = 0;
            while (i + len < s.size() && isDigit(s[i + len]))
                ++len;
            if (packed) {
                if (len < want)
                    return {};
                len = want;
            }
            if (len == 0)
                return {};
            const int v = *fixedNumber(s.mid(i, len));
            if (tok.kind == Kind::Day || tok.kind == Kind::Month) {
                // A day or month may have fewer digits than the pattern shows, but not more than
                // two: 3 is read for mm, 003 is refused.
                if (len > maxLen)
                    return {};
                (tok.kind == Kind::Day ? day : month) = v;
            } else if (len == 2) {
                // The number of digits typed, not the pattern's width, decides how a year is read:
                // unpacked, both yy and yyyy take 24 and 2024 alike.
                year = twoDigitYear(v);
            } else if (len == 4 && v >= 100) {
                year = v;
            } else {
                // One or three digits are no year, and neither are four digits below 0100, so 0024
                // is refused and not taken as 24.
                return {};
            }
            i += len;
            break;
        }
        case Kind::MonthName:
        case Kind::DayName: {
            qsizetype len = 0;
            while (i + len < s.size() && s[i + len].isLetter())
                ++len;
            const QStringView word = s.mid(i, len);
            if (tok.kind == Kind::MonthName) {
                // When no letters stand here the word is empty, matchName() gives 0 and the text
                // is refused.
                month = matchName(word, kMonthNames.data(), 12);
                if (month == 0)
                    return {};
            } else {
                weekday = matchName(word, kDayNames.data(), 7);
                if (weekday == 0)
                    return {};
            }
            i += len;
            break;
        }
        // Times, quarters, week numbers and the ready-made date forms cannot be read back, so a
        // pattern that holds one never yields a date here.
        default:
            return {};
        }
    }
    // Text left over after the last token is refused too, not ignored.
    if (i != s.size() || day < 1 || month < 1 || year < 1)
        return {};
    const QDate date(year, month, day);
    if (!date.isValid())
        return {};
    // A weekday in the text must agree with the date: 5 March 2024 was a Tuesday, so the same date
    // with "Mon" is refused.
    if (weekday != 0 && date.dayOfWeek() != weekday)
        return {};
    return date;
}

QDate DateText::readAsDate(QStringView text, QStringView dateFormat)
{
    // The caller's pattern goes first because it alone decides the order of day and month in
    // numbers. What it refuses may still fit a later form: 2024-03-05 fails m/d/yy on its
    // four-digit month and is then read as ISO.
    if (!dateFormat.isEmpty()) {
        const QDate d = parse(text, dateFormat);
        if (d.isValid())
            return d;
    }
    QStringView s = text;
    while (!s.isEmpty() && isBlank(s.front()))
        s = s.mid(1);
    while (!s.isEmpty() && isBlank(s.back()))
        s.chop(1);
    // isoDate() wants exactly ten characters, hence the trimming above; parse() trims for itself.
    const QDate iso = isoDate(s);
    if (iso.isValid())
        return iso;
    // These forms spell the month, so day and month cannot be confused. As blanks may be missing,
    // the last one also reads "5Mar2024".
    for (const char16_t* p : {u"d-mmm-yyyy", u"mmm d, yyyy", u"d mmm yyyy"}) {
        const QDate d = parse(text, QStringView(p));
        if (d.isValid())
            return d;
    }
    return {};
}

QString DateText::toQtPattern(QStringView pattern)
{
    const QList<Token> tokens = tokenize(pattern);
    const bool twelve = hasAmPm(tokens);
    QString out;
    auto quoted = [&out](const QString& text) {
        if (text.isEmpty())
            return;
        QString q = text;
        // Qt takes unquoted letters as fields, so literal text is put in single quotes, and a
        // quote inside it is doubled: o'clock becomes 'o''clock'.
        q.replace(u'\'', QStringLiteral("''"));
        out += u'\'' + q + u'\'';
    };
    for (const Token& tok : tokens) {
        switch (tok.kind) {
        case Kind::Literal:
            quoted(tok.text);
            break;
        case Kind::Day:
            out += tok.width == 1 ? QStringLiteral("d") : QStringLiteral("dd");
            break;
        case Kind::DayName:
            out += tok.width == 3 ? QStringLiteral("ddd") : QStringLiteral("dddd");
            break;
        case Kind::ShortDate:
            out += QStringLiteral("M'/'d'/'yyyy");
            break;
        case Kind::LongDate:
            out += QStringLiteral("dddd', 'MMMM' 'd', 'yyyy");
            break;
        case Kind::Month:
            out += tok.width == 1 ? QStringLiteral("M") : QStringLiteral("MM");
            break;
        case Kind::MonthName:
            out += tok.width == 3 ? QStringLiteral("MMM") : QStringLiteral("MMMM");
            break;
        case Kind::Year2:
            out += QStringLiteral("yy");
            break;
        case Kind::Year4:
            out += QStringLiteral("yyyy");
            break;
        case Kind::Hour:
            // As in write(), a marker anywhere in the pattern sets the clock for all hours: h is
            // Qt's twelve-hour field beside AP, H its 24-hour field.
            if (twelve)
                out += tok.width == 1 ? QStringLiteral("h") : QStringLiteral("hh");
            else
                out += tok.width == 1 ? QStringLiteral("H") : QStringLiteral("HH");
            break;
        case Kind::Minute:
            out += tok.width == 1 ? QStringLiteral("m") : QStringLiteral("mm");
            break;
        case Kind::Second:
            out += tok.width == 1 ? QStringLiteral("s") : QStringLiteral("ss");
            break;
        // Qt has no one-letter marker, so A/P becomes AM or PM here, where write() shows a single
        // letter.
        case Kind::AmPmUpper:
        case Kind::AmPmSystem:
        case Kind::APUpper:
            out += QStringLiteral("AP");
            break;
        case Kind::AmPmLower:
        case Kind::APLower:
            out += QStringLiteral("ap");
            break;
        case Kind::LongTime:
            out += QStringLiteral("h':'mm':'ss' 'AP");
            break;
        case Kind::GeneralDate:
            // A Qt pattern cannot depend on the value, so the time shows at midnight too, unlike
            // in write().
            out += QStringLiteral("M'/'d'/'yyyy' 'h':'mm':'ss' 'AP");
            break;
        // Qt's patterns have no field for these. They add nothing to the result, and only the
        // literals around them remain.
        case Kind::Weekday:
        case Kind::WeekOfYear:
        case Kind::Quarter:
        case Kind::DayOfYear:
            break;
        }
    }
    return out;
}

QLocale DateText::englishLocale()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

QString DateText::shortDate(const QDate& date)
{
    if (!date.isValid())
        return {};
    // Month and day are not padded but the year always has at least four digits: 3/5/2024.
    return QString::number(date.month()) + u'/' + QString::number(date.day()) + u'/'
         + QString::number(date.year()).rightJustified(4, u'0');
}

QString DateText::longTime(const QTime& time)
{
    if (!time.isValid())
        return {};
    // Hour 0 and hour 12 both become 12, and only the marker tells them apart: 00:05:09 gives
    // "12:05:09 AM".
    int h = time.hour() % 12;
    if (h == 0)
        h = 12;
    return QString::number(h) + u':' + twoDigits(time.minute()) + u':' + twoDigits(time.second())
         + (time.hour() >= 12 ? QStringLiteral(" PM") : QStringLiteral(" AM"));
}

QString DateText::generalDate(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return {};
    const QString date = shortDate(dateTime.date());
    // Midnight counts as having no time, so a real midnight cannot be told from a date alone in
    // the result.
    if (dateTime.time() == QTime(0, 0))
        return date;
    return date + u' ' + longTime(dateTime.time());
}
