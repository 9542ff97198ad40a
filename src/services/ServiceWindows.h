#pragma once

#include "services/AboutApi.h"
#include "services/BackupApi.h"
#include "services/CheckApi.h"
#include "services/ClientMasterApi.h"
#include "services/CloseDateApi.h"
#include "services/DepositApi.h"
#include "services/FilterAccRecApi.h"
#include "services/FilterApi.h"
#include "services/FilterCheckApi.h"
#include "services/FilterTransApi.h"
#include "services/LedgerSheetApi.h"
#include "services/MemoEditorApi.h"
#include "services/PreferencesApi.h"
#include "services/PrintEngineApi.h"
#include "services/ReportFilterApi.h"
#include "services/SearchApi.h"
#include "services/StatesEditorApi.h"
#include "services/TemplateListApi.h"
#include "services/UpdateCheckApi.h"

#include <functional>
#include <memory>
#include <utility>

// The one place where the windows and objects of the other subsystems are
// made. The main window, the client workspace and the dialogs never name a
// concrete class of another subsystem: they ask here for the interface.
//
//     auto form = ServiceWindows::createClientMaster();
//     connect(form.get(), &ClientMasterApi::DataIsSaved, this, &frmParent::fClient_DataIsSaved);
//     form->AddNEw();
//     form->SetClientRecordset(ClientListFilter, 0);
//     ModalRunner::exec(*form);
//
// Until a subsystem's real window is registered, each create...() gives a
// small stand-in (services/standins/) that shows its caption and "This
// window is not available yet." and records what it was handed. A window
// whose stand-in is gone (the template list, the preferences and the backup
// windows, the about box, the update check, the reports) gives nothing
// until its subsystem registers it; its opener reports that as a failure.
//
// Registration: each subsystem offers one function that installs its real
// windows here, and main() calls them all before the main window is made:
//
//     registerClientWindows();       // clients/      frmClientMaster, frmCloseDate, frmStates, frmSearch
//     registerTransactionWindows();  // transactions/ frmDeposit, frmCheck, addMemo, frmLedgerSheet
//     registerCheckWindows();        // checks/       frmTemplate, cPrint
//     registerReportWindows();       // reports/      cFilter, frmFilter, frmFilterAccRec, frmFilterTrans, frmFilterCheck
//     registerMaintenanceWindows();  // maintenance/  frmPreferences, frmBackup, frmAbout, the update check
//
// e.g.  ServiceWindows::setClientMasterFactory([] { return std::make_unique<frmClientMaster>(); });
//
// Conventions every window made here keeps, real or stand-in:
//   - a window's objectName() is its design name ("frmClientMaster",
//     "addMemo", ...), so a test's ScriptedPrompts::expectDialog matches it
//     whichever class stands behind it;
//   - the opener owns the object (std::unique_ptr); a window never deletes
//     itself on close (no Qt::WA_DeleteOnClose);
//   - a window is "loaded" once made: its load step runs in its constructor,
//     so set-up calls may follow at once;
//   - modal showing goes through ModalRunner::exec, message boxes through
//     Prompts.
//
// Everything here runs on the user-interface thread only.
namespace ServiceWindows {

template <class Api>
using Factory = std::function<std::unique_ptr<Api>()>;

// The window or object for Api: made by the registered factory, or the
// stand-in when none is registered (or the factory gave nothing); nullptr
// when Api has no stand-in left. Api is one
// of the interfaces included above; any other type does not link.
template <class Api>
std::unique_ptr<Api> create();

// Registers the factory for Api and gives back the one it replaces; an empty
// factory puts the stand-in back.
template <class Api>
Factory<Api> setFactory(Factory<Api> factory);

// Puts every stand-in back (tests).
void resetAllFactories();

// Registers a factory for its lifetime (tests):
//     ServiceWindows::ScopedFactory<DepositApi> fake([] { return std::make_unique<FakeDeposit>(); });
template <class Api>
class ScopedFactory {
public:
    explicit ScopedFactory(Factory<Api> factory) : m_previous(setFactory<Api>(std::move(factory))) {}
    ~ScopedFactory() { setFactory<Api>(std::move(m_previous)); }
    ScopedFactory(const ScopedFactory&) = delete;
    ScopedFactory& operator=(const ScopedFactory&) = delete;

private:
    Factory<Api> m_previous;
};

// Named forms of create<Api>() and setFactory<Api>().
#define QUORVALE_SERVICE_WINDOW(Name)                                                             \
    inline std::unique_ptr<Name##Api> create##Name() { return create<Name##Api>(); }              \
    inline Factory<Name##Api> set##Name##Factory(Factory<Name##Api> factory)                      \
    {                                                                                             \
        return setFactory<Name##Api>(std::move(factory));                                         \
    }

// Client records and search.
QUORVALE_SERVICE_WINDOW(ClientMaster)   // frmClientMaster
QUORVALE_SERVICE_WINDOW(CloseDate)      // frmCloseDate
QUORVALE_SERVICE_WINDOW(StatesEditor)   // frmStates
QUORVALE_SERVICE_WINDOW(Search)         // frmSearch
// Transactions and master ledger.
QUORVALE_SERVICE_WINDOW(Deposit)        // frmDeposit
QUORVALE_SERVICE_WINDOW(Check)          // frmCheck
QUORVALE_SERVICE_WINDOW(MemoEditor)     // addMemo
QUORVALE_SERVICE_WINDOW(LedgerSheet)    // frmLedgerSheet
// Check layout and printing.
QUORVALE_SERVICE_WINDOW(TemplateList)   // frmTemplate
QUORVALE_SERVICE_WINDOW(PrintEngine)    // cPrint
// Reports.
QUORVALE_SERVICE_WINDOW(ReportFilter)   // cFilter
QUORVALE_SERVICE_WINDOW(Filter)         // frmFilter
QUORVALE_SERVICE_WINDOW(FilterAccRec)   // frmFilterAccRec
QUORVALE_SERVICE_WINDOW(FilterTrans)    // frmFilterTrans
QUORVALE_SERVICE_WINDOW(FilterCheck)    // frmFilterCheck
// Maintenance and updates.
QUORVALE_SERVICE_WINDOW(Preferences)    // frmPreferences
QUORVALE_SERVICE_WINDOW(Backup)         // frmBackup
QUORVALE_SERVICE_WINDOW(About)          // frmAbout
QUORVALE_SERVICE_WINDOW(UpdateCheck)    // the update check

#undef QUORVALE_SERVICE_WINDOW

} // namespace ServiceWindows
