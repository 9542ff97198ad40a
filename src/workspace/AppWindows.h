#pragma once

#include <QPointer>

// The workspace's own application-wide references, each empty at start:
//
//   ParentForm    the client workspace window, set by the main window when
//                 it opens the workspace.
//   ReportFilter  the workspace's report filter (through its interface),
//                 made by its print command; owned here (the workspace's
//                 unload deletes it and sets it to nullptr).
class frmParent;
class ReportFilterApi;

namespace Module1 {

extern QPointer<frmParent> ParentForm;
extern ReportFilterApi* ReportFilter;

// Makes ParentForm the workspace the windows of other subsystems reach
// (services/WorkspaceWindow.h), and its closing theirs: the workspace
// window calls it when it is made.
void OfferWorkspaceWindow();

} // namespace Module1
