#pragma once

#include "services/SearchApi.h"

#include <QPointer>
#include <QString>
#include <QVariantList>

class FlexGrid;
class KeyPreview;
class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolBar;

// The search window of the client workspace, in one of two kinds fixed by
// SetupSearchBy: the client search (0) lists rows of Client, the transaction
// search (any other value) rows of Trans.
//
// Show All lists every client of the Active/Archive choice ordered by file
// number, or every transaction; Find lists the rows in which one of a fixed
// set of text columns contains the search text (ignoring case; % and _ keep
// their pattern meaning), or, in the transaction search, the transactions of
// the day when the text reads as a date in the DateFormat setting. Every
// value goes to the database bound, never inside the SQL text. Archived
// clients' rows are red after either; in the client search the whole grid is
// black while active clients are searched and red while archived ones are.
// A result without rows leaves one empty row under the raw field names.
//
// A click on a heading sorts by the shared rule (GridHelpers.h): in the
// client search every column as text; in the transaction search "Date" by
// date, "Debit", "Credit" and "Check No" as numbers, the rest as text. An
// arrow over the heading shows the direction until the next mouse-up on the
// grid.
//
// In the client search a double click on a row asks the parent form (through
// ClientSelection) to make that client current; when it does, the window
// closes, otherwise it stays open. Close, Alt+C and Esc (but Alt+Esc) close
// the window.
class frmSearch : public SearchApi {
    Q_OBJECT
public:
    // Column of the client search's result that carries the ClientID.
    static constexpr int ClientIdColumn = 13;

    explicit frmSearch(QWidget* parent = nullptr);
    ~frmSearch() override;

    void SetupSearchBy(long Owner) override;
    void PressShowAll() override;
    void setParentForm(QWidget* ParentForm) override;
    QWidget* parentForm() const override { return m_ParentForm; }

    // Handlers, as the controls run them.
    void cmdShowAll_Click();
    void cmdFind_Click();
    void opnSearch_Click(int index);
    void dbSearch_MouseUp(int button, int shift, int x, int y);
    void dbSearch_DblClick();
    void tblClient_ButtonClick(const QString& key);

    bool isClientSearch() const { return m_kind == 0; }
    // True while active clients are searched (the client search's filter).
    bool searchesActive() const { return m_searchActive; }

    FlexGrid* dbSearch() const { return m_dbSearch; }
    QLineEdit* txtData() const { return m_txtData; }
    QPushButton* cmdFind() const { return m_cmdFind; }
    QPushButton* cmdShowAll() const { return m_cmdShowAll; }
    QComboBox* cboSerchBy() const { return m_cboSerchBy; }
    QRadioButton* opnSearch(int index) const { return m_opnSearch[index & 1]; }
    QGroupBox* fraActive() const { return m_fraActive; }
    QGroupBox* fraCriteria() const { return m_fraCriteria; }
    QGroupBox* fraGrid() const { return m_fraGrid; }
    QLabel* picSort(int index) const { return m_picSort[index & 1]; }
    QAction* closeButton() const { return m_close; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void FetchData();
    void SetSearchGrid();
    // The row-number column made as wide as the largest number it shows.
    void fitRowNumbers();
    void ArrangeTransLayout();
    void txtData_Change();
    // Runs the query and fills the grid; false when the query failed (it
    // has been reported).
    bool fillGrid(const QString& sql, const QVariantList& params, const QString& source);
    // The same for the transaction search, whose rows are read as they come
    // into view (QueryGridFeed) and sorted by the database.
    bool fillTransGrid(const QString& where, const QVariantList& params, const QString& order,
                       const QString& source);
    // The client search's text colour: black for active, red for archived.
    void applyFilterColour();
    void hideSortArrows();

    long m_kind = 0;
    bool m_searchActive = true;
    QPointer<QWidget> m_ParentForm;

    QToolBar* m_tblClient = nullptr;
    QAction* m_close = nullptr;
    QGroupBox* m_fraActive = nullptr;
    QRadioButton* m_opnSearch[2] = {nullptr, nullptr};
    QGroupBox* m_fraCriteria = nullptr;
    QLabel* m_lblData = nullptr;
    QLineEdit* m_txtData = nullptr;
    QPushButton* m_cmdFind = nullptr;
    QPushButton* m_cmdShowAll = nullptr;
    QLabel* m_label1 = nullptr;
    QComboBox* m_cboSerchBy = nullptr;
    QLabel* m_lblMessage = nullptr;
    QGroupBox* m_fraGrid = nullptr;
    FlexGrid* m_dbSearch = nullptr;
    QLabel* m_picSort[2] = {nullptr, nullptr};
    KeyPreview* m_keys = nullptr;
};
