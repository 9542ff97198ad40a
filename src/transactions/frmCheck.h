#pragma once

#include "platform/Currency.h"
#include "services/CheckApi.h"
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
class QComboBox;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;

// The check dialog ("Write Check"): writes a new check against one client's
// trust money, or changes a check already written, and on Save & Print hands
// the saved check to the template list for printing.
//
//     frmCheck dlg;                         // loaded: the date shows in DateFormat
//     dlg.AddNew(7, "O'Brien, Pat", "F-100");   // or dlg.EditRecord(TransID, ClientID)
//     ModalRunner::exec(dlg);
//
// The entry rules, in this order (the first that fails refuses the save):
//   the amount is not a number         text turns red, message 106 (information)
//   the check number is blank          "Please, enter Check Number!" (exclamation)
//   the amount is zero                 "You are trying to print a check with $<amount as typed>
//                                      Amount. Continue?" (question, No preselected); No refuses
//   the amount is not above zero       message 103 (information): after Yes to the question
//                                      above, and for a negative amount
//   the memo is blank                  message 104 (information)
//   the payee is blank                 "You must enter 'Pay To' Information for this transaction." (exclamation)
// then the balance rule (BalanceRule.h). An amount is read in full and
// rounded to cents, as the box shows it once it is left ("1234.5" shows
// and saves as 1,234.50). The save writes the Trans row (ClientID,
// TransDate, FileNo, CName, ChkNo as typed, Details trimmed, PayTo as
// typed, Debit, Status "NC" for a new check; an edited check keeps its
// Status) in one transaction; only when it has landed is DataIsSaved raised
// and the dialog closed. A failed save is reported and leaves the dialog
// open with the entry as it was.
class frmCheck : public CheckApi, public TransactionEntry {
    Q_OBJECT
public:
    // EditMode(): 1 new check, 2 an existing row (a new check becomes 2
    // once saved); 0 before AddNew or EditRecord.
    static constexpr long ModeNew = 1;
    static constexpr long ModeEdit = 2;
    static constexpr int AmountMaxLength = 14;
    static constexpr int CheckNoMaxLength = 9;

    explicit frmCheck(QWidget* parent = nullptr);
    ~frmCheck() override;

    void AddNew(long ClientID, const QString& ClientName, const QString& FileNo) override;
    void EditRecord(long TransID, long ClientID) override;

    // A save from the toolbar succeeded.
    bool IsSaved() const { return m_saved; }

    // Runs a toolbar command by the key of its button ("Save", "Print",
    // "Close"; any case), exactly as a click on the button does.
    void tblClient_ButtonClick(const QString& Key);

    // The controls, by their design names.
    QToolBar* tblClient() const { return m_toolbar; }
    QAction* button(const QString& Key) const; // "Save", "Print", "Close"
    QLabel* lblClientName() const { return m_lblClientName; }
    DatePicker* dtDate() const { return m_dtDate; }
    QLineEdit* txtCheckNo() const { return m_txtCheckNo; }
    QLineEdit* txtAmount() const { return m_txtAmount; }
    QComboBox* cmbPayTo() const { return m_cmbPayTo; }
    QComboBox* cmbDetails() const { return m_cmbDetails; }
    QToolButton* cmdAdd() const { return m_cmdAdd; }

protected:
    // The close box, the system menu and Alt+F4: message 101 while nothing
    // was saved (Yes saves and closes only when the save succeeds, No closes,
    // Cancel stays).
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
    void cmdAdd_Click();
    void txtAmount_Change();
    bool txtAmount_Validate();
    // Clears and refills the memo list with every phrase, in `order`.
    void fillMemoList(const QString& orderClause);

    bool m_saved = false;
    Currency m_savedAmount; // the Debit the last save wrote

    EntryToolbar* m_toolbar = nullptr;
    QLabel* m_lblClientName = nullptr;
    DatePicker* m_dtDate = nullptr;
    QLineEdit* m_txtCheckNo = nullptr;
    AmountBox* m_txtAmount = nullptr;
    QComboBox* m_cmbPayTo = nullptr;
    QComboBox* m_cmbDetails = nullptr;
    QToolButton* m_cmdAdd = nullptr;
    LeaveCheck* m_leave = nullptr;
    KeyPreview* m_keys = nullptr;
    EntryKeys* m_commandKeys = nullptr;
};
