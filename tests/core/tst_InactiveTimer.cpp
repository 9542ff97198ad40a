/*
 * Exercises an idle-time control: its defaults, its stored settings, the signal it raises once
 * idle time passes a threshold, and its fixed size. Idle time is made with Clock::advance instead
 * of by waiting, and the threshold tests call tmrInactive_Timer themselves, so their counts do not
 * depend on the inner QTimer. Two tests do run the event loop, to see that the real timer stops
 * when the control is disabled and that it reaches the same check. Each test needs the input watch
 * that init installs, apart from the one that removes it to provoke a read error.
 */
#include <QtTest>

#include "core/InactiveTimer.h"
#include "platform/Clock.h"
#include "platform/IdleInput.h"
#include "platform/RaisedError.h"
#include "support/TestApp.h"

#include <QLineEdit>
#include <QSignalSpy>

class tst_InactiveTimer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void newControlComesUpWithItsDefaults();
    void storedSettingsReadBackWithDefaults_data();
    void storedSettingsReadBackWithDefaults();
    void storedSettingsLeaveOutDefaults();
    void settingTheThresholdMarksItChanged();
    void raisesOnlyAboveTheThreshold_data();
    void raisesOnlyAboveTheThreshold();
    void raisesAgainOnEveryIdleTick();
    void inputResetsTheIdleTime();
    void disabledControlStopsChecking();
    void designerHostedControlDoesNothing();
    void unreadableIdleTimeIsAnErrorAndTheTickSkips();
    void theInnerTimerTicksEverySecond();
    void resizingSnapsBackToThirtyTwoPixels();

private:
    // Held by pointer so that every test gets a new fixture and cleanup decides when it is
    // destroyed.
    std::unique_ptr<TestApp> m_app;
};

void tst_InactiveTimer::init()
{
    // QTEST_MAIN has already created the application object when this runs, so instance() is not
    // null below. QTest calls init and cleanup around each data row as well as each plain test.
    m_app = std::make_unique<TestApp>();
    IdleInput::install(*QCoreApplication::instance());
}

void tst_InactiveTimer::cleanup()
{
    // Undone in the reverse order of init. The test for an unreadable idle time has already
    // uninstalled the watch, so uninstall must accept a second call in a row.
    IdleInput::uninstall();
    m_app.reset();
}

void tst_InactiveTimer::newControlComesUpWithItsDefaults()
{
    InactiveTimer timer;
    timer.UserControl_InitProperties();
    // Setting the defaults must not count as a change, although it gives the threshold its value
    // of 300000 ms, five minutes.
    QCOMPARE(timer.InactiveInterval(), 300000);
    QVERIFY(timer.Enabled());
    QVERIFY(!timer.propertyChanged());
    QVERIFY(!timer.isVisible());
}

void tst_InactiveTimer::storedSettingsReadBackWithDefaults_data()
{
    QTest::addColumn<InactiveTimer::PropertyBag>("bag");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("interval");

    // Each key falls back on its own default: a bag holding only one of them must not disturb the
    // other.
    QTest::newRow("nothing stored") << InactiveTimer::PropertyBag{} << true << 300000;
    QTest::newRow("interval only")
        << InactiveTimer::PropertyBag{{QStringLiteral("InactiveInterval"), 900000}} << true << 900000;
    QTest::newRow("disabled only")
        << InactiveTimer::PropertyBag{{QStringLiteral("Enabled"), false}} << false << 300000;
    QTest::newRow("both")
        << InactiveTimer::PropertyBag{{QStringLiteral("Enabled"), false}, {QStringLiteral("InactiveInterval"), 1000}}
        << false << 1000;
}

void tst_InactiveTimer::storedSettingsReadBackWithDefaults()
{
    QFETCH(InactiveTimer::PropertyBag, bag);
    QFETCH(bool, enabled);
    QFETCH(int, interval);

    InactiveTimer timer;
    timer.UserControl_ReadProperties(bag);
    QCOMPARE(timer.Enabled(), enabled);
    QCOMPARE(timer.InactiveInterval(), interval);
    // Written again, the same settings come back.
    InactiveTimer copy;
    // In the "interval only" row the written bag lacks Enabled, because true is the default, and
    // the second control gets it back from the default on reading. Writing and reading must
    // therefore agree on the defaults.
    copy.UserControl_ReadProperties(timer.UserControl_WriteProperties());
    QCOMPARE(copy.Enabled(), enabled);
    QCOMPARE(copy.InactiveInterval(), interval);
}

void tst_InactiveTimer::storedSettingsLeaveOutDefaults()
{
    InactiveTimer timer;
    // Neither InitProperties nor ReadProperties has run here, so the constructor alone must leave
    // both settings at their defaults.
    QVERIFY(timer.UserControl_WriteProperties().isEmpty());
    timer.setInactiveInterval(900000);
    timer.setEnabled(false);
    const InactiveTimer::PropertyBag bag = timer.UserControl_WriteProperties();
    QCOMPARE(bag.size(), 2);
    QCOMPARE(bag.value(QStringLiteral("InactiveInterval")).toInt(), 900000);
    QCOMPARE(bag.value(QStringLiteral("Enabled")).toBool(), false);
}

void tst_InactiveTimer::settingTheThresholdMarksItChanged()
{
    InactiveTimer timer;
    timer.setEnabled(false);
    QVERIFY(!timer.propertyChanged());   // Enabled is not a changed setting
    timer.setInactiveInterval(900000);
    QVERIFY(timer.propertyChanged());
}

void tst_InactiveTimer::raisesOnlyAboveTheThreshold_data()
{
    QTest::addColumn<qint64>("idle");
    QTest::addColumn<int>("raised");

    QTest::newRow("no idle time") << qint64(0) << 0;
    QTest::newRow("just under") << qint64(899999) << 0;
    // The comparison is strict: 900000 against a threshold of 900000 raises nothing, 900001 raises
    // once.
    QTest::newRow("exactly the threshold") << qint64(900000) << 0;
    QTest::newRow("one past") << qint64(900001) << 1;
    QTest::newRow("a day") << qint64(86400000) << 1;
    // Cut to 32 bits this would be 705032704, still above the threshold, so the raised signal
    // alone would not show the loss. The comparison of IdleMilliseconds with the full value does.
    QTest::newRow("past 2^32 ms") << qint64(5000000000LL) << 1;
}

void tst_InactiveTimer::raisesOnlyAboveTheThreshold()
{
    QFETCH(qint64, idle);
    QFETCH(int, raised);

    InactiveTimer timer;
    timer.setInactiveInterval(900000);
    QSignalSpy spy(&timer, &InactiveTimer::UserInactive);
    Clock::advance(idle);
    QCOMPARE(timer.IdleMilliseconds(), idle);
    // Called directly, with no event loop running in between, so the inner timer cannot add a
    // signal of its own and the count is exact.
    timer.tmrInactive_Timer();
    QCOMPARE(spy.count(), raised);
}

void tst_InactiveTimer::raisesAgainOnEveryIdleTick()
{
    InactiveTimer timer;
    timer.setInactiveInterval(900000);
    QSignalSpy spy(&timer, &InactiveTimer::UserInactive);
    Clock::advance(900001);
    timer.tmrInactive_Timer();
    Clock::advance(1000);
    timer.tmrInactive_Timer();
    Clock::advance(1000);
    timer.tmrInactive_Timer();
    // The ticks see 900001, 901001 and 902001 ms, all above 900000. The signal is not held back
    // after the first time.
    QCOMPARE(spy.count(), 3);
}

void tst_InactiveTimer::inputResetsTheIdleTime()
{
    InactiveTimer timer;
    timer.setInactiveInterval(900000);
    QSignalSpy spy(&timer, &InactiveTimer::UserInactive);

    // The key goes to another widget, not to the control, so the reset has to come from the watch
    // on the whole application.
    QLineEdit edit;
    edit.show();
    Clock::advance(900001);
    QTest::keyClick(&edit, Qt::Key_A);
    timer.tmrInactive_Timer();
    QCOMPARE(spy.count(), 0);
    QCOMPARE(timer.IdleMilliseconds(), qint64(0));

    Clock::advance(900001);
    timer.tmrInactive_Timer();
    QCOMPARE(spy.count(), 1);
}

void tst_InactiveTimer::disabledControlStopsChecking()
{
    InactiveTimer timer;
    timer.setInactiveInterval(1000);
    QSignalSpy spy(&timer, &InactiveTimer::UserInactive);
    timer.setEnabled(false);
    QVERIFY(!timer.Enabled());
    Clock::advance(5000);
    // Real waiting, long enough to span a one-second tick. With 5000 ms idle against a threshold
    // of 1000, a tick that still checked would raise.
    QTest::qWait(1300);
    QCOMPARE(spy.count(), 0);

    timer.setEnabled(true);
    QVERIFY(timer.Enabled());
    // At least one, not exactly one: how many ticks fit into the wait depends on the event loop.
    // The wait ends as soon as the condition holds.
    QTRY_VERIFY_WITH_TIMEOUT(spy.count() >= 1, 60000);
}

void tst_InactiveTimer::designerHostedControlDoesNothing()
{
    InactiveTimer timer;
    timer.setInactiveInterval(1000);
    // Outside user mode even a direct tick stays silent, though 5000 ms is well past the
    // threshold.
    timer.setUserMode(false);
    QSignalSpy spy(&timer, &InactiveTimer::UserInactive);
    Clock::advance(5000);
    timer.tmrInactive_Timer();
    QCOMPARE(spy.count(), 0);
}

void tst_InactiveTimer::unreadableIdleTimeIsAnErrorAndTheTickSkips()
{
    // With the watch gone there is no idle time to read: a direct call throws, while the tick must
    // swallow the error and raise nothing.
    IdleInput::uninstall();
    InactiveTimer timer;
    timer.setInactiveInterval(1000);
    QSignalSpy spy(&timer, &InactiveTimer::UserInactive);
    Clock::advance(5000);
    try {
        timer.IdleMilliseconds();
        QFAIL("no error");
    } catch (const RaisedError& e) {
        // The number is pinned both as a literal and as a sum, so a changed ObjectErrorBase fails
        // here too: -2147221504 + 1001 = -2147220503.
        QCOMPARE(e.number(), qint32(-2147220503));
        QCOMPARE(e.number(), RaisedError::ObjectErrorBase + 1001);
        QCOMPARE(e.description(), QStringLiteral("Error getting last input information"));
        QCOMPARE(e.source(), QStringLiteral("InactiveTimer"));
    }
    timer.tmrInactive_Timer();   // does not throw
    QCOMPARE(spy.count(), 0);
}

void tst_InactiveTimer::theInnerTimerTicksEverySecond()
{
    InactiveTimer timer;
    // Found by its object name, so renaming the child timer breaks this lookup. It must already be
    // running after construction, without a call to setEnabled.
    auto* inner = timer.findChild<QTimer*>(QStringLiteral("tmrInactive"));
    QVERIFY(inner);
    QCOMPARE(inner->interval(), 1000);
    QVERIFY(inner->isActive());

    timer.setInactiveInterval(900000);
    QSignalSpy spy(&timer, &InactiveTimer::UserInactive);
    Clock::advance(900001);
    QTRY_VERIFY_WITH_TIMEOUT(spy.count() >= 1, 60000);
}

void tst_InactiveTimer::resizingSnapsBackToThirtyTwoPixels()
{
    InactiveTimer timer;
    QCOMPARE(timer.size(), QSize(32, 32));
    // One side too large and one too small. The control is never shown, and Qt holds back resize
    // events for hidden widgets, so the size must be kept without relying on one.
    timer.resize(200, 10);
    QCOMPARE(timer.size(), QSize(32, 32));
    timer.setGeometry(5, 5, 64, 64);
    QCOMPARE(timer.size(), QSize(32, 32));
}

QTEST_MAIN(tst_InactiveTimer)
#include "tst_InactiveTimer.moc"
