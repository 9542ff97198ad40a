/*
 * Gives ServiceWindows one factory for each report window, so that the windows can be made through
 * it.
 */
#include "reports/ReportWindows.h"

#include "reports/cFilter.h"
#include "reports/frmFilter.h"
#include "reports/frmFilterAccRec.h"
#include "reports/frmFilterCheck.h"
#include "reports/frmFilterTrans.h"
#include "services/ServiceWindows.h"

#include <memory>

void registerReportWindows()
{
    // Each lambda constructs its object only when called, so registering opens nothing, and every
    // call hands over a new instance.
    ServiceWindows::setReportFilterFactory([] { return std::make_unique<cFilter>(); });
    ServiceWindows::setFilterFactory([] { return std::make_unique<frmFilter>(); });
    ServiceWindows::setFilterAccRecFactory([] { return std::make_unique<frmFilterAccRec>(); });
    ServiceWindows::setFilterTransFactory([] { return std::make_unique<frmFilterTrans>(); });
    ServiceWindows::setFilterCheckFactory([] { return std::make_unique<frmFilterCheck>(); });
}
