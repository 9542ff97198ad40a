/*
 * Tests a clock that can be frozen and moved by hand, and the user's idle time measured against
 * it, so that minutes of idling need no waiting. Both are state of the whole process: a test fakes
 * the clock, advances it by known amounts and compares idleMs() exactly, while simulated key and
 * mouse input should bring it back to zero. Scoped helpers undo their change at the end of a
 * block, and cleanup() resets the rest.
 */
#include <QtTest>

#include "platform/Clock.h"
#include "platform/IdleInput.h"
#include "support/TestApp.h"

#include <QLineEdit>
#include <QPushButton>

class tst_Clock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void fakeClockStandsStillUntilAdvanced();
    void realClockRunsForward();
    void tickCountContinuesWhenFaked();
    void testAppFixesTheClockAndPutsItBack();
    void idleTimeFollowsTheFakeClock();
    void keyboardAndMouseInputResetTheIdleTime();
    void otherEventsDoNotCount();
    void setIdleMsForTests();
    void scopedIdleIsPutBack();
    void userInputEvents_data();
    void userInputEvents();
};

// Qt Test calls this after each test function and data row, even when a check failed and returned
// early, so a fake clock or an installed input watcher cannot leak into the next test.
void tst_Clock::cleanup()
{
    Clock::clearFake();
    IdleInput::uninstall();
}

void tst_Clock::fakeClockStandsStillUntilAdvanced()
{
    const QDateTime start(QDate(2023, 12, 31), QTime(23, 59, 59));
    Clock::setFake(start);
    QVERIFY(Clock::isFake());
    QCOMPARE(Clock::now(), start);
    const qint64 tick = Clock::tickCountMs();
    QCOMPARE(Clock::tickCountMs(), tick);

    Clock::advance(1500);   // over midnight and the year's end
    QCOMPARE(Clock::now(), start.addMSecs(1500));
    QCOMPARE(Clock::today(), QDate(2024, 1, 1));
    // 23:59:59 plus 1500 ms is half a second past midnight.
    QCOMPARE(Clock::time(), QTime(0, 0, 0, 500));
    QCOMPARE(Clock::tickCountMs(), tick + 1500);

    Clock::clearFake();
    QVERIFY(!Clock::isFake());
    // The second half keeps the test true on a machine whose real date is the faked one.
    QVERIFY(Clock::today() != QDate(2024, 1, 1) || QDate::currentDate() == QDate(2024, 1, 1));
}

void tst_Clock::realClockRunsForward()
{
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = Clock::now();
    // Not strictly greater, since both readings can fall within the same millisecond.
    QVERIFY(now >= before);
    QVERIFY(now <= QDateTime::currentDateTime());
    const qint64 a = Clock::tickCountMs();
    QVERIFY(Clock::tickCountMs() >= a);
}

void tst_Clock::tickCountContinuesWhenFaked()
{
    // The tick count never goes back when a test fixes the clock, so an
    // idle time measured across the switch stays sane.
    const qint64 real = Clock::tickCountMs();
    // A date well in the past: a tick count derived from the faked date would jump back here.
    Clock::setFake(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    QVERIFY(Clock::tickCountMs() >= real);
    const qint64 fake = Clock::tickCountMs();
    Clock::setFake(QDateTime(QDate(1999, 1, 1), QTime(0, 0)));   // moving the date keeps the tick
    QCOMPARE(Clock::tickCountMs(), fake);
}

void tst_Clock::testAppFixesTheClockAndPutsItBack()
{
    {
        // Lives in its own block so that its destructor has run before the last check.
        TestApp app;
        QVERIFY(app.isValid());
        QCOMPARE(Clock::now(), TestApp::defaultNow());
        Clock::advance(60 * 1000);
        // One minute on reads 10:01:00, so the default time is 10:00:00.
        QCOMPARE(Clock::now().time(), QTime(10, 1, 0));
    }
    QVERIFY(!Clock::isFake());
}

void tst_Clock::idleTimeFollowsTheFakeClock()
{
    const Clock::ScopedFake clock(TestApp::defaultNow());
    IdleInput::install(*qApp);
    QVERIFY(IdleInput::isInstalled());
    // Installing starts the idle time at zero.
    QCOMPARE(IdleInput::idleMs(), 0);

    Clock::advance(900000);
    QCOMPARE(IdleInput::idleMs(), 900000);
    Clock::advance(1);
    // A single millisecond more must show, so the value is not rounded to seconds.
    QCOMPARE(IdleInput::idleMs(), 900001);
}

void tst_Clock::keyboardAndMouseInputResetTheIdleTime()
{
    const Clock::ScopedFake clock(TestApp::defaultNow());
    IdleInput::install(*qApp);
    QLineEdit edit;
    QPushButton button(QStringLiteral("OK"));
    edit.show();
    button.show();

    Clock::advance(5000);
    QCOMPARE(IdleInput::idleMs(), 5000);
    QTest::keyClick(&edit, Qt::Key_A);
    // The fake clock stands still while the event is delivered, so the result is exactly 0 and not
    // a few milliseconds.
    QCOMPARE(IdleInput::idleMs(), 0);

    Clock::advance(7000);
    QCOMPARE(IdleInput::idleMs(), 7000);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(IdleInput::idleMs(), 0);

    Clock::advance(3000);
    QTest::mouseMove(&button, QPoint(3, 3));
    QCOMPARE(IdleInput::idleMs(), 0);

    // Once removed, input is no longer seen.
    IdleInput::uninstall();
    QVERIFY(!IdleInput::isInstalled());
    Clock::advance(2000);
    QTest::keyClick(&edit, Qt::Key_B);
    // The 2000 ms count from the mouse move above: the key click no longer resets them, yet
    // idleMs() goes on working.
    QCOMPARE(IdleInput::idleMs(), 2000);
}

void tst_Clock::otherEventsDoNotCount()
{
    const Clock::ScopedFake clock(TestApp::defaultNow());
    IdleInput::install(*qApp);
    QLineEdit edit;
    edit.show();
    Clock::advance(4000);
    edit.setText(QStringLiteral("set by the program"));
    edit.resize(200, 30);
    // Delivers the events queued by showing and changing the widget before the idle time is read.
    QCoreApplication::processEvents();
    QCOMPARE(IdleInput::idleMs(), 4000);
}

void tst_Clock::setIdleMsForTests()
{
    const Clock::ScopedFake clock(TestApp::defaultNow());
    // No install() in this test: setting the idle time and noting input work without it.
    IdleInput::setIdleMs(900001);
    QCOMPARE(IdleInput::idleMs(), 900001);
    IdleInput::noteInput();
    QCOMPARE(IdleInput::idleMs(), 0);
    IdleInput::setIdleMs(-5);   // never negative
    QCOMPARE(IdleInput::idleMs(), 0);
}

void tst_Clock::scopedIdleIsPutBack()
{
    const Clock::ScopedFake clock(TestApp::defaultNow());
    // Gives a known starting point, as the idle state may carry over from an earlier test.
    IdleInput::noteInput();
    Clock::advance(3000);
    {
        const IdleInput::ScopedIdle idle(900001);
        QCOMPARE(IdleInput::idleMs(), 900001);
        {
            const IdleInput::ScopedIdle inner(-5); // never negative
            QCOMPARE(IdleInput::idleMs(), 0);
        }
        // The inner scope puts back the outer one's value, not the real 3000 ms, which return only
        // when the outer scope ends.
        QCOMPARE(IdleInput::idleMs(), 900001);
    }
    QCOMPARE(IdleInput::idleMs(), 3000);
}

void tst_Clock::userInputEvents_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("input");
    QTest::newRow("key press") << int(QEvent::KeyPress) << true;
    QTest::newRow("key release") << int(QEvent::KeyRelease) << true;
    QTest::newRow("mouse press") << int(QEvent::MouseButtonPress) << true;
    QTest::newRow("mouse move") << int(QEvent::MouseMove) << true;
    QTest::newRow("wheel") << int(QEvent::Wheel) << true;
    // Events that arise without the user touching anything must not count as activity.
    QTest::newRow("paint") << int(QEvent::Paint) << false;
    QTest::newRow("timer") << int(QEvent::Timer) << false;
    QTest::newRow("show") << int(QEvent::Show) << false;
    QTest::newRow("focus in") << int(QEvent::FocusIn) << false;
}

void tst_Clock::userInputEvents()
{
    QFETCH(int, type);
    QTEST(IdleInput::isUserInput(type), "input");
}

// Needs the full application object, as the tests show widgets.
QTEST_MAIN(tst_Clock)
#include "tst_Clock.moc"
