#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>

// Waits for what the event loop brings about (pages laid out while a window
// is idle, a window shown, a window closed), however long that takes on a
// loaded machine: the events are handled, each next one waited for, until
// `done` holds. It has no deadline of its own; the time limit ctest gives a
// test is the only bound.
//
//     EventLoopWait::until([&] { return window.pages().complete(); });
namespace EventLoopWait {

template <class Done>
void until(Done done)
{
    for (;;) {
        // Objects closed with deleteLater() go as they would in the loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (done())
            return;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

} // namespace EventLoopWait
