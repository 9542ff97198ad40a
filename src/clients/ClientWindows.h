#pragma once

// Installs the client subsystem's real windows in the window factory
// (services/ServiceWindows.h): the client record window frmClientMaster,
// the closing-date dialog frmCloseDate, the states editor frmStates and the
// search window frmSearch. main() calls it before the main
// window is made; tests call it before they open the workspace.
void registerClientWindows();
