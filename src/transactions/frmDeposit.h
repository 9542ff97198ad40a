#pragma once

#include "services/DepositApi.h"
#include "transactions/AmountBox.h"
#include "transactions/EntryToolbar.h"
#include "transactions/TransactionEntry.h"

#include <QString>

class RowGone;

class DatePicker;
class EntryKeys;
class KeyPreview;
class LeaveCheck;
class QAction;
class QCloseEvent;
class QLabel;
class QLineEdit;
class QToolBar;

// The deposit dialog ("Deposit"): records money received into a client's
// trust account, or changes a deposit already recorded. There is no balance
// rule for deposits.
//
//     frmDeposit dlg;
//     dlg.AddNew(7, "O'Brien, Pat", "F-100");   // or dlg.EditRecord(TransID, ClientID)
//     ModalRunner::exec(dlg);
//
// The entry rules, in this order:
//   no amount (empty, 0.00, or no number at the start)   message 201 (information)
//   an amount that is not wholly a number ("12abc")        text turns red, message 106 (information)
//   blank details                                          message 104 (information)
// A negative amount is accepted (a correction). The amount is read in full
// and rounded to cents, as the box shows it once left ("1234.5" shows and
// saves as 1,234.50). The save writes the Trans row (ClientID, TransDate,
// FileNo, CName, Details trimmed, Deposit, Status "NC" for a new deposit;
// an edited deposit keeps its Status) in one transaction; only when it has
// landed is DataIsSaved raised and the dialog closed. A failed save is
// reported and leaves the dialog open with the entry as it was.
class frmDeposit : public DepositApi, public TransactionEntry {
    Q_OBJECT
public:
    // EditMode(): 1 new deposit, 0 the row loaded by EditRecord (and after
    // any save); a dialog starts in 0.
    static constexpr long ModeEdit = 0;
    static constexpr long ModeNew = 1;
    static constexpr int AmountMaxLength = 14;
    static constexpr int DetailsMaxLength = 255;

    explicit frmDeposit(QWidget* parent = nullptr);
    ~frmDeposit() override;

    void AddNew(long ClientID, const QString& ClientName, const QString& FileNo) override;
    void EditRecord(long TransID, long ClientID) override;


    // Runs a toolbar command by the key of its button ("Save", "Cancel";
    // any case), exactly as a click on the button does.
    void tblClient_ButtonClick(const QString& Key);

    QToolBar* tblClient() const { return m_toolbar; }
    QAction* button(const QString& Key) const; // "Save", "Cancel"
    QLabel* lblClientName() const { return m_lblClientName; }
    DatePicker* dtDate() const { return m_dtDate; }
    QLineEdit* txtAmount() const { return m_txtAmount; }
    QLineEdit* txtDetails() const { return m_txtDetails; }

protected:
    // The close box, the system menu and Alt+F4: message 101 unless the
    // dialog is closing itself (Yes saves and closes only when the save
    // succeeds, No closes, Cancel stays).
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void Form_Load();
    bool ValidateControls();
    bool SaveData();
    // A save found its client (or its row) deleted: said, and the workspace
    // told to read its list again; the window then closes.
    void rowIsGone(const RowGone& gone);
    void closeIfRowGone();

    bool m_closing = false;

    EntryToolbar* m_toolbar = nullptr;
    QLabel* m_lblClientName = nullptr;
    DatePicker* m_dtDate = nullptr;
    AmountBox* m_txtAmount = nullptr;
    QLineEdit* m_txtDetails = nullptr;
    LeaveCheck* m_leave = nullptr;
    KeyPreview* m_keys = nullptr;
    EntryKeys* m_commandKeys = nullptr;
};
