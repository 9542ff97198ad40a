#pragma once

// Installs the report subsystem's windows and objects in ServiceWindows:
// the report filter (cFilter) and the four filter dialogs (frmFilter,
// frmFilterAccRec, frmFilterTrans, frmFilterCheck). main() calls it before
// the main window is made.
void registerReportWindows();
