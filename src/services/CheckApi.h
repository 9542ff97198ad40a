#pragma once

#include "services/ServiceFactory.h"

#include <QDialog>
#include <QString>

// The check dialog (frmCheck, caption "Write Check"). The workspace creates
// one for each use, calls exactly one of AddNew or EditRecord, shows it
// modally through ModalRunner with no owner and releases it.
class CheckApi : public QDialog {
    Q_OBJECT
public:
    // Prepares a new check of that client.
    virtual void AddNew(long ClientID, const QString& ClientName, const QString& FileNo) = 0;
    // Loads that Trans row for editing.
    virtual void EditRecord(long TransID, long ClientID) = 0;

Q_SIGNALS:
    // After every successful save, while the dialog is still open; the
    // argument is the check's client. Save & Print raises it before the
    // check is handed to printing (the dialog then closes and opens the
    // template list itself).
    void DataIsSaved(long ClientID);
    // A save found the client, or the entry being edited, deleted since the
    // dialog opened: nothing was stored, the dialog said so and closes.
    void DataIsGone(long ClientID);

protected:
    explicit CheckApi(QWidget* parent = nullptr) : QDialog(parent) {}
};

QUORVALE_SERVICE_WINDOW(Check)
