#include "reports/WorkspaceClient.h"

#include "workspace/AppWindows.h"
#include "workspace/frmParent.h"

#include <QComboBox>

qint64 WorkspaceClient::currentClientId()
{
    frmParent* workspace = Module1::ParentForm.data();
    if (!workspace || !workspace->isLoaded())
        return 0;
    return workspace->currentClientID();
}

QString WorkspaceClient::clientType()
{
    frmParent* workspace = Module1::ParentForm.data();
    if (!workspace || !workspace->cmbClient)
        return clientTypeOfView(-1);
    return clientTypeOfView(workspace->cmbClient->currentIndex());
}

QString WorkspaceClient::clientTypeOfView(int viewIndex)
{
    switch (viewIndex) {
    case 0:
        return QStringLiteral("Active");
    case 1:
        return QStringLiteral("Archived");
    default:
        return QStringLiteral("All");
    }
}
