#include "core/AppReferences.h"

#include "core/ErrorTrap.h"
#include "core/SharedConnection.h"
#include "core/cLogger.h"
#include "workspace/LedgerSheetApi.h"
#include "workspace/ReportFilterApi.h"

namespace Module1 {

std::unique_ptr<SharedConnection> DbConnection;
std::unique_ptr<cLogger> ErrorLogger;
QPointer<mdiMain> MainWindow;
QPointer<frmParent> ParentForm;
QPointer<LedgerSheetApi> LedgerForm;
cPrint* CheckPrint = nullptr;
ReportFilterApi* ReportFilter = nullptr;
bool DatabaseFound = false;

Database& Db()
{
    if (!DbConnection)
        throw ErrorTrap::vbError(91);
    return DbConnection->db();
}

} // namespace Module1
