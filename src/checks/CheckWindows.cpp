/*
 * Gives ServiceWindows one factory for the print engine and one for the template list; each call
 * makes a new object that its caller owns.
 */
#include "checks/CheckWindows.h"

#include "checks/cPrint.h"
#include "checks/frmTemplate.h"
#include "services/ServiceWindows.h"

#include <memory>

void registerCheckWindows()
{
    ServiceWindows::setPrintEngineFactory([] { return std::make_unique<cPrint>(); });
    ServiceWindows::setTemplateListFactory([] { return std::make_unique<frmTemplate>(); });
}
