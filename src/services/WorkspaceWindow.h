#pragma once

#include <QtGlobal>

// The client workspace (the main window's one child window) as the windows
// of other subsystems reach it: the reports read the client on its current
// row and the choice of its view list; the preferences close it when the
// settings changed, so that the main window opens a new one on them.
//
// The workspace window answers through this interface; the workspace hands
// in how to find the open one and how to close it when its first window is
// made (SetWorkspaceWindowAccess). Before that there is no workspace.
class WorkspaceWindowApi {
public:
    // Form_Load has run and Form_Unload has not since.
    virtual bool isLoaded() const = 0;
    // The ClientID on the client list's current row; 0 when there is none.
    virtual qint64 currentClientID() const = 0;
    // The index of the view list's choice (0 active, 1 archived, 2 all
    // clients); -1 when there is no choice.
    virtual int clientViewIndex() const = 0;

protected:
    ~WorkspaceWindowApi() = default;
};

namespace Module1 {

// The workspace of the run; null when none is open.
WorkspaceWindowApi* WorkspaceWindow();

// Closes the workspace of the run: it stops being the workspace of the run,
// unloads when it is loaded (its unload saves the settings and closes the
// shared connection) and goes with the MDI window that holds it. Nothing
// happens without one.
void CloseWorkspaceWindow();

struct WorkspaceWindowAccess {
    WorkspaceWindowApi* (*current)() = nullptr;
    void (*close)() = nullptr;
};
void SetWorkspaceWindowAccess(const WorkspaceWindowAccess& access);

// Hands in `access` for its lifetime, then puts back the access there was
// before:
//     Module1::ScopedWorkspaceWindowAccess workspace({&openFake, &closeFake});
class ScopedWorkspaceWindowAccess {
public:
    explicit ScopedWorkspaceWindowAccess(const WorkspaceWindowAccess& access);
    ~ScopedWorkspaceWindowAccess();
    ScopedWorkspaceWindowAccess(const ScopedWorkspaceWindowAccess&) = delete;
    ScopedWorkspaceWindowAccess& operator=(const ScopedWorkspaceWindowAccess&) = delete;

private:
    WorkspaceWindowAccess m_before;
};

} // namespace Module1
