#include "checks/CheckWindows.h"

#include "checks/cPrint.h"
#include "workspace/ServiceWindows.h"

#include <memory>

void registerCheckWindows()
{
    ServiceWindows::setPrintEngineFactory([] { return std::make_unique<cPrint>(); });
}
