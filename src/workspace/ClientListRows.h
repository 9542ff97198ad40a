#pragma once

#include "core/FillFailures.h"
#include "core/GridCells.h"
#include "core/StoredRows.h"
#include "platform/FlexGridModel.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

// The client list behind the workspace's client grid: the rows the list
// read, as stored (shared with its snapshot, kept while the grid shows
// them), shown only for the blocks of rows on screen. Each cell reads exactly as
// PopulateFlexGrid (transactionLayout false) shows it from the same rows:
// the row number in column 0, dates in the DateFormat setting with their
// stored value kept for the date sort, Yes/No as "True"/"False", money as
// "#0.00", and with markInactive the cells of a row whose "Active" is False
// in red. A heading sort puts the rows in order here as the grid sorts rows
// it holds; the row numbers go with their rows.
//
// Values that cannot be shown as their column says (a date that is none)
// are found when the list is made, shown as stored and reported once, as
// the fill reports them.
//
//     auto rows = std::make_unique<ClientListRows>(fields, types, snapshot.sharedRows(), sql, true, format);
//     const ClientListRows* listed = rows.get();
//     const std::vector<int> alignments = rows->alignments();
//     Module1::ShowRowsInGrid(grid, std::move(rows), fields, alignments, [listed] { listed->reportFailures(); });
class HeldRows;

class ClientListRows : public FlexGridModel::Feed {
public:
    ClientListRows(const QStringList& fields, const QStringList& types,
                   std::shared_ptr<const StoredRows> rows, const QString& sql, bool markInactive,
                   const QString& dateFormat);

    int count() const override { return static_cast<int>(m_order.size()); }
    void read(int first, int n, std::vector<Row>& out) override;
    bool sort(int col, int code, bool byDate) override;

    // The first data row (from 0, in the order shown) whose text in grid
    // column `col` `match` takes; -1 when none. Only that column's texts
    // are made, not the rows' cells.
    int findRow(int col, const std::function<bool(const QString&)>& match);

    // The alignment code of each grid column as the fill sets it (-1: left
    // to the grid), column 0 first.
    std::vector<int> alignments() const { return m_alignments; }
    // Says the values shown as stored, once, as the fill does; nothing when
    // there are none.
    void reportFailures() const;

private:
    // The cells of row `index` (the list's own order) into `row`.
    void cellsOf(size_t index, Row& row);
    // The text of one cell of row `index` (grid column col), as cellsOf
    // makes it, and a date's stored text into `key` (when given); no other
    // cell of the row is made.
    QString cellText(size_t index, int col, QString* key = nullptr);
    // The text of field j of the row `held` stands on (not Null), as the
    // grid shows it; a value that cannot be shown so, as stored.
    QString fieldText(const HeldRows& held, int j, QString* key);
    void findFailures();

    QStringList m_fields;
    QStringList m_types;
    std::shared_ptr<const StoredRows> m_rows;
    size_t m_count = 0; // rows
    QString m_sql;
    bool m_markInactive = false;
    QString m_dateFormat;
    std::vector<GridCells::FieldKind> m_kinds;
    int m_activeField = -1;
    std::vector<char> m_inactive;   // by row of the list
    std::vector<int> m_order;       // the list's rows in the order shown
    std::vector<int> m_alignments;
    GridCells::DateCells m_dates;

    FillFailures m_failures; // said as the fill says them
};
