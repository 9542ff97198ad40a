/*
 * Drives a real DatePicker through key, mouse, wheel, clipboard and calendar events and checks its
 * value, its text, its signals and where the focus goes. Much of it depends on when things happen:
 * dateEdited may come while typing, dateTyped when an entry is taken, and closeUp when the
 * calendar closes. Most typing tests put the picker between two line edits, so that it can be
 * entered and left as in a window. Message boxes are announced to ScriptedPrompts before the keys
 * that raise them, and are checked off afterwards. Tests that look at the focus need an active
 * window first.
 */
#include "platform/DatePicker.h"
#include "platform/DateText.h"
#include "platform/MsgBoxStyle.h"
#include "support/ScriptedPrompts.h"
#include "support/TextArrival.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QHash>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

namespace {

// Shows the window and makes it the active one, so that it takes keys.
bool showActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    // False when the window does not become active in time. Callers wrap this in QVERIFY, since
    // QApplication::focusWidget() is of no use to them without an active window.
    return QTest::qWaitForWindowActive(&window);
}

} // namespace

// Each slot builds its own picker, so no value, focus or open calendar passes from one test to the
// next.
class tst_DatePicker : public QObject {
    Q_OBJECT
private slots:
    void showsTheClassicPattern_data();
    void showsTheClassicPattern();
    void valueFromCodeIsNoEdit();
    void typingRaisesDateEditedNotCloseUp();
    void stepKeysRaiseDateEdited();
    void calendarChoiceRaisesCloseUp();
    void calendarClosedWithoutChoiceRaisesCloseUpAndKeepsDate();
    void f4OpensTheCalendar();
    void disabledPickerDoesNotDropDown();
    void tabLeavesTheBox();
    void typedDateIsTakenAsTyped_data();
    void typedDateIsTakenAsTyped();
    void typedTextThatIsNoDateIsRefused_data();
    void typedTextThatIsNoDateIsRefused();
    void enterTakesTheTypedDate();
    void onlyWhatADateIsWrittenWithIsTyped_data();
    void onlyWhatADateIsWrittenWithIsTyped();
    void commandStoppedByADateSaysWhy();
    void endKeepsTheTypedText();
    void boxWithoutSteppingIgnoresWheelAndArrows();
    void calendarOpenedByMouseRaisesCloseUp();
    void typingFillsThePartsOfTheDate_data();
    void typingFillsThePartsOfTheDate();
    void pastedDateIsTakenWhole_data();
    void pastedDateIsTakenWhole();
};

namespace {

// A window with a box before the picker and one after it, as in the entry
// windows.
struct PickerWindow {
    // Owns the three boxes as their Qt parent and deletes them with itself; the pointers below do
    // not own anything.
    QWidget window;
    QLineEdit* before = nullptr;
    DatePicker* picker = nullptr;
    QLineEdit* after = nullptr;

    // The boxes are created in the order Tab is to visit them, because Qt's default tab order
    // follows creation. The date set at the end, 15 March 2024, is what the tests compare with
    // when nothing should have been taken.
    explicit PickerWindow(const QString& pattern)
    {
        before = new QLineEdit(&window);
        picker = new DatePicker(&window);
        after = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(picker);
        layout->addWidget(after);
        picker->setCustomFormat(pattern);
        picker->setValue(QDate(2024, 3, 15));
    }

    // Puts the focus into the picker the way a user does: Tab from the box
    // before it, or a click into its text.
    void enter(const QString& how)
    {
        if (how == QLatin1String("tab")) {
            before->setFocus();
            QTest::keyClick(before, Qt::Key_Tab);
        } else {
            // The picker's text is held by a line edit inside it, and a click has to land there. A
            // third of the way in keeps the click on the text, away from the right-hand side.
            QLineEdit* edit = picker->findChild<QLineEdit*>();
            QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(edit->width() / 3, edit->height() / 2));
        }
    }
};

} // namespace

// 5 March has one digit in both month and day, so the rows show whether the pattern pads them:
// 03/05/24 against 3/5/2024 for the empty pattern.
void tst_DatePicker::showsTheClassicPattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("shown");
    QTest::newRow("two-digit year") << "MM/dd/yy" << "03/05/24";
    QTest::newRow("four-digit year") << "MM/dd/yyyy" << "03/05/2024";
    QTest::newRow("day first") << "dd-MM-yyyy" << "05-03-2024";
    QTest::newRow("month name") << "mmm dd, yyyy" << "Mar 05, 2024";
    QTest::newRow("empty pattern is the short date") << "" << "3/5/2024";
}

void tst_DatePicker::showsTheClassicPattern()
{
    QFETCH(QString, pattern);
    QFETCH(QString, shown);
    DatePicker picker;
    picker.setCustomFormat(pattern);
    QVERIFY(picker.setValue(QDate(2024, 3, 5)));
    QCOMPARE(picker.text(), shown);
    // The pattern is handed back as it was set. The empty one stays empty even though the text
    // follows the short date.
    QCOMPARE(picker.customFormat(), pattern);
}

// Setting the date from code must not look like a user's edit, or a form that fills its own boxes
// would react to itself. An invalid date is turned down with false and the former value stays.
void tst_DatePicker::valueFromCodeIsNoEdit()
{
    DatePicker picker;
    QSignalSpy edited(&picker, &DatePicker::dateEdited);
    QSignalSpy closed(&picker, &DatePicker::closeUp);
    picker.setValue(QDate(2023, 1, 20));
    picker.setDate(QDate(2023, 1, 21));
    QCOMPARE(picker.value(), QDate(2023, 1, 21));
    QVERIFY(!picker.setValue(QDate()));
    QCOMPARE(picker.value(), QDate(2023, 1, 21));
    // Gives queued signals the chance to arrive; a count of zero taken before this could miss a
    // late one.
    QCoreApplication::processEvents();
    QCOMPARE(edited.count(), 0);
    QCOMPARE(closed.count(), 0);
}

void tst_DatePicker::typingRaisesDateEditedNotCloseUp()
{
    DatePicker picker;
    picker.setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    picker.setValue(QDate(2024, 3, 15));
    QVERIFY(showActive(picker));
    picker.setFocus();
    QSignalSpy edited(&picker, &DatePicker::dateEdited);
    QSignalSpy closed(&picker, &DatePicker::closeUp);
    // With the month selected, the typed 04 replaces it and leaves day and year alone.
    picker.setSelectedSection(QDateTimeEdit::MonthSection);
    QTest::keyClicks(&picker, QStringLiteral("04"));
    QCoreApplication::processEvents();
    QCOMPARE(picker.value(), QDate(2024, 4, 15));
    // How often the signal comes during two keystrokes is left open; only the date sent last is
    // fixed.
    QVERIFY(edited.count() >= 1);
    QCOMPARE(edited.last().at(0).toDate(), QDate(2024, 4, 15));
    QCOMPARE(closed.count(), 0);
}

// A step is complete with one key, so unlike typing it must give exactly one dateEdited. The day
// is made current first so that Up turns 15 into 16 and not March into April.
void tst_DatePicker::stepKeysRaiseDateEdited()
{
    DatePicker picker;
    picker.setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    picker.setValue(QDate(2024, 3, 15));
    QVERIFY(showActive(picker));
    picker.setFocus();
    picker.setCurrentSection(QDateTimeEdit::DaySection);
    QSignalSpy edited(&picker, &DatePicker::dateEdited);
    QTest::keyClick(&picker, Qt::Key_Up);
    QCOMPARE(picker.value(), QDate(2024, 3, 16));
    QCOMPARE(edited.count(), 1);
}

// A date picked in the calendar is told by closeUp alone. Listeners that follow only dateEdited do
// not hear of it.
void tst_DatePicker::calendarChoiceRaisesCloseUp()
{
    DatePicker picker;
    picker.setValue(QDate(2024, 3, 15));
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QSignalSpy edited(&picker, &DatePicker::dateEdited);
    QSignalSpy closed(&picker, &DatePicker::closeUp);
    picker.dropDown();
    QVERIFY(picker.isDroppedDown());
    QCalendarWidget* calendar = picker.calendar();
    QVERIFY(calendar);
    calendar->setSelectedDate(QDate(2024, 3, 20));
    // Selecting the date does not finish the choice; the activated signal, sent by hand here,
    // stands for the user's click or Enter on the day.
    emit calendar->activated(QDate(2024, 3, 20));
    QCoreApplication::processEvents();
    QVERIFY(!picker.isDroppedDown());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(picker.value(), QDate(2024, 3, 20));
    QCOMPARE(edited.count(), 0);
}

// closeUp tells that the calendar has gone, not that a date was chosen, so a listener has to read
// the value to know whether it changed.
void tst_DatePicker::calendarClosedWithoutChoiceRaisesCloseUpAndKeepsDate()
{
    DatePicker picker;
    picker.setValue(QDate(2024, 3, 15));
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QSignalSpy closed(&picker, &DatePicker::closeUp);
    picker.dropDown();
    QVERIFY(picker.isDroppedDown());
    // The calendar sits in a popup of its own; closing that window is what happens when the user
    // dismisses it.
    picker.calendar()->window()->close();
    QCoreApplication::processEvents();
    QCOMPARE(closed.count(), 1);
    QCOMPARE(picker.value(), QDate(2024, 3, 15));
    // A second opening tells its own close-up.
    picker.dropDown();
    QVERIFY(picker.isDroppedDown());
    picker.calendar()->window()->close();
    QCoreApplication::processEvents();
    // The count goes from 1 to 2, so whatever marks a close-up as told is reset by each opening.
    QCOMPARE(closed.count(), 2);
}

void tst_DatePicker::f4OpensTheCalendar()
{
    DatePicker picker;
    QVERIFY(showActive(picker));
    picker.setFocus();
    QTest::keyClick(&picker, Qt::Key_F4);
    QVERIFY(picker.isDroppedDown());
    // The calendar has to be closed before the second key is tried, or isDroppedDown() would be
    // true whatever Alt+Down does.
    picker.calendar()->window()->close();
    QCoreApplication::processEvents();
    QTest::keyClick(&picker, Qt::Key_Down, Qt::AltModifier);
    QVERIFY(picker.isDroppedDown());
    picker.calendar()->window()->close();
}

void tst_DatePicker::disabledPickerDoesNotDropDown()
{
    DatePicker picker;
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    // Disabled only after it is on screen, so being hidden cannot be the reason the calendar stays
    // shut.
    picker.setEnabled(false);
    picker.dropDown();
    QVERIFY(!picker.isDroppedDown());
}

// In a plain QDateTimeEdit Tab steps through the sections of the date. Here it has to leave the
// box from whichever part is selected, and the arrow keys move between parts instead.
void tst_DatePicker::tabLeavesTheBox()
{
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* picker = new DatePicker(&window);
    auto* after = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(before);
    layout->addWidget(picker);
    layout->addWidget(after);
    picker->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    picker->setValue(QDate(2024, 3, 15));
    QVERIFY(showActive(window));

    // Tab goes on to the next control even from the first part of the date.
    picker->setFocus();
    // The first part is the telling one: if Tab moved between sections, there would still be two
    // to go and the focus would stay here.
    picker->setSelectedSection(QDateTimeEdit::MonthSection);
    QTest::keyClick(picker, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(after));

    // Shift+Tab goes back to the previous one, from the last part too.
    picker->setFocus();
    picker->setSelectedSection(QDateTimeEdit::YearSection);
    // Shift+Tab can reach a widget as Backtab or as Tab with Shift held, so both forms are sent,
    // with the focus put back in between.
    QTest::keyClick(picker, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(before));
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(before));

    // The arrow keys still move between the parts; the date stays as it was.
    picker->setFocus();
    picker->setSelectedSection(QDateTimeEdit::MonthSection);
    QTest::keyClick(picker, Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(picker));
    QCOMPARE(picker->value(), QDate(2024, 3, 15));
}

void tst_DatePicker::typedDateIsTakenAsTyped_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("expected");
    QTest::addColumn<QString>("shown");
    // Both dates have a day and a month of 12 or less, so mixing up the two gives another valid
    // date instead of an error. For example 12/05/26 read day first would be 12 May, which the
    // comparison catches.
    const QDate december(2026, 12, 5);
    const QDate january(2026, 1, 5);
    // Each case runs once entered by Tab and once by a click, as the two leave a different
    // selection in the text and the typed date must still replace the old one whole.
    for (const QString& how : {QStringLiteral("tab"), QStringLiteral("click")}) {
        const QByteArray h = how.toLatin1();
        QTest::newRow(h + " MM/dd/yy 12/05/26") << "MM/dd/yy" << how << "12/05/26" << december << "12/05/26";
        // Four digits are accepted in a two-digit year and two in a four-digit one; the text shown
        // afterwards follows the pattern, not the typing.
        QTest::newRow(h + " MM/dd/yy 12/5/2026") << "MM/dd/yy" << how << "12/5/2026" << december << "12/05/26";
        QTest::newRow(h + " MM/dd/yy 1/5/26") << "MM/dd/yy" << how << "1/5/26" << january << "01/05/26";
        QTest::newRow(h + " MM/dd/yy 01/05/2026") << "MM/dd/yy" << how << "01/05/2026" << january << "01/05/26";
        QTest::newRow(h + " MM/dd/yyyy 12/05/26") << "MM/dd/yyyy" << how << "12/05/26" << december << "12/05/2026";
        QTest::newRow(h + " MM/dd/yyyy 12/5/2026") << "MM/dd/yyyy" << how << "12/5/2026" << december << "12/05/2026";
        QTest::newRow(h + " MM/dd/yyyy 1/5/26") << "MM/dd/yyyy" << how << "1/5/26" << january << "01/05/2026";
        QTest::newRow(h + " MM/dd/yyyy 01/05/2026") << "MM/dd/yyyy" << how << "01/05/2026" << january
                                                   << "01/05/2026";
        QTest::newRow(h + " dd/MM/yy 05/12/26") << "dd/MM/yy" << how << "05/12/26" << december << "05/12/26";
        QTest::newRow(h + " dd/MM/yy 5/12/2026") << "dd/MM/yy" << how << "5/12/2026" << december << "05/12/26";
        QTest::newRow(h + " dd/MM/yy 5/1/26") << "dd/MM/yy" << how << "5/1/26" << january << "05/01/26";
        QTest::newRow(h + " dd/MM/yy 05/01/2026") << "dd/MM/yy" << how << "05/01/2026" << january << "05/01/26";
        QTest::newRow(h + " dd/MM/yyyy 05/12/26") << "dd/MM/yyyy" << how << "05/12/26" << december << "05/12/2026";
        QTest::newRow(h + " dd/MM/yyyy 5/12/2026") << "dd/MM/yyyy" << how << "5/12/2026" << december
                                                   << "05/12/2026";
        QTest::newRow(h + " dd/MM/yyyy 5/1/26") << "dd/MM/yyyy" << how << "5/1/26" << january << "05/01/2026";
        QTest::newRow(h + " dd/MM/yyyy 05/01/2026") << "dd/MM/yyyy" << how << "05/01/2026" << january
                                                    << "05/01/2026";
    }
    QTest::newRow("dashes for slashes") << "MM/dd/yyyy" << "tab" << "12-5-2026" << december << "12/05/2026";
    // DateEntry does not handle a pattern with a month name by parts, so this row covers the other
    // way the picker reads text.
    QTest::newRow("month name") << "mmm dd, yyyy" << "tab" << "Dec 5, 2026" << december << "Dec 05, 2026";
}

void tst_DatePicker::typedDateIsTakenAsTyped()
{
    QFETCH(QString, pattern);
    QFETCH(QString, how);
    QFETCH(QString, typed);
    QFETCH(QDate, expected);
    QFETCH(QString, shown);
    PickerWindow w(pattern);
    QVERIFY(showActive(w.window));
    QSignalSpy taken(w.picker, &DatePicker::dateTyped);
    w.enter(how);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.picker));
    QTest::keyClicks(w.picker, typed);
    // The value already follows the text while the focus is still in the box, so code that reads
    // it before the box is left gets the typed date.
    QCOMPARE(w.picker->value(), expected);
    // Leaving the box takes the date and shows it in the pattern.
    QTest::keyClick(w.picker, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.after));
    QCOMPARE(w.picker->value(), expected);
    QCOMPARE(w.picker->text(), shown);
    QVERIFY(!w.picker->isTyping());
    // At least one signal, with the last one deciding: a pattern typed as free text is not held to
    // an exact count here.
    QVERIFY(taken.count() >= 1);
    QCOMPARE(taken.last().at(0).toDate(), expected);
}

// Every digit in these rows fits its own part, so nothing is refused during typing and the failure
// only appears when the box is left. The shown column has single-digit days padded, 5 to 05, while
// a year that is too short stays as typed.
void tst_DatePicker::typedTextThatIsNoDateIsRefused_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("29 February of no leap year") << "MM/dd/yy"
                                                 << "02/29/27"
                                                 << "02/29/27";
    QTest::newRow("31 February, day first") << "dd/MM/yyyy" << "31/02/2026" << "31/02/2026";
    QTest::newRow("one-digit year of four") << "MM/dd/yyyy"
                                            << "12/5/6"
                                            << "12/05/6";
    QTest::newRow("three-digit year") << "MM/dd/yyyy"
                                      << "12/5/202"
                                      << "12/05/202";
    // Dots are taken as separators but shown as the pattern's own slashes.
    QTest::newRow("31 April, dots for slashes") << "dd/MM/yy"
                                                << "31.04.26"
                                                << "31/04/26";
}

// Follows one refused date from leaving the box to its correction: the value stays at the last
// good date, the text stays for the user to mend, and acceptEntry() fails until it is mended.
void tst_DatePicker::typedTextThatIsNoDateIsRefused()
{
    QFETCH(QString, pattern);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    PickerWindow w(pattern);
    QVERIFY(showActive(w.window));
    QSignalSpy taken(w.picker, &DatePicker::dateTyped);
    w.enter(QStringLiteral("tab"));
    QTest::keyClicks(w.picker, typed);
    QTest::keyClick(w.picker, Qt::Key_Tab);
    // Never turned into another date: the text stays as typed, in red.
    QCOMPARE(w.picker->text(), shown);
    QCOMPARE(w.picker->value(), QDate(2024, 3, 15));
    QVERIFY(w.picker->isRefused());
    QCOMPARE(w.picker->findChild<QLineEdit*>()->palette().color(QPalette::Text), QColor(Qt::red));
    QVERIFY(!w.picker->acceptEntry());
    // Tab had moved on to the next box; the failed acceptEntry() brings the focus back to the date
    // in question.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.picker));
    QCOMPARE(w.picker->value(), QDate(2024, 3, 15));
    // Mended, it is taken.
    QTest::keyClick(w.picker, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.picker, QStringLiteral("02/03/2025"));
    // Typing again lifts the refusal at once, before the new date has been accepted.
    QVERIFY(!w.picker->isRefused());
    // Drops earlier signals so that the count below belongs to acceptEntry() alone.
    taken.clear();
    QVERIFY(w.picker->acceptEntry());
    QCOMPARE(taken.count(), 1);
    // The same keys are typed in month-first and day-first patterns, so 02/03/2025 is 3 February
    // in one and 2 March in the other.
    QVERIFY(w.picker->value() == QDate(2025, 2, 3) || w.picker->value() == QDate(2025, 3, 2));
}

// Return takes the date as leaving does, but without moving the focus: typing ends, and 7/4/26 is
// rewritten as 07/04/26.
void tst_DatePicker::enterTakesTheTypedDate()
{
    PickerWindow w(QStringLiteral("MM/dd/yy"));
    QVERIFY(showActive(w.window));
    QSignalSpy taken(w.picker, &DatePicker::dateTyped);
    w.enter(QStringLiteral("tab"));
    QTest::keyClicks(w.picker, QStringLiteral("7/4/26"));
    QTest::keyClick(w.picker, Qt::Key_Return);
    QVERIFY(!w.picker->isTyping());
    QCOMPARE(taken.last().at(0).toDate(), QDate(2026, 7, 4));
    QCOMPARE(w.picker->value(), QDate(2026, 7, 4));
    QCOMPARE(w.picker->text(), QStringLiteral("07/04/26"));
}

void tst_DatePicker::onlyWhatADateIsWrittenWithIsTyped_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");   // as it stands before the box is left
    QTest::addColumn<QDate>("expected");
    const QDate day(2026, 12, 14);
    QTest::newRow("letters in the month") << "MM/dd/yy" << "12ab/14/26" << "12/14/26" << day;
    // None of these letters counts as typing, so the box still shows its date and accepting it
    // succeeds with the old value.
    QTest::newRow("letters alone") << "MM/dd/yyyy" << "soon" << "03/15/2024" << QDate(2024, 3, 15);
    QTest::newRow("accents and Chinese") << "dd/MM/yyyy" << QStringLiteral("14é/1王2/2026") << "14/12/2026" << day;
    // The rejected signs vanish without ending the part: the 1 and 4 around the asterisk still
    // join to 14.
    QTest::newRow("signs that are no separator") << "MM/dd/yy" << "12/1*4/2+6" << "12/14/26" << day;
    QTest::newRow("dashes still read as separators") << "MM/dd/yyyy"
                                                     << "12-14-2026"
                                                     << "12/14/2026" << day;
    QTest::newRow("names where the pattern spells them")
        << "mmm dd, yyyy" << "Dec 14, 2026" << "Dec 14, 2026" << day;
}

// Letters and other signs typed into a date box are not taken: nothing a
// date is not written with ever stands in the box.
void tst_DatePicker::onlyWhatADateIsWrittenWithIsTyped()
{
    QFETCH(QString, pattern);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QDate, expected);
    PickerWindow w(pattern);
    QVERIFY(showActive(w.window));
    w.enter(QStringLiteral("tab"));
    // Keys go one at a time because QTest::keyClick() takes a char, which cannot hold the accented
    // and Chinese characters; those are sent as bare key events carrying their text.
    for (const QChar c : typed) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(w.picker, char(c.unicode()));
        } else {
            // A key of a non-Latin keyboard: the text only.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w.picker, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w.picker, &release);
        }
    }
    // Compared before the box is left, so that a clean-up on leaving cannot hide a letter that did
    // get in.
    QCOMPARE(w.picker->findChild<QLineEdit*>()->text(), shown);
    QVERIFY(!w.picker->isRefused());
    QVERIFY(w.picker->acceptEntry());
    QCOMPARE(w.picker->value(), expected);
}

// A command that needs the date (Save, OK, Report) and is stopped by a
// typed text that is not a date says so, naming the field and the form
// expected; the box keeps the text, in red, and the focus.
void tst_DatePicker::commandStoppedByADateSaysWhy()
{
    PickerWindow w(QStringLiteral("MM/dd/yyyy"));
    QVERIFY(showActive(w.window));
    w.enter(QStringLiteral("tab"));
    QTest::keyClicks(w.picker, QStringLiteral("02/29/2027"));
    // Leaves by moving the focus directly, as a click on another control would, and not through
    // the picker's own Tab handling.
    w.after->setFocus();
    // Waits instead of checking once, since the refusal may need a turn of the event loop after
    // the focus has moved.
    QTRY_VERIFY(w.picker->isRefused());

    ScriptedPrompts prompts;
    // Announced before confirmEntry(), which raises the box and does not return until it is
    // answered. The text is built from the field name passed in and the picker's pattern.
    prompts.expectMsgBox(QStringLiteral("Please enter a valid date in the Date Opened box, as MM/dd/yyyy."), Vb::OK)
        .withStyle(Vb::OKOnly | Vb::Information);
    QVERIFY(!w.picker->confirmEntry(QStringLiteral("Date Opened")));
    // Checks that the message really came; the false returned above would be the same if the
    // command had been stopped silently.
    QVERIFY(prompts.verifyDone());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.picker));
    QCOMPARE(w.picker->findChild<QLineEdit*>()->text(), QStringLiteral("02/29/2027"));
    QCOMPARE(w.picker->value(), QDate(2024, 3, 15));

    // A date that reads is taken without a word.
    QTest::keyClick(w.picker, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.picker, QStringLiteral("12/14/2026"));
    QVERIFY(w.picker->confirmEntry(QStringLiteral("Date Opened")));
    QCOMPARE(w.picker->value(), QDate(2026, 12, 14));
}

// End in a date being typed moves to the last part; a text that is no date
// is still there, and still refused, afterwards.
void tst_DatePicker::endKeepsTheTypedText()
{
    PickerWindow w(QStringLiteral("MM/dd/yy"));
    QVERIFY(showActive(w.window));
    w.enter(QStringLiteral("tab"));
    // 2027 is no leap year, so each part fits but the whole makes no date. A valid date would not
    // show whether End had dropped the typed text.
    QTest::keyClicks(w.picker, QStringLiteral("02/29/27"));
    QTest::keyClick(w.picker, Qt::Key_Home);
    QTest::keyClick(w.picker, Qt::Key_End);
    // The keypad's End carries a modifier, and a test for the plain key alone would miss it.
    QTest::keyClick(w.picker, Qt::Key_End, Qt::KeypadModifier);
    QVERIFY(w.picker->isTyping());
    QCOMPARE(w.picker->findChild<QLineEdit*>()->text(), QStringLiteral("02/29/27"));
    QVERIFY(!w.picker->acceptEntry());
    QCOMPARE(w.picker->value(), QDate(2024, 3, 15));
}

// With stepping off, a wheel turned over the form or a stray arrow key must not change a date
// unnoticed. The last lines switch stepping on again to show that the same wheel event does work.
void tst_DatePicker::boxWithoutSteppingIgnoresWheelAndArrows()
{
    PickerWindow w(QStringLiteral("MM/dd/yyyy"));
    w.picker->setSteppingEnabled(false);
    QVERIFY(showActive(w.window));
    QSignalSpy edited(w.picker, &DatePicker::dateEdited);
    const QPoint centre = w.picker->rect().center();
    // 120 is one notch of an ordinary wheel in Qt's units of an eighth of a degree. The empty
    // pixel delta leaves that angle as the only movement.
    QWheelEvent wheel(centre, w.picker->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.picker, &wheel);
    QCOMPARE(w.picker->value(), QDate(2024, 3, 15));
    w.picker->setFocus();
    QTest::keyClick(w.picker, Qt::Key_Up);
    QTest::keyClick(w.picker, Qt::Key_PageDown);
    QCOMPARE(w.picker->value(), QDate(2024, 3, 15));
    QCOMPARE(edited.count(), 0);
    // A stepping box steps.
    w.picker->setSteppingEnabled(true);
    QApplication::sendEvent(w.picker, &wheel);
    // Only a change is required; which part steps depends on the section that is current at this
    // point.
    QVERIFY(w.picker->value() != QDate(2024, 3, 15));
}

// Opening with the mouse does not go through dropDown(), so closeUp needs its own check on this
// path.
void tst_DatePicker::calendarOpenedByMouseRaisesCloseUp()
{
    PickerWindow w(QStringLiteral("MM/dd/yyyy"));
    QVERIFY(showActive(w.window));
    QSignalSpy closed(w.picker, &DatePicker::closeUp);
    // Describes the picker to the style as an editable combo box with a frame, so that the style
    // can tell where its arrow is. A fixed position would miss it under another style or size.
    QStyleOptionComboBox opt;
    opt.initFrom(w.picker);
    opt.editable = true;
    opt.frame = true;
    opt.subControls = QStyle::SC_All;
    const QRect arrow =
        w.picker->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, w.picker);
    QTest::mouseClick(w.picker, Qt::LeftButton, Qt::NoModifier, arrow.center());
    // Waits for the popup to appear; choosing a date in a calendar that is not open yet would
    // prove nothing about closing it.
    QTRY_VERIFY(w.picker->calendarWidget()->isVisible());
    QCalendarWidget* calendar = w.picker->calendarWidget();
    calendar->setSelectedDate(QDate(2024, 3, 20));
    emit calendar->activated(QDate(2024, 3, 20));
    QTRY_COMPARE(closed.count(), 1);
    QCOMPARE(w.picker->value(), QDate(2024, 3, 20));
}

namespace {

// Keys as a user presses them: characters, and {End}, {Home}, {Left},
// {Right}, {BS}, {Del} for the keys of those names.
void press(QWidget* box, const QString& keys)
{
    static const QHash<QString, Qt::Key> named = {{"End", Qt::Key_End},      {"Home", Qt::Key_Home},
                                                  {"Left", Qt::Key_Left},    {"Right", Qt::Key_Right},
                                                  {"BS", Qt::Key_Backspace}, {"Del", Qt::Key_Delete}};
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys.at(i) == u'{') {
            const qsizetype close = keys.indexOf(u'}', i);
            // A name that is not in the table gives key 0 and no error, so a new {Name} in a
            // script has to be added to the table first.
            QTest::keyClick(box, named.value(keys.mid(i + 1, close - i - 1)));
            i = close;
        } else {
            QTest::keyClick(box, char(keys.at(i).unicode()));
        }
    }
}

const QString MonthRefused = QStringLiteral("Please type a month from 1 to 12.");
const QString YearRefused = QStringLiteral("Please type a year from 1900 to 2099.");

} // namespace

// The box never holds a date it does not show: digits replace the part they
// are typed into, each part takes only what fits it, and what is left in
// the box when it is left is the date taken. The box shows 15 December 2026
// and is entered by Tab (its first part selected).
void tst_DatePicker::typingFillsThePartsOfTheDate_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("refusals"); // said at once, in order
    // Together with the taken column this tells three outcomes apart: a new date, the old date
    // left alone, and a text that is no date and is refused.
    QTest::addColumn<QString>("shown");        // once the box is left
    QTest::addColumn<QDate>("taken");          // invalid: nothing taken, the date as before
    struct Pattern {
        const char* pattern;
        bool monthFirst;
        bool fullYear;
    };
    for (const Pattern& p : {Pattern{"MM/dd/yy", true, false}, Pattern{"MM/dd/yyyy", true, true},
                             Pattern{"dd/MM/yy", false, false}, Pattern{"dd/MM/yyyy", false, true}}) {
        const QString pattern = QString::fromLatin1(p.pattern);
        const auto text = [&](const QDate& d) { return DateText::format(d, pattern); };
        // Tags the row with its pattern and streams the pattern as the first column; the caller
        // goes on with keys, refusals, shown and taken.
        const auto row = [&](const char* name) -> QTestData& {
            return QTest::addRow("%s %s", p.pattern, name) << pattern;
        };
        row("End and two digits replace the year")
            << "{End}25" << QStringList() << text(QDate(2025, 12, 15)) << QDate(2025, 12, 15);
        if (p.fullYear) {
            // The third digit fits no year from 1900 to 2099: the year is
            // as it was.
            row("a year past the range") << "{End}262" << QStringList({YearRefused}) << text(QDate(2026, 12, 15))
                                         << QDate(2026, 12, 15);
            row("four digits") << "{End}2031" << QStringList() << text(QDate(2031, 12, 15)) << QDate(2031, 12, 15);
            row("1899 is refused") << "{End}189" << QStringList({YearRefused}) << text(QDate(2026, 12, 15))
                                   << QDate(2026, 12, 15);
        } else {
            // A year typed in four digits is that year, in a pattern of two.
            row("four digits") << "{End}2031" << QStringList() << text(QDate(2031, 12, 15)) << QDate(2031, 12, 15);
            // The box shows 31 for 1931 as well as 2031, so only the date taken proves that the
            // typed century was kept.
            row("four digits of the last century")
                << "{End}1931" << QStringList() << text(QDate(1931, 12, 15)) << QDate(1931, 12, 15);
            row("a year past the range") << "{End}210" << QStringList({YearRefused}) << text(QDate(2026, 12, 15))
                                         << QDate(2026, 12, 15);
            // One digit left in the year is read as the two the box shows.
            row("one digit of the year") << "{End}6" << QStringList() << text(QDate(2006, 12, 15))
                                         << QDate(2006, 12, 15);
            row("one digit of the year, then a part before it")
                << "{End}6{Left}" << QStringList() << text(QDate(2006, 12, 15)) << QDate(2006, 12, 15);
            // The year is the last part and no separator follows it; leaving the box is what turns
            // 6 into 06 and so into 2006.
            row("a whole date with one digit of the year")
                << (p.monthFirst ? "1/5/6" : "5/1/6") << QStringList() << text(QDate(2006, 1, 5)) << QDate(2006, 1, 5);
        }
        // 07 and 7 must agree: month first they give July with the day still 15, day first the 7th
        // with the month still December.
        const QDate firstPart = p.monthFirst ? QDate(2026, 7, 15) : QDate(2026, 12, 7);
        row("the first part") << "07" << QStringList() << text(firstPart) << firstPart;
        row("one digit that fills the part") << "7" << QStringList() << text(firstPart) << firstPart;
        const QDate secondPart = p.monthFirst ? QDate(2026, 12, 3) : QDate(2026, 3, 15);
        row("the second part") << "{Right}3" << QStringList() << text(secondPart) << secondPart;
        // Two steps right and one left end on the middle part, the same one a single {Right}
        // reaches, so the result matches the row above.
        row("digits in the middle replace their part")
            << "{Right}{Right}{Left}03" << QStringList() << text(secondPart) << secondPart;
        if (p.monthFirst) {
            // A refused digit puts the part back as it was.
            row("month 13") << "13" << QStringList({MonthRefused}) << text(QDate(2026, 12, 15)) << QDate(2026, 12, 15);
            // February allows 29 whatever year is shown, as the year comes later in the pattern.
            // The refused 30 returns the day to 15 while the typed February stays.
            row("a day of that month") << "2/30" << QStringList({QStringLiteral("Please type a day from 1 to 29.")})
                                       << text(QDate(2026, 2, 15)) << QDate(2026, 2, 15);
            // The separator and year after the refused 45 go on as usual, so the outcome is 15
            // December 2026 with a single message.
            row("an impossible day typed in full")
                << "12/45/26" << QStringList({QStringLiteral("Please type a day from 1 to 31.")})
                << text(QDate(2026, 12, 15)) << QDate(2026, 12, 15);
        } else {
            row("day 32") << "32" << QStringList({QStringLiteral("Please type a day from 1 to 31.")})
                          << text(QDate(2026, 12, 15)) << QDate(2026, 12, 15);
            row("month 13") << "{Right}13" << QStringList({MonthRefused}) << text(QDate(2026, 12, 15))
                            << QDate(2026, 12, 15);
            row("an impossible day typed in full")
                << "45/12/26" << QStringList({QStringLiteral("Please type a day from 1 to 31.")})
                << text(QDate(2026, 12, 15)) << QDate(2026, 12, 15);
        }
        row("a whole date") << (p.monthFirst ? "1/5/27" : "5/1/27") << QStringList() << text(QDate(2027, 1, 5))
                            << QDate(2027, 1, 5);
        // The first digits land in the year, which End had selected, but the separators that
        // follow make the keys a whole date and 2027 the year.
        row("a whole date from the year") << (p.monthFirst ? "{End}01/05/2027" : "{End}05/01/2027") << QStringList()
                                          << text(QDate(2027, 1, 5)) << QDate(2027, 1, 5);
        // Backspace clears the part just typed, and it stays cleared; with
        // nothing typed left the box is as before, and more presses leave it so.
        row("typed and taken back") << "12{BS}{BS}{BS}" << QStringList() << text(QDate(2026, 12, 15)) << QDate();
        const QString year = p.fullYear ? QStringLiteral("2026") : QStringLiteral("26");
        // The second part was typed, so the cleared first part stays empty and the box is left as
        // /01/26 or /01/2026. That is no date: nothing is taken and the text is refused.
        row("Backspace twice in a part, another typed")
            << "{Right}1{Left}{BS}{BS}" << QStringList() << "/01/" + year << QDate();
        row("typed, taken back and typed again")
            << "1{BS}3" << QStringList() << text(p.monthFirst ? QDate(2026, 3, 15) : QDate(2026, 12, 3))
            << (p.monthFirst ? QDate(2026, 3, 15) : QDate(2026, 12, 3));
    }
}

// Enters by Tab, plays the keys and leaves by Tab, checking before and after leaving, because
// refused digits speak at once while the date is only taken on the way out.
void tst_DatePicker::typingFillsThePartsOfTheDate()
{
    QFETCH(QString, pattern);
    QFETCH(QString, keys);
    QFETCH(QStringList, refusals);
    QFETCH(QString, shown);
    QFETCH(QDate, taken);
    PickerWindow w(pattern);
    w.picker->setValue(QDate(2026, 12, 15));
    QVERIFY(showActive(w.window));
    QSignalSpy typed(w.picker, &DatePicker::dateTyped);
    // Refusals are announced in the order of the row, ahead of the keys, since each message box
    // opens in the middle of a key press.
    ScriptedPrompts prompts;
    for (const QString& refusal : std::as_const(refusals))
        prompts.expectMsgBox(refusal, Vb::OK).withStyle(Vb::OKOnly | Vb::Information);
    w.enter(QStringLiteral("tab"));
    press(w.picker, keys);
    // Must come before the Tab below: it shows that the messages came with the digits and not on
    // leaving.
    QVERIFY(prompts.verifyDone());
    // Nothing is taken while it is typed.
    QCOMPARE(typed.count(), 0);
    QTest::keyClick(w.picker, Qt::Key_Tab);
    // The focus moves on even when the text is refused; only acceptEntry() and confirmEntry()
    // bring it back.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.after));
    QCOMPARE(w.picker->findChild<QLineEdit*>()->text(), shown);
    // Nothing taken: what is shown is the date as it was, or no date, refused.
    QCOMPARE(w.picker->isRefused(), !taken.isValid() && shown != DateText::format(QDate(2026, 12, 15), pattern));
    // An invalid taken date means the value set at the start of this test, 15 December 2026, has
    // to survive.
    QCOMPARE(w.picker->value(), taken.isValid() ? taken : QDate(2026, 12, 15));
    // Exactly one signal for a date taken and none for a box left as it was, so listeners do not
    // see an entry where there was none.
    QCOMPARE(typed.count(), taken.isValid() ? 1 : 0);
    if (taken.isValid())
        QCOMPARE(typed.last().at(0).toDate(), taken);
}

// The ways text can arrive without typing share one rule: surrounding blanks are dropped, a date
// replaces all parts, and anything else is refused with a message.
void tst_DatePicker::pastedDateIsTakenWhole_data()
{
    QTest::addColumn<QString>("how"); // as TextArrival::put
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QDate>("taken"); // invalid: refused, with a word
    QTest::newRow("blanks around it") << "keys"
                                      << "MM/dd/yy"
                                      << " 12/05/26 " << QDate(2026, 12, 5);
    QTest::newRow("a tab and a line break") << "keys"
                                            << "dd/MM/yyyy"
                                            << "\t05/12/2026\n"
                                            << QDate(2026, 12, 5);
    // The test presses End before each paste, so the year is the part selected; the row's month
    // and day must be replaced as well.
    QTest::newRow("over the year alone") << "keys"
                                         << "MM/dd/yyyy"
                                         << "1/5/2027" << QDate(2027, 1, 5);
    QTest::newRow("no date") << "keys"
                             << "MM/dd/yy"
                             << "next week" << QDate();
    // Its first two digits, 26, would make a valid year; the paste is judged whole, so 2625 is
    // refused and not cut short.
    QTest::newRow("a year past the range") << "keys"
                                           << "MM/dd/yyyy"
                                           << "12/05/2625" << QDate();
    // The month is 12 written in Arabic-Indic digits. Qt counts these as digits, but the picker
    // does not read them in a date.
    QTest::newRow("right-to-left digits") << "keys"
                                          << "MM/dd/yy" << QStringLiteral("\u0661\u0662/05/26") << QDate();
    // The menu's Paste, a middle click and an input method read the date
    // as Ctrl+V.
    QTest::newRow("the menu's Paste") << "menu"
                                      << "MM/dd/yy"
                                      << "12/05/26" << QDate(2026, 12, 5);
    // The century comes from the pasted text although the pattern then shows only 31.
    QTest::newRow("the menu's Paste, a four-digit year") << "menu"
                                                         << "dd/MM/yy"
                                                         << "05/12/1931" << QDate(1931, 12, 5);
    QTest::newRow("the menu's Paste, no date") << "menu"
                                               << "MM/dd/yyyy"
                                               << "next week" << QDate();
    QTest::newRow("a middle click") << "middle click"
                                    << "MM/dd/yyyy"
                                    << " 1/5/2027 " << QDate(2027, 1, 5);
    QTest::newRow("a middle click, past the range") << "middle click"
                                                    << "dd/MM/yy"
                                                    << "05/12/2100" << QDate();
    QTest::newRow("an input method's commit") << "input method"
                                              << "dd/MM/yyyy"
                                              << "05/12/2026" << QDate(2026, 12, 5);
}

// Pastes into a picker that nobody has typed in and checks the result while the focus is still
// there.
void tst_DatePicker::pastedDateIsTakenWhole()
{
    QFETCH(QString, how);
    QFETCH(QString, pattern);
    QFETCH(QString, pasted);
    QFETCH(QDate, taken);
    PickerWindow w(pattern);
    QVERIFY(showActive(w.window));
    QSignalSpy typed(w.picker, &DatePicker::dateTyped);
    ScriptedPrompts prompts;
    // The expected text comes from the picker's own function, so this checks when the message
    // appears and which pattern it is given, not its wording.
    if (!taken.isValid())
        prompts.expectMsgBox(DatePicker::refusedDateMessage(QStringLiteral("date"), pattern), Vb::OK)
            .withStyle(Vb::OKOnly | Vb::Information);
    w.enter(QStringLiteral("tab"));
    QTest::keyClick(w.picker, Qt::Key_End);
    // Aimed at the inner line edit, where the menu, the middle button and input methods deliver
    // their text, and not at the picker around it.
    TextArrival::put(how, w.picker->findChild<QLineEdit*>(), nullptr, pasted);
    QVERIFY(prompts.verifyDone());
    const QDate expected = taken.isValid() ? taken : QDate(2024, 3, 15);
    QCOMPARE(w.picker->value(), expected);
    // A refused paste leaves the old date showing, unlike a refused typed text, which stays in the
    // box to be mended.
    QCOMPARE(w.picker->text(), DateText::format(expected, pattern));
    // A pasted date is complete, so dateTyped comes at once; typed keys send it only when the box
    // is left or the entry is accepted.
    QCOMPARE(typed.count(), taken.isValid() ? 1 : 0);
}

// Supplies a main() with a QApplication, which the widgets here need; the moc file has to follow
// because the test class is defined in this source file.
QTEST_MAIN(tst_DatePicker)
#include "tst_DatePicker.moc"
