/*
 * Hands the service layer four factories, each building a new window when called, so that code can
 * open client windows without including their classes.
 */
#include "clients/ClientWindows.h"

#include "clients/frmClientMaster.h"
#include "clients/frmCloseDate.h"
#include "clients/frmSearch.h"
#include "clients/frmStates.h"
#include "services/ServiceWindows.h"

void registerClientWindows()
{
    ServiceWindows::setClientMasterFactory([] { return std::make_unique<frmClientMaster>(); });
    ServiceWindows::setCloseDateFactory([] { return std::make_unique<frmCloseDate>(); });
    ServiceWindows::setStatesEditorFactory([] { return std::make_unique<frmStates>(); });
    ServiceWindows::setSearchFactory([] { return std::make_unique<frmSearch>(); });
}
