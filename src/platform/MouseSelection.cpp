/*
 * Reads the mouse selection from the clipboard, or from a process-wide fake while one is set.
 */
#include "platform/MouseSelection.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

std::optional<QString> g_fake;

} // namespace

bool MouseSelection::available()
{
    return g_fake || QGuiApplication::clipboard()->supportsSelection();
}

QString MouseSelection::text()
{
    if (g_fake)
        return *g_fake;
    return QGuiApplication::clipboard()->text(QClipboard::Selection);
}

// Keeping the earlier fake lets nested scopes unwind, innermost first.
MouseSelection::ScopedFake::ScopedFake(const QString& text) : m_before(g_fake)
{
    g_fake = text;
}

MouseSelection::ScopedFake::~ScopedFake()
{
    g_fake = m_before;
}
