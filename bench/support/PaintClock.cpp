/*
 * Times first paints by filtering the watched widgets' events: the filter delivers the paint
 * itself, then reads the caller's clock. doneAt() combines the times, and wait() pumps events
 * until it has one.
 */
#include "support/PaintClock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>

PaintClock::~PaintClock()
{
    // The pointers are not owned, so watched widgets must outlive this object.
    for (const Watched& w : m_watched)
        w.widget->removeEventFilter(this);
}

void PaintClock::watch(QWidget* widget)
{
    m_watched.push_back({widget, 0});
    widget->installEventFilter(this);
}

bool PaintClock::wait()
{
    QElapsedTimer limit;
    limit.start();
    while (doneAt() == 0 && limit.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return doneAt() != 0;
}

qint64 PaintClock::doneAt() const
{
    // 0 means not painted yet, and is also the answer when nothing is watched.
    qint64 last = 0;
    for (const Watched& w : m_watched) {
        if (w.paintedAt == 0)
            return 0;
        last = std::max(last, w.paintedAt);
    }
    return last;
}

bool PaintClock::eventFilter(QObject* watched, QEvent* event)
{
    // The paint sent below passes through this filter again; m_inside lets that one reach the
    // widget.
    if (event->type() != QEvent::Paint || m_inside)
        return false;
    auto it = std::find_if(m_watched.begin(), m_watched.end(),
                           [&](const Watched& w) { return w.widget == watched; });
    if (it == m_watched.end() || it->paintedAt != 0)
        return false;
    // The paint itself, then the time.
    m_inside = true;
    QCoreApplication::sendEvent(watched, event);
    m_inside = false;
    it->paintedAt = m_clock.nsecsElapsed();
    if (m_done && doneAt() != 0)
        m_done();
    // Stops the original event, which would otherwise paint the widget a second time.
    return true;
}
