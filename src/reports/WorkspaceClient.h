#pragma once

#include <QString>
#include <QtGlobal>

// What the reports read of the client workspace: the client on the current
// row of its client list, and which clients its view list shows. Without an
// open workspace there is no client (0) and the view reads as all clients.
class WorkspaceClient {
public:
    // The ClientID of the client list's current row; 0 when there is none.
    static qint64 currentClientId();
    // The view list's choice as a client type of the ledger: "Active" for
    // the active clients, "Archived" for the archived ones, "All" otherwise.
    static QString clientType();
    // The same for a view list index (0 active, 1 archived, any other all).
    static QString clientTypeOfView(int viewIndex);
};
