#include "platform/DateEntry.h"

#include "platform/Clock.h"
#include "platform/DateText.h"

namespace {

// A character that separates the parts of a typed date.
bool isSeparator(QChar c)
{
    return c.isPrint() && !c.isLetterOrNumber();
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

DateEntry::DateEntry(const QString& classicPattern) : m_pattern(classicPattern)
{
    readFields(classicPattern);
}

void DateEntry::readFields(const QString& classicPattern)
{
    // A pattern of a month, a day and a year in numbers, with separators
    // between them; anything else (names, times) has no parts.
    QList<Field> fields;
    QStringList separators{QString()};
    bool month = false, day = false, year = false;
    for (qsizetype i = 0; i < classicPattern.size();) {
        const QChar c = classicPattern.at(i).toLower();
        if (c == u'm' || c == u'd' || c == u'y') {
            qsizetype n = 0;
            while (i + n < classicPattern.size() && classicPattern.at(i + n).toLower() == c)
                ++n;
            if (c == u'y') {
                if ((n != 2 && n != 4) || year)
                    return;
                year = true;
                fields.append({Kind::Year, true, int(n)});
            } else {
                bool& seen = c == u'm' ? month : day;
                if (n > 2 || seen)
                    return;
                seen = true;
                fields.append({c == u'm' ? Kind::Month : Kind::Day, n == 2, 0});
            }
            separators.append(QString());
            i += n;
            continue;
        }
        if (c == u'"' || c == u'\\' || !isSeparator(c))
            return;
        separators.last() += classicPattern.at(i);
        ++i;
    }
    if (!(month && day && year))
        return;
    // Parts directly next to each other cannot be told apart while typed.
    for (qsizetype k = 1; k + 1 < separators.size(); ++k) {
        if (separators.at(k).isEmpty())
            return;
    }
    m_fields = fields;
    m_separators = separators;
}

void DateEntry::begin(const QDate& date, int part)
{
    State state;
    for (const Field& f : std::as_const(m_fields)) {
        int v = f.kind == Kind::Month ? date.month() : f.kind == Kind::Day ? date.day() : date.year();
        int digits = f.pad ? 2 : 1;
        if (f.kind == Kind::Year) {
            if (f.shown == 2)
                v %= 100;
            digits = f.shown;
        }
        state.values.append(QStringLiteral("%1").arg(v, digits, 10, QLatin1Char('0')));
    }
    state.year = date.year();
    m_state = state;
    enter(qBound(0, part, partCount() - 1));
    m_state.runStart = m_state.part;
    m_begun = m_state;
}

void DateEntry::enter(int part)
{
    State& s = m_state;
    s.part = part;
    s.fresh = true;
    s.entered = s.values.at(part);
    s.enteredYear = s.year;
    s.enteredTyped = s.typed & (1u << part);
}

bool DateEntry::full(int part, const QString& digits) const
{
    return digits.size() >= (isYear(part) ? 4 : 2);
}

int DateEntry::daysInMonthBefore(int part) const
{
    // A day of the month, where the month comes first; February as in a
    // leap year, since the year may be typed after it.
    for (int k = 0; k < part; ++k) {
        if (m_fields.at(k).kind == Kind::Month) {
            const int month = m_state.values.at(k).toInt();
            if (month >= 1 && month <= 12)
                return QDate(2000, month, 1).daysInMonth();
        }
    }
    return 31;
}

QString DateEntry::rangeMessage() const
{
    return QStringLiteral("Please type a year from %1 to %2.").arg(FirstYear).arg(LastYear);
}

QString DateEntry::refusal(int part, const QString& digits, bool whole) const
{
    // Why the digits do not fit the part; empty when they do. `whole`: the
    // digits are all the part will have.
    const Field& f = m_fields.at(part);
    const int v = digits.toInt();
    const int n = int(digits.size());
    switch (f.kind) {
    case Kind::Month:
        if (n > 2 || v > 12 || ((n == 2 || whole) && v < 1))
            return QStringLiteral("Please type a month from 1 to 12.");
        return QString();
    case Kind::Day: {
        const int most = daysInMonthBefore(part);
        if (n > 2 || v > most || ((n == 2 || whole) && v < 1))
            return QStringLiteral("Please type a day from 1 to %1.").arg(most);
        return QString();
    }
    case Kind::Year: {
        if (n > 4)
            return rangeMessage();
        if (n <= 2) {
            // Two digits are read in the window; one is a year only where
            // the pattern shows two digits of it.
            return whole && n == 1 && f.shown == 4 ? rangeMessage() : QString();
        }
        // Three or four digits: some year of the range must still start
        // with them.
        int low = v, high = v;
        for (int k = n; k < 4; ++k) {
            low = low * 10;
            high = high * 10 + 9;
        }
        if (high < FirstYear || low > LastYear || (whole && n != 4))
            return rangeMessage();
        return QString();
    }
    }
    return QString();
}

QString DateEntry::padded(int part, const QString& digits) const
{
    // A month or day the pattern pads, and one digit of a two-digit year
    // (read as the two digits shown: "6" is "06").
    const Field& f = m_fields.at(part);
    if (digits.size() == 1 && (f.kind == Kind::Year ? f.shown == 2 : f.pad))
        return QLatin1Char('0') + digits;
    return digits;
}

void DateEntry::finish(int part)
{
    State& s = m_state;
    const QString digits = s.values.at(part);
    if (!isYear(part)) {
        s.values[part] = padded(part, digits);
        return;
    }
    // A year of one or two digits is read in the window now, and shown as
    // the pattern shows a year; so is one of four digits.
    const int v = digits.toInt();
    s.year = digits.size() == 4 ? v : yearOfTwoDigits(v, Clock::today());
    s.values[part] = m_fields.at(part).shown == 4 ? QString::number(s.year)
                                                  : QStringLiteral("%1").arg(s.year % 100, 2, 10, QLatin1Char('0'));
}

QString DateEntry::typeDigit(int digit)
{
    State& s = m_state;
    const int part = s.part;
    const QString digits = (s.fresh ? QString() : s.values.at(part)) + QChar(u'0' + digit);
    const QString why = refusal(part, digits, false);
    if (!why.isEmpty()) {
        // Not taken: the part goes back to what it held when it was
        // entered, selected, and nothing typed runs on.
        s.values[part] = s.entered;
        if (isYear(part))
            s.year = s.enteredYear;
        s.typed = s.enteredTyped ? s.typed | (1u << part) : s.typed & ~(1u << part);
        s.fresh = true;
        s.filled = false;
        s.runOpen = false;
        return why;
    }
    s.values[part] = digits;
    if (isYear(part))
        s.year = -1;
    s.typed |= 1u << part;
    s.lastTyped = part;
    s.fresh = false;
    s.filled = false;
    if (s.runOpen)
        s.run += QChar(u'0' + digit);
    if (full(part, digits)) {
        finish(part);
        if (part + 1 < partCount()) {
            enter(part + 1);
        } else {
            // The last part filled: a further digit starts it afresh.
            s.fresh = true;
        }
        s.filled = true;
    }
    return QString();
}

QString DateEntry::typeSeparator()
{
    State& s = m_state;
    // Right after the first digits typed into the box: those digits are the
    // first part, and the date goes on from the second.
    if (s.runOpen && !s.run.isEmpty() && s.runStart > 0 && refusal(0, s.run, true).isEmpty()) {
        const QString run = s.run;
        s = m_begun;
        s.values[0] = run;
        if (isYear(0))
            s.year = -1;
        s.typed = 1u;
        finish(0);
        enter(1);
        s.runOpen = false;
        s.run.clear();
        return QString();
    }
    s.runOpen = false;
    if (s.filled) {
        // The part before filled itself: the separator is the one after it.
        s.filled = false;
        return QString();
    }
    const int part = s.part;
    if (!s.fresh) {
        const QString why = refusal(part, s.values.at(part), true);
        if (!why.isEmpty())
            return why;
        finish(part);
    }
    if (part + 1 < partCount())
        enter(part + 1);
    else
        s.fresh = true;
    return QString();
}

void DateEntry::closePart()
{
    State& s = m_state;
    if (s.fresh)
        return;
    const QString digits = s.values.at(s.part);
    if (digits.isEmpty() || !refusal(s.part, digits, true).isEmpty())
        return;
    finish(s.part);
}

void DateEntry::selectPart(int part)
{
    closePart();
    enter(qBound(0, part, partCount() - 1));
    m_state.filled = false;
    m_state.runOpen = false;
}

void DateEntry::erase()
{
    State& s = m_state;
    // The part just filled, when the typing has gone on by itself.
    if (s.fresh && s.filled && s.lastTyped >= 0)
        enter(s.lastTyped);
    s.values[s.part].clear();
    if (isYear(s.part))
        s.year = -1;
    s.typed &= ~(1u << s.part);
    s.entered.clear();
    s.enteredTyped = false;
    s.fresh = false;
    s.filled = false;
    s.runOpen = false;
}

void DateEntry::restart()
{
    State& s = m_state;
    enter(0);
    s.filled = false;
    s.runOpen = true;
    s.runStart = 0;
    s.run.clear();
    m_begun = s;
}

bool DateEntry::paste(const QString& text)
{
    const QDate date = read(text);
    if (!date.isValid())
        return false;
    const int at = m_state.values.isEmpty() ? 0 : m_state.part;
    begin(date, at);
    return true;
}

QString DateEntry::text() const
{
    QString out = m_separators.value(0);
    for (int k = 0; k < partCount(); ++k)
        out += m_state.values.value(k) + m_separators.value(k + 1);
    return out;
}

int DateEntry::partStart(int part) const
{
    int at = 0;
    for (int k = 0; k < part; ++k)
        at += int(m_separators.at(k).size() + m_state.values.value(k).size());
    return at + int(m_separators.at(part).size());
}

int DateEntry::partEnd(int part) const
{
    return partStart(part) + int(m_state.values.value(part).size());
}

int DateEntry::partAt(const QString& text, int position) const
{
    // A position past a separator is in the part that follows it.
    int part = 0;
    int at = int(m_separators.value(0).size());
    for (int k = 0; k < partCount(); ++k) {
        if (position >= at)
            part = k;
        // The digits of the part as the text shows them.
        while (at < text.size() && text.at(at).isDigit())
            ++at;
        while (at < text.size() && !text.at(at).isDigit())
            ++at;
    }
    return part;
}

QDate DateEntry::date() const
{
    int day = 0, month = 0, year = 0;
    for (int k = 0; k < partCount(); ++k) {
        const QString& digits = m_state.values.at(k);
        if (digits.isEmpty() || !refusal(k, digits, true).isEmpty())
            return QDate();
        const int v = digits.toInt();
        switch (m_fields.at(k).kind) {
        case Kind::Month:
            month = v;
            break;
        case Kind::Day:
            day = v;
            break;
        case Kind::Year:
            if (digits.size() == 4)
                year = v;
            else if (m_state.year >= 0 && m_state.year % 100 == v)
                year = m_state.year;
            else
                year = yearOfTwoDigits(v, Clock::today());
            break;
        }
    }
    const QDate date(year, month, day);
    if (!date.isValid() || year < FirstYear || year > LastYear)
        return QDate();
    return date;
}

QDate DateEntry::read(const QString& text) const
{
    QDate date = DateText::parse(text, m_pattern);
    if (date.isValid() && byParts()) {
        // A year of two digits is read in the window, as a typed one is.
        QStringList runs;
        bool inRun = false;
        for (const QChar c : text) {
            if (isAsciiDigit(c)) {
                if (!inRun)
                    runs.append(QString());
                runs.last() += c;
            }
            inRun = isAsciiDigit(c);
        }
        for (int k = 0; k < partCount() && runs.size() == partCount(); ++k) {
            if (isYear(k) && runs.at(k).size() <= 2)
                date = QDate(yearOfTwoDigits(runs.at(k).toInt(), Clock::today()), date.month(), date.day());
        }
    }
    if (!date.isValid() || date.year() < FirstYear || date.year() > LastYear)
        return QDate();
    return date;
}

int DateEntry::yearOfTwoDigits(int digits, const QDate& today)
{
    const int first = today.year() - 80;
    return first + ((digits % 100) - first % 100 + 100) % 100;
}
