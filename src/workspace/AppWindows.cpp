#include "workspace/AppWindows.h"

#include "services/WorkspaceWindow.h"
#include "workspace/frmParent.h"

#include <QMdiSubWindow>

namespace Module1 {

QPointer<frmParent> ParentForm;
ReportFilterApi* ReportFilter = nullptr;

namespace {

WorkspaceWindowApi* openWorkspace()
{
    return ParentForm.data();
}

// The workspace goes (its unload saves the settings and closes the
// connection); the main window opens a new one when it is asked next.
void closeWorkspace()
{
    if (!ParentForm)
        return;
    frmParent* form = ParentForm.data();
    ParentForm = nullptr;
    if (form->isLoaded())
        form->Form_Unload();
    if (auto* holder = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        delete holder;
    else
        delete form;
}

} // namespace

void OfferWorkspaceWindow()
{
    SetWorkspaceWindowAccess({&openWorkspace, &closeWorkspace});
}

} // namespace Module1
