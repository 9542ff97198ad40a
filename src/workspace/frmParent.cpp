/*
 * Builds the workspace window's controls, lays them out in twips and takes the window through load
 * and unload. The constructor makes the pictures, the controls and the toolbars and lays them out
 * once, without reading data. Form_Load then fills the lists and sets m_loaded, which lets
 * Form_Unload do its work once for each load, whichever way the window is closed. Form_Resize
 * works as a chain in which a control's place is measured from those placed before it, so the
 * order of its steps matters. The helpers at the end find the row of a client again after a sort
 * has moved the rows.
 */
#include "workspace/frmParent.h"

#include "core/AppReferences.h"
#include "core/Connection.h"
#include "core/ErrorTrap.h"
#include "core/FormHelpers.h"
#include "core/GridHelpers.h"
#include "core/GridPictures.h"
#include "core/Settings.h"
#include "core/SharedConnection.h"
#include "platform/FlexGrid.h"
#include "platform/OneLineBox.h"
#include "platform/Twips.h"
#include "services/ClientMasterApi.h"
#include "services/ReportFilterApi.h"
#include "workspace/ClientListRows.h"
#include "workspace/AppWindows.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QToolBar>

// --- twips geometry --------------------------------------------------------------
//
// Controls sit at fixed places (no layouts), set one value at a time in
// twips as the layout computes them. A negative width or height is refused
// and leaves the control as it was.
namespace {

// These read the widget's real geometry, which is in whole pixels, so a value set in twips may
// come back rounded. The layout therefore goes on from where a control really stands.
int twLeft(const QWidget* w) { return Twips::fromPixels(w->x()); }
int twTop(const QWidget* w) { return Twips::fromPixels(w->y()); }
int twWidth(const QWidget* w) { return Twips::fromPixels(w->width()); }
int twHeight(const QWidget* w) { return Twips::fromPixels(w->height()); }

void setLeft(QWidget* w, int twips) { w->move(Twips::toPixels(twips), w->y()); }
void setTop(QWidget* w, int twips) { w->move(w->x(), Twips::toPixels(twips)); }
void setWidth(QWidget* w, int twips)
{
    if (twips >= 0)
        w->resize(Twips::toPixels(twips), w->height());
}
void setHeight(QWidget* w, int twips)
{
    if (twips >= 0)
        w->resize(w->width(), Twips::toPixels(twips));
}
// Width and height are refused separately: with a negative height the control still moves and
// takes its new width.
void place(QWidget* w, int left, int top, int width, int height)
{
    setLeft(w, left);
    setTop(w, top);
    setWidth(w, width);
    setHeight(w, height);
}

// Design values the layout keeps.
constexpr int DesignWidth = 12465;
constexpr int DesignHeight = 7215;
constexpr int ToolbarTop = 120; // tblClient's top inside framTop
constexpr int StripHeight = 75;

} // namespace

QString frmParent::clientListSelect()
{
    return QStringLiteral("Select ClientID, FName, FileNo, Attorney, Active, Dateopened, DateClosed, Other from Client");
}

QString frmParent::viewFilter(int view)
{
    // AllView falls to the default together with values such as -1 (no choice in the combo): no
    // WHERE text, so active and archived clients are both listed.
    switch (view) {
    case ActiveView:
        return QStringLiteral(" Where Active = 1");
    case ArchivedView:
        return QStringLiteral(" Where Active = 0");
    default:
        return QString();
    }
}

frmParent::frmParent(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmParent"));
    setWindowTitle(QStringLiteral("Quorvale Accounts"));
    // The pictures come first because buildControls puts them into labels and sizes the sort
    // arrows by them.
    makePictures();
    buildControls();
    buildToolbars();
    OneLineBox::keepAll(this);
    resize(Twips::toPixels(DesignWidth), Twips::toPixels(DesignHeight));
    // Qt holds back the resize event of a window not yet shown, so the first layout is asked for
    // here. It measures tblClient and tlbTrans and so must follow buildToolbars.
    Form_Resize();
    Module1::OfferWorkspaceWindow();
}

frmParent::~frmParent() = default;

void frmParent::makePictures()
{
    // Sort arrows, 11 x 7: up for ascending, down for descending.
    m_sortPictures[0] = GridPictures::sortArrow(true, QSize(11, 7), QPoint(10, 6));
    m_sortPictures[1] = GridPictures::sortArrow(false, QSize(11, 7), QPoint(10, 6));
    // The tick boxes of the Date column.
    m_unchecked = GridPictures::unchecked();
    m_checked = GridPictures::checked();
}

void frmParent::buildControls()
{
    framTop = new QGroupBox(QStringLiteral("Client Information"), this);
    framTop->setObjectName(QStringLiteral("framTop"));

    lblClientFiles = new QLabel(QStringLiteral("&Client Files"), framTop);
    lblClientFiles->setObjectName(QStringLiteral("lblClientFiles"));
    place(lblClientFiles, 120, 225, 1200, 195);

    cmbClient = new QComboBox(framTop);
    cmbClient->setObjectName(QStringLiteral("cmbClient"));
    lblClientFiles->setBuddy(cmbClient);
    // As wide as its longest view name, and never narrower than its design.
    cmbClient->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setWidth(cmbClient, 1590);
    // currentIndexChanged also fires when code fills the combo or sets its index, unlike the
    // activated signal used for CboClear. The handler thus runs during LoadData too, which
    // m_inLoadData marks.
    connect(cmbClient, &QComboBox::currentIndexChanged, this, [this](int) { cmbClient_Click(); });

    pic1 = new QFrame(framTop);
    pic1->setObjectName(QStringLiteral("pic1"));
    pic1->setFrameShape(QFrame::HLine);
    pic1->setFrameShadow(QFrame::Sunken);
    setHeight(pic1, StripHeight);

    dbMaster = new FlexGrid(framTop);
    dbMaster->setObjectName(QStringLiteral("dbMaster"));
    dbMaster->setForeColor(navyColor());
    connect(dbMaster, &FlexGrid::MouseDown, this, &frmParent::dbMaster_MouseDown);
    connect(dbMaster, &FlexGrid::MouseUp, this, &frmParent::dbMaster_MouseUp);
    connect(dbMaster, &FlexGrid::Click, this, &frmParent::dbMaster_Click);
    connect(dbMaster, &FlexGrid::DblClick, this, &frmParent::dbMaster_DblClick);
    connect(dbMaster, &FlexGrid::RowColChange, this, &frmParent::dbMaster_RowColChange);
    connect(dbMaster, &FlexGrid::Scroll, this, &frmParent::dbMaster_Scroll);

    framDetail = new QGroupBox(QStringLiteral("Detailed Entries"), this);
    framDetail->setObjectName(QStringLiteral("framDetail"));

    pic2 = new QFrame(framDetail);
    pic2->setObjectName(QStringLiteral("pic2"));
    pic2->setFrameShape(QFrame::HLine);
    pic2->setFrameShadow(QFrame::Sunken);
    setHeight(pic2, StripHeight);

    dbTran = new FlexGrid(framDetail);
    dbTran->setObjectName(QStringLiteral("dbTran"));
    dbTran->setForeColor(navyColor());
    setLeft(dbTran, 120);
    connect(dbTran, &FlexGrid::MouseDown, this, &frmParent::dbTran_MouseDown);
    connect(dbTran, &FlexGrid::MouseUp, this, &frmParent::dbTran_MouseUp);
    connect(dbTran, &FlexGrid::Click, this, &frmParent::dbTran_Click);
    connect(dbTran, &FlexGrid::DblClick, this, &frmParent::dbTran_DblClick);
    connect(dbTran, &FlexGrid::RowColChange, this, &frmParent::dbTran_RowColChange);

    txtBalance = new QLineEdit(framDetail);
    txtBalance->setObjectName(QStringLiteral("txtBalance"));
    txtBalance->setReadOnly(true);
    txtBalance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The 2 is added after the conversion and is in pixels, not twips. Form_Resize reads this
    // height back to place the balance at the bottom of its frame.
    txtBalance->resize(Twips::toPixels(2295), Twips::toPixels(285) + 2);

    lblBalance = new QLabel(QStringLiteral("Actual Balance :"), framDetail);
    lblBalance->setObjectName(QStringLiteral("lblBalance"));
    lblBalance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblBalance->resize(Twips::toPixels(1740), Twips::toPixels(255));

    CboClear = new QComboBox(framDetail);
    CboClear->setObjectName(QStringLiteral("CboClear"));
    CboClear->hide();
    // Only a choice from the list acts; setting the text from code does not.
    connect(CboClear, &QComboBox::activated, this, [this](int) { CboClear_Click(); });

    picChecked = new QLabel(framDetail);
    picChecked->setObjectName(QStringLiteral("picChecked"));
    picChecked->setPixmap(m_checked);
    picChecked->hide();
    picUnchecked = new QLabel(framDetail);
    picUnchecked->setObjectName(QStringLiteral("picUnchecked"));
    picUnchecked->setPixmap(m_unchecked);
    picUnchecked->hide();

    for (int i = 0; i < 2; ++i) {
        picSort[i] = new QLabel(this);
        picSort[i]->setObjectName(QStringLiteral("picSort(%1)").arg(i));
        picSort[i]->setPixmap(m_sortPictures[i]);
        picSort[i]->setFixedSize(m_sortPictures[i].size());
        // Mouse presses go through the arrow to the widget under it; otherwise the label would
        // take a click meant for the grid's heading.
        picSort[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        picSort[i]->hide();
    }
}

// --- load -------------------------------------------------------------------------

void frmParent::Form_Load()
{
    ErrorTrap trap(QStringLiteral("fParent.Form_Load line No:"));
    FormLoading = true;
    trap.step(20, [&] {
        CboClear->hide();
        // The combo and dbTran are children of the same frame, so it must be on top to be seen
        // over a Status cell.
        CboClear->raise();
        const int w = dbTran->cellWidth();
        if (w > 0)
            setWidth(CboClear, w);
        // The same window can be loaded again after an unload; without the clear, C and NC would
        // then be listed twice.
        CboClear->clear();
        CboClear->addItem(QStringLiteral("C"));
        CboClear->addItem(QStringLiteral("NC"));
        CboClear->setCurrentIndex(0);
    });
    trap.step(30, [&] { LoadData(true); });
    // Cleared as soon as the data step is over, so the menu, selection and settings steps below
    // already run with formLoading() false.
    FormLoading = false;
    trap.step(50, [&] { Module1::DisableReportsMenu(true); });
    trap.step(60, [&] { dbMaster->setSelectionModeCode(FlexGrid::SelectionFree); });
    trap.step(70, [&] {
        Module1::LoadOptions();
        // The file the connection has open stays the database path: a
        // fallback or a file picked at start-up is not swapped for the
        // file's value behind the open connection's back.
        if (Module1::DbConnection && Module1::DbConnection->isOpen())
            Module1::Options.DatabasePath = Module1::DbConnection->path();
    });
    // The grids scroll by the wheel themselves: nothing to hook.
    m_loaded = true;
}

// --- layout -----------------------------------------------------------------------

void frmParent::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmParent::Form_Resize()
{
    // A resize that arrives before buildControls has made the frames has nothing to lay out.
    if (!framTop)
        return;
    // A failing step is skipped without a word; the next one runs.
    auto step = [](auto&& f) { ErrorTrap::ignore(f); };
    const int W = twWidth(this);
    const int H = twHeight(this);

    // At the design size of 12465 by 7215, and leaving pixel rounding aside, framTop becomes 12165
    // wide and 3607 high. framDetail then starts at 50 + 3607 + 50 = 3707 and is 7215 - 3707 - 50
    // = 3458 high.
    step([&] { place(framTop, 50, 50, W - 300, H / 2); });
    step([&] {
        // Down to the bottom of the window, less the margin above the top frame.
        const int top = twTop(framTop) + twHeight(framTop) + 50;
        // In a window lower than about 300 twips this height is negative; it is refused and the
        // frame keeps its last height.
        place(framDetail, twLeft(framTop), top, twWidth(framTop), H - top - 50);
    });
    step([&] {
        setLeft(lblClientFiles, 120);
        setTop(lblClientFiles, 225);
    });
    step([&] {
        setTop(cmbClient, twTop(lblClientFiles) + twHeight(lblClientFiles) + 50);
        setLeft(cmbClient, twLeft(lblClientFiles));
        cmbClient->resize(std::max(Twips::toPixels(1590), cmbClient->sizeHint().width()), cmbClient->height());
    });
    step([&] {
        // The toolbar starts at the combo's right edge, so the combo's width must be final before
        // this step.
        setLeft(tblClient, twLeft(cmbClient) + twWidth(cmbClient) + 50);
        setWidth(tblClient, twWidth(framTop) - twLeft(tblClient) - 100);
    });
    step([&] {
        setLeft(pic1, twLeft(cmbClient));
        setTop(pic1, twTop(tblClient) + twHeight(tblClient) + 50);
        setWidth(pic1, twWidth(framTop) - 250);
    });
    step([&] {
        setLeft(dbMaster, twLeft(pic1));
        setWidth(dbMaster, twWidth(pic1));
        setTop(dbMaster, twTop(pic1) + twHeight(pic1) + 100);
        // The grid takes what is left of the frame below pic1, so its top has to be set before its
        // height is worked out.
        setHeight(dbMaster, twHeight(framTop) - twTop(dbMaster) - 100);
    });
    step([&] {
        setTop(tlbTrans, 270);
        setLeft(tlbTrans, 120);
        setWidth(tlbTrans, twWidth(framDetail) - twLeft(tlbTrans) - 100);
    });
    step([&] {
        setLeft(pic2, twLeft(tlbTrans));
        setWidth(pic2, twWidth(tlbTrans));
        setTop(pic2, twTop(tlbTrans) + twHeight(tlbTrans) + 50);
    });
    step([&] {
        // The balance is placed upwards from the frame's bottom edge, and the label and the height
        // of dbTran are then measured from it.
        setTop(txtBalance, twHeight(framDetail) - twHeight(txtBalance) - 50);
        setLeft(txtBalance, twWidth(framDetail) - twWidth(txtBalance) - 400);
    });
    step([&] {
        setTop(lblBalance, twTop(txtBalance) + 20);
        setLeft(lblBalance, twLeft(txtBalance) - twWidth(lblBalance) - 50);
    });
    step([&] {
        // The strip's height is taken off here but not added to the top below, which leaves a gap
        // of that height above the balance. With pic2 at 700, 75 high, and txtBalance at 3000, the
        // grid is 3000 - 975 = 2025 high, starts at 900 and ends at 2925.
        setHeight(dbTran, twTop(txtBalance) - (twTop(pic2) + twHeight(pic2) + 200));
        setTop(dbTran, twTop(pic2) + 200);
        setWidth(dbTran, twWidth(pic2));
    });
    step([&] {
        // Comes last, when both grids have their new widths.
        SetMasterWidths();
        SetTranWidths();
    });
}

// --- unload -----------------------------------------------------------------------

void frmParent::Form_Unload()
{
    if (!m_loaded)
        return;
    // Cleared before the steps run, so a second call, even one made while a step is closing
    // something, returns at once. Unload() relies on this, since the close it asks for leads to
    // closeEvent and back here.
    m_loaded = false;
    ErrorTrap trap(QStringLiteral("fParent.Form_Unload line No:"));
    trap.step(10, [&] { Module1::SaveOptions(); });
    trap.step(20, [&] {
        if (fClient) {
            ClientMasterApi* form = fClient;
            // The member is emptied before reject(), so code that runs while the dialog closes no
            // longer finds it as the open client form.
            fClient = nullptr;
            form->reject(); // its opener releases it
        }
    });
    trap.step(30, [&] {
        if (Module1::ReportFilter) {
            ReportFilterApi* filter = Module1::ReportFilter;
            // Emptied before the delete, so the shared pointer never names a form that is being
            // destroyed. Unlike the client form, this one is released here.
            Module1::ReportFilter = nullptr;
            delete filter;
        }
    });
    trap.step(40, [&] {
        if (rsTran) {
            rsTran->close();
            rsTran.reset();
        }
    });
    // rsMaster is a member held by value: it is closed but not destroyed, and the next load can
    // fill it again. rsTran is released altogether.
    trap.step(50, [&] { rsMaster.close(); });
    trap.step(60, [&] { Module1::DisableReportsMenu(false); });
    // Follows the closing of both lists, so neither is closed after the connection has gone.
    trap.step(70, [&] { Module1::CloseConnection(); });
    hideSortArrows();
}

void frmParent::Unload()
{
    Form_Unload();
    // In an MDI area the parent is the sub-window, and closing that closes this widget with it.
    // The closeEvent that follows finds m_loaded false and unloads nothing twice.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void frmParent::closeEvent(QCloseEvent* event)
{
    // Covers the close box and a plain close(). The base class then accepts the event, so the
    // unload is never followed by a refused close.
    Form_Unload();
    QWidget::closeEvent(event);
}

// --- wheel ------------------------------------------------------------------------

void frmParent::MouseWheel(int keys, int rotation, int x, int y)
{
    Q_UNUSED(keys);
    for (FlexGrid* grid : {dbMaster, dbTran}) {
        if (!grid || !grid->isVisible())
            continue;
        // x and y are screen pixels, so the grid's rectangle is brought to the screen first. For a
        // grid at 100 that is 50 wide, x from 100 to 150 counts, one pixel more than
        // QRect::contains would take.
        const QRect screen(grid->mapToGlobal(QPoint(0, 0)), grid->size());
        // All four edges count as inside.
        if (x >= screen.left() && x <= screen.left() + screen.width() && y >= screen.top()
            && y <= screen.top() + screen.height())
            grid->scrollByWheel(rotation);
    }
}

// --- sort arrows ------------------------------------------------------------------

void frmParent::hideSortArrows()
{
    for (QLabel* arrow : picSort)
        if (arrow)
            arrow->hide();
}

int frmParent::visibleSortArrow() const
{
    // isVisibleTo(this) asks whether the arrow would show with the window, so the answer also
    // holds while the window itself is hidden; isVisible() would then be false.
    for (int i = 0; i < 2; ++i)
        if (picSort[i] && picSort[i]->isVisibleTo(this))
            return i;
    return -1;
}

void frmParent::keepCurrentRowOn(FlexGrid& grid, const QString& keyText)
{
    // A blank key means that no client was current, so there is no row to go back to.
    if (keyText.trimmed().isEmpty())
        return;
    const int current = grid.row();
    // The range is checked before the text is read, because the current row may be a heading or
    // lie outside the list. When the row already holds the key, it is not set again.
    if (current >= grid.fixedRows() && current < grid.rows() && grid.textMatrix(current, 1) == keyText)
        return;
    const int r = firstRowWhere(grid, [&](const QString& t) { return t == keyText; });
    // When the key is no longer in the list, the row index stays and the row may now belong to
    // another client.
    if (r >= 0) {
        grid.setRow(r);
        grid.setRowSel(r);
    }
}

int frmParent::firstRowWhere(FlexGrid& grid, const std::function<bool(const QString&)>& match)
{
    int first = grid.fixedRows();
    // With a ClientListRows feed, the search runs on the held rows and its result, counted from
    // the first data row, is added to the heading rows: 1 heading row and a find at 4 give grid
    // row 5. With another feed, or none, the loop below starts at the first data row.
    if (auto* listed = dynamic_cast<ClientListRows*>(grid.gridModel()->feed())) {
        const int found = listed->findRow(1, match);
        if (found < 0)
            return -1;
        first += found;
    }
    // After a find in the feed, the loop starts on that row and normally ends there, so only that
    // row's cell text is asked for.
    for (int r = first; r < grid.rows(); ++r) {
        if (match(grid.textMatrix(r, 1)))
            return r;
    }
    return -1;
}

#include "moc_frmParent.cpp"
