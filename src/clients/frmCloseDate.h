#pragma once

#include "services/CloseDateApi.h"

class DatePicker;
class QLabel;
class QPushButton;

// The closing-date dialog (caption "Enter closing Date"): asks for the date
// a client file was closed and hands it back; it stores nothing itself.
//
//   OK (Enter)                 OkClicked(the picker's date, ClientID), then closes accepted;
//   Cancel, Esc, the close box CancelClicked(), then closes rejected.
// Each event is raised at most once per showing, before the dialog closes,
// so the opener's handlers run inside the modal show.
class frmCloseDate : public CloseDateApi {
    Q_OBJECT
public:
    explicit frmCloseDate(QWidget* parent = nullptr);
    ~frmCloseDate() override;

    long ClientID() const override { return m_clientID; }
    void setClientID(long ClientID) override { m_clientID = ClientID; }

    // The controls, by their design names.
    QLabel* Label1() const { return m_label1; }
    DatePicker* dtDate() const { return m_dtDate; }
    QPushButton* cmdOK() const { return m_cmdOK; }
    QPushButton* cmdCancel() const { return m_cmdCancel; }

    void cmdOK_Click();
    void cmdCancel_Click();

    // Every way of closing but OK is Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();

    long m_clientID = 0;
    bool m_answered = false; // an event was raised in this showing
    QLabel* m_label1 = nullptr;
    DatePicker* m_dtDate = nullptr;
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdCancel = nullptr;
};
