#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QTableView>
#include <memory>
#include <vector>

#include "platform/FlexGridModel.h"
class QAbstractButton;

// The program's list grid: a table of text cells with at most one fixed
// heading row (row 0) and one fixed row-number column (column 0), drawn as
// headers that do not scroll.
//
// Addressing is by grid row and column, fixed ones included: data rows are
// fixedRows() .. rows() - 1. All positions and sizes are in twips
// (Twips::PerPixel = 15), measured from the top-left of the grid's client
// area (inside its frame); cellRect() gives pixels for placing a widget over
// a cell.
//
// Events are signals, in this order for one press and release of the left
// button: (the cell under the pointer becomes current: LeaveCell, EnterCell,
// RowColChange, SelChange), MouseDown, MouseUp, Click. A double click gives
// DblClick and MouseUp. A press on the heading row makes that column current
// and leaves the current row alone. Setting Row or Col from code raises
// RowColChange at once when the current cell changes, and collapses the
// selection onto the current cell (set RowSel/ColSel afterwards).
//
// Cells are never edited in place; a window that wants a chooser over a
// cell places its own widget at cellRect().
class FlexGrid : public QTableView {
    Q_OBJECT
    Q_PROPERTY(QString Tag READ tag WRITE setTag)
    Q_PROPERTY(int Rows READ rows WRITE setRows)
    Q_PROPERTY(int Cols READ cols WRITE setCols)
    Q_PROPERTY(int Row READ row WRITE setRow)
    Q_PROPERTY(int Col READ col WRITE setCol)
    Q_PROPERTY(int TopRow READ topRow WRITE setTopRow)
public:
    // Alignment codes (ColAlignment, CellAlignment, FixedAlignment).
    enum Alignment {
        AlignLeftTop = 0, AlignLeftCenter = 1, AlignLeftBottom = 2,
        AlignCenterTop = 3, AlignCenterCenter = 4, AlignCenterBottom = 5,
        AlignRightTop = 6, AlignRightCenter = 7, AlignRightBottom = 8,
        AlignGeneral = 9 // text left, numbers right
    };
    // Sort codes. The sort takes every data row; the key is the current
    // column (Col .. ColSel when a range of columns is selected).
    enum SortCode {
        SortNone = 0,
        SortGenericAscending = 1, SortGenericDescending = 2,
        SortNumericAscending = 3, SortNumericDescending = 4,
        SortStringNoCaseAscending = 5, SortStringNoCaseDescending = 6,
        SortStringAscending = 7, SortStringDescending = 8 // case-sensitive
    };
    enum SelectionModeCode { SelectionFree = 0, SelectionByRow = 1, SelectionByColumn = 2 };
    enum FocusRectCode { FocusRectNone = 0, FocusRectLight = 1, FocusRectHeavy = 2 };
    enum HighLightCode { HighLightNever = 0, HighLightAlways = 1, HighLightWithFocus = 2 };
    enum ResizeCode { ResizeNone = 0, ResizeColumns = 1, ResizeRows = 2, ResizeBoth = 3 };
    // MouseDown/MouseUp/MouseMove argument codes.
    enum ButtonCode { LeftButton = 1, RightButton = 2, MiddleButton = 4 };
    enum ShiftCode { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };

    static constexpr int DefaultColWidth = 975; // twips

    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // --- size ------------------------------------------------------------
    int rows() const;
    void setRows(int rows);
    int cols() const;
    void setCols(int cols);
    int fixedRows() const;
    void setFixedRows(int fixedRows); // 0 or 1
    int fixedCols() const;
    void setFixedCols(int fixedCols); // 0 or 1

    // --- text ------------------------------------------------------------
    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    QString text() const; // of the current cell
    void setText(const QString& text);
    // Cells empty (text, pictures, colours, alignments, keys); sizes, column
    // widths and column alignments stay.
    void clear();
    // Adds a row whose cells take the tab-separated parts of item, before
    // index (-1: at the end).
    void addItem(const QString& item, int index = -1);
    void removeItem(int index);

    // --- current cell and selection -----------------------------------------
    int row() const { return m_row; }
    void setRow(int row);
    int col() const { return m_col; }
    void setCol(int col);
    void setCurrentCell(int row, int col); // both at once, one RowColChange
    int rowSel() const { return m_rowSel; }
    void setRowSel(int row);
    int colSel() const { return m_colSel; }
    void setColSel(int col);
    int selectionModeCode() const { return m_selectionMode; }
    void setSelectionModeCode(int code);
    int highLight() const { return m_highLight; }
    void setHighLight(int code);
    int focusRect() const { return m_focusRect; }
    void setFocusRect(int code);

    // --- geometry (twips) ----------------------------------------------------
    int colWidth(int col) const; // as set; DefaultColWidth when never set
    void setColWidth(int col, int twips); // 0 hides the column
    // Height of a grid row; row 0 is the heading row when there is one.
    // (Hides QTableView::rowHeight/setRowHeight, which work in pixels.)
    int rowHeight(int row) const;
    void setRowHeight(int row, int twips);
    int rowHeightMin() const { return m_rowHeightMin; }
    void setRowHeightMin(int twips);
    int colPos(int col) const; // left edge of the column, scrolling included
    int rowPos(int row) const;
    int cellLeft() const;      // of the current cell
    int cellTop() const;
    int cellWidth() const;
    int cellHeight() const;
    // A cell's rectangle in this widget's pixel coordinates (empty when the
    // cell does not exist or its column is hidden).
    QRect cellRect(int row, int col) const;
    int clientWidth() const;   // client area, twips
    int clientHeight() const;
    int allowUserResizing() const { return m_allowResizing; }
    void setAllowUserResizing(int code);

    // --- alignment ---------------------------------------------------------
    int colAlignment(int col) const; // AlignGeneral when never set
    void setColAlignment(int col, int code);
    int fixedAlignment(int col) const;
    void setFixedAlignment(int col, int code);
    int cellAlignment() const; // current cell
    void setCellAlignment(int code);
    int cellAlignmentAt(int row, int col) const;
    void setCellAlignmentAt(int row, int col, int code);

    // --- per-cell look; the plain forms work on the current cell -------------
    QColor cellForeColor() const;
    void setCellForeColor(const QColor& color);
    QColor cellForeColorAt(int row, int col) const; // invalid when not set
    void setCellForeColorAt(int row, int col, const QColor& color);
    QColor cellBackColor() const;
    void setCellBackColor(const QColor& color);
    QColor cellBackColorAt(int row, int col) const;
    void setCellBackColorAt(int row, int col, const QColor& color);
    // A picture drawn at the cell's left. Pictures are implicitly shared:
    // cellPicture().cacheKey() == somePixmap.cacheKey() tells whether a
    // cell shows that very picture.
    QPixmap cellPicture() const;
    void setCellPicture(const QPixmap& picture);
    QPixmap cellPictureAt(int row, int col) const;
    void setCellPictureAt(int row, int col, const QPixmap& picture);
    // A hidden value kept with the cell for sorting (for instance the stored
    // ISO date behind a date shown in the user's format). Moves with its row;
    // setting the cell's text drops it, so set the text first.
    bool hasCellKeyAt(int row, int col) const;
    QString cellKeyAt(int row, int col) const;
    void setCellKeyAt(int row, int col, const QString& key);

    // --- grid colours ---------------------------------------------------------
    QColor foreColor() const;
    void setForeColor(const QColor& color);
    QColor backColor() const;
    void setBackColor(const QColor& color);
    QColor foreColorSel() const;
    void setForeColorSel(const QColor& color);
    QColor backColorSel() const;
    void setBackColorSel(const QColor& color);
    QColor foreColorFixed() const;
    void setForeColorFixed(const QColor& color);
    QColor backColorFixed() const;
    void setBackColorFixed(const QColor& color);
    // Colours as the platform writes them: 0x00BBGGRR (255 is red).
    static QColor fromOleColor(quint32 bgr);
    static quint32 toOleColor(const QColor& color);

    // --- state, sorting, scrolling ---------------------------------------------
    QString tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }
    // Sorts all data rows by the current column with a sort code; rows move
    // whole (texts, pictures, colours, keys). Equal keys keep their order.
    // Row, Col and the selection keep their indexes.
    void setSort(int code);
    // How setSort(code) compares two cell texts of its key column, ascending
    // (<0, 0, >0); a descending code reverses it.
    static int compareForSort(const QString& a, const QString& b, int code);
    // Puts the data rows in the given order: order[i] is the grid row that
    // becomes data row fixedRows() + i; it must name every data row once.
    bool reorderRows(const std::vector<int>& order);
    int topRow() const;
    void setTopRow(int row);
    bool rowIsVisible(int row) const; // at least partly in view
    bool colIsVisible(int col) const;
    void scrollLineUp();
    void scrollLineDown();
    // One wheel step: scrolls a page of rows, up when rotation > 0.
    void scrollByWheel(int rotation);
    int mouseRow() const { return m_mouseRow; } // -1 when not over a cell
    int mouseCol() const { return m_mouseCol; }
    bool redraw() const { return m_redraw; }
    void setRedraw(bool on);

    // Several changes of shape in a row (columns, widths, fixed rows, a
    // feed): while a Reshape lives, the headers and column widths are
    // brought up to date once, when the outermost one ends.
    class Reshape {
    public:
        explicit Reshape(FlexGrid& grid) : m_grid(grid) { ++m_grid.m_reshaping; }
        ~Reshape();
        Reshape(const Reshape&) = delete;
        Reshape& operator=(const Reshape&) = delete;

    private:
        FlexGrid& m_grid;
    };

    FlexGridModel* gridModel() const { return m_model; }
    // Data rows read on demand from feed instead of held (see
    // FlexGridModel::Feed); the fixed rows keep their cells. Any later change
    // of the row or column count ends it.
    void setFeed(std::unique_ptr<FlexGridModel::Feed> feed);

Q_SIGNALS:
    void MouseDown(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);
    void MouseMove(int button, int shift, int x, int y);
    void Click();
    void DblClick();
    void RowColChange();
    void SelChange();
    void EnterCell();
    void LeaveCell();
    void KeyDown(int keyCode, int shift);
    void KeyPress(int keyAscii);
    void KeyUp(int keyCode, int shift);
    void Scroll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void updateGeometries() override;

private:
    struct Hit { int row = -1; int col = -1; };
    Hit hitTest(const QPoint& clientPx) const;
    QPoint clientOrigin() const;
    void handlePress(int button, int shift, const QPoint& clientPx);
    void handleRelease(int button, int shift, const QPoint& clientPx, bool overGrid);
    void handleDoubleClick(const QPoint& clientPx);
    void handleMove(int buttons, int shift, const QPoint& clientPx);
    void moveCurrent(int row, int col, bool keepSelection);
    void changeSelection(int rowSel, int colSel);
    void afterCurrentChanged(int oldRow, int oldCol);
    void clampCurrent();
    // True (and the view synced when the last Reshape ends) while reshaping.
    bool putOffWhileReshaping();
    void syncView();
    void syncHeaders();
    void applyColumnWidths();
    void updateHighlight();
    void applyColors();
    void scheduleRepaint();
    void ensureLayout() const;
    void ensureCellVisible(int row, int col);
    int defaultRowHeightPx() const;
    int rowHeightPx(int row) const;
    int nextVisibleCol(int from, int step) const;
    static int buttonCode(Qt::MouseButton button);
    static int buttonsCode(Qt::MouseButtons buttons);
    static int shiftCode(Qt::KeyboardModifiers modifiers);
    static int keyCodeFor(const QKeyEvent* event);

    FlexGridModel* m_model = nullptr;
    QAbstractButton* m_corner = nullptr;
    QString m_tag;
    int m_row = 1, m_col = 1, m_rowSel = 1, m_colSel = 1;
    int m_mouseRow = -1, m_mouseCol = -1;
    int m_selectionMode = SelectionFree;
    int m_highLight = HighLightAlways;
    int m_focusRect = FocusRectLight;
    int m_allowResizing = ResizeNone;
    int m_rowHeightMin = 0;        // twips
    int m_headerHeight = -1;       // twips of row 0 when fixed; -1 default
    std::vector<int> m_colWidth;   // twips; -1 default
    QColor m_fore, m_back, m_foreSel, m_backSel, m_foreFixed, m_backFixed;
    bool m_redraw = true;
    bool m_repaintQueued = false;
    bool m_geometryStale = true;   // a size or count changed since the scroll ranges were last set
    bool m_applyingWidths = false;
    int m_reshaping = 0;           // Reshapes alive
    bool m_syncPending = false;    // a sync was put off until the last Reshape ends
    bool m_pressActive = false;    // a left press started on a data cell
    bool m_dragSelecting = false;
    bool m_afterDoubleClick = false;
    int m_wheelRemainder = 0;
};
