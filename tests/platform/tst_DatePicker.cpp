#include "platform/DatePicker.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Shows the window and makes it the active one, so that it takes keys.
bool showActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

} // namespace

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
};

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
    QCOMPARE(picker.customFormat(), pattern);
}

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
    picker.setSelectedSection(QDateTimeEdit::MonthSection);
    QTest::keyClicks(&picker, QStringLiteral("04"));
    QCoreApplication::processEvents();
    QCOMPARE(picker.value(), QDate(2024, 4, 15));
    QVERIFY(edited.count() >= 1);
    QCOMPARE(edited.last().at(0).toDate(), QDate(2024, 4, 15));
    QCOMPARE(closed.count(), 0);
}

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
    emit calendar->activated(QDate(2024, 3, 20));
    QCoreApplication::processEvents();
    QVERIFY(!picker.isDroppedDown());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(picker.value(), QDate(2024, 3, 20));
    QCOMPARE(edited.count(), 0);
}

void tst_DatePicker::calendarClosedWithoutChoiceRaisesCloseUpAndKeepsDate()
{
    DatePicker picker;
    picker.setValue(QDate(2024, 3, 15));
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QSignalSpy closed(&picker, &DatePicker::closeUp);
    picker.dropDown();
    QVERIFY(picker.isDroppedDown());
    picker.calendar()->window()->close();
    QCoreApplication::processEvents();
    QCOMPARE(closed.count(), 1);
    QCOMPARE(picker.value(), QDate(2024, 3, 15));
    // A second opening tells its own close-up.
    picker.dropDown();
    QVERIFY(picker.isDroppedDown());
    picker.calendar()->window()->close();
    QCoreApplication::processEvents();
    QCOMPARE(closed.count(), 2);
}

void tst_DatePicker::f4OpensTheCalendar()
{
    DatePicker picker;
    QVERIFY(showActive(picker));
    picker.setFocus();
    QTest::keyClick(&picker, Qt::Key_F4);
    QVERIFY(picker.isDroppedDown());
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
    picker.setEnabled(false);
    picker.dropDown();
    QVERIFY(!picker.isDroppedDown());
}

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
    picker->setSelectedSection(QDateTimeEdit::MonthSection);
    QTest::keyClick(picker, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(after));

    // Shift+Tab goes back to the previous one, from the last part too.
    picker->setFocus();
    picker->setSelectedSection(QDateTimeEdit::YearSection);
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

QTEST_MAIN(tst_DatePicker)
#include "tst_DatePicker.moc"
