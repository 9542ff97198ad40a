/*
 * Stores a grid's cells and answers reads of them from the view and its headers. Reads arrive
 * through data or headerData, which turn view positions into grid positions, and meet in cellData;
 * text and extraAt then choose between rows held in m_rows and rows that feedRow fetches in blocks
 * and caches. While a feed is set m_rows holds just the fixed rows, so code touching a data row
 * has to test m_feed first. Changes to the row, column or fixed counts end the feed before they
 * announce themselves to the view.
 */
#include "platform/FlexGridModel.h"

#include <QBrush>
#include <QIcon>
#include <QLocale>
#include <algorithm>

namespace {
// text returns a reference, so its empty answer needs a string that outlives the call.
const QString& emptyText()
{
    static const QString empty;
    return empty;
}
} // namespace

// A key counts by hasKey and not by its text, so a stored empty key still keeps the entry.
bool FlexGridModel::CellExtra::isEmpty() const
{
    return !foreColor.isValid() && !backColor.isValid() && picture < 0 && alignment < 0
        && !hasKey;
}

FlexGridModel::FlexGridModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

FlexGridModel::~FlexGridModel() = default;

// ---------------------------------------------------------------- feed ----

void FlexGridModel::setFeed(std::unique_ptr<Feed> feed)
{
    beginResetModel();
    m_blocks.clear();
    m_blockAge.clear();
    // Points into m_blocks, so it has to be cleared whenever blocks are erased.
    m_newest = nullptr;
    // The fixed rows stay; the plain data rows go.
    m_rows.resize(static_cast<size_t>(m_fixedRows));
    m_feed = std::move(feed);
    m_feedRows = 0;
    if (m_feed) {
        m_feedRows = std::max(0, m_feed->count());
        // The feed numbers its pictures from 0: with 2 pictures held already, its picture 1
        // becomes 3 here. They are appended without the duplicate search of pictureIndex, which
        // would upset that offset.
        m_feedPictureBase = static_cast<int>(m_pictures.size());
        for (const QPixmap& p : m_feed->pictures())
            m_pictures.push_back(p);
    }
    endResetModel();
}

// Does nothing on a plain grid. With a feed it sends a full model reset of its own, so callers run
// it before they open an insert, remove or reset.
void FlexGridModel::endFeed()
{
    if (!m_feed)
        return;
    setFeed(nullptr);
}

void FlexGridModel::feedGrew()
{
    if (!m_feed)
        return;
    // Only growth counts here: a feed count below the rows already announced is raised to them,
    // and nothing happens.
    const int now = std::max(m_feedRows, m_feed->count());
    if (now == m_feedRows)
        return;
    // A block read while it was the last one may be short: read it again.
    const int lastBlock = m_feedRows / FeedBlockRows;
    // With 100 rows known, 100 / 48 gives block 2, which held rows 96 to 99 only. With 96 rows,
    // block 2 cannot be held yet and nothing is dropped.
    if (auto it = m_blocks.find(lastBlock); it != m_blocks.end()) {
        m_blockAge.erase(it->second.age);
        m_blocks.erase(it);
        m_newest = nullptr;
    }
    // Feed rows and view rows both count from 0 below the fixed row, so going from 100 to 130 rows
    // announces 100 to 129.
    beginInsertRows(QModelIndex(), m_feedRows, now - 1);
    m_feedRows = now;
    endInsertRows();
}

void FlexGridModel::feedChanged()
{
    if (!m_feed)
        return;
    // The blocks go before any signal, as a view that answers the signal by reading cells would
    // otherwise get the old rows. A new count needs a full reset; an equal one gets by with
    // dataChanged, which leaves the view's indexes valid.
    m_blocks.clear();
    m_blockAge.clear();
    m_newest = nullptr;
    const int now = std::max(0, m_feed->count());
    if (now != m_feedRows) {
        beginResetModel();
        m_feedRows = now;
        endResetModel();
        return;
    }
    if (m_feedRows > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(m_feedRows - 1, columnCount() - 1));
    if (m_fixedCols > 0 && m_feedRows > 0)
        emit rowHeadingsChanged();
}

// Gives the cached row behind a grid row, reading its block when it is not held, or null for a
// fixed row, a row past the feed's count or a grid without a feed. The pointer lasts only while
// the block is held, and reading other blocks may push it out.
FlexGridModel::Feed::Row* FlexGridModel::feedRow(int row) const
{
    const int index = row - m_fixedRows;
    if (!m_feed || index < 0 || index >= m_feedRows)
        return nullptr;
    // With one fixed row, grid row 101 is feed row 100: block 2, place 100 - 96 = 4.
    const int block = index / FeedBlockRows;
    // Cells are mostly read a screen at a time, from one block.
    if (m_newest && m_blockAge.front() == block)
        return &m_newest->rows[static_cast<size_t>(index - block * FeedBlockRows)];
    auto it = m_blocks.find(block);
    if (it == m_blocks.end()) {
        const int first = block * FeedBlockRows;
        // The last block is cut short: of 100 rows, block 2 asks for 4.
        const int n = std::min(FeedBlockRows, m_feedRows - first);
        FeedBlock fresh;
        m_feed->read(first, n, fresh.rows);
        // A feed that returns too few or too many rows is evened out to n, and each row to m_cols
        // texts, so the unchecked indexing below and in text stays in range.
        fresh.rows.resize(static_cast<size_t>(n));
        for (Feed::Row& r : fresh.rows) {
            r.text.resize(static_cast<size_t>(m_cols));
            for (CellExtra& e : r.extras)
                if (e.picture >= 0)
                    e.picture += m_feedPictureBase;
        }
        // Room is made before the new block goes in, least recently used first, so at most 64
        // blocks of 48 rows, 3072 rows, are held.
        while (static_cast<int>(m_blocks.size()) >= FeedBlocksHeld && !m_blockAge.empty()) {
            m_blocks.erase(m_blockAge.back());
            m_blockAge.pop_back();
        }
        m_blockAge.push_front(block);
        fresh.age = m_blockAge.begin();
        // unordered_map keeps its elements in place when it rehashes, so m_newest may point at one
        // while others are added.
        it = m_blocks.emplace(block, std::move(fresh)).first;
    } else if (it->second.age != m_blockAge.begin()) {
        // splice moves the list node itself, so the age iterator stored in the block stays valid.
        m_blockAge.splice(m_blockAge.begin(), m_blockAge, it->second.age);
    }
    m_newest = &it->second;
    return &it->second.rows[static_cast<size_t>(index - block * FeedBlockRows)];
}

// ---------------------------------------------------------------- size ----

void FlexGridModel::setRows(int newRows)
{
    newRows = std::max(newRows, 0);
    if (newRows == rows())
        return;
    // The feed ends before the old count is taken, because from here on rows() is the size of
    // m_rows and no longer the feed's count.
    endFeed();
    const int oldRows = rows();
    if (newRows == oldRows)
        return;
    // With one fixed row, growing from 1 to 5 rows means 0 view rows before and 4 after, announced
    // as 0 to 3. When just the fixed row comes or goes, both counts are 0 and no insert or remove
    // is opened.
    const int oldView = std::max(0, oldRows - m_fixedRows);
    const int newView = std::max(0, newRows - m_fixedRows);
    if (newView > oldView)
        beginInsertRows(QModelIndex(), oldView, newView - 1);
    else if (newView < oldView)
        beginRemoveRows(QModelIndex(), newView, oldView - 1);

    m_rows.resize(static_cast<size_t>(newRows));

    if (newView > oldView)
        endInsertRows();
    else if (newView < oldView)
        endRemoveRows();
    if (std::min(oldRows, newRows) < m_fixedRows && m_fixedCols > 0)
        emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
}

void FlexGridModel::setCols(int newCols)
{
    newCols = std::max(newCols, 0);
    if (newCols == m_cols)
        return;
    endFeed();
    const int oldCols = m_cols;
    // With one fixed column, going from 5 columns to 3 leaves 2 of 4 view columns, so view columns
    // 2 to 3 are announced as removed.
    const int oldView = std::max(0, oldCols - m_fixedCols);
    const int newView = std::max(0, newCols - m_fixedCols);
    if (newView > oldView)
        beginInsertColumns(QModelIndex(), oldView, newView - 1);
    else if (newView < oldView)
        beginRemoveColumns(QModelIndex(), newView, oldView - 1);

    const int keep = std::min(oldCols, newCols);
    // Each written row gets an array of the new width and its kept texts are moved over; a row
    // without texts stays without. With no columns left the array is null, just as in a row never
    // written.
    for (GridRow& row : m_rows) {
        if (!row.text)
            continue;
        std::unique_ptr<QString[]> text(newCols > 0 ? new QString[static_cast<size_t>(newCols)] : nullptr);
        for (int c = 0; c < keep; ++c)
            text[c] = std::move(row.text[c]);
        row.text = std::move(text);
    }
    m_cols = newCols;
    // Extras of removed columns go too, or they would show again if the grid were widened later.
    if (newCols < oldCols) {
        for (GridRow& row : m_rows)
            row.extras.erase(std::remove_if(row.extras.begin(), row.extras.end(),
                                            [newCols](const CellExtra& e) { return e.col >= newCols; }),
                             row.extras.end());
    }
    m_colAlignment.resize(static_cast<size_t>(newCols), -1);
    m_fixedAlignment.resize(static_cast<size_t>(newCols), -1);

    if (newView > oldView)
        endInsertColumns();
    else if (newView < oldView)
        endRemoveColumns();
}

// The cells do not move, but the same grid rows now stand at other view positions, so the view
// gets a reset instead of an insert or remove. Switching the fixed row on turns grid row 0 into
// the heading.
void FlexGridModel::setFixedRows(int fixedRows)
{
    fixedRows = std::clamp(fixedRows, 0, 1);
    if (fixedRows == m_fixedRows)
        return;
    endFeed();
    beginResetModel();
    m_fixedRows = fixedRows;
    endResetModel();
}

void FlexGridModel::setFixedCols(int fixedCols)
{
    fixedCols = std::clamp(fixedCols, 0, 1);
    if (fixedCols == m_fixedCols)
        return;
    endFeed();
    beginResetModel();
    m_fixedCols = fixedCols;
    endResetModel();
}

void FlexGridModel::insertGridRow(int index)
{
    // The feed ends first, so that index is clamped against the rows left in m_rows.
    endFeed();
    index = std::clamp(index, 0, rows());
    const int viewRow = index - m_fixedRows;
    const bool announce = viewRow >= 0;
    if (announce)
        beginInsertRows(QModelIndex(), viewRow, viewRow);
    m_rows.insert(m_rows.begin() + index, GridRow());
    if (announce)
        endInsertRows();
    else
        emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
}

void FlexGridModel::removeGridRow(int index)
{
    endFeed();
    if (index < 0 || index >= rows())
        return;
    const int viewRow = index - m_fixedRows;
    const bool announce = viewRow >= 0;
    if (announce)
        beginRemoveRows(QModelIndex(), viewRow, viewRow);
    m_rows.erase(m_rows.begin() + index);
    if (announce)
        endRemoveRows();
    else
        emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
}

// --------------------------------------------------------------- cells ----

const QString& FlexGridModel::text(int row, int col) const
{
    if (!validCell(row, col))
        return emptyText();
    // Fixed rows are read from m_rows even under a feed. For a fed row the returned reference
    // points into its block, so it must be copied if it is to outlast reads of other rows.
    if (m_feed && row >= m_fixedRows) {
        const Feed::Row* r = feedRow(row);
        return r ? r->text[static_cast<size_t>(col)] : emptyText();
    }
    const GridRow& r = m_rows[static_cast<size_t>(row)];
    return r.text ? r.text[col] : emptyText();
}

// The caller must have checked the cell: the row is indexed unchecked, and a valid cell also means
// that m_cols is at least 1.
QString* FlexGridModel::rowTextFor(int row)
{
    GridRow& r = m_rows[static_cast<size_t>(row)];
    if (!r.text)
        r.text.reset(new QString[static_cast<size_t>(m_cols)]);
    return r.text.get();
}

// A fed row's cell keeps a text written to it only while its block is held.
void FlexGridModel::setText(int row, int col, const QString& text)
{
    setText(row, col, QString(text));
}

void FlexGridModel::setText(int row, int col, QString&& text)
{
    if (!validCell(row, col))
        return;
    if (m_feed && row >= m_fixedRows) {
        if (Feed::Row* r = feedRow(row))
            r->text[static_cast<size_t>(col)] = std::move(text);
        return;
    }
    if (text.isNull() && !m_rows[static_cast<size_t>(row)].text)
        return; // a row never written reads empty already
    rowTextFor(row)[col] = std::move(text);
}

const FlexGridModel::CellExtra* FlexGridModel::extraAt(int row, int col) const
{
    if (!validCell(row, col))
        return nullptr;
    const Feed::Row* fed = m_feed && row >= m_fixedRows ? feedRow(row) : nullptr;
    // Without this, a fed row that could not be had would be looked up in m_rows, which holds just
    // the fixed rows.
    if (m_feed && row >= m_fixedRows && !fed)
        return nullptr;
    for (const CellExtra& e : fed ? fed->extras : m_rows[static_cast<size_t>(row)].extras) {
        if (e.col == col)
            return &e;
        // Extras are ordered by column, so a later column ends the search.
        if (e.col > col)
            break;
    }
    return nullptr;
}

// Finds the cell's entry or inserts an empty one in column order: between entries for columns 1
// and 4, one for column 3 goes in the middle. The cell must be valid. The next insert or erase in
// the row can break the reference, so setters write through it at once and tidy up afterwards.
FlexGridModel::CellExtra& FlexGridModel::extraFor(int row, int col)
{
    Feed::Row* fed = m_feed && row >= m_fixedRows ? feedRow(row) : nullptr;
    auto& extras = fed ? fed->extras : m_rows[static_cast<size_t>(row)].extras;
    // A row that gets one extra mostly gets another (a list's two date
    // columns): room for both is made at once.
    if (extras.empty())
        extras.reserve(2);
    auto it = std::lower_bound(extras.begin(), extras.end(), col,
                               [](const CellExtra& e, int c) { return e.col < c; });
    if (it != extras.end() && it->col == col)
        return *it;
    CellExtra fresh;
    fresh.col = col;
    return *extras.insert(it, std::move(fresh));
}

// A setter may have made an entry just to store an unset value. Removing it here keeps plain cells
// free of extras, and extraAt answers null for them again.
void FlexGridModel::dropEmptyExtra(int row, int col)
{
    Feed::Row* fed = m_feed && row >= m_fixedRows ? feedRow(row) : nullptr;
    auto& extras = fed ? fed->extras : m_rows[static_cast<size_t>(row)].extras;
    extras.erase(std::remove_if(extras.begin(), extras.end(),
                                [col](const CellExtra& e) { return e.col == col && e.isEmpty(); }),
                 extras.end());
}

QColor FlexGridModel::foreColorAt(int row, int col) const
{
    const CellExtra* e = extraAt(row, col);
    return e ? e->foreColor : QColor();
}

// An invalid colour takes the cell's own colour away, and its entry too when nothing else is set
// there.
void FlexGridModel::setForeColorAt(int row, int col, const QColor& color)
{
    if (!validCell(row, col))
        return;
    extraFor(row, col).foreColor = color;
    dropEmptyExtra(row, col);
}

QColor FlexGridModel::backColorAt(int row, int col) const
{
    const CellExtra* e = extraAt(row, col);
    return e ? e->backColor : QColor();
}

void FlexGridModel::setBackColorAt(int row, int col, const QColor& color)
{
    if (!validCell(row, col))
        return;
    extraFor(row, col).backColor = color;
    dropEmptyExtra(row, col);
}

// Copies of one pixmap share a cacheKey, so a picture set on many cells is stored once. The search
// is linear, which suits a table of few pictures. A null picture gives -1, the mark for none.
int FlexGridModel::pictureIndex(const QPixmap& picture)
{
    if (picture.isNull())
        return -1;
    const qint64 key = picture.cacheKey();
    for (size_t i = 0; i < m_pictures.size(); ++i)
        if (m_pictures[i].cacheKey() == key)
            return static_cast<int>(i);
    m_pictures.push_back(picture);
    return static_cast<int>(m_pictures.size()) - 1;
}

QPixmap FlexGridModel::pictureAt(int row, int col) const
{
    const CellExtra* e = extraAt(row, col);
    return (e && e->picture >= 0) ? m_pictures[static_cast<size_t>(e->picture)] : QPixmap();
}

void FlexGridModel::setPictureAt(int row, int col, const QPixmap& picture)
{
    if (!validCell(row, col))
        return;
    const int index = pictureIndex(picture);
    // Clearing the picture of a cell without extras would make an entry just to drop it again.
    if (index < 0 && !extraAt(row, col))
        return;
    extraFor(row, col).picture = index;
    dropEmptyExtra(row, col);
}

int FlexGridModel::alignmentAt(int row, int col) const
{
    const CellExtra* e = extraAt(row, col);
    return e ? e->alignment : -1;
}

void FlexGridModel::setAlignmentAt(int row, int col, int code)
{
    if (!validCell(row, col))
        return;
    // 9 is not the same as -1: a cell set to 9 is aligned by its text even when its column has an
    // alignment, while -1 leaves the choice to the column.
    extraFor(row, col).alignment = (code >= 0 && code <= 9) ? code : -1;
    dropEmptyExtra(row, col);
}

bool FlexGridModel::hasKeyAt(int row, int col) const
{
    const CellExtra* e = extraAt(row, col);
    return e && e->hasKey;
}

QString FlexGridModel::keyAt(int row, int col) const
{
    const CellExtra* e = extraAt(row, col);
    return e ? e->key : QString();
}

void FlexGridModel::setKeyAt(int row, int col, const QString& key)
{
    if (!validCell(row, col))
        return;
    // No dropEmptyExtra follows, since hasKey alone keeps the entry from being empty, even with an
    // empty key.
    CellExtra& e = extraFor(row, col);
    e.key = key;
    e.hasKey = true;
}

void FlexGridModel::clearKeyAt(int row, int col)
{
    if (!validCell(row, col))
        return;
    CellExtra& e = extraFor(row, col);
    e.key.clear();
    e.hasKey = false;
    dropEmptyExtra(row, col);
}

void FlexGridModel::clearCells()
{
    // A fed grid keeps no cells of its data rows: it ends with one blank row.
    if (m_feed) {
        endFeed();
        setRows(m_fixedRows + 1);
    }
    for (GridRow& row : m_rows)
        row = GridRow();
    // The extras that index this table are gone by now, so no cell is left pointing into an empty
    // table.
    m_pictures.clear();
}

void FlexGridModel::permuteRows(int first, const std::vector<int>& order)
{
    if (m_feed)
        return;   // a feed orders its rows itself (Feed::sort)
    // Rows move whole, their texts and extras with them, in place: each
    // cycle of the order is followed round once, with one row set aside.
    const size_t n = order.size();
    const size_t base = static_cast<size_t>(first);
    std::vector<char> placed(n, 0);
    for (size_t start = 0; start < n; ++start) {
        if (placed[start])
            continue;
        // With first = 1 and order {3, 1, 2}, old row 1 is set aside, row 3 moves to 1, row 2 to
        // 3, and the row set aside goes to 2. A row that keeps its place is set aside and put
        // straight back.
        GridRow aside = std::move(m_rows[base + start]);
        size_t to = start;
        for (;;) {
            placed[to] = 1;
            // The walk comes back to start only because order names each row once; a repeated row
            // could keep it going round for ever.
            const size_t from = static_cast<size_t>(order[to]) - base;
            if (from == start) {
                m_rows[base + to] = std::move(aside);
                break;
            }
            m_rows[base + to] = std::move(m_rows[base + from]);
            to = from;
        }
    }
}

// ------------------------------------------------------------- columns ----

int FlexGridModel::colAlignment(int col) const
{
    return (col >= 0 && col < m_cols) ? m_colAlignment[static_cast<size_t>(col)] : -1;
}

void FlexGridModel::setColAlignment(int col, int code)
{
    if (col >= 0 && col < m_cols)
        m_colAlignment[static_cast<size_t>(col)] = (code >= 0 && code <= 9) ? code : -1;
}

int FlexGridModel::fixedAlignment(int col) const
{
    return (col >= 0 && col < m_cols) ? m_fixedAlignment[static_cast<size_t>(col)] : -1;
}

void FlexGridModel::setFixedAlignment(int col, int code)
{
    if (col >= 0 && col < m_cols)
        m_fixedAlignment[static_cast<size_t>(col)] = (code >= 0 && code <= 9) ? code : -1;
}

// The cell's own code wins, then for a fixed cell the column's fixed code, then the column's code,
// and last 9, which aligns by the text. A heading cell with no code of its own or fixed code, in a
// column set to 7, gets 7.
int FlexGridModel::effectiveAlignment(int row, int col) const
{
    const int own = alignmentAt(row, col);
    if (own >= 0)
        return own;
    const bool fixed = row < m_fixedRows || col < m_fixedCols;
    if (fixed && fixedAlignment(col) >= 0)
        return fixedAlignment(col);
    if (colAlignment(col) >= 0)
        return colAlignment(col);
    return 9;
}

Qt::Alignment FlexGridModel::toQtAlignment(int code, bool numeric)
{
    // Codes 0 to 8 form a three by three table: code / 3 picks left, centre or right and code % 3
    // top, middle or bottom, so 5 is centre and bottom. Only the remaining codes look at numeric.
    switch (code) {
    case 0: return Qt::AlignLeft | Qt::AlignTop;
    case 1: return Qt::AlignLeft | Qt::AlignVCenter;
    case 2: return Qt::AlignLeft | Qt::AlignBottom;
    case 3: return Qt::AlignHCenter | Qt::AlignTop;
    case 4: return Qt::AlignHCenter | Qt::AlignVCenter;
    case 5: return Qt::AlignHCenter | Qt::AlignBottom;
    case 6: return Qt::AlignRight | Qt::AlignTop;
    case 7: return Qt::AlignRight | Qt::AlignVCenter;
    case 8: return Qt::AlignRight | Qt::AlignBottom;
    default:
        return (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
}

// The C locale takes a dot as the decimal point whatever the user's locale, so the same text is
// aligned alike everywhere. Blank text is no number.
bool FlexGridModel::looksNumeric(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    QLocale::c().toDouble(t, &ok);
    return ok;
}

// ----------------------------------------------------------------- look ----

void FlexGridModel::setHighlight(const QRect& gridRect)
{
    // Stored without a signal to the view, so the new highlight shows when the cells are next
    // painted.
    m_highlight = gridRect;
}

void FlexGridModel::setColors(const QColor& fore, const QColor& back, const QColor& foreSel,
                              const QColor& backSel, const QColor& foreFixed,
                              const QColor& backFixed)
{
    m_fore = fore;
    m_back = back;
    m_foreSel = foreSel;
    m_backSel = backSel;
    m_foreFixed = foreFixed;
    m_backFixed = backFixed;
}

// -------------------------------------------------------- model access ----

int FlexGridModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and the cells of a table have no children. The max covers a grid
    // with fewer rows than fixed rows: with no rows and one fixed row, 0 - 1 becomes 0.
    return parent.isValid() ? 0 : std::max(0, rows() - m_fixedRows);
}

int FlexGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(0, m_cols - m_fixedCols);
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable) : Qt::NoItemFlags;
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // With one fixed row and one fixed column, view cell (0, 0) is grid cell (1, 1).
    return cellData(index.row() + m_fixedRows, index.column() + m_fixedCols, role);
}

QVariant FlexGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        // Without a fixed row, grid row 0 is data and must not double as a heading. With one, and
        // one fixed column, section 2 reads grid cell (0, 3).
        if (m_fixedRows == 0)
            return {};
        return cellData(0, section + m_fixedCols, role);
    }
    if (m_fixedCols == 0)
        return {};
    return cellData(section + m_fixedRows, 0, role);
}

QVariant FlexGridModel::cellData(int row, int col, int role) const
{
    if (!validCell(row, col))
        return {};
    const bool fixed = row < m_fixedRows || col < m_fixedCols;
    switch (role) {
    case Qt::DisplayRole:
        return text(row, col);
    case Qt::TextAlignmentRole: {
        const int code = effectiveAlignment(row, col);
        // The text is parsed as a number only under code 9, the one code whose result depends on
        // it.
        const bool numeric = code == 9 && looksNumeric(text(row, col));
        return QVariant::fromValue(toQtAlignment(code, numeric));
    }
    case Qt::ForegroundRole: {
        // The selection colour goes before the cell's own colour, and that before the grid's.
        // Fixed cells are left out of the highlight even where it covers them. QRect takes x
        // first, hence column before row.
        const bool lit = !fixed && m_highlight.contains(col, row);
        if (lit && m_foreSel.isValid())
            return QBrush(m_foreSel);
        const QColor own = foreColorAt(row, col);
        if (own.isValid())
            return QBrush(own);
        const QColor& base = fixed ? m_foreFixed : m_fore;
        return base.isValid() ? QVariant(QBrush(base)) : QVariant();
    }
    case Qt::BackgroundRole: {
        const bool lit = !fixed && m_highlight.contains(col, row);
        if (lit && m_backSel.isValid())
            return QBrush(m_backSel);
        const QColor own = backColorAt(row, col);
        if (own.isValid())
            return QBrush(own);
        const QColor& base = fixed ? m_backFixed : m_back;
        // An empty value, given when no colour is set at any level, leaves the background to
        // whatever draws the cell.
        return base.isValid() ? QVariant(QBrush(base)) : QVariant();
    }
    case Qt::DecorationRole: {
        const CellExtra* e = extraAt(row, col);
        if (e && e->picture >= 0)
            return m_pictures[static_cast<size_t>(e->picture)];
        return {};
    }
    default:
        return {};
    }
}

#include "moc_FlexGridModel.cpp"
