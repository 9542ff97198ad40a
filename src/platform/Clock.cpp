/*
 * Each reading comes from one shared fake state while that is active, and from the system clock
 * and a running timer otherwise. today() and time() are cut from now(), so they follow the same
 * switch.
 */
#include "platform/Clock.h"

#include <QElapsedTimer>

namespace {

struct FakeState {
    bool active = false;
    QDateTime now;
    qint64 tick = 0;
};

FakeState& fake()
{
    static FakeState state;
    return state;
}

qint64 realTick()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

} // namespace

QDateTime Clock::now()
{
    return fake().active ? fake().now : QDateTime::currentDateTime();
}

QDate Clock::today()
{
    return now().date();
}

QTime Clock::time()
{
    return now().time();
}

qint64 Clock::tickCountMs()
{
    return fake().active ? fake().tick : realTick();
}

void Clock::setFake(const QDateTime& now)
{
    FakeState& state = fake();
    // Only the step from real to fake takes over the real tick. A second setFake() keeps the fake
    // one, so moving the date leaves tick differences alone.
    if (!state.active)
        state.tick = realTick();
    state.active = true;
    state.now = now;
}

void Clock::advance(qint64 ms)
{
    FakeState& state = fake();
    if (!state.active)
        setFake(QDateTime::currentDateTime());
    state.now = state.now.addMSecs(ms);
    state.tick += ms;
}

void Clock::clearFake()
{
    fake() = FakeState{};
}

bool Clock::isFake()
{
    return fake().active;
}

Clock::ScopedFake::ScopedFake(const QDateTime& now)
    : m_wasFake(fake().active)
    , m_now(fake().now)
    , m_tick(fake().tick)
{
    setFake(now);
}

Clock::ScopedFake::~ScopedFake()
{
    // Puts back date, tick and active flag together, so nested fakes unwind in turn.
    fake() = FakeState{m_wasFake, m_now, m_tick};
}
