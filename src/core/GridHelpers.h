#pragma once

#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QStringList>

#include "core/QueryGridFeed.h"

#include <functional>
#include <memory>
#include <vector>

class Database;
class FlexGrid;
class GridRowSource;
class Recordset;
class QWidget;

// What every list grid shares: filling a grid from a query, the date-column
// sort and the heading-click sort rule.
//
// A list grid keeps its sort state in its Tag text:
//   "****"   a fill is running (row/column changes are to be ignored)
//   ""       filled, not sorted since
//   "cc,ss"  sorted on column cc with sort code ss, both two digits
//            ("05,03": column 5, numeric ascending)
namespace Module1 {

inline constexpr const char* FillingTag = "****";

// Fills grid from rs in one forward pass:
//   row 0: the field names as headings, "Sr" over column 0;
//   column 0 (fixed, 300 twips, right-aligned): the row number 1, 2, ...;
//   column j: field j - 1.
// Null values leave their cell empty. Dates are shown in dateFormat (the
// DateFormat setting) and keep their stored value with the cell, so that
// SortDate sorts them by date whatever the format.
// transactionLayout true: the columns headed exactly "Debit" and "Deposit"
//   show money as "#0.00", right-aligned; other columns are right-aligned when
//   their last non-Null value is a number, else left-aligned; `picture`, when
//   not null, goes into column 3 of every filled row.
// transactionLayout false: Currency columns show "#0.00"; date columns and
//   "ChkNo" are right-aligned, the rest left-aligned; with markInactive, every
//   non-Null cell of a row whose "Active" is False gets red text.
// Returns false, leaving the headings over one blank row and the Tag as it
// was, when rs has no row; true when the fill ran to its end (the Tag is then
// "" and row 1 current; RowColChange is raised once, while the Tag is still
// "****"). Failures go to the error reporter; a value that cannot be formatted
// is shown as stored.
bool PopulateFlexGrid(FlexGrid& grid, Recordset& rs, bool transactionLayout, bool markInactive,
                      const QPixmap& picture, const QString& dateFormat);
// The same fill from rows read earlier (a RowSnapshot's, through HeldRows):
// the grid shows them exactly as it shows the query they came from.
bool PopulateFlexGrid(FlexGrid& grid, GridRowSource& rows, bool transactionLayout, bool markInactive,
                      const QPixmap& picture, const QString& dateFormat);

// The same fill for a result too large to hold (the transaction search):
// the grid shows the rows of the feed's query read on demand, as
// PopulateFlexGrid with transactionLayout false would show them, and a sort
// (setSort, SortDate, SortByHeading) is done by the database. The first
// rows are read at once and the rest from the event loop. Returns as
// PopulateFlexGrid does (false: headings over one blank row).
bool ShowQueryInGrid(FlexGrid& grid, std::unique_ptr<QueryGridFeed> feed);

// The same fill for rows read earlier, shown by a feed that makes cells
// only for the rows on screen: the grid is headed by `fields` (one column a
// field after the row-number column), its columns aligned by `alignments`
// (column 0 first; -1 leaves a column's alignment as the heading left it)
// and the feed's rows shown below. `afterRows`, when given, runs once the
// rows are in the grid and before row 1 is made current (where the fill
// reports its failures). Returns as PopulateFlexGrid does.
bool ShowRowsInGrid(FlexGrid& grid, std::unique_ptr<FlexGridModel::Feed> feed, const QStringList& fields,
                    const std::vector<int>& alignments, const std::function<void()>& afterRows = {});

// Sorts all data rows by the dates in `column`: ascending, unless the grid's
// last sort was a date sort (Tag names the grid's column count), in which
// case the direction flips. Blank cells come first in ascending order.
// Dates are compared by the value stored with the cell by PopulateFlexGrid;
// cells without one are read by dateFormat, then as ISO or month-name dates.
// On return `ascending` tells the new direction, the Tag is the column count
// and the code used ("09,03"), and the current column is the last column:
// callers save the current column before and restore it after.
void SortDate(FlexGrid& grid, int column, bool& ascending, const QString& dateFormat = QString());

// The heading-click rule.
enum class HeadingSortKind { Numeric, Text, Date };

// Kind of a heading: the shown heading, upper-cased, found in dateHeadings or
// numericHeadings (given upper-cased); anything else sorts as text.
HeadingSortKind ClassifyHeading(const QString& heading, const QStringList& dateHeadings,
                                const QStringList& numericHeadings);
// The sort code a heading click uses: the descending code (ascendingCode + 1)
// when the Tag says this column was last sorted with ascendingCode, else
// ascendingCode.
int NextHeadingSortCode(const QString& tag, int column, int ascendingCode);
// "cc,ss".
QString SortTag(int column, int code);
// Sorts by the grid's current column by the rule: numeric 3/4, text 7/8,
// dates through SortDate (the current column is kept). Writes the Tag.
// Returns true when the rows are now in ascending order.
bool SortByHeading(FlexGrid& grid, HeadingSortKind kind, const QString& dateFormat = QString());
// Where a sort arrow goes, in twips from the grid's top-left: 200 twips into
// the heading cell from its left, or 200 twips short of its right end
// (atRightEnd, for text columns), centred on the heading row.
QPoint SortArrowOffset(const FlexGrid& grid, int column, bool atRightEnd, int arrowHeight);
// Shows arrow over the heading of grid's current column, where
// SortArrowOffset puts it. The arrow's parent holds the grid (at any depth).
void ShowSortArrow(QWidget& arrow, const FlexGrid& grid, bool atRightEnd);

} // namespace Module1
