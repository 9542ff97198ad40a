#pragma once

#include "services/CloseDateApi.h"

class QDateEdit;
class QPushButton;

// A plain closing-date dialog for tests of its openers (the real one lives
// with the client windows): a date box, OK (the default button, Enter)
// raising OkClicked(date, ClientID) and Cancel (Esc) raising CancelClicked,
// each before the dialog closes; the close box closes it without an event.
// Its design name is "frmCloseDate". Install it for a test's run with
//     ServiceWindows::ScopedFactory<CloseDateApi> f([] { return std::make_unique<FakeCloseDate>(); });
class FakeCloseDate : public CloseDateApi {
    Q_OBJECT
public:
    explicit FakeCloseDate(QWidget* parent = nullptr);

    long ClientID() const override { return m_clientId; }
    void setClientID(long ClientID) override { m_clientId = ClientID; }

    QDateEdit* dtDate() const { return m_date; }
    QPushButton* cmdOK() const { return m_ok; }
    QPushButton* cmdCancel() const { return m_cancel; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    long m_clientId = 0;
    QDateEdit* m_date = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
