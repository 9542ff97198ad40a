#include "checks/CheckWindows.h"

#include "checks/cPrint.h"
#include "services/ServiceWindows.h"

#include <memory>

void registerCheckWindows()
{
    ServiceWindows::setPrintEngineFactory([] { return std::make_unique<cPrint>(); });
}
