#pragma once

#include "clients/ClientBrowseSet.h"
#include "platform/Currency.h"
#include "services/ClientMasterApi.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <functional>
#include <optional>

class Database;
class DatePicker;
class KeyPreview;
class LeaveCheck;
class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimer;
class QToolBar;
class QToolButton;

// The client record window (caption "Client Master"): one client file at a
// time is added with its first deposit, edited, browsed, saved or archived.
//
// Modes: 0 view, 1 add, 2 edit. The workspace opens it for a new client
// (AddNEw, SetClientRecordset(filter, 0)) or for an existing one
// (SetClientRecordset(filter, id), EditRecord(id)), shows it modally and
// releases it. A successful save raises DataIsSaved with the id of the client
// just saved and leaves the window open in view mode; Deactivate archives the
// client shown and raises DeactivatedClient.
//
// A save is one transaction: the client row, a new client's first deposit
// and the file number and name copied into every Trans row of the client
// land together or not at all. A save that fails is reported, keeps nothing
// and leaves the window in its mode with the entry as it was.
//
// Field boxes (txtInPut by index): 0 File No., 2 Client Name, 3 Information
// (several lines), 4-6 Street Line 1-3, 7 City, 8 State, 9 Zip, 10 Phone,
// 11 first deposit. cboInPut is the attorney, dtOpened and dtClosed the
// dates, txtDate the closing date as text laid over dtClosed (in the
// picker's own pattern).
class frmClientMaster : public ClientMasterApi {
    Q_OBJECT
public:
    enum Mode { ViewMode = 0, AddMode = 1, EditingMode = 2 };

    explicit frmClientMaster(QWidget* parent = nullptr);
    ~frmClientMaster() override;

    // --- opening protocol (ClientMasterApi) ----------------------------------
    void AddNEw() override;
    void SetClientRecordset(const QString& SqlString, long ClientID) override;
    void EditRecord(long ClientID) override;

    // --- record side ---------------------------------------------------------
    // Runs the save-time rules and writes the entry in one transaction. True
    // when it was written; the window is then in view mode.
    bool SaveData();
    // The save-time rules in their order; the first that refuses shows its
    // message, marks and focuses its box, and the answer is false.
    bool ValidateControl();
    // True when States has a row with this StateID (blanks around it do not
    // count). A failure is reported and answers false.
    bool CheckStateExists(const QString& StateID);

    // --- commands ------------------------------------------------------------
    // The command dispatcher, by button key ("Add", "Edit", "Save",
    // "Deactivate", "Search", "Cancel", "Exit"; case does not matter).
    void tblClient_ButtonClick(const QString& key);
    // Browse set moves by key: "First", "Previous", "Next", "Last".
    void tblNavigate_ButtonClick(const QString& key);
    void cmdSave_Click();
    // The closing-date calendar has closed: the date shown counts as picked.
    void dtClosed_CloseUp();
    // True: view-mode buttons; false: add-and-edit buttons.
    void SetToolbars(bool Enabled);
    void SetRecordButtons(bool Enable);
    void LoadAttorneys();

    // --- record display ------------------------------------------------------
    void UpdateControls();
    void UpdateInActiveStatus(bool IsActive);
    void tmrBlinker_Timer();

    // --- field rules ---------------------------------------------------------
    // The check made when the focus leaves box `index`; false keeps it there.
    bool txtInPut_Validate(int index);
    // After the focus has left box `index` (the zip box looks up its code).
    void txtInPut_LostFocus(int index);

    // --- state ---------------------------------------------------------------
    int EditMode() const { return m_editMode; }
    long CurrentClientID() const { return m_currentClientID; }
    bool ClosingDatePicked() const { return m_closingDatePicked; }
    // The browse position kept when editing began; empty when none.
    std::optional<int> SavedPosition() const { return m_savedPosition; }
    QString SqlString() const { return m_sqlString; }
    const ClientBrowseSet& rsClient() const { return m_rsClient; }

    // --- controls, by their design names -----------------------------------
    // txtInPut(3) is a QPlainTextEdit, the others QLineEdit; nullptr for an
    // index the window does not have.
    QWidget* txtInPut(int index) const;
    QLineEdit* txtLine(int index) const;
    QString inputText(int index) const;
    void setInputText(int index, const QString& text);
    QComboBox* cboInPut() const { return m_cboInPut; }
    DatePicker* dtOpened() const { return m_dtOpened; }
    DatePicker* dtClosed() const { return m_dtClosed; }
    QLineEdit* txtDate() const { return m_txtDate; }
    QLabel* lblActive() const { return m_lblActive; }
    QLabel* lblPosition() const { return m_lblPosition; }
    QLabel* lblDeposit() const { return m_lblDeposit; }
    QLabel* lblDateClosed() const { return m_lblDateClosed; }
    QTimer* tmrBlinker() const { return m_tmrBlinker; }
    QToolBar* tblClient() const { return m_tblClient; }
    QToolBar* tblNavigate() const { return m_tblNavigate; }
    QToolButton* cmdSave() const { return m_cmdSave; }
    QGroupBox* fraClientInfo() const { return m_fraClientInfo; }
    // A button of tblClient or tblNavigate by its key ("Save", "Next").
    QAction* button(const QString& key) const;
    LeaveCheck* leaveCheck() const { return m_leave; }
    // Whether txtDate is meant to be shown (it steps aside while the closing
    // date is being typed in dtClosed).
    bool txtDateShown() const { return m_txtDateShown; }
    // The colour value of the archived banner's text (255 red, 0 black).
    quint32 lblActiveColor() const { return m_activeColor; }

    // Every way of closing asks first while an entry is open.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // frmClientMaster.cpp: window, modes, commands
    void buildWindow();
    void buildToolbars();
    void buildFields();
    void wireFields();
    void Form_Load();
    bool Form_QueryUnload();
    void Form_Unload();
    void Form_KeyEscape();
    void Form_KeyF2();
    void commandSave();
    void commandCancel();
    void commandDeactivate();
    void enterViewState();
    void lockEntry(bool lock);
    void lockAttorney(bool lock);
    void setAttorneyColor(quint32 color);
    void placeTxtDate();
    void updateTxtDateVisibility();
    void showClosingDate(const QDate& date);
    void setPositionCaption();
    void reopenBrowseSetAtClient();
    // The client shown was deleted beside the program: nothing was stored;
    // the window has said so, reads its browse set again and shows its first
    // client in view mode (closes when none is left), and the workspace
    // reads its list again (DataIsGone).
    void clientIsGone(long ClientID);

    // frmClientMasterRecord.cpp: loading and saving
    void writeClient(Database& db, bool adding, qint64& clientID);
    void WriteDeposit(Database& db, qint64 ClientID, const QString& CName, const QString& FileNo,
                      Currency Amount);
    void fillBoxes(const std::function<QString(const QString& column)>& text);
    std::optional<Currency> depositAmount() const;

    // frmClientMasterRules.cpp: per-box rules and zip codes
    void checkZipCodeTable();
    void lookUpZip();
    bool zipRule();
    bool depositRule();
    void stateRule();
    void refuse(QWidget* box, bool paintRed);
    void closingDateTyped(const QDate& date);

    // State members.
    ClientBrowseSet m_rsClient;
    QString m_sqlString;
    int m_editMode = ViewMode;
    long m_currentClientID = 0;
    bool m_closingDatePicked = false;
    std::optional<int> m_savedPosition;
    QDate m_storedDateClosed; // DateClosed of the client being edited (invalid: none)
    bool m_closeApproved = false;
    bool m_attorneyLocked = false;
    bool m_txtDateShown = false;
    quint32 m_activeColor = 0;

    // Controls.
    QToolBar* m_tblClient = nullptr;
    QToolBar* m_tblNavigate = nullptr;
    QHash<QString, QAction*> m_buttons; // upper-cased key -> action
    QFrame* m_separator = nullptr;
    QGroupBox* m_fraClientInfo = nullptr;
    QHash<int, QWidget*> m_txtInPut;
    QComboBox* m_cboInPut = nullptr;
    DatePicker* m_dtOpened = nullptr;
    DatePicker* m_dtClosed = nullptr;
    QWidget* m_closedHolder = nullptr;
    QLineEdit* m_txtDate = nullptr;
    QLabel* m_lblDateOpened = nullptr;
    QLabel* m_lblDateClosed = nullptr;
    QLabel* m_lblDeposit = nullptr;
    QLabel* m_lblActive = nullptr;
    QLabel* m_lblPosition = nullptr;
    QToolButton* m_cmdSave = nullptr;
    QTimer* m_tmrBlinker = nullptr;
    LeaveCheck* m_leave = nullptr;
    KeyPreview* m_keys = nullptr;
};
