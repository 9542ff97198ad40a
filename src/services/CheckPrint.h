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

} // namespace Module1
