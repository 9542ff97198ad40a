#pragma once

#include "services/CloseDateApi.h"

class QDateEdit;
class QPushButton;

// The closing-date dialog, complete: a date picker shown in the DateFormat
// setting and starting at today, OK (the default button, Enter) raising
// OkClicked(date, ClientID) and Cancel (Esc) raising CancelClicked, each
// before the dialog closes. The close box closes it without an event.
class StandInCloseDate : public CloseDateApi {
    Q_OBJECT
public:
    explicit StandInCloseDate(QWidget* parent = nullptr);

    long ClientID() const override { return m_clientId; }
    void setClientID(long ClientID) override { m_clientId = ClientID; }

    QDateEdit* dtDate() const { return m_date; }
    QPushButton* cmdOK() const { return m_ok; }
    QPushButton* cmdCancel() const { return m_cancel; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cmdOK_Click();
    void cmdCancel_Click();

    long m_clientId = 0;
    QDateEdit* m_date = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
