/*
 * Asks the workspace window which client and which type of clients the reports are to cover, with
 * fixed answers when there is no window.
 */
#include "reports/WorkspaceClient.h"

#include "services/WorkspaceWindow.h"

qint64 WorkspaceClient::currentClientId()
{
    const WorkspaceWindowApi* workspace = Module1::WorkspaceWindow();
    if (!workspace || !workspace->isLoaded())
        return 0;
    return workspace->currentClientID();
}

QString WorkspaceClient::clientType()
{
    const WorkspaceWindowApi* workspace = Module1::WorkspaceWindow();
    // Without a window the index is -1, which clientTypeOfView() has no case for, so it gives All.
    return clientTypeOfView(workspace ? workspace->clientViewIndex() : -1);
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
