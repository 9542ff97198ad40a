#pragma once

#include <memory>

class PrintEngineApi;

// The print engine of the run (CheckPrint): made and initialised by the
// main window's load, used by the check printing, released by
// DestroyObjects. null before and after.
namespace Module1 {

PrintEngineApi* CheckPrintEngine();
void SetCheckPrint(std::unique_ptr<PrintEngineApi> engine);
void ReleaseCheckPrint();

// Makes `engine` the print engine of the run for its lifetime, then puts back
// the engine there was before (none, or the one a guard before it set); the
// engine it was given goes with it:
//     Module1::ScopedCheckPrint engine(std::make_unique<cPrint>());
class ScopedCheckPrint {
public:
    explicit ScopedCheckPrint(std::unique_ptr<PrintEngineApi> engine);
    ~ScopedCheckPrint();
    ScopedCheckPrint(const ScopedCheckPrint&) = delete;
    ScopedCheckPrint& operator=(const ScopedCheckPrint&) = delete;

private:
    std::unique_ptr<PrintEngineApi> m_before;
};

} // namespace Module1
