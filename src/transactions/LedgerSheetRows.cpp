/*
 * Loads the ledger's query into compact items and serves them to the grid in the order listed.
 * readRows() adds an item per record and stores its texts through keep(), which hands back spans
 * into shared character blocks. The grid then calls read() for the rows it needs, and sort()
 * rearranges m_order alone. Every index from outside goes through m_order, so ticks and changed
 * texts follow their item after a sort.
 */
#include "transactions/LedgerSheetRows.h"

#include "core/DateSortKeys.h"
#include "core/FillFailures.h"
#include "core/GridCells.h"
#include "platform/DateText.h"
#include "platform/DbError.h"
#include "platform/FlexGrid.h"
#include "platform/Recordset.h"
#include "platform/RowOrder.h"
#include "platform/TextPool.h"

#include <QDate>
#include <algorithm>
#include <limits>
#include <stdexcept>

LedgerSheetRows::LedgerSheetRows(const QPixmap& unticked, const QPixmap& ticked, const QString& dateFormat)
    : m_unticked(unticked), m_ticked(ticked), m_dateFormat(dateFormat)
{
}

void LedgerSheetRows::readRows(Recordset& rs, int shown, int activeField, FillFailures& failures)
{
    using GridCells::FieldKind;
    // The clamp keeps j inside the arrays of Columns entries below.
    shown = std::clamp(shown, 0, Columns);
    FieldKind kinds[Columns] = {};
    for (int j = 0; j < shown; ++j)
        kinds[j] = j == DebitColumn || j == CreditColumn ? FieldKind::Money : GridCells::kindOf(rs.declaredType(j));
    GridCells::DateCells dates(m_dateFormat);
    // File numbers, names, statuses and client ids recur down their columns.
    TextPool pools[Columns];
    QString key;
    for (; !rs.eof(); rs.next()) {
        Item& item = addItem();
        bool archived = false;
        try {
            // A Null flag, or no flag field, counts as active. If reading the flag fails, the row
            // is also treated as active and the failure is counted.
            archived = activeField >= 0 && !rs.isNull(activeField) && !rs.boolean(activeField);
        } catch (const DbError& e) {
            failures.add(e, 75);
        }
        for (int j = 0; j < shown; ++j) {
            try {
                if (rs.isNull(j))
                    continue;
                item.anyValue = true;
                // Cleared for each cell, so that a date key left by an earlier cell is not taken
                // for this one's.
                key = QString();
                item.text[j] = keep(GridCells::cellText(rs, j, kinds[j], dates, &pools[j], &key));
                if (j == DateColumn && !key.isNull())
                    setDateKey(item, key);
            } catch (const DbError& e) {
                // The value is shown as stored; the row is never left out.
                failures.add(e, 75);
                // Second try, as plain text. If that fails too the cell stays empty, but the row
                // keeps its place and its tick box, since anyValue is already set.
                try {
                    item.text[j] = keep(rs.text(j));
                } catch (const DbError&) {
                }
            }
            // An archived client's value is red.
            if (archived && j != DebitColumn && j != CreditColumn)
                item.red |= quint16(1u << j);
        }
    }
}

void LedgerSheetRows::reserve(size_t rows)
{
    m_items.reserve(rows);
    m_order.reserve(rows);
}

LedgerSheetRows::Item& LedgerSheetRows::addItem()
{
    // m_order holds 32-bit places, so the count must stay within that range.
    if (m_items.size() >= std::numeric_limits<quint32>::max())
        throw std::length_error("the ledger lists more items than it can place");
    m_order.push_back(quint32(m_items.size()));
    return m_items.emplace_back();
}

LedgerSheetRows::Span LedgerSheetRows::keep(QStringView text)
{
    if (text.isEmpty())
        return {};
    const size_t size = size_t(text.size());
    const bool ownBlock = size > BlockChars;
    // A text never spans two blocks: when the rest of the block is too short, a new one is started
    // and the rest stays unused. m_used starts at BlockChars, so the first text opens the first
    // block.
    if (ownBlock || m_used + size > BlockChars) {
        if (m_blocks.size() >= (size_t(1) << (32 - BlockBits)))
            throw std::length_error("the ledger's texts exceed their blocks");
        m_blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(std::max(size, BlockChars)));
        m_used = 0;
    }
    // Block number above, offset below: offset 100 in block 2 gives 2 * 65536 + 100 = 131172. The
    // offset fits its 16 bits because at least one character must still fit after it.
    const Span s{quint32((m_blocks.size() - 1) << BlockBits | m_used), quint32(size)};
    std::copy_n(reinterpret_cast<const char16_t*>(text.utf16()), size, m_blocks.back().get() + m_used);
    // A block of its own is full.
    m_used = ownBlock ? BlockChars : m_used + size;
    return s;
}

void LedgerSheetRows::setText(int index, int col, QStringView text)
{
    // A text written later (a status) is kept after the others; the one it
    // replaces stays unused in the block.
    listed(index).text[col] = keep(text);
}

void LedgerSheetRows::setDateKey(Item& item, QStringView stored)
{
    // The stored text goes to the grid as the cell's key, while the day number spares sort() from
    // parsing the date again.
    item.dateKey = keep(stored);
    item.day = DateText::fromIso(stored).toJulianDay();
    item.hasDateKey = true;
}

void LedgerSheetRows::read(int first, int n, std::vector<Row>& out)
{
    static const QColor red = FlexGrid::fromOleColor(255);
    out.resize(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        Row& row = out[static_cast<size_t>(i)];
        // The caller's rows may be reused, so old content is cleared first. A place past the last
        // item is left as an empty row.
        row.text.clear();
        row.extras.clear();
        const size_t index = static_cast<size_t>(first + i);
        if (index >= m_order.size())
            continue;
        const Item& item = m_items[m_order[index]];
        row.text.resize(Columns);
        for (int j = 0; j < Columns; ++j)
            row.text[static_cast<size_t>(j)] = view(item.text[j]).toString();
        for (int j = 0; j < Columns; ++j) {
            const bool isRed = item.red & (1u << j);
            const bool date = j == DateColumn && (item.anyValue || item.hasDateKey);
            if (!isRed && !date)
                continue;
            // Only a cell that is red or carries the date column's picture or key gets an extra;
            // plain cells cost nothing.
            FlexGridModel::CellExtra& extra = row.extras.emplace_back();
            extra.col = j;
            if (isRed)
                extra.foreColor = red;
            if (j == DateColumn) {
                // The number is a place in pictures(): 0 unticked, 1 ticked. A row of nothing but
                // Nulls gets no tick box.
                if (item.anyValue)
                    extra.picture = item.ticked ? 1 : 0;
                if (item.hasDateKey) {
                    extra.key = view(item.dateKey).toString();
                    extra.hasKey = true;
                }
            }
        }
    }
}

bool LedgerSheetRows::sort(int col, int code, bool byDate)
{
    if (col < 0 || col >= Columns)
        return false;
    // The keys in the order listed now; the order found is of those places.
    std::vector<size_t> order;
    if (byDate) {
        DateSortKeys keys(m_dateFormat);
        keys.reserve(m_order.size());
        for (quint32 at : m_order) {
            const Item& item = m_items[at];
            // A date cell with a stored date sorts by its day number; other cells give only their
            // shown text.
            if (col == DateColumn && item.hasDateKey)
                keys.addDay(view(item.text[col]), item.day);
            else
                keys.add(view(item.text[col]));
        }
        order = keys.sorted(code == FlexGrid::SortNumericAscending);
    } else {
        std::vector<QStringView> texts;
        texts.reserve(m_order.size());
        for (quint32 at : m_order)
            texts.push_back(view(m_items[at].text[col]));
        order = RowOrder::byCode(texts, 1, code);
    }
    // Only the index moves: the rows stay where they were read.
    std::vector<quint32> listedBefore = std::move(m_order);
    // order[i] is a place in the former listing, not in m_items. With m_order {2, 0, 1} and order
    // {1, 2, 0}, the new m_order is {0, 1, 2}.
    m_order.resize(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        m_order[i] = listedBefore[order[i]];
    return true;
}
