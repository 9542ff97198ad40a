/*
 * Holds one process-wide guarded pointer to the status bar; setting, scoping and writing all go
 * through it, and a destroyed bar reads as null.
 */
#include "services/StatusText.h"

#include "platform/PanelStatusBar.h"

#include <QLabel>
#include <QPointer>

namespace Module1 {

namespace {

QPointer<PanelStatusBar>& statusBar()
{
    static QPointer<PanelStatusBar> bar;
    return bar;
}

} // namespace

void SetStatusBar(PanelStatusBar* bar)
{
    statusBar() = bar;
}

ScopedStatusBar::ScopedStatusBar(PanelStatusBar* bar) : m_before(statusBar())
{
    statusBar() = bar;
}

ScopedStatusBar::~ScopedStatusBar()
{
    // Nested scopes must end in reverse order of creation, or an inner bar is put back.
    statusBar() = m_before;
}

void ShowStatusText(const QString& text)
{
    PanelStatusBar* bar = statusBar().data();
    if (!bar)
        return;
    bar->setPanelText(1, text);
    if (QLabel* panel = bar->panel(1))
        panel->repaint();
}

} // namespace Module1
