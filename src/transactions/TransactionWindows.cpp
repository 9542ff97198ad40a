/*
 * Gives ServiceWindows a factory for each transaction window. No window is built here: each call
 * of a factory makes a new one, owned by the caller through the unique_ptr.
 */
#include "transactions/TransactionWindows.h"

#include "services/ServiceWindows.h"
#include "transactions/addMemo.h"
#include "transactions/frmCheck.h"
#include "transactions/frmDeposit.h"
#include "transactions/frmLedgerSheet.h"

#include <memory>

void registerTransactionWindows()
{
    ServiceWindows::setCheckFactory([] { return std::make_unique<frmCheck>(); });
    ServiceWindows::setDepositFactory([] { return std::make_unique<frmDeposit>(); });
    ServiceWindows::setMemoEditorFactory([] { return std::make_unique<addMemo>(); });
    ServiceWindows::setLedgerSheetFactory([] { return std::make_unique<frmLedgerSheet>(); });
}
