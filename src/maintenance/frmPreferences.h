#pragma once

#include "services/PreferencesApi.h"

#include <QString>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolBar;
class QToolButton;
class StatesEditorApi;

// The preferences dialog ("Preferences"): the database file, the check
// printer and its font, the list of states and the default state, the zip
// rules, the business name, the date format, the currency and the rule for
// checks above a client's balance.
//
// Opening re-reads Preference.ini; a fresh file gives "MM/dd/yyyy", "$" and
// the state with ID 1 as the default, set in memory at once. Save (the
// toolbar or F2) checks the database path (messages 706 and 705 keep the
// dialog open), copies the controls into the settings (UpdateGlbVars),
// writes Preference.ini, widens the state columns and closes. When the path,
// the date format or the currency changed, SettingsChanged is true and the
// dialog has closed the client workspace: the main window opens a new one.
// Cancel (or Esc) closes without writing. Set as Default and the font dialog
// change their settings in memory at once; the next settings save writes
// them.
//
// The states are read on the shared connection. When the dialog finds it
// closed, it opens it on the last database for its own use and closes it
// again when it closes: it leaves no connection open behind it.
//
// Failures are reported with the sources "fPref.<procedure> Line Number:<n>".
class frmPreferences : public PreferencesApi {
    Q_OBJECT
public:
    explicit frmPreferences(QWidget* parent = nullptr);
    ~frmPreferences() override;

    bool SettingsChanged() const override { return m_settingsChanged; }

    // The handlers, as the controls run them.
    void tblClient_ButtonClick(const QString& key);
    void cmdGetFolder_Click();
    void cmdFont_Click();
    void cmdDefault_Click();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();

    QLineEdit* txtDBPath() const { return m_txtDBPath; }
    QToolButton* cmdGetFolder() const { return m_cmdGetFolder; }
    QComboBox* cmbPrinters() const { return m_cmbPrinters; }
    QLabel* lblFont() const { return m_lblFont; }
    QLabel* lblSize() const { return m_lblSize; }
    QToolButton* cmdFont() const { return m_cmdFont; }
    QComboBox* cmbStates() const { return m_cmbStates; }
    QLabel* lblDefault() const { return m_lblDefault; }
    QPushButton* cmdDefault() const { return m_cmdDefault; }
    QToolButton* cmdAdd() const { return m_cmdAdd; }
    QToolButton* cmdEdit() const { return m_cmdEdit; }
    QToolButton* cmdDelete() const { return m_cmdDelete; }
    QLineEdit* txtStatelength() const { return m_txtStatelength; }
    QLineEdit* txtZipcode() const { return m_txtZipcode; }
    QCheckBox* chkAlphanumricZipcode() const { return m_chkAlphanumricZipcode; }
    QLineEdit* txtBusinessName() const { return m_txtBusinessName; }
    QRadioButton* opnAllow() const { return m_opnAllow; }
    QRadioButton* opnDontAllow() const { return m_opnDontAllow; }
    QComboBox* cmbFormats() const { return m_cmbFormats; }
    QComboBox* cboCurrency() const { return m_cboCurrency; }
    QAction* btnSave() const { return m_btnSave; }
    QAction* btnCancel() const { return m_btnCancel; }

    // True while the dialog holds the shared connection open for itself.
    bool holdsConnection() const { return m_openedConnection; }

    static QString deleteStateQuestion() { return QStringLiteral("Are you sure you want to Delete this State?"); }

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    QGroupBox* buildDatabaseFrame();
    QGroupBox* buildPrinterFrame();
    QGroupBox* buildInfoFrame();
    QGroupBox* buildDateFrame();
    QGroupBox* buildCurrencyFrame();
    QGroupBox* buildBalanceFrame();

    void Form_Load();
    void Form_Unload();
    void FillStates();
    void FillDateFormats();
    void FillCurrencies();
    void UpdateGlbVars();
    void fStates_DatabaseUpdated();
    void openConnectionForDialog();
    void releaseConnection();
    // The States.ID of the selected state; 0 with none selected.
    qint64 selectedStateID() const;

    bool m_settingsChanged = false;
    bool m_openedConnection = false;   // opened by this dialog, closed when it closes
    bool m_madeConnection = false;     // ... and the connection object made for it
    bool m_unloaded = false;
    StatesEditorApi* fStates = nullptr;

    QToolBar* m_tblClient = nullptr;
    QAction* m_btnSave = nullptr;
    QAction* m_btnCancel = nullptr;
    QLineEdit* m_txtDBPath = nullptr;
    QToolButton* m_cmdGetFolder = nullptr;
    QComboBox* m_cmbPrinters = nullptr;
    QLabel* m_lblFont = nullptr;
    QLabel* m_lblSize = nullptr;
    QToolButton* m_cmdFont = nullptr;
    QComboBox* m_cmbStates = nullptr;
    QLabel* m_lblDefault = nullptr;
    QPushButton* m_cmdDefault = nullptr;
    QToolButton* m_cmdAdd = nullptr;
    QToolButton* m_cmdEdit = nullptr;
    QToolButton* m_cmdDelete = nullptr;
    QLineEdit* m_txtStatelength = nullptr;
    QLineEdit* m_txtZipcode = nullptr;
    QCheckBox* m_chkAlphanumricZipcode = nullptr;
    QLineEdit* m_txtBusinessName = nullptr;
    QRadioButton* m_opnAllow = nullptr;
    QRadioButton* m_opnDontAllow = nullptr;
    QComboBox* m_cmbFormats = nullptr;
    QComboBox* m_cboCurrency = nullptr;
    QGroupBox* m_fraInfo = nullptr;
};
