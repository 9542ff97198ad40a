#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// The program's clock. Everything that reads the date, the time or a tick
// count goes through here, so a test can fix the time and move it by hand.
class Clock {
public:
    static QDateTime now();       // local date and time
    static QDate today();
    static QTime time();
    // Milliseconds on a monotonic counter (never goes back, does not wrap);
    // only differences between two readings mean anything.
    static qint64 tickCountMs();

    // Fixes now() at `now`; the tick count goes on from where it stands and
    // from then on moves only with advance().
    static void setFake(const QDateTime& now);
    // Moves the fake date, time and tick count forward by `ms`.
    static void advance(qint64 ms);
    static void clearFake();
    static bool isFake();

    // Fixes the time at `now` for its lifetime and puts back the clock as it
    // was (real, or the fake time it showed):
    //     Clock::ScopedFake clock(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
    class ScopedFake {
    public:
        explicit ScopedFake(const QDateTime& now);
        ~ScopedFake();
        ScopedFake(const ScopedFake&) = delete;
        ScopedFake& operator=(const ScopedFake&) = delete;

    private:
        bool m_wasFake;
        QDateTime m_now;
        qint64 m_tick;
    };
};
