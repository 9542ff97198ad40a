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
    shown = std::clamp(shown, 0, Columns);
    FieldKind kinds[Columns] = {};
    for (int j = 0; j < shown; ++j)
        kinds[j] = j == DebitColumn || j == CreditColumn ? FieldKind::Money : GridCells::kindOf(rs.declaredType(j));
    GridCells::DateCells dates(m_dateFormat);
    // File numbers, names, statuses and client ids recur down their columns.
    TextPool pools[Columns];
    // Most books list a few thousand items; the rows grow from there.
    reserve(std::max<size_t>(m_items.size(), 4096));
    QString key;
    for (; !rs.eof(); rs.next()) {
        addItem();
        const int index = count() - 1;
        bool archived = false;
        try {
            archived = activeField >= 0 && !rs.isNull(activeField) && !rs.boolean(activeField);
        } catch (const DbError& e) {
            failures.add(e, 75);
        }
        for (int j = 0; j < shown; ++j) {
            try {
                if (rs.isNull(j))
                    continue;
                setAnyValue(index);
                key = QString();
                setText(index, j, GridCells::cellText(rs, j, kinds[j], dates, &pools[j], &key));
                if (j == DateColumn && !key.isNull())
                    setDateKey(index, key);
            } catch (const DbError& e) {
                // The value is shown as stored; the row is never left out.
                failures.add(e, 75);
                try {
                    setText(index, j, rs.text(j));
                } catch (const DbError&) {
                }
            }
            if (archived && j != DebitColumn && j != CreditColumn)
                setRed(index, j);
        }
    }
}

void LedgerSheetRows::reserve(size_t items)
{
    m_items.reserve(items);
}

void LedgerSheetRows::addItem()
{
    m_items.emplace_back();
}

LedgerSheetRows::Span LedgerSheetRows::keep(QStringView text)
{
    if (text.isEmpty())
        return {};
    const size_t size = size_t(text.size());
    const bool ownBlock = size > BlockChars;
    if (ownBlock || m_used + size > BlockChars) {
        if (m_blocks.size() >= (size_t(1) << (32 - BlockBits)))
            throw std::length_error("the ledger's texts exceed their blocks");
        m_blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(std::max(size, BlockChars)));
        m_used = 0;
    }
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
    m_items[static_cast<size_t>(index)].text[col] = keep(text);
}

void LedgerSheetRows::setDateKey(int index, QStringView stored)
{
    Item& item = m_items[static_cast<size_t>(index)];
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
        row.text.clear();
        row.extras.clear();
        const size_t index = static_cast<size_t>(first + i);
        if (index >= m_items.size())
            continue;
        const Item& item = m_items[index];
        row.text.resize(Columns);
        for (int j = 0; j < Columns; ++j)
            row.text[static_cast<size_t>(j)] = view(item.text[j]).toString();
        for (int j = 0; j < Columns; ++j) {
            const bool isRed = item.red & (1u << j);
            const bool date = j == DateColumn && (item.anyValue || item.hasDateKey);
            if (!isRed && !date)
                continue;
            FlexGridModel::CellExtra& extra = row.extras.emplace_back();
            extra.col = j;
            if (isRed)
                extra.foreColor = red;
            if (j == DateColumn) {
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
    std::vector<size_t> order;
    if (byDate) {
        DateSortKeys keys(m_dateFormat);
        keys.reserve(m_items.size());
        for (const Item& item : m_items) {
            if (col == DateColumn && item.hasDateKey)
                keys.addDay(view(item.text[col]), item.day);
            else
                keys.add(view(item.text[col]));
        }
        order = keys.sorted(code == FlexGrid::SortNumericAscending);
    } else {
        std::vector<QStringView> texts;
        texts.reserve(m_items.size());
        for (const Item& item : m_items)
            texts.push_back(view(item.text[col]));
        order = RowOrder::byCode(texts, 1, code);
    }
    std::vector<Item> sorted;
    sorted.reserve(m_items.size());
    for (size_t i : order)
        sorted.push_back(m_items[i]);
    m_items = std::move(sorted);
    return true;
}
