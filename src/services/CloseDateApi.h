#pragma once

#include "services/ServiceFactory.h"

#include <QDate>
#include <QDialog>

// The closing-date dialog (frmCloseDate, caption "Enter closing Date").
//
// The workspace creates it, sets ClientID, shows it modally through
// ModalRunner and releases it. The dialog stores nothing itself:
//   OK      raises OkClicked(picked date, ClientID), then closes (accepted);
//   Cancel, Esc and the close box raise CancelClicked, then close
//   (rejected): a client is never archived without its closing date.
// Each event is raised at most once per showing, always before the dialog
// closes, so the opener's handler runs inside the modal show.
class CloseDateApi : public QDialog {
    Q_OBJECT
public:
    // The client the date is for; 0 until the opener sets it. Carried back
    // unchanged in OkClicked.
    virtual long ClientID() const = 0;
    virtual void setClientID(long ClientID) = 0;

Q_SIGNALS:
    void OkClicked(QDate DateClosed, long ClientID);
    void CancelClicked();

protected:
    explicit CloseDateApi(QWidget* parent = nullptr) : QDialog(parent) {}
};

QUORVALE_SERVICE_WINDOW(CloseDate)
