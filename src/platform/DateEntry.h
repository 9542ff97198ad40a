#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// A date typed part by part into a date box (DatePicker) whose pattern is
// made of numbers: a month, a day and a year with separators between them,
// as every DateFormat the preferences offer is. The box only hands its keys
// here and shows text(); these are the rules.
//
// - A digit replaces the part it is typed into (the part selected: the
//   first after Tab, the one under a click, the last after End), then goes
//   on filling it. A month or day is full at two digits, a year at four, in
//   a pattern of two year digits too; a full part hands on to the next.
// - Each part takes only what fits it: a month from 1 to 12, a day of that
//   month (February as in a leap year while the year may still come), a
//   year from FirstYear to LastYear. A digit that does not fit is refused
//   with the part's message, and the part goes back to what it held when
//   it was entered, selected: it never runs on into the next part, and no
//   part-typed value is left for a save to take.
// - A year typed in four digits is that year. Two digits (one in a pattern
//   of two year digits, shown as "0" and the digit) are read in a window
//   around today (Clock): from 80 years before its year to 19 after, so
//   that in 2026 "31" is 2031 and "99" is 1999. A year the box showed and
//   nobody typed keeps its century.
// - A separator moves to the next part (after a part that filled itself it
//   is taken as read); right after the first digits typed, it makes them
//   the first part, so that a whole date ("12/05/26") can be typed from any
//   part. A separator after a part that cannot be whole (a month 0, a year
//   of three digits) is refused with the part's message.
// - Backspace and Delete clear the part typed into (the part just filled,
//   when the typing has gone on to the next part by itself), and it stays
//   cleared until a digit is typed into it: the box then holds no date.
//   Once nothing typed is left, the typing is over (holdsTyping() false):
//   the box is as it was before it, and more presses leave it so.
// - A whole date pasted is read by the pattern (two-digit years in the same
//   window) and replaces every part.
class DateEntry {
public:
    // The years a date may have.
    static constexpr int FirstYear = 1900;
    static constexpr int LastYear = 2099;

    // The parts of `classicPattern` (DateText's pattern language); no parts
    // (byParts() false) when it is not a month, a day and a year in numbers
    // with separators between them.
    explicit DateEntry(const QString& classicPattern = QString());
    bool byParts() const { return !m_fields.isEmpty(); }
    int partCount() const { return int(m_fields.size()); }

    // Starts typing over `date`, the part `part` selected.
    void begin(const QDate& date, int part);
    // A digit (0-9) or a separator typed: the message refusing it, or
    // empty when it is taken.
    QString typeDigit(int digit);
    QString typeSeparator();
    // The part `part` selected (arrow keys, Home, End, a click); the part
    // left shows its digits as the pattern does.
    void selectPart(int part);
    // Backspace or Delete.
    void erase();
    // Whether any part holds digits typed since begin().
    bool holdsTyping() const { return m_state.typed != 0; }
    // The part being typed, left (the box left, Enter): one digit that is
    // the whole part is shown as the pattern shows it.
    void closePart();
    // The whole text selected: what is typed next starts again from the
    // first part, and may be a whole date.
    void restart();
    // A whole date pasted: false (nothing changed) when it is not a date of
    // the years taken.
    bool paste(const QString& text);

    // The text the box shows, and where the part typed into stands in it.
    QString text() const;
    int part() const { return m_state.part; }
    int partStart(int part) const;
    int partEnd(int part) const;
    // Whether the next digit replaces the part (it shows selected).
    bool partSelected() const { return m_state.fresh; }
    // The part of `text` (a text of this pattern) that `position` is in or
    // right after.
    int partAt(const QString& text, int position) const;

    // The date the parts make; invalid while they make none.
    QDate date() const;
    // A whole text read as a date by the pattern, two-digit years in the
    // window around today; invalid when it is none, or out of the years.
    QDate read(const QString& text) const;
    // The year two digits stand for, in the window around `today`.
    static int yearOfTwoDigits(int digits, const QDate& today);

private:
    enum class Kind { Month, Day, Year };
    struct Field {
        Kind kind;
        bool pad;  // a month or day shown with a leading zero
        int shown; // the digits of the year the pattern shows (2 or 4)
    };
    struct State {
        QStringList values;  // the digits of each part, as shown
        int year = -1;       // the year the year's digits stand for, once known (else read in the window)
        int part = 0;        // the part typed into
        bool fresh = true;   // the next digit replaces the part
        bool filled = false; // the part before filled itself: a separator now is taken as read
        bool runOpen = true; // nothing but digits typed yet: a separator makes them the first part
        int runStart = 0;
        QString run;
        QString entered; // the part as it was when it was entered
        int enteredYear = -1;
        bool enteredTyped = false;
        unsigned typed = 0; // the parts holding typed digits, one bit each
        int lastTyped = -1; // the part the last digit went into
    };

    void readFields(const QString& classicPattern);
    void enter(int part);
    bool isYear(int part) const { return m_fields.at(part).kind == Kind::Year; }
    bool full(int part, const QString& digits) const;
    QString refusal(int part, const QString& digits, bool whole) const;
    QString padded(int part, const QString& digits) const;
    // The part's digits, whole, shown as the pattern shows them.
    void finish(int part);
    int daysInMonthBefore(int part) const;
    QString rangeMessage() const;

    QString m_pattern;
    QList<Field> m_fields;
    QStringList m_separators; // before, between and after the parts
    State m_state;
    State m_begun; // as the typing began
};
