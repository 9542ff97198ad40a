/*
 * Moves the focus away from a watched text box in different ways and checks whether it may go.
 * Form watches one box with a check whose answer a test sets through accept, and counts the checks
 * and the lost-focus calls. A refused check should bring the focus back and emit refused; a passed
 * one lets it go and runs the lost-focus callback. Tests call show() first, which puts the focus
 * into the watched box.
 */
#include "platform/LeaveCheck.h"
#include "support/TestWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

namespace {

// The window comes first since the other members are built as its children, which it deletes.
// Creation order also sets the tab order, so Tab goes from a to b.
struct Form {
    QWidget window;
    QLineEdit* a = new QLineEdit(&window);
    QLineEdit* b = new QLineEdit(&window);
    QLineEdit* exempt = new QLineEdit(&window);
    QPushButton* button = new QPushButton(QStringLiteral("Go"), &window);
    LeaveCheck* leave = new LeaveCheck(&window);
    // Starts as false, so a test that changes nothing gets a refusal.
    bool accept = false;
    int checks = 0;
    int lost = 0;

    Form()
    {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(exempt),
                           static_cast<QWidget*>(button)})
            layout->addWidget(w);
        leave->watch(a, [this] { ++checks; return accept; }, [this] { ++lost; });
        leave->setCausesValidation(exempt, false);
    }

    bool show()
    {
        if (!TestWindow::showActive(window))
            return false;
        a->setFocus();
        return a->hasFocus();
    }
};

} // namespace

class tst_LeaveCheck : public QObject {
    Q_OBJECT
private slots:
    void refusedCheckKeepsTheFocus();
    void passedCheckLetsGoAndRunsLostFocus();
    void tabLeavesLikeCode();
    void exemptTargetSkipsTheCheck();
    void refusedBoxSwallowsTheClick();
    void passedBoxLetsTheClickThrough();
    void anotherWindowIsNoLeave();
    void validateWithoutMovingTheFocus();
};

void tst_LeaveCheck::refusedCheckKeepsTheFocus()
{
    Form f;
    QVERIFY(f.show());
    QSignalSpy refused(f.leave, &LeaveCheck::refused);
    f.b->setFocus();
    QVERIFY(f.a->hasFocus());
    QCOMPARE(f.checks, 1);
    QCOMPARE(f.lost, 0);
    QCOMPARE(refused.count(), 1);
    // The signal carries the box that refused, not the one the focus was heading for.
    QCOMPARE(refused.at(0).at(0).value<QWidget*>(), static_cast<QWidget*>(f.a));
}

void tst_LeaveCheck::passedCheckLetsGoAndRunsLostFocus()
{
    Form f;
    QVERIFY(f.show());
    f.accept = true;
    f.b->setFocus();
    QVERIFY(f.b->hasFocus());
    QCOMPARE(f.checks, 1);
    QCOMPARE(f.lost, 1);
    // Leaving a box that is not watched checks nothing.
    f.exempt->setFocus();
    QCOMPARE(f.checks, 1);
}

// The same rule holds for the Tab key: the first press is refused and the second, after accept is
// set, reaches b. That makes two checks but one lost-focus call.
void tst_LeaveCheck::tabLeavesLikeCode()
{
    Form f;
    QVERIFY(f.show());
    QTest::keyClick(f.a, Qt::Key_Tab);
    QVERIFY(f.a->hasFocus());
    QCOMPARE(f.checks, 1);
    f.accept = true;
    QTest::keyClick(f.a, Qt::Key_Tab);
    QVERIFY(f.b->hasFocus());
    QCOMPARE(f.checks, 2);
    QCOMPARE(f.lost, 1);
}

// accept is still false, yet the focus moves, because a target that does not cause validation
// skips the check. The lost-focus callback runs all the same.
void tst_LeaveCheck::exemptTargetSkipsTheCheck()
{
    Form f;
    QVERIFY(f.show());
    QVERIFY(!f.leave->causesValidation(f.exempt));
    QVERIFY(f.leave->causesValidation(f.b));
    f.exempt->setFocus();
    QVERIFY(f.exempt->hasFocus());
    QCOMPARE(f.checks, 0);
    QCOMPARE(f.lost, 1);
}

// Pressing the button tries to take the focus. When the box refuses, the click must not be emitted
// and the button must not stay pressed.
void tst_LeaveCheck::refusedBoxSwallowsTheClick()
{
    Form f;
    QVERIFY(f.show());
    QSignalSpy clicked(f.button, &QPushButton::clicked);
    QTest::mouseClick(f.button, Qt::LeftButton);
    QVERIFY(f.a->hasFocus());
    QCOMPARE(f.checks, 1);
    QCOMPARE(clicked.count(), 0);
    // The swallowing must end with the refused click, or the following one would be lost as well.
    QVERIFY(!f.button->isDown());
    // The next click is the user's own again.
    f.accept = true;
    QTest::mouseClick(f.button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QVERIFY(f.button->hasFocus());
}

void tst_LeaveCheck::passedBoxLetsTheClickThrough()
{
    Form f;
    QVERIFY(f.show());
    f.accept = true;
    QSignalSpy clicked(f.button, &QPushButton::clicked);
    QTest::mouseClick(f.button, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(f.lost, 1);
}

// Activating another window takes the focus off the box too, but counts neither as a check nor as
// a loss, although accept is false.
void tst_LeaveCheck::anotherWindowIsNoLeave()
{
    Form f;
    QVERIFY(f.show());
    QWidget other;
    auto* box = new QLineEdit(&other);
    other.show();
    QApplication::setActiveWindow(&other);
    QVERIFY(QTest::qWaitForWindowActive(&other));
    box->setFocus();
    QCOMPARE(f.checks, 0);
    QCOMPARE(f.lost, 0);
}

void tst_LeaveCheck::validateWithoutMovingTheFocus()
{
    Form f;
    QVERIFY(f.show());
    QSignalSpy refused(f.leave, &LeaveCheck::refused);
    // Runs the check on the focused box without any move; a refusal is signalled just as when
    // leaving.
    QVERIFY(!f.leave->validateFocused());
    QCOMPARE(refused.count(), 1);
    f.accept = true;
    QVERIFY(f.leave->validate(f.a));
    // A box without a check counts as valid.
    QVERIFY(f.leave->validate(f.b)); // not watched
    QCOMPARE(f.leave->watchedBoxOf(f.a), static_cast<QWidget*>(f.a));
    QCOMPARE(f.leave->watchedBoxOf(f.b), nullptr);
    QVERIFY(f.a->hasFocus());
    // Validation alone is no leave, so the lost-focus callback has not run even after the passed
    // check.
    QCOMPARE(f.lost, 0);
}

QTEST_MAIN(tst_LeaveCheck)
#include "tst_LeaveCheck.moc"
