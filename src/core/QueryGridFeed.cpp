#include "core/QueryGridFeed.h"

#include "core/DatabaseSchema.h"
#include "core/DateSortKeys.h"
#include "core/GridCells.h"

#include "platform/Database.h"
#include "platform/DbError.h"
#include "platform/FlexGrid.h"
#include "platform/Recordset.h"
#include "platform/RowOrder.h"
#include "platform/StoredValue.h"

#include <QObject>
#include <QRegularExpression>
#include <QTimer>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>

using namespace GridCells;

namespace {

int g_feedNumber = 0; // a plain count: the program reads its lists on one thread

// The feeds alive, by number: the sort functions name their feed by its
// number (they are made once per connection and outlive any one feed).
std::unordered_map<int, QueryGridFeed*>& liveFeeds()
{
    static std::unordered_map<int, QueryGridFeed*> feeds;
    return feeds;
}

QueryGridFeed* feedOf(sqlite3_value* number)
{
    const auto it = liveFeeds().find(sqlite3_value_int(number));
    return it == liveFeeds().end() ? nullptr : it->second;
}

// "expr as Name" -> "expr".
QString expressionOf(const QString& column)
{
    static const QRegularExpression alias(QStringLiteral("\\s+as\\s+\\w+\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString e = column;
    e.remove(alias);
    return e;
}

// One stored value read the way a Recordset reads a field, for the sort
// functions: the same texts, amounts and Yes/No values, the same DbError
// for a value that is not of its kind.
class StoredCell {
public:
    StoredCell(sqlite3_value* value, const QString& name) : m_value(value), m_name(name) {}

    bool isNull() const { return sqlite3_value_type(m_value) == SQLITE_NULL; }
    QString fieldName(int) const { return m_name; }
    // (What a sort cannot read is said by the read of the rows, not here.)
    QString source() const { return QString(); }
    QString text(int) const
    {
        switch (sqlite3_value_type(m_value)) {
        case SQLITE_NULL: return QString();
        case SQLITE_INTEGER: return QString::number(sqlite3_value_int64(m_value));
        case SQLITE_FLOAT: return QString::number(sqlite3_value_double(m_value), 'g', 15);
        default: return raw();
        }
    }
    QVariant value(int) const
    {
        switch (sqlite3_value_type(m_value)) {
        case SQLITE_NULL: return QVariant();
        case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_value_int64(m_value)));
        case SQLITE_FLOAT: return QVariant(sqlite3_value_double(m_value));
        case SQLITE_BLOB:
            return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(m_value)),
                                       sqlite3_value_bytes(m_value)));
        default: return QVariant(raw());
        }
    }
    Currency currency(int) const
    {
        switch (sqlite3_value_type(m_value)) {
        case SQLITE_NULL: return Currency::fromUnits(0);
        case SQLITE_INTEGER: return Currency::fromUnits(sqlite3_value_int64(m_value));
        case SQLITE_FLOAT:
            if (const auto n = StoredValue::wholeOfReal(sqlite3_value_double(m_value)))
                return Currency::fromUnits(*n);
            break;
        default:
            if (const auto n = StoredValue::wholeOfText(raw()))
                return Currency::fromUnits(*n);
            break;
        }
        throw StoredValue::mismatch(QStringLiteral("an amount of money"), m_name, QString());
    }

private:
    QString raw() const
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(m_value)),
                                 sqlite3_value_bytes(m_value));
    }
    sqlite3_value* m_value;
    QString m_name;
};

bool isAscii(const unsigned char* p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i] >= 0x80)
            return false;
    return true;
}

// The grid's text comparison (FlexGrid::compareForSort) as an SQLite
// collation; the sort code comes as the collation's data. Plain ASCII texts
// are compared as the grid compares them without being converted.
int compareCells(void* codeData, int na, const void* a, int nb, const void* b)
{
    const int code = static_cast<int>(reinterpret_cast<quintptr>(codeData));
    const auto* pa = static_cast<const unsigned char*>(a);
    const auto* pb = static_cast<const unsigned char*>(b);
    const bool text = code >= FlexGrid::SortStringNoCaseAscending;
    if (text && isAscii(pa, na) && isAscii(pb, nb)) {
        const int n = std::min(na, nb);
        for (int i = 0; i < n; ++i) {
            const int ca = (pa[i] >= 'A' && pa[i] <= 'Z') ? pa[i] + 32 : pa[i];
            const int cb = (pb[i] >= 'A' && pb[i] <= 'Z') ? pb[i] + 32 : pb[i];
            if (ca != cb)
                return ca < cb ? -1 : 1;
        }
        if (na != nb)
            return na < nb ? -1 : 1;
        if (code == FlexGrid::SortStringNoCaseAscending)
            return 0;
        const int c = std::memcmp(pa, pb, static_cast<size_t>(n));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const QString sa = QString::fromUtf8(static_cast<const char*>(a), na);
    const QString sb = QString::fromUtf8(static_cast<const char*>(b), nb);
    const int c = FlexGrid::compareForSort(sa, sb, code);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

const char* collationFor(int code)
{
    switch (code) {
    case FlexGrid::SortGenericAscending:
    case FlexGrid::SortGenericDescending: return "qv_grid_generic";
    case FlexGrid::SortStringNoCaseAscending:
    case FlexGrid::SortStringNoCaseDescending: return "qv_grid_nocase";
    default: return "qv_grid_text";
    }
}

// The numbers of a list's first rows recur in every list (each opening and
// each sort shows them again): their texts are made once and shared.
QString rowNumberText(int n)
{
    constexpr int Kept = 1024;
    if (n < 1 || n > Kept)
        return QString::number(n);
    // One table for the run: the program reads its lists on one thread.
    static std::vector<QString> texts(Kept + 1);
    QString& t = texts[static_cast<size_t>(n)];
    if (t.isNull())
        t = QString::number(n);
    return t;
}

} // namespace

// The SQL functions of one feed: the shown text of a cell, its number and
// its date, for the ORDER BY of a sort; and the reading of its ids from the
// event loop.
struct QueryGridFeedFunctions {
    // The ids still to read, read from the event loop a chunk at a time.
    // The steps of one chain of reads run in a context object of their own
    // under the feed's: a new chain (a sort) ends the one before it, whose
    // pending step is then never run.
    // How long the reading of a whole sorted order waits after the ids of
    // its first screen, so that the screen is painted first.
    static constexpr int AfterScreenMs = 30;

    static void start(QueryGridFeed& feed, int delayMs)
    {
        if (feed.complete())
            return;
        const QString name = QStringLiteral("reading");
        delete feed.m_context->findChild<QObject*>(name, Qt::FindDirectChildrenOnly);
        auto* chain = new QObject(feed.m_context.get());
        chain->setObjectName(name);
        step(feed, chain, delayMs);
    }

    static void step(QueryGridFeed& feed, QObject* chain, int delayMs)
    {
        QTimer::singleShot(delayMs, chain, [&feed, chain] {
            feed.readIds(QueryGridFeed::Chunk);
            if (feed.m_model)
                feed.m_model->feedGrew();
            if (feed.complete())
                chain->deleteLater();
            else
                step(feed, chain, 0);
        });
    }

    // The text a cell of column col shows of a stored value, as the list
    // shows it; a date's stored text into `key` (when given).
    static QString shown(QueryGridFeed& feed, int col, sqlite3_value* value, QString* key = nullptr)
    {
        if (col == 0)
            return rowNumberText(feed.rowNumberOf(sqlite3_value_int64(value)));
        const int field = col - 1;
        if (field < 0 || field >= feed.fieldCount() || sqlite3_value_type(value) == SQLITE_NULL)
            return QString();
        const StoredCell cell(value, feed.fieldName(field));
        try {
            DateCells dates(feed.m_dateFormat);
            return cellText(cell, 0, feed.m_kinds[static_cast<size_t>(field)], dates, nullptr, key);
        } catch (const DbError&) {
            return cell.text(0);
        }
    }

    // qv_grid_undated(feed, column, value): 1 when a date sort finds the
    // cell a text that is no date (DateSortKeys), else 0.
    static void undated(sqlite3_context* context, int, sqlite3_value** args)
    {
        QueryGridFeed* feed = feedOf(args[0]);
        if (!feed) {
            sqlite3_result_int(context, 0);
            return;
        }
        QString key;
        const QString text = shown(*feed, sqlite3_value_int(args[1]), args[2], &key);
        sqlite3_result_int(context, DateSortKeys::undated(text, key, feed->m_dateFormat) ? 1 : 0);
    }

    // qv_grid_cell(feed, column, value): the text shown.
    static void cell(sqlite3_context* context, int, sqlite3_value** args)
    {
        QueryGridFeed* feed = feedOf(args[0]);
        if (!feed) {
            sqlite3_result_null(context);
            return;
        }
        const QByteArray utf8 = shown(*feed, sqlite3_value_int(args[1]), args[2]).toUtf8();
        sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }

    // qv_grid_num(feed, column, value): the exact number the shown text
    // reads as, as every list's numeric sort reads it (RowOrder's key, its
    // bytes compared); Null for no number, before every number.
    static void number(sqlite3_context* context, int, sqlite3_value** args)
    {
        QueryGridFeed* feed = feedOf(args[0]);
        if (!feed) {
            sqlite3_result_null(context);
            return;
        }
        const QByteArray key = RowOrder::numericKey(shown(*feed, sqlite3_value_int(args[1]), args[2]));
        if (key.isNull())
            sqlite3_result_null(context);
        else
            sqlite3_result_blob(context, key.constData(), int(key.size()), SQLITE_TRANSIENT);
    }

    // qv_grid_day(feed, value): the day of a stored date.
    static void day(sqlite3_context* context, int, sqlite3_value** args)
    {
        QueryGridFeed* feed = feedOf(args[0]);
        if (!feed || sqlite3_value_type(args[1]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
        const QString stored = StoredCell(args[1], QString()).text(0).trimmed();
        if (const auto day = DateSortKeys::dayOf(stored, stored, feed->m_dateFormat))
            sqlite3_result_int64(context, *day);
        else
            sqlite3_result_null(context);
    }
};

QueryGridFeed::QueryGridFeed(Database& db, Query query, bool markInactive, const QString& dateFormat)
    : m_db(db), m_query(std::move(query)), m_markInactive(markInactive), m_dateFormat(dateFormat),
      m_context(std::make_unique<QObject>())
{
    // The first rows with their cells, straight from the query: all the
    // first screen needs. The ids of the rest follow from the event loop.
    Recordset rs = m_db.query(firstRowsSql(orderClause(false)), m_query.params);
    // (The fields are known before the first row is looked at.)
    const QStringList names = rs.fieldNames();
    for (int i = 1; i < rs.fieldCount(); ++i) {
        m_names.push_back(names.value(i));
        m_types.push_back(rs.declaredType(i));
        m_kinds.push_back(kindOf(m_types.back()));
    }
    m_valueRead.assign(m_kinds.size(), 0);
    if (m_markInactive) {
        for (int i = 0; i < fieldCount() && m_activeField < 0; ++i)
            if (m_names[static_cast<size_t>(i)].compare(QLatin1String("Active"), Qt::CaseInsensitive) == 0)
                m_activeField = i;
    }
    m_source = selectSql(m_query.columns.join(QStringLiteral(", ")), m_query.order);
    m_number = ++g_feedNumber;
    liveFeeds()[m_number] = this;
    takeFirstRows(rs);
}

QueryGridFeed::~QueryGridFeed()
{
    liveFeeds().erase(m_number);
    m_context.reset();
    m_keys.reset();
}

// The sort functions and collations, made once on a connection and kept
// while it is open (making them again, or taking them away, would make
// SQLite prepare every statement of the connection anew).
void QueryGridFeed::ensureFunctions()
{
    try {
        // Prepared once and kept by the connection's statement cache while
        // the functions are there.
        m_db.scalar(QStringLiteral("SELECT qv_grid_day(0, NULL)"));
        return;
    } catch (const DbError&) {
        // Not made on this connection yet.
    }
    sqlite3* h = m_db.handle();
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(h, "qv_grid_cell", 3, flags, nullptr, &QueryGridFeedFunctions::cell, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(h, "qv_grid_num", 3, flags, nullptr, &QueryGridFeedFunctions::number, nullptr,
                               nullptr, nullptr);
    sqlite3_create_function_v2(h, "qv_grid_day", 2, flags, nullptr, &QueryGridFeedFunctions::day, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(h, "qv_grid_undated", 3, flags, nullptr, &QueryGridFeedFunctions::undated, nullptr,
                               nullptr, nullptr);
    // The collations hold no state: the same ones serve every feed.
    for (int code : {int(FlexGrid::SortGenericAscending), int(FlexGrid::SortStringNoCaseAscending),
                     int(FlexGrid::SortStringAscending)})
        sqlite3_create_collation_v2(h, collationFor(code), SQLITE_UTF8,
                                    reinterpret_cast<void*>(static_cast<quintptr>(code)), &compareCells, nullptr);
}

QString QueryGridFeed::keyExpression(const SortKey& key) const
{
    const QString value = key.col == 0 ? m_query.table + QStringLiteral(".rowid")
                                       : expressionOf(m_query.columns.value(key.col - 1));
    const bool descending = key.code % 2 == 0;
    QString e;
    if (key.byDate && key.plain)
        e = value;   // plain stored dates sort as their text, by the database's own order (and index)
    else if (key.byDate)
        e = QStringLiteral("qv_grid_day(%1, %2)").arg(m_number).arg(value);
    else if (key.code == FlexGrid::SortNumericAscending || key.code == FlexGrid::SortNumericDescending)
        e = QStringLiteral("qv_grid_num(%1, %2, %3)").arg(m_number).arg(key.col).arg(value);
    else if (shownAsStored(key.col))
        // The cell shows the stored text itself: compared as it is, without
        // making each row's text again (a sort of a long list by name).
        e = QStringLiteral("coalesce(%1, '') COLLATE %2").arg(value, QString::fromLatin1(collationFor(key.code)));
    else
        e = QStringLiteral("qv_grid_cell(%1, %2, %3) COLLATE %4")
                .arg(m_number)
                .arg(key.col)
                .arg(value, QString::fromLatin1(collationFor(key.code)));
    return descending ? e + QStringLiteral(" DESC") : e;
}

// Whether column col is a stored text column shown as it is stored: a
// column of the table (not an expression) whose declared type gives it text
// affinity, so every value is Null or text, and which is no amount, date or
// Yes/No. Its shown text is the stored text, or empty for Null.
bool QueryGridFeed::shownAsStored(int col) const
{
    static const QRegularExpression identifier(QStringLiteral("^\\w+$"));
    if (col < 1 || col > fieldCount() || m_kinds.at(static_cast<size_t>(col - 1)) != FieldKind::Other)
        return false;
    if (!identifier.match(expressionOf(m_query.columns.value(col - 1))).hasMatch())
        return false;
    const QString type = declaredType(col - 1).toUpper();
    return !type.contains(QLatin1String("INT"))
        && (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB"))
            || type.contains(QLatin1String("TEXT")));
}

// Whether every stored value of a column is Null or a plain "yyyy-mm-dd":
// then ordering by the stored text is ordering by the day, and the
// database can use its index. Asked at every sort (a write may have changed
// the answer); on Trans.TransDate a partial index of the dates that are not
// plain answers it at once.
bool QueryGridFeed::plainDates(int col) const
{
    static const QRegularExpression identifier(QStringLiteral("^\\w+$"));
    const QString e = col > 0 ? expressionOf(m_query.columns.value(col - 1)) : QString();
    if (!identifier.match(e).hasMatch())
        return false;
    return !m_db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                            .arg(m_query.table, DatabaseSchema::notPlainDate(e)))
                .isValid();
}

QString QueryGridFeed::orderClause(bool sorted)
{
    QStringList order;
    if (sorted && !m_sorts.empty()) {
        bool functions = false;
        for (SortKey& key : m_sorts) {
            if (key.byDate)
                key.plain = plainDates(key.col);
            functions = functions || !(key.byDate && key.plain);
        }
        if (functions)
            ensureFunctions();
        for (const SortKey& key : m_sorts)
            order << keyExpression(key);
    }
    if (!m_query.order.isEmpty())
        order << m_query.order;
    return order.join(QStringLiteral(", "));
}

QString QueryGridFeed::selectSql(const QString& what, const QString& order) const
{
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(what, m_query.table);
    if (!m_query.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + m_query.where;
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    return sql;
}

QString QueryGridFeed::firstRowsSql(const QString& order) const
{
    return selectSql(QStringLiteral("%1.rowid, %2").arg(m_query.table, m_query.columns.join(QStringLiteral(", "))),
                     order)
        + QStringLiteral(" LIMIT %1").arg(FirstChunk);
}

void QueryGridFeed::takeFirstRows(Recordset& rs)
{
    DateCells dates(m_dateFormat);
    m_ids.reserve(m_ids.size() + FirstChunk);
    m_firstRows.reserve(FirstChunk);
    try {
        for (; !rs.eof(); rs.next()) {
            const qint64 id = rs.integer(0);
            m_ids.push_back(id);
            Row row;
            row.text.resize(static_cast<size_t>(fieldCount() + 1));
            row.text[0] = rowNumberText(m_numbered ? rowNumberOf(id) : static_cast<int>(m_ids.size()));
            cellsOf(rs, row, dates);
            m_firstRows.push_back(std::move(row));
        }
        m_idsToOpen = m_ids.size() == static_cast<size_t>(FirstChunk);
    } catch (const DbError& e) {
        // The rows read so far stay; the failure is said once.
        reportFailure(e, 7);
    }
}

// Whether the database gives the first rows in this order without sorting
// the whole result first (an index serves the order, at least its first
// key): then reading them with their cells costs no more than the screen.
bool QueryGridFeed::inOrderAtOnce(const QString& sql)
{
    // Kept per order for the list's life: a plan changes with the schema,
    // not with the rows, and a stale answer costs time, never the order.
    for (const auto& [known, atOnce] : m_plans)
        if (known == sql)
            return atOnce;
    bool atOnce = true;
    for (Recordset plan = m_db.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, m_query.params); !plan.eof();
         plan.next())
        if (plan.text(3).startsWith(QLatin1String("USE TEMP B-TREE FOR ORDER BY")))
            atOnce = false;
    m_plans.emplace_back(sql, atOnce);
    return atOnce;
}

void QueryGridFeed::openIds(bool afterFirstRows)
{
    const QString sql = selectSql(m_query.table + QStringLiteral(".rowid"), orderClause(true));
    m_keys.reset();
    if (afterFirstRows) {
        // The ids read with the first rows come again first: they are checked.
        m_recheck = 0;
        m_recheckEnd = m_ids.size();
    } else {
        m_ids.clear();
        m_recheck = m_recheckEnd = 0;
    }
    m_keys = std::make_unique<Recordset>(m_db.query(sql, m_query.params));
}

void QueryGridFeed::readIds(int limit)
{
    if (m_idsToOpen) {
        m_idsToOpen = false;
        try {
            openIds(true);
        } catch (const DbError& e) {
            reportFailure(e, 7);
            return;
        }
    }
    if (!m_keys)
        return;
    bool firstChanged = false;
    try {
        for (int i = 0; i < limit && !m_keys->eof(); m_keys->next()) {
            const qint64 id = m_keys->integer(0);
            if (m_recheck < m_recheckEnd) {
                // A write between the first rows and this read moved them.
                if (m_ids[m_recheck] != id) {
                    m_ids[m_recheck] = id;
                    firstChanged = true;
                }
                ++m_recheck;
                continue;
            }
            m_ids.push_back(id);
            ++i;
        }
        if (m_keys->eof()) {
            m_keys.reset();
            if (m_recheck < m_recheckEnd) {
                m_ids.resize(m_recheck);
                firstChanged = true;
            }
        }
    } catch (const DbError& e) {
        // The rows read so far stay; the failure is said once.
        m_keys.reset();
        reportFailure(e, 7);
    }
    if (firstChanged) {
        m_firstRows.clear();
        changedLater();
    }
    if (!m_keys && m_expected != 0) {
        const bool changed = m_expected != m_ids.size();
        m_expected = 0;
        if (changed)
            changedLater();
    }
}

// The model is told from the event loop, not from inside the read that
// found the change (which may be the model's own call).
void QueryGridFeed::changedLater()
{
    if (m_model)
        QTimer::singleShot(0, m_context.get(), [this] {
            if (m_model)
                m_model->feedChanged();
        });
}

void QueryGridFeed::scheduleMore()
{
    QueryGridFeedFunctions::start(*this, 0);
}

void QueryGridFeed::ensureIds(size_t upTo)
{
    if (!complete() && upTo > m_ids.size())
        readIds(static_cast<int>(std::min<size_t>(upTo - m_ids.size(), std::numeric_limits<int>::max())));
}

void QueryGridFeed::start(FlexGridModel* model)
{
    m_model = model;
    for (size_t j = 0; j < m_valueRead.size(); ++j)
        if (m_valueRead[j])
            alignAfterValue(static_cast<int>(j));
    scheduleMore();
}

void QueryGridFeed::readAllIds()
{
    readIds(std::numeric_limits<int>::max());
    if (m_model)
        m_model->feedGrew();
}

int QueryGridFeed::rowNumberOf(qint64 id) const
{
    if (!m_numberedIds.empty()) {
        auto it = std::lower_bound(m_numberedIds.begin(), m_numberedIds.end(), id);
        return (it != m_numberedIds.end() && *it == id) ? static_cast<int>(it - m_numberedIds.begin()) + 1 : 0;
    }
    auto it = std::lower_bound(m_rowNumbers.begin(), m_rowNumbers.end(), std::make_pair(id, 0));
    return (it != m_rowNumbers.end() && it->first == id) ? it->second : 0;
}

bool QueryGridFeed::sort(int col, int code, bool byDate)
{
    if (col < 0 || col > fieldCount())
        return false;
    // While the ids of a sorted list are still being read, their count is
    // known already: a new sort need not read the old order to its end.
    const bool partial = m_numbered && m_expected != 0 && !complete();
    if (!partial)
        readAllIds();
    const size_t count = partial ? m_expected : m_ids.size();
    if (m_sorts.empty() && !m_numbered) {
        // The row numbers stay with their rows: each row keeps its place in
        // the query's own order. When that order is the ids' own (the whole
        // table as stored), a row's place is found among the ids themselves.
        m_numbered = true;
        const bool byId = m_query.order.compare(m_query.table + QStringLiteral(".rowid"), Qt::CaseInsensitive) == 0
            || std::is_sorted(m_ids.begin(), m_ids.end());
        if (byId) {
            m_numberedIds = std::exchange(m_ids, {});
        } else {
            m_rowNumbers.reserve(m_ids.size());
            for (size_t i = 0; i < m_ids.size(); ++i)
                m_rowNumbers.emplace_back(m_ids[i], static_cast<int>(i) + 1);
            std::sort(m_rowNumbers.begin(), m_rowNumbers.end());
        }
    }
    const std::vector<SortKey> before = m_sorts;
    // The rows as shown, put back when the sort fails (unsorted and numbered
    // by id, they are the numbered ids).
    std::vector<qint64> shown = std::exchange(m_ids, {});
    // A later sort on a column makes its earlier ones by the same comparison
    // meaningless (either direction). One by another comparison still
    // orders the rows the new one finds equal ("Apple" and "apple" without
    // regard to case keep the order a case-sensitive sort gave them).
    const auto sameComparison = [&](const SortKey& k) {
        return k.col == col && k.byDate == byDate && (k.code + 1) / 2 == (code + 1) / 2;
    };
    m_sorts.erase(std::remove_if(m_sorts.begin(), m_sorts.end(), sameComparison), m_sorts.end());
    m_sorts.insert(m_sorts.begin(), SortKey{col, code, byDate});
    m_firstRows.clear();
    try {
        const QString order = orderClause(true);
        if (byDate && !m_sorts.front().plain)
            reportUndated(col, shown.empty() ? m_numberedIds : shown);
        const QString first = firstRowsSql(order);
        if (count > static_cast<size_t>(FirstChunk) && inOrderAtOnce(first)) {
            // The first rows in the new order with their cells, as when the
            // list opened; the ids of the rest follow from the event loop.
            Recordset rs = m_db.query(first, m_query.params);
            m_keys.reset();
            m_ids.clear();
            m_recheck = m_recheckEnd = 0;
            takeFirstRows(rs);
            m_expected = m_idsToOpen ? count : 0;
            if (m_ids.size() != count && !m_idsToOpen)
                changedLater();
            scheduleMore();
            return true;
        }
        if (count > static_cast<size_t>(FirstChunk)) {
            // The database sorts the whole result for this order, but the
            // first screen needs only its first rows: their ids come from
            // the same order limited to them, which the database finds in
            // one pass keeping no more rows than that, and their cells are
            // read by id as the grid asks for them. The whole order is read
            // from the event loop once the screen is shown, or at once when
            // rows past the first are asked for.
            Recordset rs = m_db.query(selectSql(m_query.table + QStringLiteral(".rowid"), order)
                                          + QStringLiteral(" LIMIT %1").arg(FirstChunk),
                                      m_query.params);
            m_keys.reset();
            m_ids.clear();
            m_recheck = m_recheckEnd = 0;
            for (; !rs.eof(); rs.next())
                m_ids.push_back(rs.integer(0));
            m_idsToOpen = m_ids.size() == static_cast<size_t>(FirstChunk);
            m_expected = m_idsToOpen ? count : 0;
            if (m_ids.size() != count && !m_idsToOpen)
                changedLater();
            QueryGridFeedFunctions::start(*this, QueryGridFeedFunctions::AfterScreenMs);
            return true;
        }
        openIds(false);
    } catch (const DbError& e) {
        m_keys.reset();
        reportFailure(e, 7);
        m_sorts = before;
        m_ids = (shown.empty() && count > 0) ? m_numberedIds : std::move(shown);
        if (partial) {
            // The rest of the order before is read again, from the rows shown.
            m_idsToOpen = true;
            m_expected = count;
        }
        return false;
    }
    // The first rows now, the rest as they are needed or from the event
    // loop; the count stays as it was meanwhile.
    m_expected = count;
    readIds(FirstChunk);
    scheduleMore();
    return true;
}

// Says the cells of column col that a date sort finds no date, as every
// list says them (DateSortKeys): how many, and the first in the order shown.
void QueryGridFeed::reportUndated(int col, const std::vector<qint64>& shownOrder)
{
    ensureFunctions();
    const QString value =
        col == 0 ? m_query.table + QStringLiteral(".rowid") : expressionOf(m_query.columns.value(col - 1));
    QString sql = QStringLiteral("SELECT %1.rowid, qv_grid_cell(%2, %3, %4) FROM %1 WHERE ")
                      .arg(m_query.table)
                      .arg(m_number)
                      .arg(col)
                      .arg(value);
    if (!m_query.where.isEmpty())
        sql += QStringLiteral("(") + m_query.where + QStringLiteral(") AND ");
    sql += QStringLiteral("qv_grid_undated(%1, %2, %3)").arg(m_number).arg(col).arg(value);
    std::unordered_map<qint64, QString> undated;
    for (Recordset rs = m_db.query(sql, m_query.params); !rs.eof(); rs.next())
        undated.emplace(rs.integer(0), rs.text(1));
    if (undated.empty())
        return;
    QString first = undated.begin()->second;
    for (qint64 id : shownOrder) {
        const auto it = undated.find(id);
        if (it != undated.end()) {
            first = it->second;
            break;
        }
    }
    DateSortKeys::reportUndated(static_cast<int>(undated.size()), first.trimmed());
}

void QueryGridFeed::read(int first, int n, std::vector<Row>& out)
{
    if (first == 0 && n > 0 && static_cast<size_t>(n) <= m_firstRows.size()) {
        // The first rows, read with the query's first step, are handed over once.
        out = std::exchange(m_firstRows, {});
        out.resize(static_cast<size_t>(n));
        return;
    }
    m_firstRows.clear();
    out.assign(static_cast<size_t>(std::max(n, 0)), Row());
    ensureIds(static_cast<size_t>(std::max(first + n, 0)));
    const int cols = fieldCount() + 1;
    std::unordered_map<qint64, size_t> slot;
    QVariantList ids;
    for (int i = 0; i < n && static_cast<size_t>(first + i) < m_ids.size(); ++i) {
        const qint64 id = m_ids[static_cast<size_t>(first + i)];
        slot.emplace(id, static_cast<size_t>(i));
        ids << QVariant(qlonglong(id));
        Row& row = out[static_cast<size_t>(i)];
        row.text.resize(static_cast<size_t>(cols));
        row.text[0] = rowNumberText(m_numbered ? rowNumberOf(id) : first + i + 1);
    }
    if (ids.isEmpty())
        return;
    QStringList marks;
    for (int i = 0; i < ids.size(); ++i)
        marks << QStringLiteral("?");
    const QString sql = QStringLiteral("SELECT %1.rowid, %2 FROM %1 WHERE %1.rowid IN (%3)")
                            .arg(m_query.table, m_query.columns.join(QStringLiteral(", ")),
                                 marks.join(QLatin1Char(',')));
    DateCells dates(m_dateFormat);
    try {
        for (Recordset rs = m_db.query(sql, ids); !rs.eof(); rs.next()) {
            auto it = slot.find(rs.integer(0));
            if (it != slot.end())
                cellsOf(rs, out[it->second], dates);
        }
    } catch (const DbError& e) {
        reportFailure(e, 7);
    }
}

void QueryGridFeed::alignAfterValue(int field)
{
    const int alignment = columnAlignment(m_kinds[static_cast<size_t>(field)], m_names[static_cast<size_t>(field)]);
    if (m_model && alignment >= 0)
        m_model->setColAlignment(field + 1, alignment);
}

// The cells of the row rs is on (its fields after the row id in field 0),
// shown as the list shows them.
void QueryGridFeed::cellsOf(const Recordset& rs, Row& row, DateCells& dates)
{
    // Each value is fetched once and read by its kind; a value of another
    // kind than its column's is read as the Recordset reads it (and refused
    // as it refuses it).
    bool inactive = false;
    if (m_activeField >= 0) {
        try {
            inactive = !rs.isNull(m_activeField + 1) && !rs.boolean(m_activeField + 1);
        } catch (const DbError& e) {
            reportValue(e, 75);
        }
    }
    static const QColor red = FlexGrid::fromOleColor(255);
    // A red row has an extra for every cell, any other row one for each date.
    row.extras.reserve(inactive ? m_kinds.size()
                                : static_cast<size_t>(std::count(m_kinds.begin(), m_kinds.end(), FieldKind::Date)));
    for (int j = 0; j < fieldCount(); ++j) {
        const int f = j + 1;
        const size_t col = static_cast<size_t>(j + 1);
        QString key;   // a date's stored value, kept for the date sort
        const FieldKind kind = m_kinds[static_cast<size_t>(j)];
        try {
            // (A Null of other fields reads as no text, which the cell
            // already has; only a red row marks its cells.)
            if ((kind != FieldKind::Other || inactive) && rs.isNull(f))
                continue;
            row.text[col] = cellText(rs, f, kind, dates, nullptr, &key);
            if (!m_valueRead[col - 1] && !rs.isNull(f)) {
                m_valueRead[col - 1] = 1;
                alignAfterValue(j);
            }
        } catch (const DbError& e) {
            // Shown as stored, never left out; said once.
            reportValue(e, 7);
            row.text[col] = rs.text(f);
        }
        if (!inactive && key.isNull())
            continue;
        FlexGridModel::CellExtra& extra = row.extras.emplace_back();
        extra.col = j + 1;
        if (!key.isNull()) {
            extra.key = std::move(key);
            extra.hasKey = true;
        }
        if (inactive)
            extra.foreColor = red;
    }
}

void QueryGridFeed::reportValue(const DbError& e, int line)
{
    if (m_valuesReported)
        return;
    // What the rows read until the report is said are counted with it, as a
    // fill counts its values: said once, from the event loop (a read may run
    // while the grid paints), as every list says it. A value read again
    // (the grid reads its rows again as it scrolls) is not said again.
    m_values.add(FillFailures::numberOf(e), e.description(), m_source, line);
    if (m_values.count() > 1)
        return;
    QTimer::singleShot(0, m_context.get(), [this] {
        m_valuesReported = true;
        m_values.report(false);
    });
}

void QueryGridFeed::reportFailure(const DbError& e, int line)
{
    // Each read or sort that fails is said, after the bad values that may
    // have been said before it: the failures of one turn of the event loop
    // together, with their count.
    m_failed.add(FillFailures::numberOf(e), e.description(), e.context(), line);
    if (m_failed.count() > 1)
        return;
    QTimer::singleShot(0, m_context.get(), [this] {
        const FillFailures failed = std::exchange(m_failed, FillFailures());
        failed.report(false);
    });
}
