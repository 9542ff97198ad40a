/*
 * Keeps one process-wide pair of function pointers through which the workspace is found and
 * closed; either may be null, and then the lookup gives null and the close does nothing.
 */
#include "services/WorkspaceWindow.h"

namespace Module1 {

namespace {

WorkspaceWindowAccess& installed()
{
    static WorkspaceWindowAccess workspace;
    return workspace;
}

} // namespace

WorkspaceWindowApi* WorkspaceWindow()
{
    return installed().current ? installed().current() : nullptr;
}

void CloseWorkspaceWindow()
{
    if (installed().close)
        installed().close();
}

void SetWorkspaceWindowAccess(const WorkspaceWindowAccess& access)
{
    installed() = access;
}

ScopedWorkspaceWindowAccess::ScopedWorkspaceWindowAccess(const WorkspaceWindowAccess& access)
    : m_before(installed())
{
    installed() = access;
}

ScopedWorkspaceWindowAccess::~ScopedWorkspaceWindowAccess()
{
    // Both pointers go back together; nested scopes must end in reverse order.
    installed() = m_before;
}

} // namespace Module1
