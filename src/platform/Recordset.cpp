/*
 * Steps one prepared SQLite statement forward and converts the columns of the row it stands on.
 * The constructor takes the first step, so the end flag is right before a caller first asks;
 * next() and fetchAll() take the later ones through step(). Reads by name resolve to an index and
 * go on to the index form, which checks the index and the row before it reads from SQLite. Looking
 * at a row or at the end sets m_looked, which next() consults. The statement goes back through
 * release(): on destruction, on move assignment, or as soon as a step fails.
 */
#include "platform/Recordset.h"

#include "platform/DateText.h"
#include "platform/DbError.h"
#include "platform/StatementCache.h"
#include "platform/StoredValue.h"
#include "platform/TextPool.h"

#include <sqlite3.h>

namespace {

QString columnText(sqlite3_stmt* stmt, int index)
{
    // The text is asked for before its length, because the call may convert the value to UTF-8 and
    // the count must be that of the converted bytes. Passing the length keeps text with an
    // embedded NUL whole.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
    const int bytes = sqlite3_column_bytes(stmt, index);
    return QString::fromUtf8(data, bytes);
}

} // namespace

Recordset::Recordset() = default;

Recordset::Recordset(std::shared_ptr<StatementCache> cache, const QString& sql, sqlite3_stmt* stmt)
    : m_cache(std::move(cache)), m_sql(sql), m_stmt(stmt)
{
    m_columns = sqlite3_column_count(m_stmt);
    // The destructor does not run for a constructor that throws, so the statement is given back
    // here. When step() has already released it, the second release() finds a null pointer and
    // does nothing.
    try {
        step();
    } catch (...) {
        release();
        throw;
    }
    // m_empty is settled by the first step and stays, while m_eof changes later: after a loop over
    // three rows eof() is true and isEmpty() is still false.
    m_empty = m_eof;
    m_fresh = !m_eof;
}

// Leaves the source ended, empty and without columns. Its m_stmt must become null, or both
// destructors would give the same statement back.
Recordset::Recordset(Recordset&& other) noexcept
    : m_cache(std::move(other.m_cache)), m_sql(std::move(other.m_sql)), m_stmt(other.m_stmt),
      m_eof(other.m_eof), m_empty(other.m_empty), m_fresh(other.m_fresh), m_looked(other.m_looked),
      m_columns(other.m_columns), m_names(std::move(other.m_names)), m_folded(std::move(other.m_folded))
{
    other.m_stmt = nullptr;
    other.m_eof = true;
    other.m_empty = true;
    other.m_fresh = false;
    other.m_columns = 0;
}

Recordset& Recordset::operator=(Recordset&& other) noexcept
{
    if (this != &other) {
        // The old statement goes first, while m_cache and m_sql are still its own: release() needs
        // both to return it.
        release();
        m_cache = std::move(other.m_cache);
        m_sql = std::move(other.m_sql);
        m_stmt = other.m_stmt;
        m_eof = other.m_eof;
        m_empty = other.m_empty;
        m_fresh = other.m_fresh;
        m_looked = other.m_looked;
        m_columns = other.m_columns;
        m_names = std::move(other.m_names);
        m_folded = std::move(other.m_folded);
        other.m_stmt = nullptr;
        other.m_eof = true;
        other.m_empty = true;
        other.m_fresh = false;
        other.m_columns = 0;
    }
    return *this;
}

Recordset::~Recordset()
{
    release();
}

void Recordset::release()
{
    // The cache gets the statement together with the SQL text it was prepared from; without a
    // cache it is finalized here. Clearing the pointer makes a further call do nothing.
    if (m_stmt) {
        if (m_cache)
            m_cache->release(m_sql, m_stmt);
        else
            sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

void Recordset::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        m_eof = false;
        return;
    }
    // Set before the error is examined, so that a recordset whose step threw reads as ended and
    // offers no row.
    m_eof = true;
    if (rc != SQLITE_DONE) {
        sqlite3* db = sqlite3_db_handle(m_stmt);
        // Code and message are copied before the statement is released, since they belong to the
        // connection and a later call on it can replace them.
        const int code = sqlite3_extended_errcode(db);
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        // Nothing more can be read; give the statement back at once.
        const int columns = m_columns;
        release();
        m_columns = columns;
        throw DbError::fromSqlite(code, message, m_sql);
    }
    // At the end: the statement holds no lock any longer, and its field
    // names stay readable.
    sqlite3_reset(m_stmt);
}

bool Recordset::connectionClosed() const
{
    // False without a statement or a cache; m_eof alone then says whether there is a row.
    return m_stmt && m_cache && !m_cache->isOpen();
}

bool Recordset::eof() const
{
    m_looked = true;
    return m_eof || connectionClosed();
}

bool Recordset::isEmpty() const
{
    m_looked = true;
    return m_empty;
}

bool Recordset::next()
{
    // A query without rows is never fresh, so next() on it skips this error and returns false.
    if (m_fresh && !m_looked) {
        DbError e(DbError::NoCurrentRecord,
                  QStringLiteral("next() was called on a new recordset before its first row was read; "
                                 "a new recordset already stands on its first row "
                                 "(loop with: for (; !rs.eof(); rs.next()))."));
        e.setContext(m_sql);
        throw e;
    }
    m_fresh = false;
    // A closed connection ends the recordset for good, since m_eof stays set.
    if (connectionClosed())
        m_eof = true;
    // step() has reset the statement at its end, and stepping it again would run the query from
    // the start. Further calls therefore return false without reaching SQLite.
    if (m_eof)
        return false;
    step();
    return !m_eof;
}

int Recordset::fieldCount() const
{
    return m_columns;
}

QString Recordset::fieldName(int index) const
{
    checkIndex(index);
    return fieldNames().at(index);
}

QStringList Recordset::fieldNames() const
{
    // The list is filled once, when its size differs from the column count, and then outlives the
    // statement: names read before a failed step stay available after it.
    if (m_names.size() != m_columns) {
        m_names.clear();
        m_folded.clear();
        m_names.reserve(m_columns);
        for (int i = 0; i < m_columns; ++i)
            m_names.append(m_stmt ? QString::fromUtf8(sqlite3_column_name(m_stmt, i)) : QString());
    }
    return m_names;
}

int Recordset::fieldIndex(const QString& name) const
{
    // Called for its effect of filling m_names. The folded list is built in the same order, so a
    // position in one fits the other. Of names equal but for case the first wins: with the fields
    // ID, Name, id a search for "Id" gives 0.
    fieldNames();
    // Folded when a field is first looked up by name.
    if (m_folded.size() != m_names.size()) {
        m_folded.clear();
        m_folded.reserve(m_names.size());
        for (const QString& n : std::as_const(m_names))
            m_folded.append(n.toCaseFolded());
    }
    return m_folded.indexOf(name.toCaseFolded());
}

int Recordset::indexOf(const QString& name) const
{
    const int index = fieldIndex(name);
    if (index < 0) {
        DbError e(DbError::ItemNotFound,
                  QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                                 "name or ordinal: '%1'.")
                      .arg(name));
        e.setContext(m_sql);
        throw e;
    }
    return index;
}

void Recordset::checkIndex(int index) const
{
    // SQLite leaves the result for a column out of range undefined, so the bounds are tested here.
    // The test of m_stmt keeps the readers from handing SQLite a null statement.
    if (index < 0 || index >= m_columns || !m_stmt) {
        DbError e(DbError::ItemNotFound,
                  QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                                 "name or ordinal: %1.")
                      .arg(index));
        e.setContext(m_sql);
        throw e;
    }
}

void Recordset::checkRow() const
{
    // Set before the test, so that a read that throws also counts as a look at the row.
    m_looked = true;
    if (m_eof || connectionClosed()) {
        DbError e(DbError::NoCurrentRecord,
                  QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
        e.setContext(m_sql);
        throw e;
    }
}

QString Recordset::declaredType(int index) const
{
    // Only the index is checked, not the row: a query that returned nothing can still be asked for
    // the types of its fields.
    checkIndex(index);
    const char* type = sqlite3_column_decltype(m_stmt, index);
    return type ? QString::fromUtf8(type).toUpper() : QString();
}

QVariant Recordset::value(int index) const
{
    checkIndex(index);
    checkRow();
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, index));
    case SQLITE_TEXT:
        return QVariant(columnText(m_stmt, index));
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, index));
        // The bytes are copied into the array, because SQLite's pointer lasts only until the
        // statement moves or the value is converted.
        return QVariant(QByteArray(data, sqlite3_column_bytes(m_stmt, index)));
    }
    default:
        return QVariant();
    }
}

QVariant Recordset::value(const QString& name) const
{
    return value(indexOf(name));
}

QVariant Recordset::typedValue(int index) const
{
    const QString type = declaredType(index);
    // NULL is answered before the typed readers are tried, since they would turn it into 0 or
    // false and the difference would be lost.
    if (isNull(index))
        return QVariant();
    if (type.startsWith(QLatin1String("CURRENCY")) || type.startsWith(QLatin1String("MONEY")))
        return QVariant::fromValue(currency(index));
    if (type.startsWith(QLatin1String("DATE"))) {
        const QString t = text(index);
        // The length tells a date from a date with a time: "2024-03-05" has 10 characters and
        // gives a QDate, "2024-03-05 14:30" has 16 and gives a QDateTime.
        if (t.size() > 10)
            return QVariant(dateTime(index));
        return QVariant(date(index));
    }
    if (type.startsWith(QLatin1String("BOOL")) || type == QLatin1String("BIT") || type == QLatin1String("YESNO"))
        return QVariant(boolean(index));
    return value(index);
}

bool Recordset::isNull(int index) const
{
    checkIndex(index);
    checkRow();
    return sqlite3_column_type(m_stmt, index) == SQLITE_NULL;
}

bool Recordset::isNull(const QString& name) const
{
    return isNull(indexOf(name));
}

QString Recordset::text(int index) const
{
    checkIndex(index);
    checkRow();
    // The type is taken before any value is read, because a conversion makes SQLite's answer about
    // the type unreliable. Each reader below runs only for its own type, and NULL passes zeros and
    // an empty view.
    const int type = sqlite3_column_type(m_stmt, index);
    return StoredValue::textOf(type, type == SQLITE_INTEGER ? sqlite3_column_int64(m_stmt, index) : 0,
                               type == SQLITE_FLOAT ? sqlite3_column_double(m_stmt, index) : 0.0,
                               type == SQLITE_TEXT || type == SQLITE_BLOB ? utf8(index) : QByteArrayView());
}

QString Recordset::text(const QString& name) const
{
    return text(indexOf(name));
}

QByteArrayView Recordset::utf8(int index) const
{
    checkIndex(index);
    checkRow();
    // For a number this call makes the text whose bytes are counted next, so the order matters.
    // NULL gives a null pointer and a length of 0.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
    return QByteArrayView(data, data ? sqlite3_column_bytes(m_stmt, index) : 0);
}

QByteArrayView Recordset::storedUtf8(int index) const
{
    checkIndex(index);
    checkRow();
    // Tested before utf8(), which would turn a number into text. A stored empty text still gives a
    // view that is not null, which sets it apart from NULL.
    if (sqlite3_column_type(m_stmt, index) != SQLITE_TEXT)
        return {};
    return utf8(index);
}

QString Recordset::text(int index, TextPool& pool) const
{
    checkIndex(index);
    checkRow();
    // Only stored text goes to the pool; numbers, blobs and NULL are made into strings by the
    // plain text().
    if (sqlite3_column_type(m_stmt, index) != SQLITE_TEXT)
        return text(index);
    return pool.text(utf8(index));
}

qint64 Recordset::integer(int index) const
{
    checkIndex(index);
    checkRow();
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
        return sqlite3_column_int64(m_stmt, index);
    case SQLITE_FLOAT:
        // The condition asks whether there is a whole number at all, so a result of 0 is returned
        // and does not fall through to the error.
        if (const auto n = StoredValue::wholeOfReal(sqlite3_column_double(m_stmt, index)))
            return *n;
        throw StoredValue::mismatch(QStringLiteral("a whole number"), fieldName(index), m_sql);
    default:
        if (const auto n = StoredValue::wholeOfText(columnText(m_stmt, index)))
            return *n;
        throw StoredValue::mismatch(QStringLiteral("a whole number"), fieldName(index), m_sql);
    }
}

qint64 Recordset::integer(const QString& name) const
{
    return integer(indexOf(name));
}

Currency Recordset::currency(int index) const
{
    checkIndex(index);
    checkRow();
    const int type = sqlite3_column_type(m_stmt, index);
    // The amount is counted in units of 1/10000, so 125000 units are 12.5. Text and blobs are both
    // passed as text, and an empty result means the value could not be read as money.
    const auto units = StoredValue::moneyUnits(
        type, type == SQLITE_INTEGER ? sqlite3_column_int64(m_stmt, index) : 0,
        type == SQLITE_FLOAT ? sqlite3_column_double(m_stmt, index) : 0.0,
        type == SQLITE_TEXT || type == SQLITE_BLOB ? columnText(m_stmt, index) : QString());
    if (!units)
        throw StoredValue::mismatch(QStringLiteral("an amount of money"), fieldName(index), m_sql);
    return Currency::fromUnits(*units);
}

Currency Recordset::currency(const QString& name) const
{
    return currency(indexOf(name));
}

QDate Recordset::date(int index) const
{
    // Trimmed first, so a text of blanks counts as no date and does not throw.
    const QString t = text(index).trimmed();
    if (t.isEmpty())
        return QDate();
    // The plain stored form, read without a format parser (long lists read
    // a date a row).
    if (t.size() == 10 || (t.size() > 10 && (t.at(10) == QLatin1Char(' ') || t.at(10) == QLatin1Char('T')))) {
        // An invalid result here is not yet a failure: the format parser below gets the same ten
        // characters and decides.
        const QDate quick = DateText::fromIso(QStringView(t).left(10));
        if (quick.isValid())
            return quick;
    }
    const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    // Only a blank or a T may follow the date. "2024-03-05 14:30" gives 5 March 2024, while
    // "2024-03-05x" is refused although its first ten characters parse.
    if (!d.isValid() || (t.size() > 10 && t.at(10) != QLatin1Char(' ') && t.at(10) != QLatin1Char('T')))
        throw StoredValue::mismatch(QStringLiteral("a date"), fieldName(index), m_sql);
    return d;
}

QDate Recordset::date(const QString& name) const
{
    return date(indexOf(name));
}

QDateTime Recordset::dateTime(int index) const
{
    const QString t = text(index).trimmed();
    if (t.isEmpty())
        return QDateTime();
    // Ten characters leave no room for a time, so date() reads or refuses them and midnight is
    // added.
    if (t.size() == 10) {
        const QDate d = date(index);
        return QDateTime(d, QTime(0, 0));
    }
    QString s = t;
    if (s.size() > 10 && s.at(10) == QLatin1Char('T'))
        s[10] = QLatin1Char(' ');
    // What follows the seconds is cut off: "2024-03-05T14:30:15.250" has its T replaced and is
    // read as 14:30:15 local time. "2024-03-05 14:30" fails this format and is read by the shorter
    // one below.
    QDateTime dt = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(s.left(16), QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!dt.isValid())
        throw StoredValue::mismatch(QStringLiteral("a date and time"), fieldName(index), m_sql);
    return dt;
}

QDateTime Recordset::dateTime(const QString& name) const
{
    return dateTime(indexOf(name));
}

bool Recordset::boolean(int index) const
{
    checkIndex(index);
    checkRow();
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_INTEGER:
        return sqlite3_column_int64(m_stmt, index) != 0;
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, index) != 0.0;
    default:
        // The condition tests whether the text was understood, not what it says: a text meaning No
        // returns false through *b, and only an unknown one throws.
        if (const auto b = StoredValue::yesNoOfText(columnText(m_stmt, index)))
            return *b;
        throw StoredValue::mismatch(QStringLiteral("Yes/No"), fieldName(index), m_sql);
    }
}

bool Recordset::boolean(const QString& name) const
{
    return boolean(indexOf(name));
}

double Recordset::real(int index) const
{
    checkIndex(index);
    checkRow();
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_NULL:
        return 0.0;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, index);
    default: {
        bool ok = false;
        const double d = columnText(m_stmt, index).trimmed().toDouble(&ok);
        if (!ok)
            throw StoredValue::mismatch(QStringLiteral("a number"), fieldName(index), m_sql);
        return d;
    }
    }
}

double Recordset::real(const QString& name) const
{
    return real(indexOf(name));
}

std::vector<QVariantList> Recordset::fetchAll()
{
    m_looked = true;
    m_fresh = false;
    std::vector<QVariantList> rows;
    if (connectionClosed())
        m_eof = true;
    // Reads before it steps, because the recordset already stands on an unread row; after two
    // calls of next() the list starts with the third row. A failing step throws, and the rows
    // gathered so far are lost.
    while (!m_eof) {
        QVariantList row;
        row.reserve(m_columns);
        for (int i = 0; i < m_columns; ++i)
            row.append(value(i));
        rows.push_back(std::move(row));
        step();
    }
    return rows;
}
