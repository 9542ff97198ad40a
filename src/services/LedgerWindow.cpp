/*
 * Creates the ledger window on demand and tracks it in a QPointer, which owns nothing.
 */
#include "services/LedgerWindow.h"

#include "platform/RaisedError.h"
#include "services/ServiceWindows.h"

namespace Module1 {

QPointer<LedgerSheetApi> LedgerForm;

LedgerSheetApi* LedgerWindow()
{
    return LedgerForm.data();
}

LedgerSheetApi& EnsureLedgerWindow()
{
    // release() gives up the unique_ptr's ownership; ReleaseLedgerWindow does the delete.
    if (!LedgerForm)
        LedgerForm = ServiceWindows::createLedgerSheet().release();
    if (!LedgerForm)
        throw RaisedError(429, QStringLiteral("The master ledger is not installed."));
    return *LedgerForm;
}

void ReleaseLedgerWindow()
{
    delete LedgerForm.data();
    LedgerForm = nullptr;
}

} // namespace Module1
