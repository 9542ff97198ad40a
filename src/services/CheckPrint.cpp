#include "services/CheckPrint.h"

#include "services/PrintEngineApi.h"

namespace Module1 {

namespace {

std::unique_ptr<PrintEngineApi>& checkPrintSlot()
{
    static std::unique_ptr<PrintEngineApi> engine;
    return engine;
}

} // namespace

PrintEngineApi* CheckPrintEngine()
{
    return checkPrintSlot().get();
}

void SetCheckPrint(std::unique_ptr<PrintEngineApi> engine)
{
    checkPrintSlot() = std::move(engine);
}

void ReleaseCheckPrint()
{
    checkPrintSlot().reset();
}

} // namespace Module1
