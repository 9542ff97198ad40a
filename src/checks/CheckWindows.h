#pragma once

// Installs the check subsystem's windows and objects in ServiceWindows:
// the page and printer engine (cPrint). main() calls it before the main
// window is made.
void registerCheckWindows();
