#pragma once

#include <QString>
#include <memory>

#include "services/PrintEngineApi.h"
#include "services/ServiceWindows.h"

// The setting of a test that starts the whole program: for the object's
// lifetime the idle-input filter is installed and the print engine knows
// one printer, whatever the machine has. When it goes, everything a run of
// the program left behind in this process is dropped as well.
//
//     void init() { m_app = std::make_unique<TestApp>(); m_run = std::make_unique<ProgramRun>(); }
//     void cleanup() { m_run.reset(); m_app.reset(); }
class ProgramRun {
public:
    ProgramRun();
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Everything a run of the program leaves behind in this process, dropped:
    // the main window, the workspace, the ledger, the check printing, the
    // connection, the logger, the options and the instance lock.
    static void resetProgram();
    // The program's per-user settings store lives in `folder` for the rest of
    // the test process.
    static void useSettingsFolder(const QString& folder);

private:
    std::unique_ptr<ServiceWindows::ScopedFactory<PrintEngineApi>> m_printers;
};
