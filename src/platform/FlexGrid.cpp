/*
 * Shows a table whose row and column numbers include the heading row and column, over a view that
 * holds the data cells alone, so a view index is the grid number less the fixed count. The model
 * holds text, look and the lit range; m_colWidth holds the widths asked for, in twips. A change
 * goes to the model, then clampCurrent, updateHighlight and scheduleRepaint bring the view in
 * line, and syncView lays out widths and headings as well. Mouse input comes through eventFilter
 * and hitTest, keys through keyPressEvent; both end in moveCurrent or changeSelection, whose
 * signals may run slots that delete the grid.
 */
#include "platform/FlexGrid.h"

#include "platform/FlexGridDelegate.h"
#include "platform/FlexGridHeader.h"
#include "platform/FlexGridModel.h"
#include "platform/RowOrder.h"
#include "platform/Twips.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QWheelEvent>
#include <QtDebug>
#include <algorithm>
#include <functional>
#include <numeric>

namespace {

// One wheel notch, as the wheel reports it.
constexpr int WheelNotch = 120;

} // namespace

int FlexGrid::compareForSort(const QString& a, const QString& b, int code)
{
    return RowOrder::compare(a, b, code);
}

FlexGrid::FlexGrid(QWidget* parent)
    : QTableView(parent)
{
    // The model is sized directly, before the view has it. The grid's own setters would also lay
    // out headings and move the current cell, which syncView does once at the end of the
    // constructor.
    m_model = new FlexGridModel(this);
    m_model->setFixedRows(1);
    m_model->setFixedCols(1);
    m_model->setCols(2);
    m_model->setRows(2);
    // One entry per grid column, the heading column included, so its length must follow cols(). -1
    // stands for DefaultColWidth, 0 hides the column, and a larger value is a width in twips.
    m_colWidth.assign(2, -1);

    // The headers are replaced before hh and vh are fetched, because the view deletes its old
    // headers at this point.
    setHorizontalHeader(new FlexGridHeader(Qt::Horizontal, this));
    setVerticalHeader(new FlexGridHeader(Qt::Vertical, this));
    QHeaderView* hh = horizontalHeader();
    QHeaderView* vh = verticalHeader();
    // Without this the style's own minimum would widen narrow columns and raise low rows above the
    // size asked for.
    hh->setMinimumSectionSize(0);
    vh->setMinimumSectionSize(0);
    hh->setDefaultSectionSize(Twips::toPixels(DefaultColWidth));
    vh->setDefaultSectionSize(defaultRowHeightPx());

    setModel(m_model);
    setItemDelegate(new FlexGridDelegate(this));

    // The view's own selection stays off: the lit range is a rectangle kept in the model
    // (updateHighlight), and the view's current index serves the focus rectangle alone.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A change of current index then scrolls nothing by itself, so code can move the current cell
    // without moving the view; keyPressEvent calls ensureCellVisible where scrolling is wanted.
    setAutoScroll(false);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Scrolling by item makes the vertical scroll bar's value a data row number, which setTopRow
    // relies on.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFocusPolicy(Qt::StrongFocus);

    for (QHeaderView* h : {hh, vh}) {
        h->setSectionsClickable(false);
        h->setHighlightSections(false);
        h->setSectionsMovable(false);
        h->setSectionResizeMode(QHeaderView::Fixed);
        h->setStretchLastSection(false);
        // Mouse events reach the viewports of the headers and the grid, not the grid widget
        // itself, so the filter sits there. Tracking lets MouseMove be emitted with no button
        // held.
        h->viewport()->installEventFilter(this);
        h->viewport()->setMouseTracking(true);
    }
    vh->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    viewport()->installEventFilter(this);
    viewport()->setMouseTracking(true);

    // Widgets that fill their own background are repainted without what lies
    // behind them: a scroll bar that moves without the grid's frame, and the
    // grid (when a scroll bar comes or goes) without the window behind it.
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()})
        bar->setAutoFillBackground(true);
    setAutoFillBackground(true);

    // The view keeps its corner button private, so it is found as a child by type. It may be null,
    // and its later uses allow for that.
    m_corner = findChild<QAbstractButton*>();
    if (m_corner)
        m_corner->installEventFilter(this);

    connect(m_model, &FlexGridModel::rowHeadingsChanged, this, [this] { verticalHeader()->viewport()->update(); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit Scroll(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit Scroll(); });
    // Row heights, column widths and counts set the scroll ranges; the view
    // sets them again later (or at once when the grid is resized).
    for (QHeaderView* h : {hh, vh}) {
        // m_geometryStale is read by ensureLayout, which then sets the scroll ranges before
        // anything depends on them.
        connect(h, &QHeaderView::sectionResized, this, [this] { m_geometryStale = true; });
        connect(h, &QHeaderView::sectionCountChanged, this, [this] { m_geometryStale = true; });
        connect(h, &QHeaderView::geometriesChanged, this, [this] { m_geometryStale = true; });
    }
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()})
        connect(bar, &QScrollBar::rangeChanged, this, [this] { m_geometryStale = true; });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_geometryStale = true; });
    // Carries a width dragged by the user back into m_colWidth. Widths that applyColumnWidths sets
    // itself are skipped, or a -1 (default) entry would turn into a fixed number.
    connect(hh, &QHeaderView::sectionResized, this, [this](int section, int, int newSize) {
        if (m_applyingWidths)
            return;
        // Header sections count from the first data column: with one fixed column, section 0 is
        // grid column 1. The bounds are checked because setCols changes the model before
        // m_colWidth is resized to match.
        const int c = section + fixedCols();
        if (c >= 0 && c < static_cast<int>(m_colWidth.size()))
            m_colWidth[static_cast<size_t>(c)] = Twips::fromPixels(newSize);
    });

    applyColors();
    syncView();
}

FlexGrid::~FlexGrid()
{
    // The headers, scroll bars and model go with the view's base classes,
    // after this part of the grid is gone: what they signal then (a header
    // tells of its geometry as it is taken down) must not reach it.
    for (QObject* part : {static_cast<QObject*>(horizontalHeader()), static_cast<QObject*>(verticalHeader()),
                          static_cast<QObject*>(verticalScrollBar()), static_cast<QObject*>(horizontalScrollBar()),
                          static_cast<QObject*>(m_model)}) {
        // The lambdas above were connected with the grid as their context, so this removes them
        // too. It also cuts the view's own connections from these objects, so it belongs in the
        // destructor alone.
        if (part)
            part->disconnect(this);
    }
}

// ---------------------------------------------------------------- size ----

int FlexGrid::rows() const { return m_model->rows(); }
int FlexGrid::cols() const { return m_model->cols(); }
int FlexGrid::fixedRows() const { return m_model->fixedRows(); }
int FlexGrid::fixedCols() const { return m_model->fixedCols(); }

// The count is not let below the heading row. Shrinking can drop the current cell: from 10 rows to
// 5, a current row of 8 becomes 4. updateHighlight is still called after clampCurrent, which does
// not refresh the lit range when just the selection corner was clamped.
void FlexGrid::setRows(int n)
{
    n = std::max(n, fixedRows());
    if (n == rows())
        return;
    m_model->setRows(n);
    clampCurrent();
    updateHighlight();
    scheduleRepaint();
}

// Ownership of the feed passes on to the model; syncView then fits widths, headings and current
// cell to what the model reports.
void FlexGrid::setFeed(std::unique_ptr<FlexGridModel::Feed> feed)
{
    m_model->setFeed(std::move(feed));
    syncView();
}

void FlexGrid::setCols(int n)
{
    n = std::max(n, fixedCols());
    if (n == cols())
        return;
    m_model->setCols(n);
    // This must come before applyColumnWidths, which indexes m_colWidth for columns up to cols().
    // Added columns start at the default width.
    m_colWidth.resize(static_cast<size_t>(n), -1);
    applyColumnWidths();
    syncHeaders();
    clampCurrent();
    updateHighlight();
    scheduleRepaint();
}

void FlexGrid::setFixedRows(int f)
{
    // One header widget stands for the heading row, so 0 and 1 are the values kept; a larger
    // number becomes 1.
    f = std::clamp(f, 0, 1);
    if (f == fixedRows())
        return;
    // Keeps rows() at or above fixedRows(), which the data row count rows() - fixedRows() depends
    // on: asking for a heading in a grid of 0 rows first makes it 1 row.
    if (rows() < f)
        m_model->setRows(f);
    m_model->setFixedRows(f);
    syncView();
}

void FlexGrid::setFixedCols(int f)
{
    f = std::clamp(f, 0, 1);
    if (f == fixedCols())
        return;
    // The same rule for columns, with m_colWidth grown in step so that syncView finds an entry for
    // the new column.
    if (cols() < f) {
        m_model->setCols(f);
        m_colWidth.resize(static_cast<size_t>(f), -1);
    }
    m_model->setFixedCols(f);
    syncView();
}

// ---------------------------------------------------------------- text ----

QString FlexGrid::textMatrix(int row, int col) const
{
    // A cell outside the grid is reported in the log and read as empty text.
    if (!m_model->validCell(row, col)) {
        qWarning("FlexGrid::textMatrix: cell (%d, %d) outside %d x %d", row, col, rows(), cols());
        return {};
    }
    return m_model->text(row, col);
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    if (!m_model->validCell(row, col)) {
        qWarning("FlexGrid::setTextMatrix: cell (%d, %d) outside %d x %d", row, col, rows(), cols());
        return;
    }
    m_model->setText(row, col, text);
    if (m_model->hasKeyAt(row, col))
        m_model->clearKeyAt(row, col); // a new text makes the old sort value stale
    scheduleRepaint();
}

QString FlexGrid::text() const { return m_model->text(m_row, m_col); }

void FlexGrid::setText(const QString& text) { setTextMatrix(m_row, m_col, text); }

void FlexGrid::clear()
{
    m_model->clearCells();
    scheduleRepaint();
}

// A negative index appends, and an index equal to rows() does the same. Tab-separated parts fill
// the row from grid column 0, the heading column if there is one: "1\tAnn" in a grid of 3 columns
// sets columns 0 and 1. Parts past the last column are dropped. The current cell keeps its number,
// so a row inserted at or above it leaves other content under it.
void FlexGrid::addItem(const QString& item, int index)
{
    const int at = index < 0 ? rows() : index;
    if (at < fixedRows() || at > rows()) {
        qWarning("FlexGrid::addItem: row %d outside %d..%d", at, fixedRows(), rows());
        return;
    }
    m_model->insertGridRow(at);
    const QStringList parts = item.split(QLatin1Char('\t'));
    for (int c = 0; c < cols() && c < parts.size(); ++c)
        m_model->setText(at, c, parts.at(c));
    clampCurrent();
    updateHighlight();
    scheduleRepaint();
}

// A negative index is refused here, unlike in addItem, and so is the heading row. When the last
// data row goes, clampCurrent puts the current row on the heading row: of 2 rows with 1 fixed, row
// 0 remains.
void FlexGrid::removeItem(int index)
{
    if (index < fixedRows() || index >= rows()) {
        qWarning("FlexGrid::removeItem: row %d is not a data row", index);
        return;
    }
    m_model->removeGridRow(index);
    clampCurrent();
    updateHighlight();
    scheduleRepaint();
}

// ------------------------------------------- current cell and selection ----

void FlexGrid::setRow(int row)
{
    if (row < 0 || row >= rows()) {
        qWarning("FlexGrid::setRow: row %d outside 0..%d", row, rows() - 1);
        return;
    }
    // Moving the current cell from code also shrinks a wider selection to that one cell. The
    // heading row is accepted as a current row.
    moveCurrent(row, m_col, false);
}

void FlexGrid::setCol(int col)
{
    if (col < 0 || col >= cols()) {
        qWarning("FlexGrid::setCol: column %d outside 0..%d", col, cols() - 1);
        return;
    }
    moveCurrent(m_row, col, false);
}

void FlexGrid::setCurrentCell(int row, int col)
{
    if (!m_model->validCell(row, col)) {
        qWarning("FlexGrid::setCurrentCell: cell (%d, %d) outside %d x %d", row, col, rows(), cols());
        return;
    }
    moveCurrent(row, col, false);
}

// Moves the far corner of the selection; the current cell stays as the other corner.
void FlexGrid::setRowSel(int row)
{
    if (row < 0 || row >= rows()) {
        qWarning("FlexGrid::setRowSel: row %d outside 0..%d", row, rows() - 1);
        return;
    }
    changeSelection(row, m_colSel);
}

void FlexGrid::setColSel(int col)
{
    if (col < 0 || col >= cols()) {
        qWarning("FlexGrid::setColSel: column %d outside 0..%d", col, cols() - 1);
        return;
    }
    changeSelection(m_rowSel, col);
}

// Signals go out in a fixed order: LeaveCell while the old cell is still current, then EnterCell,
// RowColChange and, where it applies, SelChange with the new one in place. Callers must pass a
// cell that exists, since nothing is checked here. With keepSelection the far corner stays where
// it is.
void FlexGrid::moveCurrent(int row, int col, bool keepSelection)
{
    // The cell does not change, so nothing is left or entered, but a wider selection is still
    // reduced to this cell.
    if (row == m_row && col == m_col) {
        if (!keepSelection)
            changeSelection(row, col);
        return;
    }
    // A slot on any of these signals may delete the grid, so the pointer is tested after a signal
    // before a member is touched again.
    QPointer<FlexGrid> self(this);
    emit LeaveCell();
    if (!self)
        return;
    // Worked out before the fields are overwritten, as the comparison would find them equal
    // afterwards, and after LeaveCell, whose slots may have changed the selection.
    const bool selChanged = !keepSelection && (m_rowSel != row || m_colSel != col);
    m_row = row;
    m_col = col;
    if (!keepSelection) {
        m_rowSel = row;
        m_colSel = col;
    }
    updateHighlight();
    emit EnterCell();
    if (!self)
        return;
    emit RowColChange();
    if (!self)
        return;
    if (selChanged)
        emit SelChange();
}

void FlexGrid::changeSelection(int rowSel, int colSel)
{
    // Repeated calls for the same corner, such as mouse moves within one cell during a drag, emit
    // nothing.
    if (rowSel == m_rowSel && colSel == m_colSel)
        return;
    m_rowSel = rowSel;
    m_colSel = colSel;
    updateHighlight();
    emit SelChange();
}

// Brings the current cell and the selection corner back inside the grid after its size changed. An
// empty grid gives 0 and 0, though no such cell exists, so readers must still check the cell. The
// corner is clamped without SelChange; a moved current cell goes through moveCurrent, and in
// LeaveCell it still has its old number, which may lie past the end.
void FlexGrid::clampCurrent()
{
    const int maxRow = std::max(rows() - 1, 0);
    const int maxCol = std::max(cols() - 1, 0);
    m_rowSel = std::clamp(m_rowSel, 0, maxRow);
    m_colSel = std::clamp(m_colSel, 0, maxCol);
    const int r = std::clamp(m_row, 0, maxRow);
    const int c = std::clamp(m_col, 0, maxCol);
    if (r != m_row || c != m_col)
        moveCurrent(r, c, true);
}

void FlexGrid::setSelectionModeCode(int code)
{
    m_selectionMode = std::clamp(code, 0, 2);
    updateHighlight();
}

void FlexGrid::setHighLight(int code)
{
    m_highLight = std::clamp(code, 0, 2);
    updateHighlight();
}

void FlexGrid::setFocusRect(int code)
{
    m_focusRect = std::clamp(code, 0, 2);
    updateHighlight();
}

// Works out the lit range in grid numbers from the two corners, in whichever order they lie:
// current row 3 and corner row 1 in column 2 light rows 1 to 3 of that column. Selecting by row or
// by column widens the range to all data columns or rows. In free selection a single cell is not
// lit.
void FlexGrid::updateHighlight()
{
    QRect lit;
    const bool show = m_highLight == HighLightAlways
        || (m_highLight == HighLightWithFocus && hasFocus());
    if (show && rows() > 0 && cols() > 0) {
        int r1 = std::min(m_row, m_rowSel), r2 = std::max(m_row, m_rowSel);
        int c1 = std::min(m_col, m_colSel), c2 = std::max(m_col, m_colSel);
        bool single = r1 == r2 && c1 == c2;
        if (m_selectionMode == SelectionByRow) {
            c1 = fixedCols();
            c2 = cols() - 1;
            single = false;
        } else if (m_selectionMode == SelectionByColumn) {
            r1 = fixedRows();
            r2 = rows() - 1;
            single = false;
        }
        if (!single)
            lit = QRect(QPoint(c1, r1), QPoint(c2, r2));
    }
    // Called on many occasions, including focus changes, so an unchanged range costs no repaint.
    if (lit != m_model->highlight()) {
        m_model->setHighlight(lit);
        scheduleRepaint();
    }

    // The index stays invalid when no focus rectangle is wanted or the current cell is a heading,
    // which leaves the view without a current cell. With one fixed row and column, grid cell (3,
    // 2) is index (2, 1). NoUpdate moves the index without selecting anything.
    QModelIndex current;
    if (m_focusRect != FocusRectNone && m_row >= fixedRows() && m_col >= fixedCols()
        && m_model->validCell(m_row, m_col))
        current = m_model->index(m_row - fixedRows(), m_col - fixedCols());
    if (selectionModel() && selectionModel()->currentIndex() != current)
        selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
}

// ------------------------------------------------------------ geometry ----

int FlexGrid::colWidth(int col) const
{
    if (col < 0 || col >= cols())
        return 0;
    // This is the width asked for in twips, not the one on screen after conversion to whole
    // pixels.
    const int w = m_colWidth[static_cast<size_t>(col)];
    return w < 0 ? DefaultColWidth : w;
}

// Negative widths all become -1, the default, and 0 hides the column. Data columns take the width
// in applyColumnWidths, the heading column in syncHeaders, so both are called.
void FlexGrid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= cols()) {
        qWarning("FlexGrid::setColWidth: column %d outside 0..%d", col, cols() - 1);
        return;
    }
    m_colWidth[static_cast<size_t>(col)] = std::max(twips, -1);
    applyColumnWidths();
    syncHeaders();
}

void FlexGrid::applyColumnWidths()
{
    if (putOffWhileReshaping())
        return;
    // Tells the sectionResized handler that these sizes come from m_colWidth and must not be
    // written back into it.
    m_applyingWidths = true;
    const int fc = fixedCols();
    for (int c = fc; c < cols(); ++c) {
        const int v = c - fc;
        const int w = m_colWidth[static_cast<size_t>(c)];
        if (w == 0) {
            if (!isColumnHidden(v))
                setColumnHidden(v, true);
        } else {
            // Shown before it is sized: a hidden section reports size 0 and would just store a new
            // size for later.
            if (isColumnHidden(v))
                setColumnHidden(v, false);
            const int px = Twips::toPixels(w < 0 ? DefaultColWidth : w);
            if (horizontalHeader()->sectionSize(v) != px)
                horizontalHeader()->resizeSection(v, px);
        }
    }
    m_applyingWidths = false;
}

// The largest of three floors: a font 10 pixels high gives 14 and is raised to 16, one of 14 gives
// 18, and a greater minimum row height overrides both.
int FlexGrid::defaultRowHeightPx() const
{
    const int byFont = fontMetrics().height() + 4;
    return std::max({byFont, 16, Twips::toPixels(m_rowHeightMin)});
}

int FlexGrid::rowHeightPx(int row) const
{
    if (row < 0 || row >= rows())
        return 0;
    // The heading height comes from the stored value and not from the header widget, because
    // syncHeaders sizes the widget from this result. A height set on purpose may be lower than the
    // font needs, but not lower than m_rowHeightMin.
    if (row < fixedRows())
        return m_headerHeight < 0 ? defaultRowHeightPx()
                                  : std::max(Twips::toPixels(m_headerHeight),
                                             Twips::toPixels(m_rowHeightMin));
    return QTableView::rowHeight(row - fixedRows());
}

int FlexGrid::rowHeight(int row) const { return Twips::fromPixels(rowHeightPx(row)); }

// The heading row's height is kept in m_headerHeight and applied by syncHeaders; a data row's
// height is kept nowhere but in the view's vertical header. A negative value means the default
// height.
void FlexGrid::setRowHeight(int row, int twips)
{
    if (row < 0 || row >= rows()) {
        qWarning("FlexGrid::setRowHeight: row %d outside 0..%d", row, rows() - 1);
        return;
    }
    if (row < fixedRows()) {
        m_headerHeight = twips < 0 ? -1 : twips;
        syncHeaders();
        return;
    }
    const int px = twips < 0 ? defaultRowHeightPx()
                             : std::max(Twips::toPixels(twips), Twips::toPixels(m_rowHeightMin));
    QTableView::setRowHeight(row - fixedRows(), px);
}

// The minimum reaches the default and heading heights through syncHeaders, and later setRowHeight
// calls apply it too.
void FlexGrid::setRowHeightMin(int twips)
{
    m_rowHeightMin = std::max(twips, 0);
    syncHeaders();
}

// Measured in twips from the inner edge of the frame, while the view counts from the viewport,
// which begins right of the heading column. With a heading 40 pixels wide, a column at viewport
// position 100 lies at 140; one scrolled to -30 lies at 10, under the heading.
int FlexGrid::colPos(int col) const
{
    if (col < 0 || col >= cols())
        return 0;
    if (col < fixedCols())
        return 0;
    const int vw = verticalHeader()->isHidden() ? 0 : verticalHeader()->width();
    return Twips::fromPixels(vw + columnViewportPosition(col - fixedCols()));
}

int FlexGrid::rowPos(int row) const
{
    if (row < 0 || row >= rows())
        return 0;
    if (row < fixedRows())
        return 0;
    const int hh = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
    return Twips::fromPixels(hh + rowViewportPosition(row - fixedRows()));
}

// In pixels of the grid widget, frame included. A hidden column, a row without height or a cell
// outside the grid gives an empty rectangle, but a cell scrolled out of view still has one, as
// nothing is clipped to the viewport.
QRect FlexGrid::cellRect(int row, int col) const
{
    if (!m_model->validCell(row, col))
        return {};
    int w;
    if (col < fixedCols())
        w = verticalHeader()->isHidden() ? 0 : verticalHeader()->width();
    else
        w = isColumnHidden(col - fixedCols()) ? 0 : columnWidth(col - fixedCols());
    const int h = rowHeightPx(row);
    if (w <= 0 || h <= 0)
        return {};
    const QPoint o = clientOrigin();
    return QRect(o.x() + Twips::toPixels(colPos(col)), o.y() + Twips::toPixels(rowPos(row)), w, h);
}

int FlexGrid::cellLeft() const { return colPos(m_col); }
int FlexGrid::cellTop() const { return rowPos(m_row); }
int FlexGrid::cellWidth() const { return Twips::fromPixels(cellRect(m_row, m_col).width()); }
int FlexGrid::cellHeight() const { return rowHeight(m_row); }
// The area inside the frame, with headings and scroll bars counted in.
int FlexGrid::clientWidth() const { return Twips::fromPixels(contentsRect().width()); }
int FlexGrid::clientHeight() const { return Twips::fromPixels(contentsRect().height()); }

void FlexGrid::setAllowUserResizing(int code)
{
    m_allowResizing = std::clamp(code, 0, 3);
    // The code is read as bits, so one value can allow columns and rows together.
    const bool colsResize = m_allowResizing & ResizeColumns;
    const bool rowsResize = m_allowResizing & ResizeRows;
    horizontalHeader()->setSectionResizeMode(colsResize ? QHeaderView::Interactive
                                                        : QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(rowsResize ? QHeaderView::Interactive
                                                      : QHeaderView::Fixed);
}

// ----------------------------------------------------------- alignment ----

int FlexGrid::colAlignment(int col) const
{
    const int a = m_model->colAlignment(col);
    return a < 0 ? AlignGeneral : a;
}

void FlexGrid::setColAlignment(int col, int code)
{
    m_model->setColAlignment(col, code);
    scheduleRepaint();
}

// A heading without an alignment of its own takes its column's, and a column without one falls
// back to AlignGeneral.
int FlexGrid::fixedAlignment(int col) const
{
    const int a = m_model->fixedAlignment(col);
    return a < 0 ? colAlignment(col) : a;
}

void FlexGrid::setFixedAlignment(int col, int code)
{
    m_model->setFixedAlignment(col, code);
    scheduleRepaint();
}

int FlexGrid::cellAlignment() const { return cellAlignmentAt(m_row, m_col); }
void FlexGrid::setCellAlignment(int code) { setCellAlignmentAt(m_row, m_col, code); }
int FlexGrid::cellAlignmentAt(int row, int col) const { return m_model->effectiveAlignment(row, col); }

void FlexGrid::setCellAlignmentAt(int row, int col, int code)
{
    m_model->setAlignmentAt(row, col, code);
    scheduleRepaint();
}

// ------------------------------------------------------- per-cell look ----

QColor FlexGrid::cellForeColor() const { return cellForeColorAt(m_row, m_col); }
void FlexGrid::setCellForeColor(const QColor& color) { setCellForeColorAt(m_row, m_col, color); }
QColor FlexGrid::cellForeColorAt(int row, int col) const { return m_model->foreColorAt(row, col); }

void FlexGrid::setCellForeColorAt(int row, int col, const QColor& color)
{
    m_model->setForeColorAt(row, col, color);
    scheduleRepaint();
}

QColor FlexGrid::cellBackColor() const { return cellBackColorAt(m_row, m_col); }
void FlexGrid::setCellBackColor(const QColor& color) { setCellBackColorAt(m_row, m_col, color); }
QColor FlexGrid::cellBackColorAt(int row, int col) const { return m_model->backColorAt(row, col); }

void FlexGrid::setCellBackColorAt(int row, int col, const QColor& color)
{
    m_model->setBackColorAt(row, col, color);
    scheduleRepaint();
}

QPixmap FlexGrid::cellPicture() const { return cellPictureAt(m_row, m_col); }
void FlexGrid::setCellPicture(const QPixmap& picture) { setCellPictureAt(m_row, m_col, picture); }
QPixmap FlexGrid::cellPictureAt(int row, int col) const { return m_model->pictureAt(row, col); }

void FlexGrid::setCellPictureAt(int row, int col, const QPixmap& picture)
{
    m_model->setPictureAt(row, col, picture);
    scheduleRepaint();
}

bool FlexGrid::hasCellKeyAt(int row, int col) const { return m_model->hasKeyAt(row, col); }
QString FlexGrid::cellKeyAt(int row, int col) const { return m_model->keyAt(row, col); }
// Set the key after the text: setTextMatrix drops the cell's key.
void FlexGrid::setCellKeyAt(int row, int col, const QString& key) { m_model->setKeyAt(row, col, key); }

// --------------------------------------------------------- grid colours ----

QColor FlexGrid::foreColor() const
{
    // An invalid colour means not set, here and in the getters below, so passing QColor() to a
    // setter goes back to the palette.
    return m_fore.isValid() ? m_fore : palette().color(QPalette::Text);
}
void FlexGrid::setForeColor(const QColor& c) { m_fore = c; applyColors(); }
QColor FlexGrid::backColor() const
{
    return m_back.isValid() ? m_back : palette().color(QPalette::Base);
}
void FlexGrid::setBackColor(const QColor& c) { m_back = c; applyColors(); }
QColor FlexGrid::foreColorSel() const
{
    // The active group is named outright, so the selection keeps its colours when the window is
    // not the active one.
    return m_foreSel.isValid() ? m_foreSel : palette().color(QPalette::Active, QPalette::HighlightedText);
}
void FlexGrid::setForeColorSel(const QColor& c) { m_foreSel = c; applyColors(); }
QColor FlexGrid::backColorSel() const
{
    return m_backSel.isValid() ? m_backSel : palette().color(QPalette::Active, QPalette::Highlight);
}
void FlexGrid::setBackColorSel(const QColor& c) { m_backSel = c; applyColors(); }
QColor FlexGrid::foreColorFixed() const
{
    return m_foreFixed.isValid() ? m_foreFixed : palette().color(QPalette::ButtonText);
}
void FlexGrid::setForeColorFixed(const QColor& c) { m_foreFixed = c; applyColors(); }
QColor FlexGrid::backColorFixed() const
{
    return m_backFixed.isValid() ? m_backFixed : palette().color(QPalette::Button);
}
void FlexGrid::setBackColorFixed(const QColor& c) { m_backFixed = c; applyColors(); }

// Red is the lowest byte and blue the third: 0x0080FF gives red 255, green 128, blue 0. The top
// byte is ignored.
QColor FlexGrid::fromOleColor(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

quint32 FlexGrid::toOleColor(const QColor& color)
{
    // The colour may be held in another form, such as HSV, so it is converted before its parts are
    // read. Its alpha is lost.
    const QColor c = color.toRgb();
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

void FlexGrid::applyColors()
{
    // Only colours set on purpose are handed to the model; the others come
    // from the palette when cells are drawn (and follow a palette change).
    m_model->setColors(m_fore, m_back, foreColorSel(), backColorSel(), m_foreFixed, m_backFixed);
    scheduleRepaint();
}

// ----------------------------------------------- sorting and scrolling ----

void FlexGrid::setSort(int code)
{
    // The key columns run from the current column to the selection corner, and the heading row
    // stays in place. The current cell keeps its number, so after a sort it may hold another row's
    // content.
    const int first = fixedRows();
    const int n = rows() - first;
    if (code < SortGenericAscending || code > SortStringDescending || n < 2 || cols() == 0)
        return;
    // Put in ascending order whichever way the selection was made: current column 4 and corner
    // column 2 give columns 2, 3 and 4, so keyCols is 3.
    const int c1 = std::clamp(std::min(m_col, m_colSel), 0, cols() - 1);
    const int c2 = std::clamp(std::max(m_col, m_colSel), 0, cols() - 1);
    const int keyCols = c2 - c1 + 1;
    // A feed is handed just the leftmost key column, and the model is told of a change if the feed
    // reports that it sorted.
    if (FlexGridModel::Feed* feed = m_model->feed()) {
        // Rows read on demand are put in order where they come from.
        if (feed->sort(c1, code, false))
            m_model->feedChanged();
        scheduleRepaint();
        return;
    }

    // Each row's key is made once (RowOrder), not at every comparison.
    std::vector<QStringView> texts;
    // Texts are laid out row after row, so key k of data row r is at r * keyCols + k: with 3 key
    // columns, key 1 of row 2 is at 7.
    texts.reserve(static_cast<size_t>(n) * static_cast<size_t>(keyCols));
    for (int r = 0; r < n; ++r)
        for (int k = 0; k < keyCols; ++k)
            texts.push_back(m_model->text(first + r, c1 + k));
    std::vector<int> order;
    // RowOrder counts data rows from 0 while permuteRows takes grid rows, so the heading count is
    // added: {2, 0, 1} under one heading row becomes {3, 1, 2}.
    order.reserve(static_cast<size_t>(n));
    for (size_t i : RowOrder::byCode(texts, static_cast<size_t>(keyCols), code))
        order.push_back(first + static_cast<int>(i));
    m_model->permuteRows(first, order);
    scheduleRepaint();
}

// The order must list grid row numbers, each data row once. It is checked in full before anything
// moves, so a refused order leaves the grid as it was.
bool FlexGrid::reorderRows(const std::vector<int>& order)
{
    const int first = fixedRows();
    const int n = rows() - first;
    if (static_cast<int>(order.size()) != n) {
        qWarning("FlexGrid::reorderRows: %d rows given for %d data rows", int(order.size()), n);
        return false;
    }
    // With n entries, all in range and none repeated, every row is named. For data rows 1 to 3,
    // {3, 1, 2} passes and {3, 3, 1} fails at the second 3.
    std::vector<char> seen(static_cast<size_t>(n), 0);
    for (int r : order) {
        if (r < first || r >= rows() || seen[static_cast<size_t>(r - first)]) {
            qWarning("FlexGrid::reorderRows: the order does not name every data row once");
            return false;
        }
        seen[static_cast<size_t>(r - first)] = 1;
    }
    m_model->permuteRows(first, order);
    scheduleRepaint();
    return true;
}

void FlexGrid::ensureLayout() const
{
    // Scrolling and visibility tests need sizes that are up to date, yet the view puts its layout
    // off. Carrying out that pending work does not change the grid's contents, hence the cast in a
    // const method.
    auto* self = const_cast<FlexGrid*>(this);
    self->executeDelayedItemsLayout();
    // Setting the scroll ranges repaints both scroll bars, whether or not
    // they change: only when a size or count changed since they were set.
    if (m_geometryStale)
        self->updateGeometries();
}

void FlexGrid::updateGeometries()
{
    // While reshaping, the view is laid out once, at the end.
    if (putOffWhileReshaping()) {
        m_geometryStale = true;
        return;
    }
    // Cleared first: a range these set shows or hides its scroll bar (when
    // the view lays out its children again), and the ranges are then to be
    // set again for the viewport's new size.
    m_geometryStale = false;
    QTableView::updateGeometries();
}

int FlexGrid::topRow() const
{
    // rowAt gives -1 when no row lies at the top edge, as in a grid without data rows; the first
    // data row number is returned then.
    const int r = rowAt(0);
    return r < 0 ? fixedRows() : r + fixedRows();
}

void FlexGrid::setTopRow(int row)
{
    if (rows() <= fixedRows())
        return;
    // Without this the scroll bar could still have the range of an earlier row count and cut the
    // new value short.
    ensureLayout();
    row = std::clamp(row, fixedRows(), rows() - 1);
    // The scroll bar limits the value to its range, so asking for a row near the end shows the
    // last page and may leave that row below the top.
    verticalScrollBar()->setValue(row - fixedRows());
}

// A row partly in view counts as visible: in a viewport 100 pixels high, a row at 90 does, while
// one 20 pixels high at -20 has just left. The answer rests on the current layout, so callers that
// changed sizes need ensureLayout first.
bool FlexGrid::rowIsVisible(int row) const
{
    if (row < 0 || row >= rows())
        return false;
    if (row < fixedRows())
        return !horizontalHeader()->isHidden();
    const int v = row - fixedRows();
    const int h = QTableView::rowHeight(v);
    const int y = rowViewportPosition(v);
    return h > 0 && y + h > 0 && y < viewport()->height();
}

bool FlexGrid::colIsVisible(int col) const
{
    if (col < 0 || col >= cols())
        return false;
    if (col < fixedCols())
        return !verticalHeader()->isHidden();
    const int v = col - fixedCols();
    if (isColumnHidden(v))
        return false;
    const int w = columnWidth(v);
    const int x = columnViewportPosition(v);
    return w > 0 && x + w > 0 && x < viewport()->width();
}

void FlexGrid::scrollLineUp() { verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub); }
void FlexGrid::scrollLineDown() { verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); }

void FlexGrid::scrollByWheel(int rotation)
{
    // One wheel step scrolls one page: the rows that fit in the grid's
    // height, counted in heading-row heights, less those not in view, and
    // always at least one row.
    if (rotation == 0)
        return;
    ensureLayout();
    const int rh = rowHeight(0);
    if (rh <= 0)
        return;
    // Heights in twips on both sides: a grid 200 pixels high with 20-pixel rows starts from 10. If
    // that exceeds the row count there is nothing to scroll.
    int page = Twips::fromPixels(height()) / rh;
    if (page > rows())
        return;
    const int top = topRow();
    // Shrinks the page until the row it leads to exists and is in view, so the last row seen
    // becomes the new top. In that grid, frame and scroll bar aside, a heading leaves 180 pixels
    // and rows 1 to 9 show from top row 1; 11 and 10 are out of view, so the page drops to 8 and
    // row 9 comes to the top.
    while (page > 1 && (top + page >= rows() || !rowIsVisible(top + page)))
        --page;
    page = std::max(page, 1);
    int newTop;
    if (rotation > 0)
        newTop = std::max(top - page, fixedRows());
    else
        newTop = std::min(top + page, rows() - 1);
    setTopRow(newTop);
}

// scheduleRepaint drops requests while redraw is off, so turning it on must ask for a repaint. The
// queued flag is cleared first, or a request still waiting would suppress the new one.
void FlexGrid::setRedraw(bool on)
{
    if (on == m_redraw)
        return;
    m_redraw = on;
    setUpdatesEnabled(on);
    if (on) {
        m_repaintQueued = false;
        scheduleRepaint();
    }
}

// Gathers many changes into one repaint, made when control returns to the event loop. A hidden
// grid needs none, as showing it paints it whole. The call is bound to the grid and is dropped if
// the grid is deleted first.
void FlexGrid::scheduleRepaint()
{
    if (!m_redraw || m_repaintQueued || !isVisible())
        return;
    m_repaintQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_repaintQueued = false;
            viewport()->update();
            horizontalHeader()->viewport()->update();
            verticalHeader()->viewport()->update();
            if (m_corner)
                m_corner->update();
        },
        Qt::QueuedConnection);
}

void FlexGrid::ensureCellVisible(int row, int col)
{
    // Headings do not scroll, so cells in them are passed over, as are cells outside the grid.
    if (row >= fixedRows() && col >= fixedCols() && m_model->validCell(row, col)) {
        ensureLayout();
        scrollTo(m_model->index(row - fixedRows(), col - fixedCols()));
    }
}

// ------------------------------------------------------- view plumbing ----

FlexGrid::Reshape::~Reshape()
{
    // Reshapes may nest: the outermost one to end runs the layout, and only if some was put off.
    // The count has to be 0 by then, or syncView would put itself off again.
    if (--m_grid.m_reshaping == 0 && m_grid.m_syncPending) {
        m_grid.m_syncPending = false;
        m_grid.syncView();
    }
}

// Layout methods ask this first and return when it is true. The request is remembered, so the end
// of the reshape makes up for it with one syncView.
bool FlexGrid::putOffWhileReshaping()
{
    if (m_reshaping == 0)
        return false;
    m_syncPending = true;
    return true;
}

void FlexGrid::syncView()
{
    if (putOffWhileReshaping())
        return;
    // Widths and headings come before the current cell, so slots that run from clampCurrent meet a
    // grid already laid out.
    applyColumnWidths();
    syncHeaders();
    clampCurrent();
    updateHighlight();
    scheduleRepaint();
}

void FlexGrid::syncHeaders()
{
    if (putOffWhileReshaping())
        return;
    QHeaderView* hh = horizontalHeader();
    QHeaderView* vh = verticalHeader();
    const int rowPx = defaultRowHeightPx();
    // Changing the default size resizes all shown rows, so an equal value is not set again; that
    // would wipe out the heights given by setRowHeight.
    if (vh->defaultSectionSize() != rowPx)
        vh->setDefaultSectionSize(rowPx);

    if (fixedRows() > 0) {
        const int h = rowHeightPx(0);
        // The view takes a header's thickness from its size hint, held between its minimum and
        // maximum; fixing both pins it. The test avoids a new layout when nothing changed.
        if (hh->minimumHeight() != h || hh->maximumHeight() != h)
            hh->setFixedHeight(h);
        hh->show();
    } else {
        hh->hide();
    }

    // Grid column 0 is drawn by the vertical header, so its width goes here and not into a
    // section. A width of 0 hides the header, as it would hide a data column.
    const int w0 = fixedCols() > 0 ? Twips::toPixels(colWidth(0)) : 0;
    if (w0 > 0) {
        if (vh->minimumWidth() != w0 || vh->maximumWidth() != w0)
            vh->setFixedWidth(w0);
        vh->show();
    } else {
        vh->hide();
    }
    if (m_corner)
        m_corner->update();
    updateGeometries();
}

QPoint FlexGrid::clientOrigin() const { return contentsRect().topLeft(); }

// Takes a point in client pixels, counted from the inside of the frame, and gives a whole cell or
// no hit. With a heading row 20 pixels high and a heading column 40 wide, (10, 5) is cell (0, 0),
// and (60, 5) is row 0 in the column at viewport position 20.
FlexGrid::Hit FlexGrid::hitTest(const QPoint& clientPx) const
{
    Hit h;
    const QRect client(QPoint(0, 0), contentsRect().size());
    if (!client.contains(clientPx))
        return h;
    const int hh = (fixedRows() > 0 && !horizontalHeader()->isHidden()) ? horizontalHeader()->height() : 0;
    const int vw = (fixedCols() > 0 && !verticalHeader()->isHidden()) ? verticalHeader()->width() : 0;
    // rowAt and columnAt count from the viewport's corner, past the headings.
    const QPoint vp = viewport()->mapFrom(this, clientPx + clientOrigin());
    if (clientPx.y() < hh) {
        h.row = 0;
    } else {
        const int r = rowAt(vp.y());
        if (r >= 0)
            h.row = r + fixedRows();
    }
    if (clientPx.x() < vw) {
        h.col = 0;
    } else {
        const int c = columnAt(vp.x());
        if (c >= 0)
            h.col = c + fixedCols();
    }
    // Below the last row or right of the last column one half is missing, and the hit is dropped
    // as a whole, even beside a heading.
    if (h.row < 0 || h.col < 0)
        h = Hit{};
    return h;
}

int FlexGrid::buttonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return LeftButton;
    case Qt::RightButton: return RightButton;
    case Qt::MiddleButton: return MiddleButton;
    default: return 0;
    }
}

int FlexGrid::buttonsCode(Qt::MouseButtons buttons)
{
    int code = 0;
    if (buttons & Qt::LeftButton) code |= LeftButton;
    if (buttons & Qt::RightButton) code |= RightButton;
    if (buttons & Qt::MiddleButton) code |= MiddleButton;
    return code;
}

int FlexGrid::shiftCode(Qt::KeyboardModifiers modifiers)
{
    int code = 0;
    if (modifiers & Qt::ShiftModifier) code |= ShiftMask;
    if (modifiers & Qt::ControlModifier) code |= CtrlMask;
    if (modifiers & Qt::AltModifier) code |= AltMask;
    return code;
}

// Letters come out as their capitals whether or not Shift is held. A key not listed gives 0, and
// KeyDown and KeyUp are still emitted with that 0.
int FlexGrid::keyCodeFor(const QKeyEvent* event)
{
    const int k = event->key();
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        return k; // same codes as the keyboard's virtual keys
    // F1 gives 112 and F12 gives 112 + 11 = 123.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

// ---------------------------------------------------------------- mouse ----

bool FlexGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == viewport() && event->type() == QEvent::Resize)
        m_geometryStale = true;   // a scroll bar came or went
    // The corner button sits where grid cell (0, 0) belongs, so that cell's text is drawn over it
    // as a heading. Returning true keeps the button from painting itself afterwards.
    if (watched == m_corner && event->type() == QEvent::Paint) {
        QPainter p(m_corner);
        QStyleOptionHeader opt;
        opt.initFrom(m_corner);
        // The corner button itself is disabled (it would select all); it is
        // drawn as the grid is.
        opt.palette = palette();
        opt.palette.setCurrentColorGroup(isEnabled() ? QPalette::Active : QPalette::Disabled);
        opt.rect = m_corner->rect();
        opt.position = QStyleOptionHeader::OnlyOneSection;
        opt.orientation = Qt::Horizontal;
        opt.state |= QStyle::State_Raised;
        if (isEnabled())
            opt.state |= QStyle::State_Enabled;
        opt.text = m_model->text(0, 0);
        opt.textAlignment = FlexGridModel::toQtAlignment(
            m_model->effectiveAlignment(0, 0), FlexGridModel::looksNumeric(opt.text));
        if (m_foreFixed.isValid())
            opt.palette.setColor(QPalette::ButtonText, m_foreFixed);
        // Both roles are set so that the colour shows whichever of them the style fills a heading
        // with.
        if (m_backFixed.isValid()) {
            opt.palette.setColor(QPalette::Button, m_backFixed);
            opt.palette.setColor(QPalette::Window, m_backFixed);
        }
        style()->drawControl(QStyle::CE_Header, &opt, &p, m_corner);
        return true;
    }

    const bool isViewport = watched == viewport();
    const bool isHeader = watched == horizontalHeader()->viewport()
        || watched == verticalHeader()->viewport();
    const bool isCorner = m_corner && watched == m_corner;
    if (!isViewport && !isHeader && !isCorner)
        return QTableView::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        auto* w = static_cast<QWidget*>(watched);
        // Headings, corner and cells each report positions of their own; all are turned into
        // client pixels here, so hitTest and the signals work in one system.
        const QPoint clientPx = w->mapTo(this, me->position().toPoint()) - clientOrigin();
        // A press on a heading's edge resizes the column when resizing is
        // allowed; the heading view does that itself.
        const bool resizing = isHeader && m_allowResizing != ResizeNone
            && (w->cursor().shape() == Qt::SplitHCursor || w->cursor().shape() == Qt::SplitVCursor);
        const int shift = shiftCode(me->modifiers());
        if (event->type() == QEvent::MouseButtonPress) {
            // Focus is taken before the press is handled, so slots find the grid focused and a
            // highlight that depends on focus already on.
            if (!resizing && (focusPolicy() & Qt::ClickFocus))
                setFocus(Qt::MouseFocusReason);
            // The press goes on to the header to start the drag. handlePress is skipped, so the
            // current cell stays and m_pressActive is not set, which means the release ends in
            // MouseUp without Click.
            if (resizing) {
                emit MouseDown(buttonCode(me->button()), shift, Twips::fromPixels(clientPx.x()),
                               Twips::fromPixels(clientPx.y()));
                return false;
            }
            handlePress(buttonCode(me->button()), shift, clientPx);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            const bool over = QRect(QPoint(0, 0), contentsRect().size()).contains(clientPx);
            handleRelease(buttonCode(me->button()), shift, clientPx, over);
            // Headings see the release too while resizing is allowed, to end a drag.
            return !(isHeader && m_allowResizing != ResizeNone);
        }
        // Qt sends this in place of the second press, so the second half of a double click gives
        // no MouseDown.
        if (event->type() == QEvent::MouseButtonDblClick) {
            if (me->button() == Qt::LeftButton)
                handleDoubleClick(clientPx);
            return true;
        }
        handleMove(buttonsCode(me->buttons()), shift, clientPx);
        // Moves over the cells are kept from the view, whose own drag handling would otherwise run
        // beside the grid's.
        return isViewport || isCorner; // headings keep their resize cursor
    }
    default:
        break;
    }
    return QTableView::eventFilter(watched, event);
}

// Any button records the cell under the mouse; the left one also moves the current cell or the
// selection. MouseDown comes last, so its slots see the cell that was pressed as the current one.
void FlexGrid::handlePress(int button, int shift, const QPoint& clientPx)
{
    QPointer<FlexGrid> self(this);
    const Hit h = hitTest(clientPx);
    m_mouseRow = h.row;
    m_mouseCol = h.col;
    if (button == LeftButton) {
        m_pressActive = true;
        m_afterDoubleClick = false;
        if (h.row >= 0 && h.col >= 0) {
            if (h.row < fixedRows()) {
                // Heading: that column becomes current, the row stays.
                moveCurrent(m_row, h.col, false);
            } else if (h.col < fixedCols()) {
                // Row-number cell: the whole row is selected.
                moveCurrent(h.row, std::min(fixedCols(), cols() - 1), false);
                // With 5 columns, one of them fixed, a press on the number of row 3 makes (3, 1)
                // current and puts the corner at (3, 4). The grid may have been deleted by a slot
                // in between.
                if (self)
                    changeSelection(h.row, cols() - 1);
            } else if (shift & ShiftMask) {
                // Shift leaves the current cell in place as the anchor and moves just the far
                // corner.
                changeSelection(h.row, h.col);
            } else {
                moveCurrent(h.row, h.col, false);
                m_dragSelecting = true;
            }
        }
        if (!self)
            return;
    }
    emit MouseDown(button, shift, Twips::fromPixels(clientPx.x()), Twips::fromPixels(clientPx.y()));
}

void FlexGrid::handleRelease(int button, int shift, const QPoint& clientPx, bool overGrid)
{
    QPointer<FlexGrid> self(this);
    const Hit h = hitTest(clientPx);
    m_mouseRow = h.row;
    m_mouseCol = h.col;
    // Read before the flags are cleared. A click needs a left press that began on the grid and
    // ended over it; the release after a double click does not count. A double click thus gives
    // MouseDown, MouseUp, Click, DblClick, MouseUp.
    const bool click = button == LeftButton && m_pressActive && !m_afterDoubleClick && overGrid;
    // Cleared before the signals, so a slot that opens a dialog with its own event loop does not
    // leave the grid in the middle of a drag.
    if (button == LeftButton) {
        m_dragSelecting = false;
        m_pressActive = false;
        m_afterDoubleClick = false;
    }
    emit MouseUp(button, shift, Twips::fromPixels(clientPx.x()), Twips::fromPixels(clientPx.y()));
    if (!self)
        return;
    if (click)
        emit Click();
}

void FlexGrid::handleDoubleClick(const QPoint& clientPx)
{
    const Hit h = hitTest(clientPx);
    m_mouseRow = h.row;
    m_mouseCol = h.col;
    // Set before DblClick is emitted, since a slot may delete the grid. The current cell is not
    // moved here; the first press did that.
    m_pressActive = true;
    m_afterDoubleClick = true;
    emit DblClick();
}

void FlexGrid::handleMove(int buttons, int shift, const QPoint& clientPx)
{
    const Hit h = hitTest(clientPx);
    m_mouseRow = h.row;
    m_mouseCol = h.col;
    // Dragging over a heading or off the cells leaves the corner at the last data cell reached.
    if (m_dragSelecting && (buttons & LeftButton) && h.row >= fixedRows() && h.col >= fixedCols())
        changeSelection(h.row, h.col);
    emit MouseMove(buttons, shift, Twips::fromPixels(clientPx.x()), Twips::fromPixels(clientPx.y()));
}

// ------------------------------------------------------------- keyboard ----

int FlexGrid::nextVisibleCol(int from, int step) const
{
    // Columns of width 0 are stepped over: with column 3 hidden, a step right from 2 gives 4. A
    // start just outside the data columns finds the first or last shown one, as Home and End use
    // it. If there is none, the start value comes back unchanged.
    for (int c = from + step; c >= fixedCols() && c < cols(); c += step) {
        if (colWidth(c) != 0)
            return c;
    }
    return from;
}

void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    QPointer<FlexGrid> self(this);
    const int shift = shiftCode(event->modifiers());
    // KeyDown and KeyPress go out before the key moves anything, so slots see the old current
    // cell.
    emit KeyDown(keyCodeFor(event), shift);
    if (!self)
        return;
    // Arrow keys carry no text and give KeyDown alone. For longer text just the first UTF-16 unit
    // is sent.
    if (!event->text().isEmpty()) {
        emit KeyPress(event->text().at(0).unicode());
        if (!self)
            return;
    }

    // The size is read after the signals, because their slots may have added or removed rows.
    const int firstRow = fixedRows();
    const int lastRow = rows() - 1;
    if (lastRow < firstRow || cols() <= fixedCols()) {
        event->ignore();
        return;
    }
    const bool extend = shift & ShiftMask;
    const bool ctrl = shift & CtrlMask;
    // With Shift the far corner moves from where it stands: current row 3, corner 5 and Shift+Down
    // give corner 6. A start in a heading is first brought to the nearest data cell.
    int r = extend ? m_rowSel : m_row;
    int c = extend ? m_colSel : m_col;
    r = std::clamp(r, firstRow, lastRow);
    if (c < fixedCols())
        c = nextVisibleCol(fixedCols() - 1, 1);
    // One row less than fits, so a row of the old page stays in view: 200 pixels with 18-pixel
    // rows hold 11, and the step is 10. It does not drop below 1.
    const int visibleRows = std::max(1, viewport()->height() / std::max(1, defaultRowHeightPx()) - 1);
    switch (event->key()) {
    case Qt::Key_Up: r = std::max(r - 1, firstRow); break;
    case Qt::Key_Down: r = std::min(r + 1, lastRow); break;
    case Qt::Key_Left: c = nextVisibleCol(c, -1); break;
    case Qt::Key_Right: c = nextVisibleCol(c, 1); break;
    case Qt::Key_PageUp: r = std::max(r - visibleRows, firstRow); break;
    case Qt::Key_PageDown: r = std::min(r + visibleRows, lastRow); break;
    case Qt::Key_Home:
        if (ctrl) r = firstRow;
        else c = nextVisibleCol(fixedCols() - 1, 1);
        break;
    case Qt::Key_End:
        if (ctrl) r = lastRow;
        else c = nextVisibleCol(cols(), -1);
        break;
    default:
        // Other keys go on to the parent widget, so a dialog still gets its Return and Escape.
        event->ignore();
        return;
    }
    if (extend)
        changeSelection(r, c);
    else
        moveCurrent(r, c, false);
    // Needed because auto scroll is off. The test covers slots that deleted the grid during the
    // move.
    if (self)
        ensureCellVisible(r, c);
    event->accept();
}

void FlexGrid::keyReleaseEvent(QKeyEvent* event)
{
    // A key held down sends repeated releases; KeyUp is kept for the real one.
    if (!event->isAutoRepeat())
        emit KeyUp(keyCodeFor(event), shiftCode(event->modifiers()));
    event->ignore();
}

void FlexGrid::wheelEvent(QWheelEvent* event)
{
    const int dy = event->angleDelta().y();
    if (dy == 0) {
        QTableView::wheelEvent(event); // sideways: scroll the columns
        return;
    }
    // Fine-grained wheels and touch pads send fractions of a notch: a page
    // is turned for each whole notch gathered, in either direction.
    if ((dy > 0) != (m_wheelRemainder > 0))
        m_wheelRemainder = 0;
    // Three events of 50 add up to 150: one page is turned and 30 is carried over. A following -20
    // clears that 30 first, so turning back does not have to undo it. One event of 240 turns two
    // pages.
    m_wheelRemainder += dy;
    while (std::abs(m_wheelRemainder) >= WheelNotch) {
        const int step = m_wheelRemainder > 0 ? 1 : -1;
        scrollByWheel(step);
        m_wheelRemainder -= step * WheelNotch;
    }
    event->accept();
}

void FlexGrid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // hasFocus() already tells the new state here and in focusOutEvent, so a highlight shown only
    // with focus comes and goes with these two calls.
    updateHighlight();
}

void FlexGrid::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    updateHighlight();
}

void FlexGrid::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    // Showing the grid paints it in full, so a flag left from before must not hold back later
    // requests.
    m_repaintQueued = false;
    updateHighlight();
}

void FlexGrid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    m_geometryStale = true;
    // The model was given the selection colours already resolved from the palette, so they have to
    // be handed over again when it changes.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        applyColors();
    // Default row and heading heights are derived from the font.
    if (event->type() == QEvent::FontChange)
        syncHeaders();
}

#include "moc_FlexGrid.cpp"
