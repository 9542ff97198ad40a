#pragma once

#include "core/FillFailures.h"
#include "platform/FlexGridModel.h"

#include <QByteArrayView>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

class Database;
class DbError;
namespace GridCells {
enum class FieldKind;
class DateCells;
}
class QObject;
class Recordset;

// The rows of one query shown in a list grid without holding them: the
// feed keeps only the row ids of the result, in the order shown (8 bytes a
// row), and reads the cells of a block of rows when the grid needs them. The
// cells read exactly as PopulateFlexGrid (transactionLayout false) shows
// them: money as "#0.00", dates in the DateFormat setting with their stored
// value kept for the date sort, Yes/No as "True"/"False", the row number in
// column 0, and with markInactive the cells of a row whose "Active" is False
// in red. A value that cannot be shown as its column says is shown as
// stored and said as the fill says it (FillFailures), once, with the count
// of those the rows read until then held; a read or a sort that fails is
// said each time it fails, also after that. A column is aligned as the fill
// aligns it once a value of it (not Null) has been read: a column of
// nothing but Null keeps the grid's own alignment, as in the fill.
//
// The first rows are read at once with their cells, by the query itself
// limited to one block, so the grid shows its first screen for the price of
// that screen; the ids of the rest are read from the event loop a chunk at
// a time (the grid's row count grows as they come; the first ids are read
// again and checked, and a write between shows in the list).
//
// A sort is done by the database: the ids are read again under an ORDER BY
// of the sort key (the shown text compared as the grid compares it, or the
// stored date), then the keys of the sorts before it, then the query's own
// order, which is what a stable sort of the rows in memory gives. When the
// database gives that order without sorting the whole result (an index
// serves it), the first rows of the new order are read with their cells at
// once and the ids of the rest follow from the event loop, as on opening.
class QueryGridFeed : public FlexGridModel::Feed {
public:
    struct Query {
        QString table;          // one table; its rowid names a row
        QStringList columns;    // the select expressions, shown in this order
        QString where;          // the condition, without "Where" (may be empty)
        QVariantList params;    // bound to the ?s of `where`
        QString order;          // the result's own order (ORDER BY text)
    };
    // Rows read at once when the feed starts (with their cells: a screen),
    // and ids read per step afterwards.
    static constexpr int FirstChunk = FlexGridModel::FeedBlockRows;
    static constexpr int Chunk = 50000;

    // Runs the query for its first rows; throws DbError when it does not
    // run. db must outlive the feed.
    QueryGridFeed(Database& db, Query query, bool markInactive, const QString& dateFormat);
    ~QueryGridFeed() override;

    // The result's field names and declared types (as a Recordset's).
    int fieldCount() const { return static_cast<int>(m_names.size()); }
    QString fieldName(int index) const { return m_names.at(static_cast<size_t>(index)); }
    QString declaredType(int index) const { return m_types.at(static_cast<size_t>(index)); }
    // The field "Active" (with markInactive), or -1.
    int activeField() const { return m_activeField; }
    bool marksInactive() const { return m_markInactive; }

    // The ids after the first rows follow from the event loop and are
    // announced to `model` (which shows this feed).
    void start(FlexGridModel* model);
    bool complete() const { return !m_keys && !m_idsToOpen; }
    // Reads every id left at once.
    void readAllIds();

    int count() const override { return static_cast<int>(std::max(m_ids.size(), m_expected)); }
    void read(int first, int n, std::vector<Row>& out) override;
    bool sort(int col, int code, bool byDate) override;

private:
    struct SortKey {
        int col = 0;
        int code = 0;
        bool byDate = false;
        bool plain = false;   // byDate: every stored date is a plain yyyy-mm-dd
    };
    void readIds(int limit);
    void scheduleMore();
    void changedLater();
    // The ORDER BY text: the sorts (when sorted), then the query's own order.
    QString orderClause(bool sorted);
    // The query's SELECT of `what` in `order`.
    QString selectSql(const QString& what, const QString& order) const;
    // The row id and cells of the first FirstChunk rows in `order`.
    QString firstRowsSql(const QString& order) const;
    void takeFirstRows(Recordset& rs);
    bool inOrderAtOnce(const QString& sql);
    void openIds(bool afterFirstRows);
    void cellsOf(const Recordset& rs, Row& row, GridCells::DateCells& dates);
    // Gives the field's column its alignment, a value of it having been read.
    void alignAfterValue(int field);
    QString keyExpression(const SortKey& key) const;
    bool plainDates(int col) const;
    bool shownAsStored(int col) const;
    void ensureIds(size_t upTo);
    // The row number shown for a row id: its place in the query's own order.
    int rowNumberOf(qint64 id) const;
    // Says a value that cannot be shown as its column says as every list
    // says it (FillFailures): the first, with the count of those read until
    // it is said, once for the feed.
    void reportValue(const DbError& e, int line);
    // Says a read or a sort that failed, each time (those of one turn of the
    // event loop together, with their count).
    void reportFailure(const DbError& e, int line);
    void reportUndated(int col, const std::vector<qint64>& shownOrder);
    void ensureFunctions();

    Database& m_db;
    Query m_query;
    bool m_markInactive = false;
    QString m_dateFormat;
    std::vector<QString> m_names;
    std::vector<QString> m_types;
    std::vector<GridCells::FieldKind> m_kinds;         // what each field holds, by its declared type
    int m_activeField = -1;
    std::vector<char> m_valueRead;                     // a value (not Null) of each field has been shown

    std::vector<qint64> m_ids;                         // in the order shown
    size_t m_expected = 0;                             // rows a sort is reading (their count is known)
    std::vector<Row> m_firstRows;                      // read with the first ids, until the grid takes them
    bool m_idsToOpen = false;                          // more rows than the first: their ids are still to read
    std::unique_ptr<Recordset> m_keys;                 // ids still to read
    size_t m_recheck = 0, m_recheckEnd = 0;            // ids known before m_keys opened, read again and checked
    bool m_numbered = false;                           // sorted once: the places below are known
    std::vector<qint64> m_numberedIds;                 // the ids in the query's order, when it is by id
    std::vector<std::pair<qint64, int>> m_rowNumbers;  // else (id, place) by id
    std::vector<SortKey> m_sorts;                      // newest first
    QPointer<FlexGridModel> m_model;
    std::unique_ptr<QObject> m_context;                // owns the pending steps
    std::vector<std::pair<QString, bool>> m_plans;      // (first rows' SQL, in order at once)
    int m_number = 0;                                  // names the feed to the sort functions
    QString m_source;                                  // the list's query, as a failure names it
    FillFailures m_values;                             // values shown as stored, counted until said
    bool m_valuesReported = false;
    FillFailures m_failed; // reads and sorts failed, until said

    friend struct QueryGridFeedFunctions;
};
