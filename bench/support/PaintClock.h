#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <functional>
#include <vector>

class QWidget;

// When the widgets a window shows its data in are on the screen: notes, on
// a clock the caller started, the end of each watched widget's first paint
// after watch(). A paint runs whole before its time is taken; what the
// event loop does after it is not counted.
//
//     QElapsedTimer clock;
//     clock.start();
//     PaintClock painted(clock);
//     painted.watch(grid->viewport());
//     window.show();
//     if (painted.wait())
//         ns = painted.doneAt();
class PaintClock : public QObject {
public:
    // `done`, when given, runs right after the last watched widget's paint.
    explicit PaintClock(const QElapsedTimer& clock, std::function<void()> done = {})
        : m_clock(clock), m_done(std::move(done))
    {
    }
    ~PaintClock() override;

    void watch(QWidget* widget);
    // Runs the event loop until every watched widget has been painted, for
    // at most a minute; false when one never was.
    bool wait();
    // Nanoseconds from the clock's start to the end of the last of the
    // watched widgets' paints (0 until all were painted).
    qint64 doneAt() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Watched {
        QWidget* widget;
        qint64 paintedAt;
    };
    const QElapsedTimer& m_clock;
    std::function<void()> m_done;
    std::vector<Watched> m_watched;
    bool m_inside = false;
};
