#pragma once

#include <QApplication>
#include <QCursor>

// The hourglass for the length of a scope: a long load, a view switch, an
// export. Nested ones stack; each puts back what it covered.
//
//     { WaitCursor wait; loadTheList(); }
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
