#pragma once

#include "services/ServiceFactory.h"

#include <QDialog>
#include <QString>

// The client record window (frmClientMaster, caption "Client Master"), as
// the client workspace opens it.
//
// The workspace creates one for each add or edit, sets it up, shows it
// modally through ModalRunner and releases it:
//
//   new client:       AddNEw(); SetClientRecordset(filter, 0); show
//   existing client:  SetClientRecordset(filter, id); EditRecord(id); show
//
// EditRecord reads the browse set's position, so it comes after
// SetClientRecordset; a save in add mode re-reads the browse set, so
// SetClientRecordset must have run before the window is shown.
//
// Events are raised while the window is open (inside the modal show), so the
// workspace's handlers have run before the show returns.
class ClientMasterApi : public QDialog {
    Q_OBJECT
public:
    // Clears the boxes, sets the defaults (today's dates, the default state,
    // first deposit "0.00") and enters add mode.
    virtual void AddNEw() = 0;

    // Opens the window's read-only browse set "Select * from Client " followed
    // by SqlString (a WHERE text with any ORDER BY, such as
    // " Where Active = TRUE", or empty) and, when ClientID is not 0, moves to
    // that client. The text is the workspace's own filter, so both list the
    // same clients in the same order.
    virtual void SetClientRecordset(const QString& SqlString, long ClientID) = 0;

    // Loads that client into the boxes, shows "Record : n of m" and enters
    // edit mode. The id is not changed.
    virtual void EditRecord(long ClientID) = 0;

Q_SIGNALS:
    // After every successful save, while the window stays open in view mode.
    // NewClientID is the client just saved: the edited one, or the new
    // client's own id, wherever it falls in the re-read browse set.
    void DataIsSaved(long NewClientID);
    // After the window's own Deactivate button has archived the shown client.
    void DeactivatedClient(long ClientID);
    // After a Save or Deactivate found the client deleted beside the program
    // (nothing was stored, and the window said so).
    void DataIsGone(long ClientID);

protected:
    explicit ClientMasterApi(QWidget* parent = nullptr) : QDialog(parent) {}
};

QUORVALE_SERVICE_WINDOW(ClientMaster)
