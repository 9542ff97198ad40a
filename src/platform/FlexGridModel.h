#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

// Storage behind FlexGrid. Every cell is addressed by grid row and column,
// the fixed heading row and fixed row-number column included. Each row holds
// its texts in one block of its own, made when a text is first written to
// it (a row never written costs no block), and a short list of per-cell
// extras (text colour, back colour, picture, alignment, sort key) that only
// the cells which have them pay for. Texts and extras belong to their row,
// so a sort moves rows, not cells, and a list that grows while it is read
// never copies the rows it holds already.
//
// Towards the view the model shows only the scrolling cells: view row r is
// grid row r + fixedRows, view column c is grid column c + fixedCols; the
// fixed row and column are served as header data.
//
// Changing a cell's text or extras does not emit dataChanged (a fill writes
// a million cells); the owning grid repaints instead. Changes of the row or
// column count are announced to the view as usual.
class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct CellExtra {
        int col = 0;
        QColor foreColor;    // invalid: the grid's text colour
        QColor backColor;    // invalid: the grid's back colour
        int picture = -1;    // index into the picture table; -1: none
        int alignment = -1;  // -1: the column's alignment
        QString key;         // stored value used for sorting (e.g. an ISO date)
        bool hasKey = false;
        bool isEmpty() const;
    };

    // The data rows of a large list, read on demand instead of held: a fed
    // model keeps its fixed rows itself and asks the feed for the data rows
    // it needs, a block at a time, holding a few blocks. Rows come in the
    // feed's order; the feed also sorts (by the database, not by moving cells).
    class Feed {
    public:
        // One data row: a text for every column (the fixed column's
        // included) and its cells' extras ordered by column.
        struct Row {
            std::vector<QString> text;
            std::vector<CellExtra> extras;
        };
        virtual ~Feed() = default;
        // Data rows known so far (a feed may find more later, see
        // FlexGridModel::feedGrew).
        virtual int count() const = 0;
        // Data rows first .. first + n - 1 (counted from 0) into out (n rows).
        virtual void read(int first, int n, std::vector<Row>& out) = 0;
        // Puts the rows in the order of column col (a grid column) by a
        // FlexGrid sort code; byDate: by the date stored with the cells,
        // ascending for an ascending code. Equal keys keep their order.
        // False when the order could not be made (the rows stay as they were).
        virtual bool sort(int col, int code, bool byDate) = 0;
        // Pictures the feed's extras refer to by index.
        virtual std::vector<QPixmap> pictures() const { return {}; }
    };
    static constexpr int FeedBlockRows = 48;
    static constexpr int FeedBlocksHeld = 64;

    explicit FlexGridModel(QObject* parent = nullptr);
    ~FlexGridModel() override;

    // Shows the feed's rows below the fixed rows (which keep their cells).
    // Any later change of the row or column count ends the feed, as does
    // setFeed(nullptr): the data rows are then empty rows of the plain grid.
    void setFeed(std::unique_ptr<Feed> feed);
    Feed* feed() const { return m_feed.get(); }
    // The feed now knows more rows: they are announced to the view.
    void feedGrew();
    // The feed's order changed (or its rows): held rows are read again.
    void feedChanged();

Q_SIGNALS:
    // feedChanged left the row count as it was: every row's heading (the
    // fixed column) may read differently now. (Said once for all rows: the
    // header's own signal walks every row of a long list.)
    void rowHeadingsChanged();

public:

    // --- size -------------------------------------------------------------
    int rows() const { return m_feed ? m_fixedRows + m_feedRows : static_cast<int>(m_rows.size()); }
    int cols() const { return m_cols; }
    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }
    void setRows(int rows);
    void setCols(int cols);
    void setFixedRows(int fixedRows);
    void setFixedCols(int fixedCols);
    void insertGridRow(int index);  // empty row before index (index == rows appends)
    void removeGridRow(int index);

    bool validCell(int row, int col) const
    {
        return row >= 0 && row < rows() && col >= 0 && col < m_cols;
    }

    // --- cells (grid coordinates; out-of-range reads give empty values) ---
    const QString& text(int row, int col) const;
    void setText(int row, int col, const QString& text);
    void setText(int row, int col, QString&& text);

    QColor foreColorAt(int row, int col) const;
    void setForeColorAt(int row, int col, const QColor& color);
    QColor backColorAt(int row, int col) const;
    void setBackColorAt(int row, int col, const QColor& color);
    QPixmap pictureAt(int row, int col) const;
    void setPictureAt(int row, int col, const QPixmap& picture);
    int alignmentAt(int row, int col) const; // -1 when the cell has none of its own
    void setAlignmentAt(int row, int col, int code);
    bool hasKeyAt(int row, int col) const;
    QString keyAt(int row, int col) const;
    void setKeyAt(int row, int col, const QString& key);
    void clearKeyAt(int row, int col);

    // Empties every cell's text and extras; sizes stay.
    void clearCells();

    // Rows first..first+order.size()-1 are replaced by the rows named in
    // order (order[i] is the grid row that goes to position first + i); order
    // names each of those rows once.
    void permuteRows(int first, const std::vector<int>& order);

    // --- columns ----------------------------------------------------------
    int colAlignment(int col) const;       // -1 when not set
    void setColAlignment(int col, int code);
    int fixedAlignment(int col) const;     // -1 when not set
    void setFixedAlignment(int col, int code);
    // The alignment a cell is drawn with, as a platform code 0..9.
    int effectiveAlignment(int row, int col) const;

    // --- look -------------------------------------------------------------
    // Cells inside rect (grid coordinates, inclusive; empty for none) are
    // drawn in the selection colours.
    void setHighlight(const QRect& gridRect);
    QRect highlight() const { return m_highlight; }
    void setColors(const QColor& fore, const QColor& back, const QColor& foreSel,
                   const QColor& backSel, const QColor& foreFixed, const QColor& backFixed);

    static Qt::Alignment toQtAlignment(int code, bool numeric);
    static bool looksNumeric(const QString& text);

    // --- QAbstractTableModel ----------------------------------------------
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Data of one grid cell for a role, as the view or a header shows it.
    QVariant cellData(int row, int col, int role) const;

private:
    struct FeedBlock {
        std::vector<Feed::Row> rows;
        std::list<int>::iterator age;
    };
    void endFeed();
    Feed::Row* feedRow(int row) const;

    const CellExtra* extraAt(int row, int col) const;
    CellExtra& extraFor(int row, int col);
    void dropEmptyExtra(int row, int col);

    int pictureIndex(const QPixmap& picture);

    // One row's cells: its texts (cols() of them, or none before a text is
    // written to the row) and its extras ordered by column (mostly empty,
    // which costs no allocation).
    struct GridRow {
        std::unique_ptr<QString[]> text;
        std::vector<CellExtra> extras;
    };
    // The texts of row `row`, made (all empty) when it has none yet.
    QString* rowTextFor(int row);
    std::vector<GridRow> m_rows;
    // The distinct pictures in use (a list shows one or two: the ticked and
    // the unticked box); cells refer to them by index.
    std::vector<QPixmap> m_pictures;
    std::unique_ptr<Feed> m_feed;
    int m_feedRows = 0;
    int m_feedPictureBase = 0;   // the feed's pictures follow the model's own
    mutable std::unordered_map<int, FeedBlock> m_blocks;
    mutable std::list<int> m_blockAge;   // most recently used first
    mutable FeedBlock* m_newest = nullptr;   // the block first in m_blockAge, or none
    int m_cols = 0;
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    std::vector<int> m_colAlignment;
    std::vector<int> m_fixedAlignment;
    QRect m_highlight;
    QColor m_fore, m_back, m_foreSel, m_backSel, m_foreFixed, m_backFixed;
};
