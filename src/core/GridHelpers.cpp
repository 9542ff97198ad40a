#include "core/GridHelpers.h"

#include "core/DateSortKeys.h"
#include "core/ErrorReporter.h"
#include "core/FillFailures.h"
#include "core/GridCells.h"
#include "core/GridRowSource.h"

#include "platform/Currency.h"
#include "platform/DbError.h"
#include "platform/FlexGrid.h"
#include "platform/Recordset.h"
#include "platform/TextPool.h"
#include "platform/Twips.h"

#include <QHash>
#include <QLocale>
#include <algorithm>
#include <vector>

namespace {

// --- the one place where the grid helpers report a failure ---------------
void reportGridError(long number, const QString& description, const QString& source,
                     const QString& parameters)
{
    Module1::ReportError(static_cast<qint32>(number), description, source, parameters);
}

}  // namespace

namespace {

using namespace GridCells;

// How many rows are left to read, when the rows know it (rows held in
// memory); -1 for a query read forward.
int rowsLeft(const Recordset&) { return -1; }
int rowsLeft(const GridRowSource& rows) { return rows.rowsLeft(); }

// Row 1 becomes current; handlers hear of it once, while the filling
// marker is still up (the client list ignores it, the transaction list
// positions its recordset on row 1). Then the marker comes down.
void enterFirstRow(FlexGrid& grid)
{
    const int rowBefore = grid.row();
    grid.setRow(1);
    if (grid.row() == rowBefore)
        emit grid.RowColChange();
    grid.setTag(QString());
}

// Grid rows are added in growing steps while the recordset is read forward
// (it does not know its row count); the count is made exact at the end.
void makeRoomFor(FlexGrid& grid, int row)
{
    if (row < grid.rows())
        return;
    const int grown = std::max(row + 1, std::min(grid.rows() * 2, grid.rows() + 65536));
    grid.setRows(grown);
}

// The grid reshaped for a fill: a row-number column "Sr" and one column a
// field, headed by the field names; alignments back to their defaults.
// `line` follows the steps for the error report.
template <class Source>
void shapeHeading(FlexGrid& grid, Source& source, int fieldCount, int& line)
{
    const FlexGrid::Reshape reshape(grid);
    grid.setFixedCols(1);
    grid.setColWidth(0, 300);
    grid.setCols(fieldCount + 1);
    grid.setRows(2);
    grid.clear();
    for (int c = 0; c < grid.cols(); ++c) {
        grid.setColAlignment(c, -1);
        grid.setFixedAlignment(c, -1);
    }
    line = 3;
    grid.setFixedRows(1);
    for (int i = 0; i < fieldCount; ++i)
        grid.setTextMatrix(0, i + 1, source.fieldName(i));
    grid.setTextMatrix(0, 0, QStringLiteral("Sr"));
    grid.setColAlignment(0, FlexGrid::AlignRightCenter);
}

// The fill itself, for a query's Recordset and for rows held in memory
// (GridRowSource): both offer the same readers.
template <class Rows>
bool populate(FlexGrid& grid, Rows& rs, bool transactionLayout, bool markInactive, const QPixmap& picture,
              const QString& dateFormat)
{
    using namespace Module1;
    const QString tagBefore = grid.tag();
    int line = 0;
    int fieldCount = 0;
    // Reshaping the grid may move its current cell; the fill marker is up
    // from the start so that no row-change handler acts on half-built rows.
    grid.setTag(QString::fromLatin1(FillingTag));
    try {
        line = 2;
        fieldCount = rs.fieldCount();
        shapeHeading(grid, rs, fieldCount, line);
        line = 4;
        if (rs.eof()) {
            grid.setTag(tagBefore);
            return false;
        }
        // Rows whose count is known are made room for at once.
        const int known = rowsLeft(rs);
        if (known > 0)
            grid.setRows(known + 1);
    } catch (const DbError& e) {
        FillFailures::report(e.number(), e.description(), e.context(), transactionLayout, line);
        grid.setTag(tagBefore);
        return false;
    }

    // What each field is, looked up once.
    std::vector<FieldKind> kinds(static_cast<size_t>(fieldCount));
    std::vector<char> moneyHeading(static_cast<size_t>(fieldCount), 0);
    std::vector<int> alignment(static_cast<size_t>(fieldCount), -1); // the general layout's
    for (int j = 0; j < fieldCount; ++j) {
        kinds[static_cast<size_t>(j)] = kindOf(rs.declaredType(j));
        const QString heading = grid.textMatrix(0, j + 1);
        moneyHeading[static_cast<size_t>(j)] = heading == QLatin1String("Debit") || heading == QLatin1String("Deposit");
        alignment[static_cast<size_t>(j)] = columnAlignment(kinds[static_cast<size_t>(j)], rs.fieldName(j));
    }
    int activeField = -1;
    if (!transactionLayout && markInactive) {
        activeField = rs.fieldIndex(QStringLiteral("Active"));
        if (activeField < 0)
            FillFailures::reportNoActiveField(transactionLayout);
    }
    // Transaction layout: a column's alignment follows its last non-Null value.
    std::vector<int> lastAlignment(static_cast<size_t>(fieldCount), -1);
    std::vector<char> alignmentSet(static_cast<size_t>(fieldCount), 0);
    const QColor red = FlexGrid::fromOleColor(255);

    DateCells dates(dateFormat);
    // A column's recurring texts (statuses, payees, names) are made once.
    std::vector<TextPool> pools(static_cast<size_t>(fieldCount));
    FillFailures failures;
    bool ranToEnd = true;
    int r = 1;
    try {
        line = 6;
        for (; !rs.eof(); rs.next(), ++r) {
            line = 7;
            makeRoomFor(grid, r);
            grid.setTextMatrix(r, 0, QString::number(r));
            bool inactive = false;
            if (activeField >= 0) {
                try {
                    inactive = !rs.isNull(activeField) && !rs.boolean(activeField);
                } catch (const DbError& e) {
                    failures.add(e, 75);
                }
            }
            bool anyValue = false;
            for (int j = 0; j < fieldCount; ++j) {
                const int col = j + 1;
                const size_t k = static_cast<size_t>(j);
                try {
                    if (rs.isNull(j))
                        continue;
                    anyValue = true;
                    if (transactionLayout) {
                        QString key;
                        bool number = false;
                        grid.setTextMatrix(
                            r, col,
                            transactionCellText(rs, j, kinds[k], moneyHeading[k], dates, &pools[k], &key, &number));
                        if (!key.isNull())
                            grid.setCellKeyAt(r, col, key);
                        lastAlignment[k] = transactionAlignment(number);
                    } else {
                        QString key;
                        grid.setTextMatrix(r, col, cellText(rs, j, kinds[k], dates, &pools[k], &key));
                        if (!key.isNull())
                            grid.setCellKeyAt(r, col, key);
                        if (!alignmentSet[k] && alignment[k] >= 0) {
                            grid.setColAlignment(col, alignment[k]);
                            alignmentSet[k] = 1;
                        }
                        if (inactive)
                            grid.setCellForeColorAt(r, col, red);
                    }
                } catch (const DbError& e) {
                    // Shown as stored, never left out; reported once per fill.
                    failures.add(e, 7);
                    try {
                        grid.setTextMatrix(r, col, rs.text(j));
                    } catch (const DbError&) {
                    }
                    if (inactive)
                        grid.setCellForeColorAt(r, col, red);
                }
            }
            if (transactionLayout && anyValue && !picture.isNull())
                grid.setCellPictureAt(r, 3, picture);
            line = 8;
        }
    } catch (const DbError& e) {
        // Reading the next record failed: the rows read so far stay, the
        // failure is reported and the fill counts as stopped early.
        ranToEnd = false;
        FillFailures::report(e.number(), e.description(), e.context(), transactionLayout, line);
    }

    line = 9;
    grid.setRows(std::max(r, 2));
    if (transactionLayout) {
        for (int j = 0; j < fieldCount; ++j)
            if (lastAlignment[static_cast<size_t>(j)] >= 0)
                grid.setColAlignment(j + 1, lastAlignment[static_cast<size_t>(j)]);
    }
    failures.report(transactionLayout);

    enterFirstRow(grid);
    return ranToEnd;
}

// Shapes the grid for the feed's fields and gives it the feed; false (and
// any failure said) when there is nothing to show. The grid is shaped in
// several steps and laid out once, at the end, before anything is said.
bool takeFeed(FlexGrid& grid, std::unique_ptr<QueryGridFeed> feed)
{
    int line = 2;
    bool withoutActive = false;
    try {
        const FlexGrid::Reshape reshape(grid);
        const int fieldCount = feed->fieldCount();
        shapeHeading(grid, *feed, fieldCount, line);
        line = 4;
        feed->start(grid.gridModel());
        if (feed->count() == 0)
            return false;
        withoutActive = feed->marksInactive() && feed->activeField() < 0;
        // Column alignments as the fill sets them (dates and check numbers
        // right, other texts left, money by the general rule) come from the
        // feed as it reads each column's first value.
        grid.setFeed(std::move(feed));
    } catch (const DbError& e) {
        FillFailures::report(e.number(), e.description(), e.context(), false, line);
        return false;
    }
    if (withoutActive)
        FillFailures::reportNoActiveField(false);
    return true;
}

} // namespace

namespace Module1 {

bool PopulateFlexGrid(FlexGrid& grid, Recordset& rs, bool transactionLayout, bool markInactive,
                      const QPixmap& picture, const QString& dateFormat)
{
    return populate(grid, rs, transactionLayout, markInactive, picture, dateFormat);
}

bool PopulateFlexGrid(FlexGrid& grid, GridRowSource& rows, bool transactionLayout, bool markInactive,
                      const QPixmap& picture, const QString& dateFormat)
{
    return populate(grid, rows, transactionLayout, markInactive, picture, dateFormat);
}

bool ShowQueryInGrid(FlexGrid& grid, std::unique_ptr<QueryGridFeed> feed)
{
    const QString tagBefore = grid.tag();
    grid.setTag(QString::fromLatin1(FillingTag));
    if (!takeFeed(grid, std::move(feed))) {
        grid.setTag(tagBefore);
        return false;
    }
    enterFirstRow(grid);
    return true;
}

bool ShowRowsInGrid(FlexGrid& grid, std::unique_ptr<FlexGridModel::Feed> feed, const QStringList& fields,
                    const std::vector<int>& alignments, const std::function<void()>& afterRows)
{
    struct Headings {
        const QStringList& names;
        QString fieldName(int i) const { return names.at(i); }
    };
    const QString tagBefore = grid.tag();
    grid.setTag(QString::fromLatin1(FillingTag));
    {
        const FlexGrid::Reshape reshape(grid);
        int line = 2;
        const Headings headings{fields};
        shapeHeading(grid, headings, int(fields.size()), line);
        if (!feed || feed->count() == 0) {
            grid.setTag(tagBefore);
            return false;
        }
        for (size_t c = 1; c < alignments.size() && int(c) < grid.cols(); ++c)
            if (alignments[c] >= 0)
                grid.setColAlignment(int(c), alignments[c]);
        grid.setFeed(std::move(feed));
    }
    if (afterRows)
        afterRows();
    enterFirstRow(grid);
    return true;
}

void SortDate(FlexGrid& grid, int column, bool& ascending, const QString& dateFormat)
{
    const QString source = QStringLiteral("Module1.SortDate Error Line:");
    if (column < 0 || column >= grid.cols()) {
        reportGridError(9, QStringLiteral("Subscript out of range"), source + QStringLiteral("2"), QString());
        return;
    }
    const int keyColumn = grid.cols(); // where the platform put its hidden key column
    if (FlexGridModel::Feed* feed = grid.gridModel()->feed()) {
        // Rows shown on demand are put in order by their feed, by the stored
        // dates: a query's feed by the database, the lists held in memory
        // (the client list, the master ledger) by their own rows.
        const int code = NextHeadingSortCode(grid.tag(), keyColumn, FlexGrid::SortNumericAscending);
        ascending = code == FlexGrid::SortNumericAscending;
        if (grid.rows() - grid.fixedRows() > 1 && feed->sort(column, code, true))
            grid.gridModel()->feedChanged();
        grid.setTag(SortTag(keyColumn, code));
        if (grid.cols() > 0)
            grid.setCol(grid.cols() - 1);
        grid.viewport()->update();
        return;
    }
    const int first = grid.fixedRows();
    const int n = grid.rows() - first;

    DateSortKeys keys(dateFormat);
    keys.reserve(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        const int r = first + i;
        keys.add(grid.textMatrix(r, column),
                 grid.hasCellKeyAt(r, column) ? QStringView(grid.cellKeyAt(r, column)) : QStringView());
    }

    const int code = NextHeadingSortCode(grid.tag(), keyColumn, FlexGrid::SortNumericAscending);
    ascending = code == FlexGrid::SortNumericAscending;

    std::vector<int> order;
    order.reserve(static_cast<size_t>(std::max(n, 0)));
    for (size_t i : keys.sorted(ascending))
        order.push_back(first + static_cast<int>(i));
    if (n > 1)
        grid.reorderRows(order);
    grid.setTag(SortTag(keyColumn, code));
    if (grid.cols() > 0)
        grid.setCol(grid.cols() - 1);
}

HeadingSortKind ClassifyHeading(const QString& heading, const QStringList& dateHeadings,
                                const QStringList& numericHeadings)
{
    const QString h = heading.toUpper();
    if (dateHeadings.contains(h))
        return HeadingSortKind::Date;
    if (numericHeadings.contains(h))
        return HeadingSortKind::Numeric;
    return HeadingSortKind::Text;
}

int NextHeadingSortCode(const QString& tag, int column, int ascendingCode)
{
    bool columnOk = false;
    const int tagColumn = tag.left(2).toInt(&columnOk);
    if (!columnOk || tagColumn != column)
        return ascendingCode;
    bool codeOk = false;
    const int tagCode = tag.mid(3, 2).toInt(&codeOk);
    return (codeOk && tagCode == ascendingCode) ? ascendingCode + 1 : ascendingCode;
}

QString SortTag(int column, int code)
{
    return QStringLiteral("%1,%2").arg(column, 2, 10, QLatin1Char('0')).arg(code, 2, 10, QLatin1Char('0'));
}

bool SortByHeading(FlexGrid& grid, HeadingSortKind kind, const QString& dateFormat)
{
    const int column = grid.col();
    if (kind == HeadingSortKind::Date) {
        bool ascending = true;
        SortDate(grid, column, ascending, dateFormat);
        grid.setCol(column);
        return ascending;
    }
    const int ascendingCode = kind == HeadingSortKind::Numeric ? FlexGrid::SortNumericAscending
                                                               : FlexGrid::SortStringAscending;
    const int code = NextHeadingSortCode(grid.tag(), column, ascendingCode);
    grid.setSort(code);
    grid.setTag(SortTag(column, code));
    return code == ascendingCode;
}

QPoint SortArrowOffset(const FlexGrid& grid, int column, bool atRightEnd, int arrowHeight)
{
    const int x = grid.colPos(column) + (atRightEnd ? grid.colWidth(column) - 200 : 200);
    const int y = grid.rowHeight(0) / 2 - arrowHeight / 2;
    return QPoint(x, y);
}

void ShowSortArrow(QWidget& arrow, const FlexGrid& grid, bool atRightEnd)
{
    const QPoint offset = SortArrowOffset(grid, grid.col(), atRightEnd, Twips::fromPixels(arrow.height()));
    // The grid's client area begins inside its frame; the grid may stand in
    // frames of its own below the arrow's parent.
    const QPoint origin = grid.mapTo(arrow.parentWidget(), grid.contentsRect().topLeft());
    arrow.move(origin + QPoint(Twips::toPixels(offset.x()), Twips::toPixels(offset.y())));
    arrow.raise();
    arrow.show();
}

} // namespace Module1
