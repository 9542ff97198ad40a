#pragma once

#include "services/ClientSelection.h"
#include "services/WorkspaceWindow.h"
#include "workspace/RowSnapshot.h"

#include "core/GridHelpers.h"
#include "platform/CommonDialog.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class CheckApi;
class ClientMasterApi;
class CloseDateApi;
class DepositApi;
class FlexGrid;
class KeyPreview;
class Recordset;
class SearchApi;
class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolBar;

// The client workspace, "Quorvale Accounts": the one child window of the
// main window, from which every other function is reached.
//
// Upper frame framTop ("Client Information"): the view combo cmbClient
// (Active, Archived, All clients), the client toolbar tblClient and the
// client grid dbMaster. Lower frame framDetail ("Detailed Entries"): the
// transaction toolbar tlbTrans, the transaction grid dbTran of the current
// client and its balance txtBalance. Every control's objectName is its
// design name.
//
// The current client of the whole workspace is the ClientID in column 1 of
// dbMaster's current row; making a row current loads that client's
// transactions (SetTranDB).
//
// Life:
//     auto* w = new frmParent;        // controls made, nothing read yet
//     w->Form_Load();                 // the active clients, the first client's transactions
//     ...                             // (the main window maximises it, shows it, LoadData(true))
//     w->Form_Unload();               // settings saved, connection closed (also on close())
// Form_Unload leaves the object alive: the main window may Form_Load the
// same window again later. close() runs Form_Unload when the window is
// loaded; Unload() (the client toolbar's Exit) does the same and closes the
// window, or the MDI sub-window that holds it.
//
// Source files: frmParent.cpp (controls, load, layout, unload),
// frmParentClients.cpp (client list and views), frmParentTransactions.cpp
// (transaction list and balance), frmParentMarks.cpp (cleared and
// not-cleared marks), frmParentToolbar.cpp (the two toolbars and their
// Alt keys), frmParentCommands.cpp (the toolbar commands),
// frmParentDialogs.cpp (the child dialogs and their events),
// frmParentExport.cpp (the CSV export, written by TransactionCsv).
class frmParent : public QWidget, public ClientSelection, public WorkspaceWindowApi {
    Q_OBJECT
public:
    // Text colours of the grids: navy for active clients and their
    // transactions, red for archived ones.
    static QColor navyColor() { return QColor(0, 0, 128); }
    static QColor redColor() { return QColor(255, 0, 0); }

    // The client views, as cmbClient's index and ClientView.
    enum View { ActiveView = 0, ArchivedView = 1, AllView = 2 };

    // The fixed head of every client query.
    static QString clientListSelect();
    // WHERE text of a view, beginning with a blank ("" for All clients).
    static QString viewFilter(int view);
    // Said when the client or the entry a command was given for has been
    // deleted since the list was read (by another program or user).
    static QString clientGoneMessage();
    static QString entryGoneMessage();
    // When that client was deleted since the list was read: says so, reads
    // the list again and is true (also when it cannot be told).
    bool clientIsGone(qint64 ClientID);

    explicit frmParent(QWidget* parent = nullptr);
    ~frmParent() override;

    // --- life (frmParent.cpp) ---------------------------------------------------
    void Form_Load();
    void Form_Unload();
    bool isLoaded() const override { return m_loaded; }
    // True only while Form_Load runs.
    bool formLoading() const { return FormLoading; }
    // Unloads the window and closes it (the client toolbar's Exit).
    void Unload();
    // Lays the controls out for the window's present size (runs on every resize).
    void Form_Resize();
    // Scrolls whichever grid lies under the screen point (x, y) by one page:
    // up when rotation > 0. The grids scroll by the wheel themselves; this
    // is the same for callers that hold a wheel step of their own.
    void MouseWheel(int keys, int rotation, int x, int y);

    // --- client list and views (frmParentClients.cpp) -----------------------------
    // Fills the view combo, opens the Active list (in name order when
    // OrderByName) and the first client's transactions. Nothing happens while
    // no database was found (Module1::DatabaseFound false).
    void LoadData(bool OrderByName);
    // Remembers sqlString (a query without ORDER BY) as ClientListQuery, and
    // OrderByName, and opens the client list with it (" Order By FName"
    // appended when OrderByName); sets MasterEmpty and the toolbars
    // (SetControls). A heading sort of the list before is forgotten.
    void SetMasterDB(const QString& sqlString, bool OrderByName);
    // Fills dbMaster from the client list, with its headings and widths,
    // selects the whole first row and follows it (colours, the All view's
    // transaction toolbar). It does not load transactions: its callers call
    // SetTranDB for the client they want.
    void SetMasterGrid();
    void SetMasterWidths();
    void FillClientCombo();
    // Moves the client list to the client of dbMaster's current row (past
    // its end when that client is not in the list).
    void PositionClient();
    // The view switch (cmbClient's choice).
    void cmbClient_Click();
    // Selects the current client's row from column 1 to the last column.
    // The search window calls it by name after setting dbMaster's Row.
    Q_INVOKABLE void dbMaster_Click();
    void dbMaster_DblClick();
    void dbMaster_MouseDown(int button, int shift, int x, int y);
    void dbMaster_MouseUp(int button, int shift, int x, int y);
    void dbMaster_RowColChange();
    void dbMaster_Scroll();
    // Makes the client's row the current row of dbMaster, selects it as a
    // click does and shows its transactions. False (nothing changes) when
    // the client is not in the list shown.
    bool selectClient(qint64 ClientID) override;

    // --- transaction list and balance (frmParentTransactions.cpp) -------------------
    // Loads the client's transactions into dbTran, its balance into
    // txtBalance and recomputes its Client.Cleared marker. 0: an empty list.
    void SetTranDB(qint64 ClientID);
    void SetTranGrid();
    void SetTranWidths();
    void ShowBalance(qint64 ClientID);
    // 0 for a deposit, 1 for a check (rsTran's current row).
    int GetTransType();
    void PositionTransaction(qint64 TransID);
    // True when "Select * from Trans Where <Criteria>" finds a row. Criteria
    // is program text with ? markers; values go in params.
    bool PositionTranCriteria(const QString& Criteria, const QVariantList& params = {});
    // "*" into Client.Cleared while the client has a transaction whose
    // Status is exactly "NC", one blank otherwise.
    void checkClearedAccountofClient(const QString& ClientID);
    void dbTran_MouseDown(int button, int shift, int x, int y);
    void dbTran_MouseUp(int button, int shift, int x, int y);
    void dbTran_Click();
    void dbTran_DblClick();
    void dbTran_RowColChange();

    // --- cleared and not-cleared marks (frmParentMarks.cpp) -------------------------
    // Shows CboClear over the Status cell of dbTran's current row (nothing
    // on the placeholder row of an empty list), or hides it.
    void CheckStatusCombo(bool ShowCombo);
    // A choice from CboClear's list: writes it to the current transaction,
    // recomputes the marker and reloads the list.
    void CboClear_Click();
    // The tick of the Date cell of dbTran's current row (mouse release in
    // the tick zone); nothing on the placeholder row.
    void toggleTick();
    bool isTicked(int row) const;
    // An item of a drop-down of tlbTrans: "STATUS_C" / "STATUS_NC".
    void tlbTrans_ButtonMenuClick(const QString& key);
    // Writes Status to every ticked row in one transaction (all or none),
    // recomputes the marker and reloads the list.
    void ChangeCheckedStatus(const QString& Status);

    // --- toolbars (frmParentToolbar.cpp, frmParentCommands.cpp) --------------------
    // Runs the command of a toolbar button, chosen by its key upper-cased.
    void tblClient_ButtonClick(const QString& key);
    void tlbTrans_ButtonClick(const QString& key);
    // Shows, hides, labels and enables the client toolbar's buttons for the
    // view and for an empty list.
    void UpdateToolbar();
    // The transaction toolbar and dbTran on or off together.
    void EnableTrans(bool Enable);
    // UpdateToolbar, then EnableTrans(Enable).
    void SetControls(bool Enable);
    // A toolbar button (or separator) by its key, compared ignoring case.
    QAction* tblClientButton(const QString& key) const;
    QAction* tlbTransButton(const QString& key) const;
    // True while a click on that button could run its command: the button
    // is shown and enabled and so is its toolbar. The Alt keys follow it.
    bool buttonCanRun(QAction* button) const;
    // Asks (6008) and deletes one Trans row; the caller reloads.
    void DeleteTransaction(qint64 TransID);

    // --- child dialogs and their events (frmParentDialogs.cpp) ---------------------
    // Mode 1: a new deposit / check of the current client; any other mode:
    // edit the transaction rsTran stands on. Nothing opens when the current
    // client has no Client row.
    void ShowDepositForm(int Mode);
    void ShowCheckForm(int Mode);
    // The closing-date dialog for the client: true only when it was left
    // with OK and the date was written (Cancel, Esc and the close box give
    // false).
    // Asks for the closing date of client `ClientID`: true when OK gave
    // one (kept for the archiving, which writes it); nothing is written here.
    bool GetDateClosed(qint64 ClientID);
    // Asks (6009, the file number, 6010) and deletes the Client row only;
    // its Trans rows stay. The caller reloads.
    void DeleteClient(qint64 ClientID);
    // Presses the client toolbar's Ledger button (Accounts > Master Ledger).
    void ShowLedger();
    // Event handlers of the dialogs, run while the dialog is still open.
    void fClient_DataIsSaved(long NewClientID);
    void fClient_DeactivatedClient(long ClientID);
    void fDeposit_DataIsSaved(long ClientID);
    void fCheck_DataIsSaved(long ClientID);
    // A deposit or check dialog found its client or entry deleted.
    void entry_DataIsGone(long ClientID);
    void fCloseDate_OkClicked(const QDate& DateClosed, long ClientID);
    void fCloseDate_CancelClicked();

    // --- CSV export (frmParentExport.cpp) ------------------------------------------
    // Writes every transaction of client cID to myFile (UTF-8, CR LF, a
    // doubled quote inside a value) and offers to open it. A client without
    // transactions leaves myFile alone; a failed write keeps the old file
    // and is reported. True when the file was written.
    bool SaveLeadsToCSV(qint64 cID, const QString& myFile);
    // The rows from rsData's current one on, every value quoted, without a
    // final line end; the field names first when ShowColumnNames.
    QString RecordsetToCSV(Recordset& rsData, bool ShowColumnNames, const QString& NULLStr);
    // Writes txtForSave and CR LF: replacing the file through a temporary
    // one, or appending. False (with the reason in *error) on failure.
    bool SaveTxtFile(const QString& filePath, const QString& txtForSave, bool appendText,
                     QString* error = nullptr);
    // Opens filePath with the desktop's program (appPath empty) or with
    // appPath; greater than 32 on success.
    int OpenFile(const QString& filePath, const QString& appPath, bool hideMe);
    // The save dialog of the export (keeps the last name chosen).
    CommonDialog& saveDialog() { return dlg; }

    // --- state -------------------------------------------------------------
    int clientView() const { return ClientView; }
    QString clientListFilter() const { return ClientListFilter; }
    QString clientListQuery() const { return ClientListQuery; }
    bool masterEmpty() const { return MasterEmpty; }
    // The ClientID of dbMaster's current row, 0 when it holds none.
    qint64 currentClientID() const override;
    // cmbClient's index; -1 without a choice.
    int clientViewIndex() const override;
    // The client whose transactions dbTran shows (0: none).
    qint64 shownTransactionsClientID() const { return m_tranClientId; }
    RowSnapshot& masterRecords() { return rsMaster; }
    RowSnapshot* transactionRecords() { return rsTran.get(); }
    // The picture of the sort arrow shown, -1 when none is.
    int visibleSortArrow() const;

    // --- controls (design names) ----------------------------------------------
    QGroupBox* framTop = nullptr;
    QLabel* lblClientFiles = nullptr;
    QComboBox* cmbClient = nullptr;
    QToolBar* tblClient = nullptr;
    QFrame* pic1 = nullptr;
    FlexGrid* dbMaster = nullptr;
    QGroupBox* framDetail = nullptr;
    QToolBar* tlbTrans = nullptr;
    QFrame* pic2 = nullptr;
    FlexGrid* dbTran = nullptr;
    QLineEdit* txtBalance = nullptr;
    QLabel* lblBalance = nullptr;
    QComboBox* CboClear = nullptr;
    QLabel* picChecked = nullptr;
    QLabel* picUnchecked = nullptr;
    QLabel* picSort[2] = {nullptr, nullptr};

    // The pictures behind picChecked, picUnchecked and picSort (0 ascending,
    // 1 descending). A cell shows the very picture (same cacheKey()).
    QPixmap checkedPicture() const { return m_checked; }
    QPixmap uncheckedPicture() const { return m_unchecked; }
    QPixmap sortPicture(int index) const { return m_sortPictures[index & 1]; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildToolbars();
    void makePictures();
    // After a heading sort: the current row goes back to the current client
    // (the sort moved the rows, not the current row index).
    void keepCurrentRowOn(FlexGrid& grid, const QString& keyText);
    // The first data row whose text in column 1 `match` takes; -1 when none.
    // A list held by the grid's feed is searched where it is held, without
    // making its rows' cells.
    static int firstRowWhere(FlexGrid& grid, const std::function<bool(const QString&)>& match);
    void hideSortArrows();
    void followCurrentClientRow(bool loadTransactions);
    void buildAltKeys();
    // The client commands' list refresh (after DELETE and DEACTIVATE).
    void refreshClientList();
    // The client list read again (ClientListQuery) and filled in, in the
    // order the user chose: by name when it was opened so, then by the
    // heading last clicked, in the same direction; the first row current.
    void rereadClientList();
    // Makes that client's row current and selected (false when not listed).
    bool selectClientRow(qint64 ClientID);
    void reloadTransactionsOfCurrentRow();
    // The list and the current client's rows read again, the same client
    // staying current when the list still holds it.
    void reloadKeepingCurrentClient();
    // The transaction grid with headings and one blank row, no balance.
    void clearTransactions();
    template <class Api>
    void showTransactionDialog(int Mode, Api*& member, const QString& source);

    // Window-level state.
    bool m_loaded = false;
    bool FormLoading = false;
    RowSnapshot rsMaster;
    std::unique_ptr<RowSnapshot> rsTran;
    int ClientView = ActiveView;
    QString ClientListFilter;
    QString ClientListQuery;
    bool MasterEmpty = false;
    bool MasterHeadingPressed = false;
    // The order of the client list: by name (SetMasterDB), then the heading
    // last clicked, with the grid's Tag before the click (which decides
    // the direction), so that the same sort can be made again.
    struct HeadingSort {
        int column = 0;
        Module1::HeadingSortKind kind = Module1::HeadingSortKind::Text;
        QString tagBefore;
    };
    bool m_masterByName = false;
    std::optional<HeadingSort> m_masterSort;
    bool TranHeadingPressed = false;
    ClientMasterApi* fClient = nullptr; // the client form while it is open
    DepositApi* fDeposit = nullptr;     // the deposit dialog while it is open
    CheckApi* fCheck = nullptr;         // the check dialog while it is open
    CloseDateApi* fCloseDate = nullptr; // the closing-date dialog while it is open
    SearchApi* fSearch = nullptr;       // the search window while it is open
    bool CloseDateCancelled = false;
    QDate m_closeDatePicked; // the closing date OK gave; written when the client is archived
    qint64 m_lastSavedClient = 0;       // set by fClient_DataIsSaved
    CommonDialog dlg;
    KeyPreview* m_keys = nullptr;

    // The view switch raised by LoadData's own FillClientCombo only sets the
    // view; LoadData loads the list right after it.
    bool m_inLoadData = false;
    // SetMasterGrid's own selection of the first row does not load
    // transactions (its callers do).
    bool m_selectingFirstRow = false;
    int m_followCount = 0;
    int m_lastFollowedRow = -1;
    qint64 m_tranClientId = 0;

    QPixmap m_checked, m_unchecked;
    QPixmap m_sortPictures[2];
    QIcon m_deactivateIcon, m_restoreIcon;
    QHash<QString, QAction*> m_clientButtons; // upper-cased key -> button
    QHash<QString, QAction*> m_tranButtons;
};
