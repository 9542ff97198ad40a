#pragma once

#include "platform/Currency.h"
#include "services/LedgerSheetApi.h"

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Database;
class FlexGrid;
class LedgerSheetRows;
class QAction;
class QCloseEvent;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;
class Recordset;

// The master ledger, "Master Ledger": every not-cleared ("NC") transaction
// of every client in one grid, for reconciling the trust account with the
// bank statement. Items are marked cleared ("C") or not cleared one at a
// time through the chooser over a row's C/NC cell, or many at once by
// ticking rows (the box at the left of the Date cell) and picking "C" or
// "NC" from the toolbar's Status button. Under the grid stand the cleared
// balance (the "C" items) and the actual balance (every item) of the active
// clients.
//
// One object for the run (LedgerForm; the workspace's Ledger command makes it
// through the window factory and shows it modally). Every showing loads it
// anew: the rows, sorted by check number, and both balances. Closing it
// only hides it.
//
//     frmLedgerSheet ledger;
//     ModalRunner::exec(ledger);        // loads, shows, returns when closed
//
// Every mark is written at once, in one transaction with the client's
// Cleared marker ("*" while the client has an "NC" item, one blank when it
// has none); the grid shows the new status only once the write has landed,
// and a failed write leaves the grid as it was. A batch of ticked rows is
// one transaction: all of them are written or none. The balances are
// recomputed after every mark (once per batch), at every showing and
// whenever the window becomes the active window again.
//
// Grid columns (row 0 holds the headings):
//   0 TransID (hidden)  1 Date (tick box)  2 Chk No  3 File No
//   4 Client Name  5 C/NC  6 Debit  7 Credit  8 ClientID (hidden)
// Rows of archived clients are red, all but their Debit and Credit cells.
//
// Closing by "Close", Alt+C, Esc (with or without Shift or Ctrl) or the
// window's close box (any close event) asks message 301 when the last
// loading listed any row; No keeps the window open. A close by the program
// (reject() or hide() from code, the release at shutdown) asks nothing.
//
// Source files: frmLedgerSheet.cpp (window, loading, grid, sorting, keys,
// closing), frmLedgerSheetMarks.cpp (marks, balances, tips).
class frmLedgerSheet : public LedgerSheetApi {
    Q_OBJECT
public:
    // Grid columns.
    enum Column {
        ColTransID = 0, ColDate = 1, ColChkNo = 2, ColFileNo = 3, ColClientName = 4,
        ColStatus = 5, ColDebit = 6, ColCredit = 7, ColClientID = 8, ColumnCount = 9
    };
    // Design size of the client area, twips.
    static constexpr int DesignWidth = 10815;
    static constexpr int DesignHeight = 7080;
    // A release of the mouse left of this (twips from the grid's left edge)
    // over a Date cell toggles the row's tick.
    static constexpr int TickZone = 200;

    // The loading query: the not-cleared items of all clients (active and
    // archived) whose client row exists, newest date first and by TransID
    // within a date; the client's Active flag comes with each row.
    static QString loadingQuery();
    // How many rows the loading query gives at most: the not-cleared items,
    // counted through the index of their status (a missing client is not
    // looked for).
    static QString countingQuery();

    // The two balances of the active clients: cleared (Deposit - Debit over
    // their "C" items) and actual (over all their items). nullopt where no
    // item counts (shown as "0.00").
    struct Balances {
        std::optional<Currency> cleared;
        std::optional<Currency> actual;
    };
    static Balances computeBalances(Database& db);
    // The query computeBalances reads.
    static QString balancesQuery();
    // A balance as shown: two decimals in the system's regional number form
    // (its grouping, decimal point and minus sign); nullopt gives "0.00".
    static QString balanceText(const std::optional<Currency>& amount);

    explicit frmLedgerSheet(QWidget* parent = nullptr);
    ~frmLedgerSheet() override;

    // --- loading and grid (frmLedgerSheet.cpp) ------------------------------------
    // The loading steps every showing runs: the rows, the column set-up and
    // the first sort (by "Chk No", ascending). Public for tests and
    // benchmarks; showing the window runs it by itself.
    void Form_Load();
    // The window became the active one: the balances are computed again.
    void Form_Activate();
    // The heading sort and the tick toggle (button, shift state, position in
    // twips inside the grid).
    void msFlxLedger_MouseUp(int Button, int Shift, int X, int Y);
    void msFlxLedger_Scroll();
    void msFlxLedger_MouseMove(int Button, int Shift, int X, int Y);
    void msFlxLedger_LeaveCell();

    // --- marks, balances, closing, tips (frmLedgerSheetMarks.cpp) ----------------------
    // Empties the chooser and adds "C", then "NC".
    void FillComboData();
    // A click on the grid: over a C/NC cell of a listed row the chooser
    // opens over it showing the cell's text; anywhere else it is hidden.
    void msFlxLedger_Click();
    // An item picked in the chooser: writes it to the row's transaction.
    void CboClear_Click();
    // Computes both balances into their boxes.
    void pCalculateTotal();
    // Writes Status ("C" or "NC") to every ticked row, in one transaction.
    void updateStatus(const QString& Status);
    // The toolbar, by the button's key upper-cased: "EXIT" closes after
    // DeterminBalance, "TIPS" opens the tips; other keys do nothing.
    void tblClient_ButtonClick(const QString& Key);
    // The Status button's menu: "STATUS_C" and "STATUS_NC".
    void tblClient_ButtonMenuClick(const QString& Key);
    // True when the window may close: no row was listed at the last loading,
    // or the user answers Yes to message 301.
    bool DeterminBalance();

    // --- state (for tests) -----------------------------------------------------------
    // Rows listed by the last loading (what message 301 depends on).
    int listedRowCount() const { return m_listedRows; }
    bool isTicked(int row) const;
    void setTicked(int row, bool ticked);
    // The visible sort arrow (0 ascending, 1 descending), -1 when none.
    int visibleSortArrow() const;
    // How often the balances were computed since the window was made.
    int balanceComputations() const { return m_balanceRuns; }
    // The folder file the tips window shows.
    static QString tipsFilePath();

    QPixmap checkedPicture() const { return m_checked; }
    QPixmap uncheckedPicture() const { return m_unchecked; }
    QPixmap sortPicture(int index) const { return m_sortPictures[index & 1]; }

    // --- controls (design names) --------------------------------------------------------
    QToolBar* tblClient = nullptr;
    QAction* btnExit = nullptr;   // "Close", key "Exit"
    QAction* btnTips = nullptr;   // "Help", key "Tips"
    QToolButton* btnStatus = nullptr; // "Status" with its menu
    QAction* mnuStatusC = nullptr;    // key "STATUS_C"
    QAction* mnuStatusNC = nullptr;   // key "STATUS_NC"
    QFrame* Picture1 = nullptr;
    FlexGrid* msFlxLedger = nullptr;
    QComboBox* CboClear = nullptr;
    QLabel* picChecked = nullptr;
    QLabel* picUnchecked = nullptr;
    QLabel* picSort[2] = {nullptr, nullptr};
    QLabel* Label1 = nullptr;
    QLineEdit* txtTolalDeposit = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtActualBalance = nullptr;

public Q_SLOTS:
    // A close by the program (or a dialog runner giving up): no question.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makePictures();
    void buildControls();
    void buildToolbar();
    // rowsAtMost: room made at once for the rows of rs (more still fit).
    bool PopulateFlexGrid(FlexGrid& grid, Recordset& rs, qint64 rowsAtMost);
    // The rows listed behind the grid, or none (nothing listed).
    LedgerSheetRows* listedRows() const;
    // A listed cell's text, and writing it (kept with its row).
    QString cellText(int row, int col) const;
    void setCellText(int row, int col, const QString& text);
    void SetGridCols();
    void setHeadings();
    void hideSortArrows();
    // Hides the window after a close was agreed to.
    void Unload();
    // Form_KeyUp: Alt+C and Esc close like "Close". True when the key acted.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);
    // Writes one status to the given rows and their clients' markers, in one
    // transaction. Throws on any failure (nothing is then written).
    static void writeMarks(Database& db, const QString& status, const std::vector<qint64>& transIds,
                           const std::vector<qint64>& clientIds);
    // The client's Cleared marker from its items as they now stand: "*"
    // while it has a not-cleared item, one blank when it has none. Runs
    // inside the caller's transaction.
    static void RefreshClientCleared(Database& db, qint64 clientId);

    QPixmap m_checked, m_unchecked;
    QPixmap m_sortPictures[2];
    int m_listedRows = 0;
    int m_balanceRuns = 0;
    // The cell the chooser covers.
    int m_comboRow = -1;
    int m_comboCol = -1;
    // The balances were computed by the showing; the activation that
    // follows it need not compute them again.
    bool m_balancesFresh = false;
    bool m_unloading = false;
};
