#pragma once

#include <QPointer>

class LedgerSheetApi;

// The master ledger window of the run: made through ServiceWindows when first
// opened (EnsureLedgerWindow), kept until DestroyObjects unloads and releases
// it (ReleaseLedgerWindow). EnsureLedgerWindow throws RaisedError 429 when
// no master ledger is registered. LedgerForm is the one record of it: null before
// the first opening and after the release.
namespace Module1 {

extern QPointer<LedgerSheetApi> LedgerForm;

LedgerSheetApi* LedgerWindow();
LedgerSheetApi& EnsureLedgerWindow();
void ReleaseLedgerWindow();

} // namespace Module1
