/*
 * Runs DateEntry without any widget: a table of key scripts is replayed against a fresh entry, and
 * the refusals, final text and final date are compared with the row. The date patterns share one
 * set of rows, and each row spells its keys and results in the order its pattern puts month and
 * day. Today's date is faked for the replay, because the century of a two-digit year depends on
 * it. Smaller tests check that century rule by itself and the patterns that cannot be typed part
 * by part.
 */
#include "platform/Clock.h"
#include "platform/DateEntry.h"
#include "platform/DateText.h"

#include <QtTest>

namespace {

const QString MonthRefused = QStringLiteral("Please type a month from 1 to 12.");
const QString YearRefused = QStringLiteral("Please type a year from 1900 to 2099.");
// DateEntry::paste() answers with a bool and no message, so typing() records this marker when it
// returns false. That lets a refused paste stand in the same ordered list as refused digits.
const QString PasteRefused = QStringLiteral("(paste refused)");

// The limit is a parameter because it follows the month already in the box: 31 for December, 30
// for April, 29 for February.
QString dayRefused(int most)
{
    return QStringLiteral("Please type a day from 1 to %1.").arg(most);
}

} // namespace

// The rules of a date typed part by part, in each pattern the preferences
// offer: the box shows 15 December 2026, today is 17 December 2026, and
// the typing starts in the first part (as after Tab).
class tst_DateEntry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with the slot of the same name plus _data, and runs the test once for
    // each row added there. Renaming one without the other breaks the pair.
    void typing_data();
    void typing();
    void twoDigitYearsAroundToday_data();
    void twoDigitYearsAroundToday();
    void patternsWithoutParts();
};

// Builds the rows for typing(). Values are streamed in the order the columns are added here, and
// typing() fetches them by these names, so a column that is added or moved needs the same change
// in each row.
void tst_DateEntry::typing_data()
{
    QTest::addColumn<QString>("pattern");
    // Digits and separators as typed; {End}, {Home}, {Left}, {Right} select
    // a part, {BS} and {Del} are Backspace and Delete, {Paste:text} pastes.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("refusals"); // said at once, in order
    QTest::addColumn<QString>("text");         // once the part typed into is left
    QTest::addColumn<QDate>("date");           // invalid: the parts make no date
    struct Pattern {
        const char* pattern;
        // Selects which of two spellings a row uses, so one row can state the same case for both
        // orders of month and day.
        bool monthFirst;
        bool fullYear;
    };
    for (const Pattern& p : {Pattern{"MM/dd/yy", true, false}, Pattern{"MM/dd/yyyy", true, true},
                             Pattern{"dd/MM/yy", false, false}, Pattern{"dd/MM/yyyy", false, true}}) {
        const QString pattern = QString::fromLatin1(p.pattern);
        const auto shown = [&](const QDate& d) { return DateText::format(d, pattern); };
        // The pattern is already streamed as the first column, so a row goes on with its keys,
        // refusals, text and date. The tag includes the pattern because the same row names come
        // back for each one.
        const auto row = [&](const char* name) -> QTestData& {
            return QTest::addRow("%s %s", p.pattern, name) << pattern;
        };
        // Takes the month-first spelling, then the day-first one. It serves for key scripts as
        // well as for expected text.
        const auto date = [&](const char* monthFirst, const char* dayFirst) {
            return QString::fromLatin1(p.monthFirst ? monthFirst : dayFirst);
        };
        // Must equal the date typing() passes to begin(); rows that expect an untouched box
        // compare with it.
        const QDate before(2026, 12, 15);
        const QStringList none;
        const QString year26 = QLatin1String(p.fullYear ? "2026" : "26");

        // Years.
        row("End and two digits") << "{End}25" << none << shown(QDate(2025, 12, 15)) << QDate(2025, 12, 15);
        row("a four-digit year") << "{End}2031" << none << shown(QDate(2031, 12, 15)) << QDate(2031, 12, 15);
        // A two-digit pattern shows 31 for 1931 and for 2031 alike, so there only the date column
        // proves that the century was kept.
        row("a four-digit year of the last century")
            << "{End}1931" << none << shown(QDate(1931, 12, 15)) << QDate(1931, 12, 15);
        row("a whole date with a four-digit year")
            << date("12/10/2031", "10/12/2031") << none << shown(QDate(2031, 12, 10)) << QDate(2031, 12, 10);
        // 21 alone would be a good year, 2021. The third digit makes 210, which can only lead to
        // 2100 or later, so it is refused and the year returns to 2026 instead of staying at 21.
        row("a four-digit year past the range") << "{End}210" << QStringList{YearRefused} << shown(before) << before;
        // 18 passes as two digits, but 189 can only become 1890 to 1899, below the lowest year of
        // 1900.
        row("a four-digit year before the range") << "{End}189" << QStringList{YearRefused} << shown(before) << before;
        row("two digits after today") << "{End}31" << none << shown(QDate(2031, 12, 15)) << QDate(2031, 12, 15);
        row("two digits of the last century") << "{End}99" << none << shown(QDate(1999, 12, 15)) << QDate(1999, 12, 15);
        row("two digits, 19 years on") << "{End}45" << none << shown(QDate(2045, 12, 15)) << QDate(2045, 12, 15);
        // With today in 2026 the two digits cover 1946 to 2045. This row and the one above stand
        // on either side of the edge: 45 is 2045, 46 is 1946.
        row("two digits, 80 years back") << "{End}46" << none << shown(QDate(1946, 12, 15)) << QDate(1946, 12, 15);
        if (p.fullYear) {
            // A four-digit pattern does not complete a short year: the 6 stays as typed and the
            // parts make no date.
            row("one digit of a four-digit year") << "{End}6" << none << date("12/15/6", "15/12/6") << QDate();
            row("three digits of a year") << "{End}202" << none << date("12/15/202", "15/12/202") << QDate();
        } else {
            // One digit left in the year is read as the two the box shows.
            row("one digit of the year") << "{End}6" << none << shown(QDate(2006, 12, 15)) << QDate(2006, 12, 15);
            // Moving to another part closes the year just as leaving the box does, so 6 becomes 06
            // here too.
            row("one digit of the year, then a part before it")
                << "{End}6{Left}" << none << shown(QDate(2006, 12, 15)) << QDate(2006, 12, 15);
        }

        // Days and months, each typed in full.
        row("an impossible day typed in full")
            << date("12/45/26", "45/12/26") << QStringList{dayRefused(31)} << shown(before) << before;
        // The refused 13 puts the month back to 12 and the rest of the script goes on from there.
        // Month first, the 12 after the separator is the day; day first, the day was already 12.
        // Both end on 12 December.
        row("an impossible month typed in full") << date("13/12/26", "12/13/26") << QStringList{MonthRefused}
                                                 << shown(QDate(2026, 12, 12)) << QDate(2026, 12, 12);
        row("a digit refused in the first part")
            << date("13", "32") << QStringList{p.monthFirst ? MonthRefused : dayRefused(31)} << shown(before) << before;
        row("a digit refused in the second part")
            << date("{Right}32", "{Right}13") << QStringList{p.monthFirst ? dayRefused(31) : MonthRefused}
            << shown(before) << before;
        // After a refusal the part starts afresh. In 134 the 3 is refused and the 4 becomes the
        // month, April; in 324 the 2 is refused and the 4 becomes the day.
        row("a refused digit, then one that fits")
            << date("134", "324") << QStringList{p.monthFirst ? MonthRefused : dayRefused(31)}
            << (p.monthFirst ? shown(QDate(2026, 4, 15)) : shown(QDate(2026, 12, 4)))
            << (p.monthFirst ? QDate(2026, 4, 15) : QDate(2026, 12, 4));
        if (p.monthFirst) {
            // The limit is 29 although the year shown, 2026, has no 29 February: the year may
            // still be typed after the day. The refused 30 returns the day to 15.
            row("a day of that month") << "2/30" << QStringList{dayRefused(29)} << shown(QDate(2026, 2, 15))
                                       << QDate(2026, 2, 15);
            row("a day of a month of 30")
                << "04/31" << QStringList{dayRefused(30)} << shown(QDate(2026, 4, 15)) << QDate(2026, 4, 15);
        }
        // 29 fits February in some year, so no digit is refused. Only the complete date fails, and
        // it shows as an invalid QDate with the text kept.
        row("a day and month that make no date")
            << date("2/29/27", "29/2/27") << none
            << (p.fullYear ? date("02/29/2027", "29/02/2027") : date("02/29/27", "29/02/27")) << QDate();
        row("one digit that is the whole part")
            << "7" << none << (p.monthFirst ? shown(QDate(2026, 7, 15)) : shown(QDate(2026, 12, 7)))
            << (p.monthFirst ? QDate(2026, 7, 15) : QDate(2026, 12, 7));
        row("a whole date") << date("1/5/27", "5/1/27") << none << shown(QDate(2027, 1, 5)) << QDate(2027, 1, 5);
        // The typing starts in the year, yet the separators make it a whole date: 01 and 05 end up
        // in the first two parts and 2027 in the year.
        row("a whole date from the year")
            << date("{End}01/05/2027", "{End}05/01/2027") << none << shown(QDate(2027, 1, 5)) << QDate(2027, 1, 5);
        // A lone 0 is no error while typed, since 01 to 09 begin with it. The separator ends the
        // part, and then it is refused. The 0 stays in the text, so there is no date.
        row("a month of 0 ended by a separator") << date("0/", "{Right}0/") << QStringList{MonthRefused}
                                                 << (p.monthFirst ? "0/15/" : "15/0/") + year26 << QDate();

        // Backspace and Delete clear the part, and it stays cleared; with
        // nothing typed left the box is as before, and stays so.
        row("Backspace twice") << "{BS}{BS}" << none << shown(before) << before;
        row("typed, then Backspace twice") << "12{BS}{BS}" << none << shown(before) << before;
        // {Right} comes before any typing and only chooses the starting part. The 1 typed there
        // counts as typing, so clearing the first part leaves it empty instead of restoring the
        // date.
        row("Backspace twice in a part, another typed")
            << "{Right}1{Left}{BS}{BS}" << none << "/01/" + year26 << QDate();
        row("Delete twice in the year, another part typed")
            << "1{End}{Del}{Del}" << none << date("01/15/", "01/12/") << QDate();
        row("Backspace, then a digit") << "1{BS}3" << none
                                       << (p.monthFirst ? shown(QDate(2026, 3, 15)) : shown(QDate(2026, 12, 3)))
                                       << (p.monthFirst ? QDate(2026, 3, 15) : QDate(2026, 12, 3));

        // A whole date pasted replaces every part.
        row("a pasted date") << date("{Paste:12/05/31}", "{Paste:05/12/31}") << none << shown(QDate(2031, 12, 5))
                             << QDate(2031, 12, 5);
        row("a pasted date of the last century")
            << date("{Paste:12/05/99}", "{Paste:05/12/99}") << none << shown(QDate(1999, 12, 5)) << QDate(1999, 12, 5);
        row("a pasted four-digit year") << date("{End}{Paste:12/05/1931}", "{End}{Paste:05/12/1931}") << none
                                        << shown(QDate(1931, 12, 5)) << QDate(1931, 12, 5);
        // Nothing of a refused paste is kept, not even the month and day that would fit.
        row("a pasted year past the range")
            << date("{Paste:12/05/2100}", "{Paste:05/12/2100}") << QStringList{PasteRefused} << shown(before) << before;
        row("a pasted impossible day") << date("{Paste:12/45/26}", "{Paste:45/12/26}") << QStringList{PasteRefused}
                                       << shown(before) << before;
    }
}

// Replays one row's keys against a new entry, does the part of the surrounding box that DateEntry
// leaves to its caller, then compares what was refused, shown and dated.
void tst_DateEntry::typing()
{
    QFETCH(QString, pattern);
    QFETCH(QString, keys);
    QFETCH(QStringList, refusals);
    QFETCH(QString, text);
    QFETCH(QDate, date);
    // Fixes today before the entry exists; with the real date the rows on the edge of the
    // two-digit years would change their results as time passes.
    Clock::ScopedFake clock(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
    DateEntry entry(pattern);
    QVERIFY(entry.byParts());
    // As in the box: keys that select a part before anything is typed
    // choose the part the typing begins in.
    entry.begin(QDate(2026, 12, 15), 0);
    // True once a key other than the part-selecting ones has come since the last begin(). It
    // decides whether choosing a part restarts the entry or moves within it.
    bool typed = false;
    QStringList said;
    // An empty string from typeDigit() or typeSeparator() means the key was accepted.
    const auto say = [&](const QString& why) {
        if (!why.isEmpty())
            said << why;
    };
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QChar c = keys.at(i);
        if (c == u'{') {
            const qsizetype close = keys.indexOf(u'}', i);
            const QString key = keys.mid(i + 1, close - i - 1);
            // Goes to the closing brace; the loop's own increment then steps past it.
            i = close;
            const int last = entry.partCount() - 1;
            // Calling begin() after typing would put 15 December back and lose the typed parts, so
            // from then on selectPart() is used.
            const auto select = [&](int part) {
                if (typed)
                    entry.selectPart(part);
                else
                    entry.begin(QDate(2026, 12, 15), part);
            };
            if (key == QLatin1String("End"))
                select(last);
            else if (key == QLatin1String("Home"))
                select(0);
            else if (key == QLatin1String("Left"))
                select(qMax(0, entry.part() - 1));
            else if (key == QLatin1String("Right"))
                select(qMin(last, entry.part() + 1));
            // Comes after the selection above, which must still see the old value, and is true for
            // Backspace, Delete and a paste.
            typed = typed
                || !(key == QLatin1String("End") || key == QLatin1String("Home") || key == QLatin1String("Left")
                     || key == QLatin1String("Right"));
            if (key == QLatin1String("BS") || key == QLatin1String("Del")) {
                entry.erase();
                // Nothing typed left: the box is as it was.
                if (!entry.holdsTyping()) {
                    // Starts again in the same part, so a second Backspace meets an untouched date
                    // and not an empty one.
                    entry.begin(QDate(2026, 12, 15), entry.part());
                    typed = false;
                }
            } else if (key.startsWith(QLatin1String("Paste:")) && !entry.paste(key.mid(6)))
                said << PasteRefused;
        } else if (c.isDigit()) {
            typed = true;
            say(entry.typeDigit(c.digitValue()));
        } else {
            typed = true;
            say(entry.typeSeparator());
        }
    }
    // Stands for leaving the box. The last part has no separator after it, so without this a final
    // 6 would not yet be read as 06.
    entry.closePart();
    QCOMPARE(said, refusals);
    QCOMPARE(entry.text(), text);
    QCOMPARE(entry.date(), date);
}

void tst_DateEntry::twoDigitYearsAroundToday_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("year");
    QTest::newRow("31 in 2026") << QDate(2026, 12, 17) << 31 << 2031;
    QTest::newRow("99 in 2026") << QDate(2026, 12, 17) << 99 << 1999;
    QTest::newRow("00 in 2026") << QDate(2026, 12, 17) << 0 << 2000;
    // The first and last years move with today. In 2026 they are 1946 and 2045, in 2027 they are
    // 1947 and 2046, so 46 changes century between those two years. In 2010 the last is 2029,
    // which makes 30 mean 1930.
    QTest::newRow("45 in 2026, the last of the window") << QDate(2026, 1, 1) << 45 << 2045;
    QTest::newRow("46 in 2026, the first of the window") << QDate(2026, 1, 1) << 46 << 1946;
    QTest::newRow("46 in 2027") << QDate(2027, 1, 1) << 46 << 2046;
    QTest::newRow("30 in 2010") << QDate(2010, 6, 1) << 30 << 1930;
}

// Today is passed in as an argument, so no faked clock is needed here.
void tst_DateEntry::twoDigitYearsAroundToday()
{
    QFETCH(QDate, today);
    QFETCH(int, digits);
    QFETCH(int, year);
    QCOMPARE(DateEntry::yearOfTwoDigits(digits, today), year);
}

void tst_DateEntry::patternsWithoutParts()
{
    // Each of these fails differently: a month name, a weekday alone, no separators, a time, and a
    // date without a year.
    for (const char* pattern : {"mmm dd, yyyy", "dddd", "MMddyy", "hh:mm", "dd/MM"})
        QVERIFY2(!DateEntry(QString::fromLatin1(pattern)).byParts(), pattern);
    // A pasted date is still read, as the pattern writes it.
    QCOMPARE(DateEntry(QStringLiteral("mmm dd, yyyy")).read(QStringLiteral("Dec 05, 2031")), QDate(2031, 12, 5));
}

// Supplies main(). The moc file included after it is needed because the Q_OBJECT class is defined
// in this source file.
QTEST_MAIN(tst_DateEntry)
#include "tst_DateEntry.moc"
