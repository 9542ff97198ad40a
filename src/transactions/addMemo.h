#pragma once

#include "services/MemoEditorApi.h"

#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The memo phrase editor ("Add New Memo"): adds, renames and deletes the
// phrases of tblDetails that the check dialog offers in its memo box. The
// check dialog shows it modally and refills its memo list afterwards.
//
// Two states, shown by the save button: a new entry ("&Save", the list can
// be used) and a chosen phrase being edited ("&Update", the list locked
// until the entry is finished). Phrases compare without regard to case, so
// "RETAINER" is the same phrase as "Retainer". Phrases go to the database as
// bound values (a phrase may hold quotes: "Client's retainer"); the box takes
// at most 255 characters, the size of the column. Renaming and deleting act
// on the chosen row itself.
//
// Messages: "Memo field should not be left blank!", "Current Memo is already
// Exist!", "Please select any record from the below list to delete any
// record!" (all exclamation), and the question "Are you sure, you want to
// delete the current record:" CR LF <phrase> (No preselected). A failed
// statement is reported (source "AddMemo line No:") and changes nothing.
class addMemo : public MemoEditorApi {
    Q_OBJECT
public:
    static constexpr int MemoMaxLength = 255;

    explicit addMemo(QWidget* parent = nullptr);
    ~addMemo() override;

    // The buttons' handlers, as a click runs them.
    void cmdNew_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    // Choosing an entry of the list (a click on it).
    void lstMemo_Click(QListWidgetItem* item);

    QLineEdit* txtMemo() const { return m_txtMemo; }
    QPushButton* cmdSave() const { return m_cmdSave; }
    QPushButton* cmdNew() const { return m_cmdNew; }
    QPushButton* cmdDelete() const { return m_cmdDelete; }
    QListWidget* lstMemo() const { return m_lstMemo; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    bool LoadLabelItems();
    bool isEditing() const;
    // True when another row than `exceptId` holds the phrase (ignoring case).
    bool phraseExists(const QString& phrase, qint64 exceptId) const;

    QGroupBox* m_fraClient = nullptr;
    QLabel* m_lblPrintDate = nullptr;
    QLineEdit* m_txtMemo = nullptr;
    QPushButton* m_cmdSave = nullptr;
    QPushButton* m_cmdNew = nullptr;
    QPushButton* m_cmdDelete = nullptr;
    QListWidget* m_lstMemo = nullptr;
    // The row being edited and its phrase as stored.
    qint64 m_chosenId = 0;
    QString m_chosenText;
};
