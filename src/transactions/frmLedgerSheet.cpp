/*
 * Shows the uncleared transactions, those with Status 'NC', in a grid with two balance boxes
 * beneath it. Showing the window runs the load: the query's rows go into a LedgerSheetRows object,
 * which is handed to the grid as its feed and from then on holds the text and tick of each listed
 * row. Grid rows count the heading as row 0 while feed rows start at 0, so the cell and tick
 * helpers subtract fixedRows() when they reach the feed. One combo box floats over the grid and is
 * hidden whenever the cell beneath it may have changed. Mouse releases drive both ticking and
 * heading sorts from the grid's current cell, and an application-wide event filter catches the
 * closing keys. m_unloading separates a close made by the program, which asks nothing, from one
 * made by the user.
 */
#include "transactions/frmLedgerSheet.h"

#include "core/AppReferences.h"
#include "core/ErrorTrap.h"
#include "core/FillFailures.h"
#include "core/GridHelpers.h"
#include "core/GridPictures.h"
#include "core/Settings.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/OneLineBox.h"
#include "platform/Recordset.h"
#include "platform/StandardIcon.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"
#include "transactions/LedgerSheetRows.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShowEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <memory>

namespace {

// The headings the loading query gives its fields (shown when the query
// could not be run at all).
const char* const Headings[frmLedgerSheet::ColumnCount] = {
    "TransID", "Date", "Chk No", "File No", "Client Name", "C/NC", "Debit", "Credit", "ClientID"};

// The feed and the window each keep their own column numbers. These checks stop the build when the
// total or the Date, Debit or Credit position differs; the other columns are not compared, so a
// reordering among them has to be made by hand in both places and in the query.
static_assert(LedgerSheetRows::Columns == frmLedgerSheet::ColumnCount);
static_assert(LedgerSheetRows::DateColumn == frmLedgerSheet::ColDate);
static_assert(LedgerSheetRows::DebitColumn == frmLedgerSheet::ColDebit);
static_assert(LedgerSheetRows::CreditColumn == frmLedgerSheet::ColCredit);

// Widths in twips, in the order of Headings. The zero widths keep TransID and ClientID out of
// sight while their text stays readable through cellText. The visible columns add up to 10380, a
// little less than the grid's own 10575.
const int ColumnWidths[frmLedgerSheet::ColumnCount] = {0, 1400, 1000, 2000, 2680, 700, 1300, 1300, 0};

} // namespace

// --------------------------------------------------------------- window ----

frmLedgerSheet::frmLedgerSheet(QWidget* parent) : LedgerSheetApi(parent)
{
    setObjectName(QStringLiteral("frmLedgerSheet"));
    setWindowTitle(QStringLiteral("Master Ledger"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    // The pictures come first because buildControls copies them into its labels and sizes the sort
    // arrows from them.
    makePictures();
    buildControls();
    buildToolbar();
    OneLineBox::keepAll(this);
    setFixedSize(Twips::toPixels(DesignWidth), Twips::toPixels(DesignHeight));
    // Headings and widths are set here so that the grid is presentable before any load; the rows
    // themselves are read only when the window is shown.
    setHeadings();
    SetGridCols();
    // The filter sits on the application, not on this window, because key events go to whichever
    // child has the focus. It therefore sees the events of other windows too, and eventFilter has
    // to sort out its own.
    qApp->installEventFilter(this);
}

frmLedgerSheet::~frmLedgerSheet()
{
    // qApp is null once the application object is gone, and a window destroyed that late has no
    // filter left to remove.
    if (qApp)
        qApp->removeEventFilter(this);
}

// The tick pictures are kept as members for more than drawing: isTicked may compare a cell's
// picture with m_checked by cache key, which works only while cells are given copies of these same
// pixmaps.
void frmLedgerSheet::makePictures()
{
    // Sort arrows, 7 x 5: up for ascending, down for descending.
    m_sortPictures[0] = GridPictures::sortArrow(true, QSize(7, 5), QPoint(7, 5));
    // Index 0 is ascending and 1 descending. picSort keeps the same order, and the sort picks its
    // arrow by that index.
    m_sortPictures[1] = GridPictures::sortArrow(false, QSize(7, 5), QPoint(7, 5));
    // The tick boxes of the Date column.
    m_unchecked = GridPictures::unchecked();
    m_checked = GridPictures::checked();
}

void frmLedgerSheet::buildControls()
{
    // Positions are written in twips and converted here. At 15 twips to a pixel, for example, the
    // grid's 10575 by 5505 becomes 705 by 367 pixels.
    auto place = [](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height));
    };

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::HLine);
    Picture1->setFrameShadow(QFrame::Sunken);
    place(Picture1, 90, 630, 10608, 75);

    msFlxLedger = new FlexGrid(this);
    msFlxLedger->setObjectName(QStringLiteral("msFlxLedger"));
    place(msFlxLedger, 120, 735, 10575, 5505);
    msFlxLedger->setFixedCols(0);
    // The single fixed row is the heading and is counted in rows(), so rows() == 1 means an empty
    // list and the first listed row is row 1.
    msFlxLedger->setFixedRows(1);
    msFlxLedger->setCols(ColumnCount);
    msFlxLedger->setRows(1);
    msFlxLedger->setSelectionModeCode(FlexGrid::SelectionFree);
    msFlxLedger->setFocusRect(FlexGrid::FocusRectLight);
    msFlxLedger->setHighLight(FlexGrid::HighLightNever);
    connect(msFlxLedger, &FlexGrid::MouseUp, this, &frmLedgerSheet::msFlxLedger_MouseUp);
    connect(msFlxLedger, &FlexGrid::MouseMove, this, &frmLedgerSheet::msFlxLedger_MouseMove);
    connect(msFlxLedger, &FlexGrid::Click, this, &frmLedgerSheet::msFlxLedger_Click);
    connect(msFlxLedger, &FlexGrid::LeaveCell, this, &frmLedgerSheet::msFlxLedger_LeaveCell);
    connect(msFlxLedger, &FlexGrid::Scroll, this, &frmLedgerSheet::msFlxLedger_Scroll);

    // The chooser is a child of the window, not of the grid. It can thus lie on top of a cell, and
    // mouse moves over it do not reach the grid's MouseMove handler, which would hide it.
    CboClear = new QComboBox(this);
    CboClear->setObjectName(QStringLiteral("CboClear"));
    CboClear->setEditable(false);
    CboClear->hide();
    CboClear->installEventFilter(this);
    // Only a choice from the list acts (not a text set by the program).
    connect(CboClear, qOverload<int>(&QComboBox::activated), this, [this](int) { CboClear_Click(); });
    FillComboData();

    picChecked = new QLabel(this);
    picChecked->setObjectName(QStringLiteral("picChecked"));
    picChecked->setPixmap(m_checked);
    picChecked->setGeometry(0, 0, Twips::toPixels(285), Twips::toPixels(285));
    picChecked->hide();
    picUnchecked = new QLabel(this);
    picUnchecked->setObjectName(QStringLiteral("picUnchecked"));
    picUnchecked->setPixmap(m_unchecked);
    picUnchecked->setGeometry(0, 0, Twips::toPixels(285), Twips::toPixels(285));
    picUnchecked->hide();
    for (int i = 0; i < 2; ++i) {
        picSort[i] = new QLabel(this);
        picSort[i]->setObjectName(QStringLiteral("picSort%1").arg(i));
        picSort[i]->setPixmap(m_sortPictures[i]);
        picSort[i]->resize(m_sortPictures[i].size());
        // An arrow lies over a heading. Letting the mouse through means that a click on the arrow
        // still reaches the grid and sorts the column.
        picSort[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        picSort[i]->hide();
    }

    auto makeLabel = [this](const char* name, const QString& caption) {
        auto* label = new QLabel(caption, this);
        label->setObjectName(QString::fromLatin1(name));
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        return label;
    };
    auto makeBox = [this](const char* name) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setReadOnly(true);
        // ClickFocus leaves the balance boxes out of the Tab order, yet a click can still select
        // their text for copying.
        box->setFocusPolicy(Qt::ClickFocus);
        return box;
    };
    Label1 = makeLabel("Label1", QStringLiteral("Cleared Balance"));
    place(Label1, 7260, 6396, 1650, 255);
    txtTolalDeposit = makeBox("txtTolalDeposit");
    place(txtTolalDeposit, 8952, 6336, 1785, 315);
    Label2 = makeLabel("Label2", QStringLiteral("Actual Balance"));
    place(Label2, 7260, 6732, 1650, 255);
    txtActualBalance = makeBox("txtActualBalance");
    place(txtActualBalance, 8952, 6660, 1785, 315);
}

void frmLedgerSheet::buildToolbar()
{
    tblClient = new QToolBar(this);
    tblClient->setObjectName(QStringLiteral("tblClient"));
    tblClient->setMovable(false);
    tblClient->setFloatable(false);
    tblClient->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tblClient->setIconSize(QSize(16, 16));
    tblClient->setGeometry(0, 0, Twips::toPixels(DesignWidth), Twips::toPixels(620));

    btnExit = tblClient->addAction(StandardIcon::get(QStyle::SP_DialogCloseButton), QStringLiteral("Close"));
    btnExit->setObjectName(QStringLiteral("Exit"));
    // The caption reads "Close" but the command key is "Exit"; the keyboard path in handleKey
    // sends the same key, so both end in one handler.
    btnExit->setData(QStringLiteral("Exit"));
    btnExit->setToolTip(QStringLiteral("Close"));
    connect(btnExit, &QAction::triggered, this, [this] { tblClient_ButtonClick(QStringLiteral("Exit")); });

    btnTips = tblClient->addAction(StandardIcon::get(QStyle::SP_MessageBoxQuestion), QStringLiteral("Help"));
    btnTips->setObjectName(QStringLiteral("Tips"));
    btnTips->setData(QStringLiteral("Tips"));
    btnTips->setToolTip(QStringLiteral("Show Tips"));
    connect(btnTips, &QAction::triggered, this, [this] { tblClient_ButtonClick(QStringLiteral("Tips")); });

    // "Status": a drop-down button; the button itself does nothing.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnuStatus"));
    mnuStatusC = menu->addAction(QStringLiteral("C"));
    mnuStatusC->setObjectName(QStringLiteral("STATUS_C"));
    mnuStatusC->setData(QStringLiteral("STATUS_C"));
    mnuStatusNC = menu->addAction(QStringLiteral("NC"));
    mnuStatusNC->setObjectName(QStringLiteral("STATUS_NC"));
    mnuStatusNC->setData(QStringLiteral("STATUS_NC"));
    // One connection serves both entries: the text stored with setData is what the handler
    // receives, so a new status needs its own data string.
    connect(menu, &QMenu::triggered, this,
            [this](QAction* item) { tblClient_ButtonMenuClick(item->data().toString()); });
    btnStatus = new QToolButton(tblClient);
    btnStatus->setObjectName(QStringLiteral("Status"));
    btnStatus->setText(QStringLiteral("Status"));
    btnStatus->setIcon(StandardIcon::get(QStyle::SP_DialogApplyButton));
    btnStatus->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    btnStatus->setMenu(menu);
    btnStatus->setPopupMode(QToolButton::MenuButtonPopup);
    connect(btnStatus, &QToolButton::clicked, this, [this] { tblClient_ButtonClick(QStringLiteral("Status")); });
    tblClient->addWidget(btnStatus);
}

// Used before the first load and after a failed one. A load that succeeds writes the query's field
// names over these texts, so the two sets should stay alike.
void frmLedgerSheet::setHeadings()
{
    for (int c = 0; c < ColumnCount; ++c)
        msFlxLedger->setTextMatrix(0, c, QString::fromLatin1(Headings[c]));
}

// --------------------------------------------------------------- showing ----

void frmLedgerSheet::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, for instance on restoring a minimised
    // window. Skipping it keeps the user's ticks and sort order, which a reload would throw away.
    if (!event->spontaneous()) {
        // A dialog can be shown again after being closed. Without this reset the flag left by the
        // last close would suppress the balance question.
        m_unloading = false;
        Form_Load();
        // The balances belong to the showing itself, not only to the
        // activation that usually follows it.
        pCalculateTotal();
        // Spares one recalculation: the activation that usually follows finds the flag, clears it
        // and returns.
        m_balancesFresh = true;
    }
    LedgerSheetApi::showEvent(event);
}

void frmLedgerSheet::changeEvent(QEvent* event)
{
    LedgerSheetApi::changeEvent(event);
    // ActivationChange is sent on losing activation as well as on gaining it; isActiveWindow()
    // lets only the gain through.
    if (event->type() == QEvent::ActivationChange && isVisible() && isActiveWindow())
        Form_Activate();
}

// Recalculates when the user comes back to the window, since the figures may have changed
// elsewhere in the meantime. The first activation after a showing only uses up m_balancesFresh.
void frmLedgerSheet::Form_Activate()
{
    if (m_balancesFresh) {
        m_balancesFresh = false;
        return;
    }
    pCalculateTotal();
}

// --------------------------------------------------------------- loading ----

QString frmLedgerSheet::loadingQuery()
{
    // The field order must match the grid's column constants, and the aliases become the headings.
    // Active stands last, at index 9, just past the nine shown columns. The inner join leaves out
    // a transaction whose client row does not exist.
    return QStringLiteral(
        "SELECT Trans.TransID AS TransID, Trans.TransDate AS [Date], Trans.ChkNo AS [Chk No], "
        "Trans.FileNo AS [File No], Trans.CName AS [Client Name], Trans.Status AS [C/NC], "
        "Trans.Debit AS Debit, Trans.Deposit AS Credit, Trans.ClientID AS ClientID, Client.Active AS Active "
        "FROM Trans INNER JOIN Client ON Client.ClientID = Trans.ClientID "
        "WHERE Trans.Status = 'NC' "
        "ORDER BY Trans.TransDate DESC, Trans.TransID");
}

QString frmLedgerSheet::countingQuery()
{
    // Has no join, so it gives an upper limit rather than the exact number of listed rows: with
    // 500 'NC' rows of which 3 have no client, it returns 500 while 497 are listed. It is used
    // only for reserving room.
    return QStringLiteral("SELECT count(*) FROM Trans WHERE Trans.Status = 'NC'");
}

// Runs at each showing, not once per object, so it has to put back whatever the last showing left:
// chooser, arrows, rows and current cell. A failed read still carries on to the widths and the
// first sort.
void frmLedgerSheet::Form_Load()
{
    ErrorTrap trap(QStringLiteral("fLedger.Form_Load Line Number :"));
    WaitCursor wait;
    trap.step(20, [&] {
        // The chooser covers a cell exactly.
        msFlxLedger->setRowHeightMin(Twips::fromPixels(CboClear->sizeHint().height()));
        msFlxLedger->setCols(ColumnCount);
    });
    // raise() puts the chooser above the grid so that it is not covered, and -1 records that it
    // belongs to no cell.
    trap.step(30, [&] {
        CboClear->hide();
        CboClear->raise();
        m_comboRow = m_comboCol = -1;
    });
    hideSortArrows();
    Recordset rs;
    qint64 rowsAtMost = 0;
    bool opened = trap.step(50, [&] {
        // Counted first, so that the rows are made room for once.
        rowsAtMost = Module1::Db().scalar(countingQuery()).toLongLong();
        rs = Module1::Db().query(loadingQuery());
    });
    if (opened) {
        trap.step(60, [&] { PopulateFlexGrid(*msFlxLedger, rs, rowsAtMost); });
    } else {
        // Nothing could be read: the headings over no rows, nothing listed.
        trap.step(60, [&] {
            msFlxLedger->setRows(1);
            msFlxLedger->clear();
            setHeadings();
            msFlxLedger->setTag(QString());
            m_listedRows = 0;
        });
    }
    trap.step(70, [&] { SetGridCols(); });
    trap.step(80, [&] {
        // With only the heading present there is no row 1 to select, so just the column is set.
        // The sort below needs that column, because it takes its heading from the current cell.
        if (msFlxLedger->rows() > 1)
            msFlxLedger->setCurrentCell(1, ColChkNo);
        else
            msFlxLedger->setCol(ColChkNo);
        msFlxLedger->setTopRow(1);
        // As a click on the "Chk No" heading: the rows by check number.
        msFlxLedger_MouseUp(FlexGrid::LeftButton, 0, 0, 0);
    });
}

// Replaces the grid's whole content with the rows of rs. Redrawing is off meanwhile, and both ways
// out put back the state found on entry, so a caller that had already switched it off keeps it
// off.
bool frmLedgerSheet::PopulateFlexGrid(FlexGrid& grid, Recordset& rs, qint64 rowsAtMost)
{
    ErrorTrap trap(QStringLiteral("fLedger.PopulateFlexGrid Line Number:"));
    const bool redrawBefore = grid.redraw();
    grid.setRedraw(false);
    m_listedRows = 0;
    trap.step(20, [&] {
        grid.setFixedRows(1);
        grid.setFixedCols(0);
        grid.setRows(1);
        grid.clear();
    });
    // Headings: the fields' names (the Active flag is read, not shown).
    int shown = 0;
    // -1 stands for a query without an Active field. With the present query the field count is 10,
    // shown becomes min(10, 9) = 9, and Active at 9 does not cut it further. Were Active moved to
    // index 5, only columns 0 to 4 would be shown.
    int activeField = -1;
    trap.step(30, [&] {
        activeField = rs.fieldIndex(QStringLiteral("Active"));
        shown = std::min<int>(rs.fieldCount(), ColumnCount);
        if (activeField >= 0 && activeField < shown)
            shown = activeField;
        for (int i = 0; i < shown; ++i)
            grid.setTextMatrix(0, i, rs.fieldName(i));
    });
    // With no records the headings stay alone over an empty list, and no feed is created.
    if (trap.test(50, [&] { return rs.eof(); })) {
        grid.setTag(QString());
        grid.setRedraw(redrawBefore);
        return true;
    }

    // The tag marks the grid as being filled; it is emptied again in the step that hands over the
    // rows.
    grid.setTag(QString::fromLatin1(Module1::FillingTag));
    // Every item is read now into a compact row; the grid makes its cells
    // only for the rows it shows (LedgerSheetRows).
    auto rows = std::make_unique<LedgerSheetRows>(m_unchecked, m_checked, Module1::Options.DateFormat);
    // The lower limit of 0 matters because a negative number cast to size_t would ask for an
    // enormous reservation.
    rows->reserve(static_cast<size_t>(std::max<qint64>(rowsAtMost, 0)));
    FillFailures failures;
    trap.step(70, [&] { rows->readRows(rs, shown, activeField, failures); });
    // Failures gathered during the reading are reported once, after it, with the number of the
    // first one, instead of a message for each bad item.
    trap.step(75, [&] {
        if (failures.count() > 0)
            trap.report(75, static_cast<qint32>(failures.firstNumber()), failures.description());
    });
    trap.step(80, [&] {
        // The count is taken before the move, since rows is empty afterwards. From then on the
        // rows are reached through listedRows().
        m_listedRows = rows->count();
        if (m_listedRows > 0)
            grid.setFeed(std::move(rows));
        grid.setTag(QString());
    });
    grid.setRedraw(redrawBefore);
    return true;
}

// Gives null when the grid has no feed or one of another type, and callers then fall back on the
// grid's own cells. Fetch the pointer afresh for each use: a reload puts another object in its
// place.
LedgerSheetRows* frmLedgerSheet::listedRows() const
{
    return dynamic_cast<LedgerSheetRows*>(msFlxLedger->gridModel()->feed());
}

void frmLedgerSheet::SetGridCols()
{
    ErrorTrap trap(QStringLiteral("fLedger.SetGridCols Line Number:"));
    trap.step(10, [&] {
        // The fixed alignment concerns the heading row only; the cells below are aligned
        // separately.
        for (int c : {ColDate, ColChkNo, ColDebit, ColCredit})
            msFlxLedger->setFixedAlignment(c, FlexGrid::AlignRightCenter);
    });
    trap.step(20, [&] {
        for (int c = 0; c < ColumnCount; ++c)
            msFlxLedger->setColWidth(c, ColumnWidths[c]);
    });
    trap.step(30, [&] { msFlxLedger->setColAlignment(ColFileNo, FlexGrid::AlignLeftCenter); });
    // The date stands at the right of its cell, clear of the tick box.
    trap.step(40, [&] { msFlxLedger->setColAlignment(ColDate, FlexGrid::AlignRightCenter); });
}

// ---------------------------------------------------------- heading sort ----

void frmLedgerSheet::hideSortArrows()
{
    picSort[0]->hide();
    picSort[1]->hide();
}

// Returns 0 for ascending, 1 for descending and -1 when no arrow is showing. isVisibleTo is used
// because isVisible would say no for both while the window itself is hidden.
int frmLedgerSheet::visibleSortArrow() const
{
    for (int i = 0; i < 2; ++i)
        if (picSort[i]->isVisibleTo(this))
            return i;
    return -1;
}

// Handles both a tick and a heading sort. X and Y only tell which zone was hit; the row and column
// come from the grid's current cell, which must already be the one meant. Form_Load relies on this
// by setting the column and calling with Y = 0.
void frmLedgerSheet::msFlxLedger_MouseUp(int Button, int Shift, int X, int Y)
{
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    ErrorTrap trap(QStringLiteral("fLedger.msFlxLedger_MouseUp Line Number:"));
    FlexGrid& grid = *msFlxLedger;
    // The arrows go on every release and only a completed sort brings one back, so a release among
    // the rows leaves none showing.
    trap.step(10, [&] { hideSortArrows(); });

    // The tick box at the left of a Date cell.
    trap.step(20, [&] {
        // TickZone is measured from the grid's left edge, where Date is the first visible column.
        // The check on col still matters, since the current cell may be in another column. The
        // heading test below uses the opposite comparison, so one release cannot both tick and
        // sort.
        if (X < TickZone && Y > grid.rowHeight(0)) {
            const int row = grid.row();
            const int col = grid.col();
            if (col == ColDate && row >= grid.fixedRows() && row < grid.rows())
                setTicked(row, !isTicked(row));
            grid.setCurrentCell(row, col);
        }
    });

    // A release over the heading row sorts by that column.
    if (!trap.test(30, [&] { return Y < grid.rowHeight(0); }))
        return;
    Module1::HeadingSortKind kind = Module1::HeadingSortKind::Text;
    trap.step(40, [&] {
        // The heading is put in capitals, so the names listed here must be capitals too. They
        // match the aliases of the loading query: renaming "Chk No" there would make check numbers
        // sort as text, where "10" comes before "9".
        kind = Module1::ClassifyHeading(grid.textMatrix(0, grid.col()).toUpper(), {QStringLiteral("DATE")},
                                        {QStringLiteral("DEBIT"), QStringLiteral("CREDIT"), QStringLiteral("CHK NO")});
    });
    bool ascending = true;
    if (!trap.step(50, [&] {
            // The sort moves rows under the chooser, which would then lie over a different
            // transaction.
            CboClear->hide();
            ascending = Module1::SortByHeading(grid, kind, Module1::Options.DateFormat);
        }))
        return;
    trap.step(80, [&] {
        Module1::ShowSortArrow(*picSort[ascending ? 0 : 1], grid, kind == Module1::HeadingSortKind::Text);
    });
}

// The chooser keeps its place in the window while the rows move, so after a scroll it would cover
// the wrong cell.
void frmLedgerSheet::msFlxLedger_Scroll()
{
    ErrorTrap::ignore([&] { CboClear->hide(); });
}

void frmLedgerSheet::msFlxLedger_MouseMove(int Button, int Shift, int X, int Y)
{
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    Q_UNUSED(X);
    Q_UNUSED(Y);
    ErrorTrap::ignore([&] { CboClear->hide(); });
}

// The chooser serves one cell at a time and must not outlast the move to another.
void frmLedgerSheet::msFlxLedger_LeaveCell()
{
    ErrorTrap::ignore([&] { CboClear->hide(); });
}

// Takes a grid row; the heading and any row outside the grid count as unticked. With one fixed
// row, grid row 1 is feed row 0.
bool frmLedgerSheet::isTicked(int row) const
{
    if (row < msFlxLedger->fixedRows() || row >= msFlxLedger->rows())
        return false;
    if (const LedgerSheetRows* rows = listedRows())
        return rows->isTicked(row - msFlxLedger->fixedRows());
    // Without a feed the picture itself is the state. Copies of a pixmap share its cache key, so
    // equal keys mean that the cell holds the ticked picture.
    return msFlxLedger->cellPictureAt(row, ColDate).cacheKey() == m_checked.cacheKey();
}

void frmLedgerSheet::setTicked(int row, bool ticked)
{
    if (row < msFlxLedger->fixedRows() || row >= msFlxLedger->rows())
        return;
    // The tick lives with its row; the cell shown follows at once.
    if (LedgerSheetRows* rows = listedRows())
        rows->setTicked(row - msFlxLedger->fixedRows(), ticked);
    // Both places are written: the feed so that the tick stays with its transaction, the cell so
    // that the screen agrees with it.
    msFlxLedger->setCellPictureAt(row, ColDate, ticked ? m_checked : m_unchecked);
}

QString frmLedgerSheet::cellText(int row, int col) const
{
    // The heading row is not part of the feed, so its text comes from the grid. The row is not
    // checked against rows() here; the caller must pass one that exists.
    if (const LedgerSheetRows* rows = listedRows(); rows && row >= msFlxLedger->fixedRows())
        return rows->text(row - msFlxLedger->fixedRows(), col);
    return msFlxLedger->textMatrix(row, col);
}

void frmLedgerSheet::setCellText(int row, int col, const QString& text)
{
    // The feed is updated before the grid's cell, because cellText reads listed rows from the feed
    // and would otherwise go on returning the old text.
    if (LedgerSheetRows* rows = listedRows(); rows && row >= msFlxLedger->fixedRows())
        rows->setText(row - msFlxLedger->fixedRows(), col, text);
    msFlxLedger->setTextMatrix(row, col, text);
}

// ------------------------------------------------------------- keys, close ----

bool frmLedgerSheet::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == CboClear && type == QEvent::KeyPress) {
        // Typed keys never change the chooser; only the keys that open its
        // list pass.
        auto* key = static_cast<QKeyEvent*>(event);
        // F4, Space, Alt+Down and Alt+Up open the list.
        const bool opens = key->key() == Qt::Key_F4 || key->key() == Qt::Key_Space
            || ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) && (key->modifiers() & Qt::AltModifier));
        // Swallows the remaining plain keys: an "N" typed on the closed box would otherwise select
        // "NC" at once. Esc, Tab, Backtab and Alt combinations go on, so leaving the box and
        // closing the window still work.
        if (!opens && key->key() != Qt::Key_Escape && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab
            && !(key->modifiers() & Qt::AltModifier)) {
            event->accept();
            return true;
        }
    }
    if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        // Keeps out keys meant for other windows. isAncestorOf stops at a window boundary, so Esc
        // in an open drop-down list or menu is not taken here and closes just that popup.
        if (isVisible() && (w == this || isAncestorOf(w))) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Drops flags such as the keypad one, which would make the exact comparison with
            // AltModifier fail.
            const Qt::KeyboardModifiers mods =
                key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            const bool ours = (key->key() == Qt::Key_C && mods == Qt::AltModifier)
                || (key->key() == Qt::Key_Escape && mods != Qt::AltModifier);
            if (ours) {
                // ShortcutOverride comes before the key press, and accepting it makes the key
                // arrive as an ordinary press instead of a shortcut. Only the press acts, and a
                // held key acts once, though its repeats are consumed as well.
                if (type == QEvent::KeyPress && !key->isAutoRepeat())
                    handleKey(key->key(), mods);
                event->accept();
                return true;
            }
        }
    }
    return LedgerSheetApi::eventFilter(watched, event);
}

// Alt+C must have no other modifier, while Esc counts with any except Alt alone. Returns whether
// the key was one of these, not whether the window closed.
bool frmLedgerSheet::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    const bool altC = key == Qt::Key_C && modifiers == Qt::AltModifier;
    const bool esc = key == Qt::Key_Escape && modifiers != Qt::AltModifier;
    if (!altC && !esc)
        return false;
    ErrorTrap::ignore([&] { tblClient_ButtonClick(QStringLiteral("Exit")); });
    return true;
}

void frmLedgerSheet::Unload()
{
    // Set before done() so that a close event arriving during the closing does not ask the balance
    // question; the next showing clears it.
    m_unloading = true;
    CboClear->hide();
    LedgerSheetApi::done(QDialog::Accepted);
}

void frmLedgerSheet::reject()
{
    m_unloading = true;
    CboClear->hide();
    LedgerSheetApi::reject();
}

void frmLedgerSheet::closeEvent(QCloseEvent* event)
{
    // The close box, the system menu, Alt+F4: the balance question first.
    // The program itself puts the window away by reject() or hide(), which
    // never come here (done() keeps its own close event to itself).
    if (isVisible() && !m_unloading) {
        // Starts as true so that an error in the balance check leaves the window closable instead
        // of trapping the user in it.
        bool mayClose = true;
        ErrorTrap::ignore([&] { mayClose = DeterminBalance(); });
        if (!mayClose) {
            // Ignoring the event is what keeps the window open; returning early also keeps the
            // base class from closing it.
            event->ignore();
            return;
        }
    }
    LedgerSheetApi::closeEvent(event);
}

#include "moc_frmLedgerSheet.cpp"
