/*
 * Checks the text forms of dates and times that DateText writes and reads: fixed ISO text, text
 * shaped by a pattern, and the same pattern translated for Qt's widgets. A slot ending in _data
 * fills a table, and Qt Test then runs the slot of the same name without that ending once per row,
 * so column names and types must match the QFETCH lines. Where reading is tested, an invalid date
 * as the expected value means the text must be refused. The tests build their own values and can
 * run in any order; the one process-wide setting changed, the default locale, is put back.
 */
#include "platform/DateText.h"

#include <QDateEdit>
#include <QTest>

// Qt Test finds the tests by name through the meta-object, so a helper placed under private slots
// would itself be run as a test.
class tst_DateText : public QObject {
    Q_OBJECT
private slots:
    void iso_data();
    void iso();
    void isoInvalid_data();
    void isoInvalid();
    void isoDateTime();
    void formatDate_data();
    void formatDate();
    void formatDateTime_data();
    void formatDateTime();
    void formatIgnoresSystemLocale();
    void parse_data();
    void parse();
    void formatParseRoundTrip_data();
    void formatParseRoundTrip();
    void readAsDate_data();
    void readAsDate();
    void toQtPattern_data();
    void toQtPattern();
    void qtPatternShowsSameText_data();
    void qtPatternShowsSameText();
    void systemForms();
};

void tst_DateText::iso_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QDate(2026, 12, 10) << "2026-12-10";
    QTest::newRow("padded") << QDate(2024, 1, 5) << "2024-01-05";
    QTest::newRow("leap day") << QDate(2024, 2, 29) << "2024-02-29";
    // Year 999 is padded to four digits, which keeps the text at a fixed width.
    QTest::newRow("early year") << QDate(999, 3, 4) << "0999-03-04";
}

void tst_DateText::iso()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QCOMPARE(DateText::toIso(date), text);
    QCOMPARE(DateText::fromIso(text), date);
    // fromIso also takes text with a time and drops that time. The time must still be valid, as
    // the "bad time" row of isoInvalid_data shows.
    QCOMPARE(DateText::fromIso(text + QStringLiteral(" 13:45:00")), date);
}

// Each row goes through both fromIso and fromIsoDateTime, so add only text that both must refuse.
void tst_DateText::isoInvalid_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("no leap day") << "2023-02-29";
    QTest::newRow("day 31 of 30") << "2024-04-31";
    QTest::newRow("month 13") << "2024-13-01";
    // ISO text needs two digits for the month, unlike parse(), which takes 3/4/2024 under
    // MM/dd/yyyy.
    QTest::newRow("short day") << "2024-1-05";
    QTest::newRow("slashes") << "2024/01/05";
    QTest::newRow("us form") << "01/05/2024";
    QTest::newRow("letters") << "2024-0a-05";
    // The date part is fine by itself; hour 25 makes the whole text invalid, even for fromIso,
    // which would not return the time.
    QTest::newRow("bad time") << "2024-01-05 25:00:00";
    QTest::newRow("trailing") << "2024-01-05x";
    // QDate has no year 0, so this text has the right shape but names no date.
    QTest::newRow("year zero") << "0000-01-01";
}

void tst_DateText::isoInvalid()
{
    QFETCH(QString, text);
    QVERIFY(!DateText::fromIso(text).isValid());
    QVERIFY(!DateText::fromIsoDateTime(text).isValid());
}

void tst_DateText::isoDateTime()
{
    const QDateTime dt(QDate(2026, 12, 10), QTime(4, 35, 7));
    QCOMPARE(DateText::toIsoDateTime(dt), QStringLiteral("2026-12-10 04:35:07"));
    QCOMPARE(DateText::fromIsoDateTime(u"2026-12-10 04:35:07"), dt);
    // Reading takes either a blank or a T between date and time, while writing uses the blank.
    QCOMPARE(DateText::fromIsoDateTime(u"2026-12-10T04:35:07"), dt);
    // A date without a time reads as midnight of that day.
    QCOMPARE(DateText::fromIsoDateTime(u"2026-12-10"), QDateTime(QDate(2026, 12, 10), QTime(0, 0)));
    // Invalid values become empty text, and empty text reads back as invalid, so a missing date
    // survives storage in both directions.
    QCOMPARE(DateText::toIso(QDate()), QString());
    QCOMPARE(DateText::toIsoDateTime(QDateTime()), QString());
}

void tst_DateText::formatDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    const QDate jan20(2023, 1, 20);  // a Friday
    const QDate dec1(2026, 12, 1);   // a Tuesday
    const QDate mar7(2025, 3, 7);
    QTest::newRow("MM/dd/yyyy") << jan20 << "MM/dd/yyyy" << "01/20/2023";
    QTest::newRow("dd/MM/yyyy") << jan20 << "dd/MM/yyyy" << "20/01/2023";
    QTest::newRow("MM/dd/yy") << jan20 << "MM/dd/yy" << "01/20/23";
    QTest::newRow("dd/MM/yy") << jan20 << "dd/MM/yy" << "20/01/23";
    // Upper and lower case mean the same here: mm is the month unless the tokens around it make it
    // minutes, as formatDateTime_data shows.
    QTest::newRow("mm is month") << jan20 << "mm/dd/yyyy" << "01/20/2023";
    QTest::newRow("mmm dd, yyyy") << dec1 << "mmm dd, yyyy" << "Dec 01, 2026";
    QTest::newRow("mmmm dd, yyyy") << jan20 << "mmmm dd, yyyy" << "January 20, 2023";
    QTest::newRow("DD-MM-YYYY") << mar7 << "DD-MM-YYYY" << "07-03-2025";
    QTest::newRow("yyyy-mm-dd") << mar7 << "yyyy-mm-dd" << "2025-03-07";
    QTest::newRow("dd-mmm-yyyy") << dec1 << "dd-mmm-yyyy" << "01-Dec-2026";
    // Letters that are no token pass through unchanged, so LOG_ stays and only DD, MM and YY are
    // replaced.
    QTest::newRow("LOG_DDMMYY") << QDate(2026, 12, 10) << "LOG_DDMMYY" << "LOG_101226";
    QTest::newRow("single digits") << mar7 << "m/d/yyyy" << "3/7/2025";
    QTest::newRow("weekday names") << jan20 << "ddd dddd" << "Fri Friday";
    // The length of a run of d selects the form: one or two give the day, three or four the
    // weekday name, five the short date, six the long date.
    QTest::newRow("short date") << mar7 << "ddddd" << "3/7/2025";
    QTest::newRow("long date") << jan20 << "dddddd" << "Friday, January 20, 2023";
    // December falls in quarter (12 - 1) / 3 + 1 = 4. The months before it have 334 days in 2026,
    // so 1 December is day 335.
    QTest::newRow("quarter, day of year") << dec1 << "q y" << "4 335";
    // Weekdays count from Sunday as 1, so Friday is 6, whereas QDate::dayOfWeek() gives 5.
    QTest::newRow("weekday number") << jan20 << "w" << "6";
    // The week holding 1 January is week 1. This Sunday would be in week 52 of 2022 by
    // QDate::weekNumber(), so that function can't replace ww.
    QTest::newRow("week of year") << QDate(2023, 1, 1) << "ww" << "1";
    // Without the quotes the D and y of Day would be read as tokens.
    QTest::newRow("quoted literal") << mar7 << "\"Day\" d" << "Day 7";
    QTest::newRow("escaped literal") << mar7 << "\\d d" << "d 7";
    QTest::newRow("time parts at midnight") << mar7 << "yyyy-mm-dd hh:nn:ss" << "2025-03-07 00:00:00";
    // The general form leaves the time out at midnight, unlike explicit time tokens, which print
    // zeros in the row above.
    QTest::newRow("general date at midnight") << mar7 << "c" << "3/7/2025";
    QTest::newRow("all month names") << QDate(2024, 9, 30) << "mmm mmmm" << "Sep September";
}

void tst_DateText::formatDate()
{
    QFETCH(QDate, date);
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QCOMPARE(DateText::format(date, pattern), text);
}

void tst_DateText::formatDateTime_data()
{
    QTest::addColumn<QDateTime>("dateTime");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    const QDateTime morning(QDate(2026, 12, 10), QTime(4, 35, 7));
    const QDateTime afternoon(QDate(2026, 12, 10), QTime(16, 5, 9));
    const QDateTime midnight(QDate(2026, 12, 10), QTime(0, 0, 0));
    const QDateTime noon(QDate(2026, 12, 10), QTime(12, 0, 0));
    // A marker anywhere in the pattern switches the hours to the 12-hour clock, even when it comes
    // after them. In the next row 16 becomes 04 because of it. The mm after hh means minutes here,
    // while the one after dd is the month.
    QTest::newRow("log line morning") << morning << "dd-MM-yyyy hh:mm:ss AMPM" << "10-12-2026 04:35:07 AM";
    QTest::newRow("log line afternoon") << afternoon << "dd-MM-yyyy hh:mm:ss AMPM" << "10-12-2026 04:05:09 PM";
    QTest::newRow("midnight is 12 AM") << midnight << "h:nn AM/PM" << "12:00 AM";
    // The case of the marker in the pattern decides the case of the output.
    QTest::newRow("noon is 12 PM") << noon << "h:nn am/pm" << "12:00 pm";
    QTest::newRow("a/p") << afternoon << "h A/P a/p" << "4 P p";
    QTest::newRow("24 hour without marker") << afternoon << "hh:mm:ss" << "16:05:09";
    // With no hour before it, mm is still minutes because ss follows: 16:05:09 gives 05:09, not
    // 12:09.
    QTest::newRow("minute before seconds") << afternoon << "mm:ss" << "05:09";
    // Both meanings in one pattern: mm next to dd is the month, and nn is the minutes.
    QTest::newRow("month stays month") << afternoon << "mm/dd hh:nn" << "12/10 16:05";
    QTest::newRow("long time") << afternoon << "ttttt" << "4:05:09 PM";
    QTest::newRow("general date") << afternoon << "c" << "12/10/2026 4:05:09 PM";
}

void tst_DateText::formatDateTime()
{
    QFETCH(QDateTime, dateTime);
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QCOMPARE(DateText::format(dateTime, pattern), text);
}

void tst_DateText::formatIgnoresSystemLocale()
{
    // A default-constructed QLocale is a copy of the current default, kept for restoring.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const QString text = DateText::format(QDate(2023, 2, 1), u"dddd mmmm dd, yyyy");
    // Restore before comparing: a failed QCOMPARE returns from the function at once and would
    // leave French set for the tests that follow.
    QLocale::setDefault(saved);
    QCOMPARE(text, QStringLiteral("Wednesday February 01, 2023"));
    QCOMPARE(DateText::format(QDate(), u"MM/dd/yyyy"), QString());
}

void tst_DateText::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QDate>("date");  // invalid: refused
    const QDate none;
    // The four offered settings and the old default.
    QTest::newRow("MM/dd/yyyy") << "01/20/2023" << "MM/dd/yyyy" << QDate(2023, 1, 20);
    QTest::newRow("dd/MM/yyyy") << "20/01/2023" << "dd/MM/yyyy" << QDate(2023, 1, 20);
    QTest::newRow("MM/dd/yy") << "01/20/23" << "MM/dd/yy" << QDate(2023, 1, 20);
    QTest::newRow("dd/MM/yy") << "20/01/23" << "dd/MM/yy" << QDate(2023, 1, 20);
    // The same text gives two different dates in this row and the next, so only the pattern
    // decides the order, never the values.
    QTest::newRow("day-first reads day first") << "03/04/2024" << "dd/MM/yyyy" << QDate(2024, 4, 3);
    QTest::newRow("month-first reads month first") << "03/04/2024" << "MM/dd/yyyy" << QDate(2024, 3, 4);
    QTest::newRow("one-digit day and month") << "3/4/2024" << "MM/dd/yyyy" << QDate(2024, 3, 4);
    QTest::newRow("one-digit day first") << "3/4/2024" << "dd/MM/yyyy" << QDate(2024, 4, 3);
    QTest::newRow("blanks around") << "  01/20/2023 " << "MM/dd/yyyy" << QDate(2023, 1, 20);
    // Slash, dash and dot stand in for one another, but a colon doesn't; see "wrong separator".
    QTest::newRow("dash for slash") << "01-20-2023" << "MM/dd/yyyy" << QDate(2023, 1, 20);
    QTest::newRow("dot for slash") << "20.01.2023" << "dd/MM/yyyy" << QDate(2023, 1, 20);
    // Years.
    QTest::newRow("four-digit year under yy") << "01/20/2023" << "MM/dd/yy" << QDate(2023, 1, 20);
    QTest::newRow("two-digit year under yyyy") << "01/20/23" << "MM/dd/yyyy" << QDate(2023, 1, 20);
    // Two-digit years 00 to 29 belong to the 2000s and 30 to 99 to the 1900s. This row and the
    // next sit on either side of the border.
    QTest::newRow("window 29") << "01/01/29" << "MM/dd/yy" << QDate(2029, 1, 1);
    QTest::newRow("window 30") << "01/01/30" << "MM/dd/yy" << QDate(1930, 1, 1);
    QTest::newRow("window 99") << "12/31/99" << "MM/dd/yy" << QDate(1999, 12, 31);
    // Also proves the century: 1900 was no leap year, so 29 February would be refused there.
    QTest::newRow("window 00") << "29/02/00" << "dd/MM/yy" << QDate(2000, 2, 29);
    QTest::newRow("three-digit year") << "01/20/023" << "MM/dd/yyyy" << none;
    QTest::newRow("one-digit year") << "01/20/3" << "MM/dd/yy" << none;
    // Four digits are taken literally and not moved into the two-digit window, so 0099 doesn't
    // become 1999.
    QTest::newRow("year below 100") << "01/20/0099" << "MM/dd/yyyy" << none;
    // Impossible days.
    QTest::newRow("31 February") << "31/02/2024" << "dd/MM/yyyy" << none;
    QTest::newRow("30 February") << "02/30/2024" << "MM/dd/yyyy" << none;
    QTest::newRow("29 February non-leap") << "29/02/2023" << "dd/MM/yyyy" << none;
    QTest::newRow("29 February leap") << "29/02/2024" << "dd/MM/yyyy" << QDate(2024, 2, 29);
    QTest::newRow("31 April") << "04/31/2024" << "MM/dd/yyyy" << none;
    // The text would be valid day first, but parse() doesn't swap day and month to rescue it.
    QTest::newRow("month 13") << "13/01/2024" << "MM/dd/yyyy" << none;
    QTest::newRow("day 0") << "01/00/2024" << "MM/dd/yyyy" << none;
    // Malformed text.
    QTest::newRow("empty") << "" << "MM/dd/yyyy" << none;
    QTest::newRow("missing year") << "01/20" << "MM/dd/yyyy" << none;
    QTest::newRow("trailing text") << "01/20/2023x" << "MM/dd/yyyy" << none;
    QTest::newRow("three-digit day") << "001/20/2023" << "MM/dd/yyyy" << none;
    QTest::newRow("letters") << "ab/cd/efgh" << "MM/dd/yyyy" << none;
    QTest::newRow("number only") << "12" << "MM/dd/yyyy" << none;
    QTest::newRow("wrong separator") << "01:20:2023" << "MM/dd/yyyy" << none;
    // Month names.
    QTest::newRow("mmm dd, yyyy") << "Dec 01, 2026" << "mmm dd, yyyy" << QDate(2026, 12, 1);
    QTest::newRow("mmm without comma") << "dec 1 2026" << "mmm dd, yyyy" << QDate(2026, 12, 1);
    QTest::newRow("mmmm dd, yyyy") << "January 20, 2023" << "mmmm dd, yyyy" << QDate(2023, 1, 20);
    QTest::newRow("full name under mmm") << "January 20, 2023" << "mmm dd, yyyy" << QDate(2023, 1, 20);
    QTest::newRow("dd-mmm-yyyy") << "01-Dec-2026" << "dd-mmm-yyyy" << QDate(2026, 12, 1);
    QTest::newRow("unknown month") << "01-Dek-2026" << "dd-mmm-yyyy" << none;
    QTest::newRow("weekday fits") << "Fri 20/01/2023" << "ddd dd/mm/yyyy" << QDate(2023, 1, 20);
    // A weekday in the text is checked against the date, and 20 January 2023 is a Friday.
    QTest::newRow("weekday does not fit") << "Mon 20/01/2023" << "ddd dd/mm/yyyy" << none;
    // Upper-case patterns and packed digits.
    QTest::newRow("DD-MM-YYYY") << "07-03-2025" << "DD-MM-YYYY" << QDate(2025, 3, 7);
    QTest::newRow("packed DDMMYY") << "101226" << "DDMMYY" << QDate(2026, 12, 10);
    QTest::newRow("packed yyyymmdd") << "20250307" << "yyyymmdd" << QDate(2025, 3, 7);
    // Without separators each part needs its full width; five digits could be split in more than
    // one way.
    QTest::newRow("packed too short") << "10126" << "DDMMYY" << none;
    QTest::newRow("ISO pattern") << "2025-03-07" << "yyyy-mm-dd" << QDate(2025, 3, 7);
    // Patterns that cannot be read.
    QTest::newRow("time in pattern") << "01/20/2023 10:00" << "MM/dd/yyyy hh:nn" << none;
    QTest::newRow("empty pattern") << "01/20/2023" << "" << none;
}

void tst_DateText::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QDate, date);
    QCOMPARE(DateText::parse(text, pattern), date);
}

void tst_DateText::formatParseRoundTrip_data()
{
    QTest::addColumn<QString>("pattern");
    // Two-digit years can be in this list because the tested years, 2023 and 2024, lie inside the
    // window that parse() maps to the 2000s.
    for (const char* p : {"MM/dd/yyyy", "dd/MM/yyyy", "MM/dd/yy", "dd/MM/yy", "mmm dd, yyyy", "mmmm dd, yyyy",
                          "DD-MM-YYYY", "dd-mmm-yyyy", "yyyy-mm-dd", "m/d/yyyy"})
        QTest::newRow(p) << QString::fromLatin1(p);
}

void tst_DateText::formatParseRoundTrip()
{
    QFETCH(QString, pattern);
    // Every day of two years (one of them leap) reads back as itself.
    for (QDate d(2023, 1, 1); d <= QDate(2024, 12, 31); d = d.addDays(1)) {
        const QString text = DateText::format(d, pattern);
        // A plain comparison with QFAIL lets the message name both the day and the text written
        // for it.
        if (DateText::parse(text, pattern) != d)
            QFAIL(qPrintable(QStringLiteral("%1 written as %2").arg(d.toString(Qt::ISODate), text)));
    }
}

void tst_DateText::readAsDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<QDate>("date");
    QTest::newRow("setting") << "03/04/2024" << "dd/MM/yyyy" << QDate(2024, 4, 3);
    // ISO text and dates with a month name are read even when they don't fit the given format,
    // since their order is clear without it.
    QTest::newRow("iso") << "2024-04-03" << "MM/dd/yy" << QDate(2024, 4, 3);
    QTest::newRow("month name") << "3-Apr-2024" << "MM/dd/yy" << QDate(2024, 4, 3);
    QTest::newRow("month name first") << "April 3, 2024" << "MM/dd/yy" << QDate(2024, 4, 3);
    QTest::newRow("day month year") << "3 Apr 2024" << "MM/dd/yy" << QDate(2024, 4, 3);
    // A bare number must stay a non-date, so that callers can tell such text from a real date.
    QTest::newRow("check number") << "12" << "MM/dd/yy" << QDate();
    QTest::newRow("words") << "retainer" << "MM/dd/yy" << QDate();
    QTest::newRow("impossible") << "02/30/2024" << "MM/dd/yyyy" << QDate();
}

void tst_DateText::readAsDate()
{
    QFETCH(QString, text);
    QFETCH(QString, dateFormat);
    QFETCH(QDate, date);
    QCOMPARE(DateText::readAsDate(text, dateFormat), date);
}

void tst_DateText::toQtPattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("qt");
    // Separators are put in quotes so that Qt shows them as they are.
    QTest::newRow("MM/dd/yyyy") << "MM/dd/yyyy" << "MM'/'dd'/'yyyy";
    QTest::newRow("dd/MM/yy") << "dd/MM/yy" << "dd'/'MM'/'yy";
    QTest::newRow("mm is month") << "mm/dd/yyyy" << "MM'/'dd'/'yyyy";
    QTest::newRow("upper case") << "DD-MM-YYYY" << "dd'-'MM'-'yyyy";
    QTest::newRow("month names") << "mmm dd, yyyy" << "MMM' 'dd', 'yyyy";
    QTest::newRow("time 12h") << "hh:nn AM/PM" << "hh':'mm' 'AP";
    // Qt tells minutes from months by case, so this mm stays lower case after an hour. HH asks for
    // the 24-hour clock, as no marker is present.
    QTest::newRow("time 24h") << "hh:mm" << "HH':'mm";
    // The quoted text is an apostrophe followed by o. Inside a Qt literal an apostrophe is
    // doubled, giving an opening quote, two for the apostrophe, o and a closing quote.
    QTest::newRow("literal quote") << "dd\"'o\"" << "dd'''o'";
}

void tst_DateText::toQtPattern()
{
    QFETCH(QString, pattern);
    QFETCH(QString, qt);
    QCOMPARE(DateText::toQtPattern(pattern), qt);
}

void tst_DateText::qtPatternShowsSameText_data()
{
    QTest::addColumn<QString>("pattern");
    for (const char* p : {"MM/dd/yyyy", "dd/MM/yyyy", "MM/dd/yy", "dd/MM/yy", "mm/dd/yyyy", "mmm dd, yyyy",
                          "mmmm dd, yyyy", "dd-mmm-yyyy", "DD-MM-YYYY"})
        QTest::newRow(p) << QString::fromLatin1(p);
}

void tst_DateText::qtPatternShowsSameText()
{
    // A date picker given the translated pattern shows what format() writes.
    QFETCH(QString, pattern);
    QDateEdit edit;
    // The widget takes month names from its own locale, so it needs the English one to match
    // format() on any machine.
    edit.setLocale(DateText::englishLocale());
    edit.setDisplayFormat(DateText::toQtPattern(pattern));
    const QDate d(2026, 12, 1);
    edit.setDate(d);
    QCOMPARE(edit.text(), DateText::format(d, pattern));
}

void tst_DateText::systemForms()
{
    QCOMPARE(DateText::shortDate(QDate(2023, 1, 20)), QStringLiteral("1/20/2023"));
    QCOMPARE(DateText::shortDate(QDate(2026, 12, 10)), QStringLiteral("12/10/2026"));
    // Hour 0 shows as 12 AM. Hours aren't padded, as 4:35:07 PM below shows, but minutes and
    // seconds are.
    QCOMPARE(DateText::longTime(QTime(0, 5, 9)), QStringLiteral("12:05:09 AM"));
    QCOMPARE(DateText::longTime(QTime(16, 35, 7)), QStringLiteral("4:35:07 PM"));
    QCOMPARE(DateText::generalDate(QDateTime(QDate(2023, 1, 20), QTime(0, 0))), QStringLiteral("1/20/2023"));
    QCOMPARE(DateText::generalDate(QDateTime(QDate(2023, 1, 20), QTime(9, 1, 2))),
             QStringLiteral("1/20/2023 9:01:02 AM"));
    // The short date reads back by its own pattern.
    QCOMPARE(DateText::parse(DateText::shortDate(QDate(2023, 1, 20)), u"m/d/yyyy"), QDate(2023, 1, 20));
}

// With Qt Widgets in the build this creates a QApplication, which the QDateEdit above needs before
// it can be constructed.
QTEST_MAIN(tst_DateText)
#include "tst_DateText.moc"
