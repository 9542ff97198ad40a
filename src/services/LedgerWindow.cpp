#include "services/LedgerWindow.h"

#include "services/ServiceWindows.h"

namespace Module1 {

QPointer<LedgerSheetApi> LedgerForm;

LedgerSheetApi* LedgerWindow()
{
    return LedgerForm.data();
}

LedgerSheetApi& EnsureLedgerWindow()
{
    if (!LedgerForm)
        LedgerForm = ServiceWindows::createLedgerSheet().release();
    return *LedgerForm;
}

void ReleaseLedgerWindow()
{
    delete LedgerForm.data();
    LedgerForm = nullptr;
}

} // namespace Module1
