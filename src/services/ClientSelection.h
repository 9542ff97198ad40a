#pragma once

#include <QtGlobal>

// What the client workspace offers a window that picks a client for it (the
// search window's double-click): make that client the current row of the
// client list and show its transactions. Answers false when the client is
// not in the list the workspace shows.
//
// The search window gets the workspace as a QWidget* and reaches this
// through dynamic_cast; it never touches the workspace's grids.
class ClientSelection {
public:
    virtual bool selectClient(qint64 ClientID) = 0;

protected:
    ~ClientSelection() = default;
};
