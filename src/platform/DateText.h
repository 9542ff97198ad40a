#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <QTime>

// Dates as text. The database keeps dates as ISO text, "yyyy-MM-dd", and
// "yyyy-MM-dd HH:mm:ss" where a time of day is kept; on screen, in reports and
// in file names dates follow the classic Format patterns the program has
// always used ("MM/dd/yyyy", "mmm dd, yyyy", "DD-MM-YYYY", the DateFormat
// setting ...). Month and day names are always English and nothing here
// depends on the system locale.
//
// Pattern language (letters are not case-sensitive):
//   d, dd        day without / with leading zero
//   ddd, dddd    weekday name, "Mon" / "Monday"
//   ddddd        short date (M/d/yyyy); dddddd long date ("Monday, January 20, 2023")
//   w, ww        weekday number (1 = Sunday), week of the year
//   m, mm        month without / with leading zero, or the minute when it
//                follows an hour (h, hh) or is followed by seconds (s, ss),
//                separators in between allowed: "hh:mm" is hour and minute,
//                "mm/dd/yyyy" is month, day and year
//   mmm, mmmm    month name, "Jan" / "January"
//   q            quarter
//   y            day of the year; yy two-digit year; yyyy four-digit year
//   h, hh        hour (0-23, or 1-12 when the pattern has an AM/PM marker)
//   n, nn        minute; s, ss second
//   AM/PM am/pm  "AM"/"PM" in the case written; A/P a/p one letter; AMPM "AM"/"PM"
//   ttttt        long time (h:mm:ss AM); c general date (short date and, when
//                not midnight, long time)
//   /  :         date and time separators ("/" and ":")
//   "text", \x   literal text; any other character is copied as it stands
class DateText {
public:
    // ISO storage forms. An invalid date or date-time gives an empty text.
    static QString toIso(const QDate& date);
    static QString toIsoDateTime(const QDateTime& dateTime);
    // Strict readers of the storage forms. fromIso accepts "yyyy-MM-dd" and
    // takes the date of a "yyyy-MM-dd HH:mm:ss" text; fromIsoDateTime accepts
    // both forms ("T" may stand for the blank), a bare date meaning midnight,
    // in local time. Anything else, or an impossible day, gives an invalid
    // result.
    static QDate fromIso(QStringView text);
    static QDateTime fromIsoDateTime(QStringView text);

    // The date (at midnight) or date-time written by a pattern, see above.
    // An invalid date gives an empty text.
    static QString format(const QDate& date, QStringView pattern);
    static QString format(const QDateTime& dateTime, QStringView pattern);

    // Reads a typed date by a date pattern such as the DateFormat setting.
    // Strict: the whole text must match (blanks around it are ignored) and the
    // day must exist (31/02 is refused). Days and months may be typed with one
    // or two digits and month names in full or abbreviated, in any case.
    // Years: four digits (100 to 9999), or two digits under either "yy" or
    // "yyyy", read in the window 1930-2029 (00-29 are 2000-2029, 30-99 are
    // 1930-1999). The separators "/", "-" and "." stand for one another; a
    // blank in the pattern matches any run of blanks, a comma is optional.
    // A weekday name, when the pattern has one, must fit the date. Patterns
    // with time parts, quarters, week or day-of-year numbers are not read:
    // the result is an invalid date.
    static QDate parse(QStringView text, QStringView pattern);

    // Whether a typed text reads as a date, for searches: the DateFormat
    // pattern first, then ISO "yyyy-mm-dd", then the month-name forms
    // "d-mmm-yyyy", "mmm d, yyyy" and "d mmm yyyy". Invalid when none fits.
    static QDate readAsDate(QStringView text, QStringView dateFormat);

    // The pattern in the display-format language of Qt's date widgets
    // (QDateEdit::setDisplayFormat), with literals quoted. Give the widget
    // englishLocale() so that month names stay English. Weekday numbers,
    // week, quarter and day-of-year numbers have no Qt equivalent and are
    // left out.
    static QString toQtPattern(QStringView pattern);
    static QLocale englishLocale();

    // The system forms the program uses, fixed to the United States forms:
    // short date "M/d/yyyy" (1/20/2023), long time "h:mm:ss AM" (4:35:07 PM),
    // general date = short date, plus a blank and the long time when the time
    // is not midnight.
    static QString shortDate(const QDate& date);
    static QString longTime(const QTime& time);
    static QString generalDate(const QDateTime& dateTime);
};
