/*
 * Makes grid cells on demand from rows held as stored. The constructor settles each column's kind
 * and walks every row once for inactive rows, alignments and values that fail; afterwards the rows
 * stay as they are and a sort only rearranges m_order. Callers of read and findRow speak of
 * positions in the shown order, which m_order turns into indexes of the list. Cell text, row
 * numbers and the inactive flags all go by the list index, so they follow their row through any
 * sort.
 */
#include "workspace/ClientListRows.h"

#include "core/DateSortKeys.h"
#include "core/FillFailures.h"
#include "core/HeldRows.h"
#include "platform/DbError.h"
#include "platform/FlexGrid.h"
#include "platform/RowOrder.h"

#include <QDate>
#include <algorithm>
#include <numeric>

using namespace GridCells;

namespace {

// A stored "yyyy-mm-dd" of a day that exists: the date cell reads it
// without fail. Anything else is left to the date cell itself.
bool plainValidDate(QByteArrayView t)
{
    // The length is tested first because the separators and digits are then read by fixed
    // position.
    if (t.size() != 10 || t[4] != '-' || t[7] != '-')
        return false;
    int n[8];
    int k = 0;
    // The positions skip the two dashes, so "2024-03-05" fills n with 2 0 2 4 0 3 0 5 and gives y
    // 2024, m 3, d 5. A well-formed "2024-02-30" passes here and is refused by QDate::isValid.
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        const char c = t[i];
        if (c < '0' || c > '9')
            return false;
        n[k++] = c - '0';
    }
    const int y = n[0] * 1000 + n[1] * 100 + n[2] * 10 + n[3];
    const int m = n[4] * 10 + n[5];
    const int d = n[6] * 10 + n[7];
    return y != 0 && QDate::isValid(y, m, d);
}

} // namespace

ClientListRows::ClientListRows(const QStringList& fields, const QStringList& types,
                               std::shared_ptr<const StoredRows> rows, const QString& sql,
                               bool markInactive, const QString& dateFormat)
    : m_fields(fields),
      m_types(types),
      m_rows(std::move(rows)),
      m_sql(sql),
      m_markInactive(markInactive),
      m_dateFormat(dateFormat),
      m_dates(dateFormat)
{
    // A missing list becomes an empty one, so the other methods can use m_rows without testing it.
    if (!m_rows)
        m_rows = std::make_shared<const StoredRows>();
    HeldRows held(m_fields, m_types, *m_rows, m_sql);
    m_count = size_t(m_rows->count());
    const int fieldCount = held.fieldCount();
    m_kinds.resize(static_cast<size_t>(fieldCount));
    for (int j = 0; j < fieldCount; ++j)
        m_kinds[static_cast<size_t>(j)] = kindOf(held.declaredType(j));
    if (m_markInactive)
        m_activeField = held.fieldIndex(QStringLiteral("Active"));
    // The shown order starts as the stored order: m_order[i] == i.
    m_order.resize(m_count);
    std::iota(m_order.begin(), m_order.end(), 0);
    // One entry more than there are fields, because grid column 0 is the row number. A column
    // keeps -1 when it has no value that can be shown.
    m_alignments.assign(static_cast<size_t>(fieldCount + 1), -1);
    // Comes last: it needs the row count, the column kinds, the Active field and the alignments
    // already set.
    findFailures();
}

// Every row is looked at once, as the fill reads it: which rows are
// inactive, which columns get an alignment, and which values fail.
void ClientListRows::findFailures()
{
    const StoredRows& rows = *m_rows;
    HeldRows held(m_fields, m_types, rows, m_sql);
    const int fieldCount = static_cast<int>(m_kinds.size());
    m_inactive.assign(m_count, 0);
    std::vector<char> aligned(static_cast<size_t>(fieldCount), 0);
    for (size_t r = 0; r < m_count; ++r) {
        const int row = int(r);
        held.moveTo(r);
        // A row counts as active unless its Active value clearly reads as false: Null, a value
        // that fails to convert, or a list without the field leaves the flag at 0.
        if (m_activeField >= 0) {
            const StoredRows::Kind active = rows.kind(row, m_activeField);
            if (active == StoredRows::Kind::Integer) {
                m_inactive[r] = rows.integer(row, m_activeField) == 0;
            } else if (active != StoredRows::Kind::Null) {
                try {
                    m_inactive[r] = !held.isNull(m_activeField) && !held.boolean(m_activeField);
                } catch (const DbError& e) {
                    m_failures.add(e, 75);
                }
            }
        }
        for (int j = 0; j < fieldCount; ++j) {
            const size_t k = static_cast<size_t>(j);
            if (rows.kind(row, j) == StoredRows::Kind::Null)
                continue;
            const FieldKind kind = m_kinds[k];
            try {
                // Only an amount or a date can fail to be shown (a plain
                // stored date never does): those cells are made as the grid
                // will make them.
                if (kind == FieldKind::Money
                    || (kind == FieldKind::Date
                        && (rows.kind(row, j) != StoredRows::Kind::Text || !plainValidDate(rows.bytes(row, j)))))
                    GridCells::cellText(held, j, kind, m_dates);
                // Reached only when the cell above could be made, so a failing value does not set
                // the alignment; the column's next value that is not Null gets the chance.
                if (!aligned[k]) {
                    m_alignments[k + 1] = columnAlignment(kind, m_fields.at(j));
                    aligned[k] = 1;
                }
            } catch (const DbError& e) {
                m_failures.add(e, 7);
            }
        }
    }
}

// Only repeats what the constructor collected. Cells made later for scrolling, searching or
// sorting add nothing to m_failures.
void ClientListRows::reportFailures() const
{
    if (m_markInactive && m_activeField < 0)
        FillFailures::reportNoActiveField(false);
    m_failures.report(false);
}

QString ClientListRows::fieldText(const HeldRows& held, int j, QString* key)
{
    // A value that fails is tried again as its stored text, and becomes empty text if that fails
    // too, so no DbError leaves this method.
    try {
        return GridCells::cellText(held, j, m_kinds[static_cast<size_t>(j)], m_dates, nullptr, key);
    } catch (const DbError&) {
        // Shown as stored (the failure was said when the list was made).
        if (key)
            *key = QString();
        try {
            return held.text(j);
        } catch (const DbError&) {
        }
    }
    return QString();
}

// The caller's Row may have held another row before, so its texts and extras are reset first. Null
// cells keep the empty text and get no extra, even in an inactive row.
void ClientListRows::cellsOf(size_t index, Row& row)
{
    static const QColor red = FlexGrid::fromOleColor(255);
    HeldRows held(m_fields, m_types, *m_rows, m_sql);
    held.moveTo(index);
    const int fieldCount = static_cast<int>(m_kinds.size());
    row.text.assign(static_cast<size_t>(fieldCount + 1), QString());
    row.extras.clear();
    row.text[0] = QString::number(qulonglong(index) + 1);
    const bool inactive = m_inactive[index];
    for (int j = 0; j < fieldCount; ++j) {
        if (m_rows->kind(static_cast<int>(index), j) == StoredRows::Kind::Null)
            continue;
        const size_t col = static_cast<size_t>(j + 1);
        QString key;
        row.text[col] = fieldText(held, j, &key);
        const bool hasKey = !key.isNull();
        // An extra is added only for a cell that needs a colour or a date key; the other cells
        // carry their text alone.
        if (!inactive && !hasKey)
            continue;
        FlexGridModel::CellExtra& extra = row.extras.emplace_back();
        extra.col = j + 1;
        if (inactive)
            extra.foreColor = red;
        if (hasKey) {
            extra.key = std::move(key);
            extra.hasKey = true;
        }
    }
}

// The key is left untouched for the row number, for Null and for the kinds shown as plain text. A
// caller that passes an empty key can therefore tell by isNull whether a stored date was given.
QString ClientListRows::cellText(size_t index, int col, QString* key)
{
    if (col == 0)
        return QString::number(qulonglong(index) + 1);
    const int j = col - 1;
    const int row = static_cast<int>(index);
    if (m_rows->kind(row, j) == StoredRows::Kind::Null)
        return QString();
    const FieldKind kind = m_kinds[static_cast<size_t>(j)];
    if (kind == FieldKind::Other || kind == FieldKind::YesNo)
        // Shown as the value reads: no conversion that could fail.
        return plainText(m_rows->value(row, j), kind);
    HeldRows held(m_fields, m_types, *m_rows, m_sql);
    held.moveTo(index);
    return fieldText(held, j, key);
}

int ClientListRows::findRow(int col, const std::function<bool(const QString&)>& match)
{
    // The last valid column equals the number of fields, since column 0 comes before them.
    if (col < 0 || col > static_cast<int>(m_kinds.size()))
        return -1;
    for (size_t i = 0; i < m_order.size(); ++i) {
        if (match(cellText(static_cast<size_t>(m_order[i]), col)))
            return static_cast<int>(i);
    }
    return -1;
}

void ClientListRows::read(int first, int n, std::vector<Row>& out)
{
    out.resize(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        Row& row = out[static_cast<size_t>(i)];
        // A negative position turns into a huge size_t, so the test below blanks it just like one
        // past the end.
        const size_t at = static_cast<size_t>(first + i);
        if (at >= m_order.size()) {
            row.text.clear();
            row.extras.clear();
            continue;
        }
        cellsOf(static_cast<size_t>(m_order[at]), row);
    }
}

// An unknown column returns false and leaves the order as it was. Otherwise the new order is built
// apart and put in place at the end.
bool ClientListRows::sort(int col, int code, bool byDate)
{
    const int cols = static_cast<int>(m_kinds.size()) + 1;
    if (col < 0 || col >= cols)
        return false;
    // The column's cells as shown, in the order shown now: only that column's.
    const size_t n = m_order.size();
    std::vector<QString> texts(n);
    std::vector<QString> keys(n);
    for (size_t i = 0; i < n; ++i)
        texts[i] = cellText(static_cast<size_t>(m_order[i]), col, &keys[i]);
    std::vector<size_t> order;
    // Dates are sorted by their stored text where there is one, not by the shown text alone.
    // SortNumericAscending passes true; every other code passes false.
    if (byDate) {
        DateSortKeys days(m_dateFormat);
        days.reserve(n);
        for (size_t i = 0; i < n; ++i)
            days.add(texts[i], keys[i].isNull() ? QStringView() : QStringView(keys[i]));
        order = days.sorted(code == FlexGrid::SortNumericAscending);
    } else {
        order = RowOrder::byCode(std::vector<QStringView>(texts.begin(), texts.end()), 1, code);
    }
    // The sorters return positions in the order shown until now, not list indexes, so they are
    // looked up in m_order. With m_order {2, 0, 1} and order {1, 2, 0} the result is {0, 1, 2}.
    std::vector<int> sorted(n);
    for (size_t i = 0; i < n; ++i)
        sorted[i] = m_order[order[i]];
    m_order = std::move(sorted);
    return true;
}
