#include "transactions/LedgerSheetRows.h"

#include "core/DateSortKeys.h"
#include "platform/FlexGrid.h"

#include <algorithm>
#include <numeric>

LedgerSheetRows::LedgerSheetRows(std::vector<Item> items, const QPixmap& unticked, const QPixmap& ticked,
                                 const QString& dateFormat)
    : m_items(std::move(items)), m_unticked(unticked), m_ticked(ticked), m_dateFormat(dateFormat)
{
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
        row.text.assign(std::begin(item.text), std::end(item.text));
        for (int j = 0; j < Columns; ++j) {
            const bool isRed = item.red & (1u << j);
            const bool date = j == DateColumn && (item.anyValue || !item.dateKey.isNull());
            if (!isRed && !date)
                continue;
            FlexGridModel::CellExtra& extra = row.extras.emplace_back();
            extra.col = j;
            if (isRed)
                extra.foreColor = red;
            if (j == DateColumn) {
                if (item.anyValue)
                    extra.picture = item.ticked ? 1 : 0;
                if (!item.dateKey.isNull()) {
                    extra.key = item.dateKey;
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
        for (const Item& item : m_items)
            keys.add(item.text[col], col == DateColumn && !item.dateKey.isNull() ? &item.dateKey : nullptr);
        order = keys.order(code == FlexGrid::SortNumericAscending);
    } else {
        // As the grid sorts held rows by a sort code: by the shown texts.
        order.resize(m_items.size());
        std::iota(order.begin(), order.end(), size_t(0));
        const bool descending = code % 2 == 0;
        auto compare = [&](size_t a, size_t b) {
            return FlexGrid::compareForSort(m_items[a].text[col], m_items[b].text[col], code);
        };
        if (descending)
            std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return compare(a, b) > 0; });
        else
            std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return compare(a, b) < 0; });
    }
    std::vector<Item> sorted;
    sorted.reserve(m_items.size());
    for (size_t i : order)
        sorted.push_back(std::move(m_items[i]));
    m_items = std::move(sorted);
    return true;
}
