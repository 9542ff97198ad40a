#pragma once

#include <QPointer>
#include <QString>

class PanelStatusBar;

// Panel 1 of the main window's status bar, where the windows of every
// subsystem write what they are doing ("Printing Check...", the update
// check's "Checking for updates..."). The main window hands in its status
// bar when it is built; once that window is gone, or before there is one, a
// text goes nowhere.
namespace Module1 {

void SetStatusBar(PanelStatusBar* bar);

// Writes `text` into panel 1 and draws it at once, so that it shows while
// the work that follows keeps the event loop busy.
void ShowStatusText(const QString& text);

// Hands in `bar` for its lifetime, then puts back the bar there was before
// (if that one is still there):
//     Module1::ScopedStatusBar status(&bar);
class ScopedStatusBar {
public:
    explicit ScopedStatusBar(PanelStatusBar* bar);
    ~ScopedStatusBar();
    ScopedStatusBar(const ScopedStatusBar&) = delete;
    ScopedStatusBar& operator=(const ScopedStatusBar&) = delete;

private:
    QPointer<PanelStatusBar> m_before;
};

} // namespace Module1
