#include "workspace/AppWindows.h"

#include "workspace/frmParent.h"

namespace Module1 {

QPointer<frmParent> ParentForm;
ReportFilterApi* ReportFilter = nullptr;

} // namespace Module1
