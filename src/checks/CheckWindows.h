#pragma once

// Installs the check subsystem's windows and objects in ServiceWindows: the
// page and printer engine (cPrint) and the template list (frmTemplate).
// main() calls it before the main window is made.
void registerCheckWindows();
