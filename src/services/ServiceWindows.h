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

#include "services/ServiceFactory.h"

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
// A window whose factory is not registered gives nothing (with a warning
// naming its interface); its opener reports that as a failure. Tests that
// open a window register the real one or a fake from tests/support.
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
// Conventions every window made here keeps, real or fake:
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
// Each interface is one header services/<Name>Api.h ending with
// QUORVALE_SERVICE_WINDOW(<Name>) (ServiceFactory.h): that line gives
// ServiceWindows::create<Name>() and ServiceWindows::set<Name>Factory(),
// the same as create<<Name>Api>() and setFactory<<Name>Api>(). Adding an
// interface is its header and one line in the list of includes above.
//
// Tests install fakes with ServiceWindows::ScopedFactory, which puts the
// previous factory back when it ends.
//
// Everything here runs on the user-interface thread only.
