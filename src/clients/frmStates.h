#pragma once

#include "clients/cState.h"
#include "services/StatesEditorApi.h"

class LeaveCheck;
class QLabel;
class QLineEdit;
class QPushButton;

// The states editor ("States"): adds one state or province, or changes the
// code and name of one, through the record class cState, which it holds for
// its whole life and whose events it answers with its two boxes.
//
// Save refuses a code (902) or a name (903) that another state already has,
// comparing without blanks around them and without regard to case (the row
// being edited does not count), then saves through cState; its checks
// (BeforeSaving) refuse an empty code (905), a code that reads as a number
// (904) and an empty name (907). After a save it emits DatabaseUpdated and
// closes; a save that fails keeps the window open with the typed texts (the
// failure has been reported). Cancel asks 901 (No preselected).
//
// Leaving the code box with a code that reads as a number is refused (red
// text, 904 with the exclamation icon); leaving the name box empty is
// refused (907). Cancel is reached without these checks. Neither button is a
// default or cancel button: Enter and Esc do nothing.
//
// The boxes take at most BoxMaxLength typed characters; a stored code or
// name longer than that is shown, and saved back, whole.
class frmStates : public StatesEditorApi {
    Q_OBJECT
public:
    static constexpr int BoxMaxLength = 50;

    explicit frmStates(QWidget* parent = nullptr);
    ~frmStates() override;

    void Addnew() override;
    void setEditMode(long ID) override;

    // The buttons' handlers, as a click runs them.
    void cmdSave_Click();
    void cmdCancel_Click();

    QLineEdit* txtID() const { return m_txtID; }
    QLineEdit* txtName() const { return m_txtName; }
    QPushButton* cmdSave() const { return m_cmdSave; }
    QPushButton* cmdCancel() const { return m_cmdCancel; }
    const cState& record() const { return *m_cState; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void InitProperties();
    bool ValidateControl();
    bool txtID_Validate();
    bool txtName_Validate();

    // Answers to the record class.
    void cState_BeforeAddNew();
    void cState_RecordFound(const cState::Record& MyRs);
    void cState_BeforeSaving(bool& SaveRecord);
    void cState_FillUpRecordset(cState::Record& MyRs);

    cState* m_cState = nullptr;
    LeaveCheck* m_leave = nullptr;
    QLabel* m_label2 = nullptr;
    QLineEdit* m_txtID = nullptr;
    QLabel* m_label1 = nullptr;
    QLineEdit* m_txtName = nullptr;
    QPushButton* m_cmdSave = nullptr;
    QPushButton* m_cmdCancel = nullptr;
};
