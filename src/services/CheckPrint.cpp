/*
 * One function-local static slot owns the print engine; the getter only lends a raw pointer, which
 * dangles once the slot is replaced or released.
 */
#include "services/CheckPrint.h"

#include "services/PrintEngineApi.h"

#include <utility>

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

ScopedCheckPrint::ScopedCheckPrint(std::unique_ptr<PrintEngineApi> engine)
    : m_before(std::exchange(checkPrintSlot(), std::move(engine)))
{
}

ScopedCheckPrint::~ScopedCheckPrint()
{
    // Nested guards must end in reverse order, or an older engine displaces a newer one.
    checkPrintSlot() = std::move(m_before);
}

} // namespace Module1
