#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

#include "platform/Currency.h"

struct sqlite3_stmt;
class StatementCache;
class TextPool;

// A forward-only, read-only cursor over the rows of one query.
//
// Like the recordsets the program was built around, a new Recordset already
// stands on its first row: eof() is true at once when the query returned no
// row, and next() moves to the following row. The loop is
//
//     for (Recordset rs = db.query(sql, params); !rs.eof(); rs.next())
//         use(rs.text("FName"));
//
// Do NOT write `while (rs.next())`: that would skip the first row. To catch
// that slip, next() throws DbError (NoCurrentRecord) when it is called on a
// new recordset before anything looked at the first row (eof(), isEmpty(),
// a value or fetchAll()).
//
// Fields are reached by index (0-based) or by name, ignoring case. value()
// gives the stored value as SQLite holds it: NULL -> null QVariant, integer
// -> qlonglong, real -> double, text -> QString, blob -> QByteArray. The typed
// readers convert and throw DbError (TypeMismatch) on a value that is not of
// their kind; an unknown name throws ItemNotFound; reading past the last row
// throws NoCurrentRecord.
//
// Movable, not copyable; owns its statement and returns it to the
// connection's cache when destroyed. May outlive its Database safely: once
// the Database is gone the recordset reads as ended (eof()).
class Recordset {
public:
    Recordset(); // an empty recordset: eof() at once, no fields
    Recordset(Recordset&& other) noexcept;
    Recordset& operator=(Recordset&& other) noexcept;
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool eof() const;     // true past the last row
    bool isEmpty() const; // true when the query returned no row at all
    bool next();          // moves to the next row; false when past the last

    int fieldCount() const;
    QString fieldName(int index) const;
    QStringList fieldNames() const;
    int fieldIndex(const QString& name) const; // ignoring case; -1 if none
    // The declared type of the column behind a field, upper-cased, as written
    // in the table ("TEXT(50)", "CURRENCY", "DATETIME", "BOOLEAN", "LONGTEXT",
    // "INTEGER", "REAL"); "" for an expression (Sum(...), a literal).
    QString declaredType(int index) const;
    // The query's text, as a failure to read one of its values names it.
    QString source() const { return m_sql; }

    QVariant value(int index) const;
    QVariant value(const QString& name) const;
    // The value converted by its declared type: CURRENCY -> Currency,
    // DATETIME/DATE -> QDate (QDateTime when a time is stored), BOOLEAN ->
    // bool; other columns as value(). For grids that format by column type.
    QVariant typedValue(int index) const;
    bool isNull(int index) const;
    bool isNull(const QString& name) const;

    // NULL -> "", numbers as their decimal text.
    QString text(int index) const;
    QString text(const QString& name) const;
    // The same, made through `pool`: for long reads of columns whose values
    // recur (names, dates, statuses), each distinct text is made once.
    QString text(int index, TextPool& pool) const;
    // The stored text's UTF-8 bytes without making a string of them, valid
    // until the recordset moves; NULL -> empty, numbers as SQLite writes
    // them. For comparing with what an earlier row held.
    QByteArrayView utf8(int index) const;
    // The bytes of a value stored as text, as utf8() gives them; a null view
    // for any other value (read that with text()).
    QByteArrayView storedUtf8(int index) const;
    // NULL -> 0.
    qint64 integer(int index) const;
    qint64 integer(const QString& name) const;
    // NULL -> 0. The stored whole number of 1/10000 units.
    Currency currency(int index) const;
    Currency currency(const QString& name) const;
    // ISO text "yyyy-MM-dd" (a time after it is ignored); NULL or "" ->
    // invalid QDate.
    QDate date(int index) const;
    QDate date(const QString& name) const;
    // ISO text "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd"; NULL or "" -> invalid.
    QDateTime dateTime(int index) const;
    QDateTime dateTime(const QString& name) const;
    // 0/1 (any non-zero number is true); NULL -> false.
    bool boolean(int index) const;
    bool boolean(const QString& name) const;
    // NULL -> 0. For non-money numbers (layout positions).
    double real(int index) const;
    double real(const QString& name) const;

    // Every row from the current one to the end, each as value() of every
    // field; the recordset is at eof() afterwards.
    std::vector<QVariantList> fetchAll();

private:
    friend class Database;
    Recordset(std::shared_ptr<StatementCache> cache, const QString& sql, sqlite3_stmt* stmt);
    void step();
    void release();
    int indexOf(const QString& name) const; // throws ItemNotFound
    void checkRow() const;                  // throws NoCurrentRecord
    void checkIndex(int index) const;       // throws ItemNotFound
    bool connectionClosed() const;

    std::shared_ptr<StatementCache> m_cache;
    QString m_sql;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_eof = true;
    bool m_empty = true;
    bool m_fresh = false;         // on the first row, nothing looked at it yet
    mutable bool m_looked = false;
    int m_columns = 0;
    mutable QStringList m_names;   // field names, filled lazily
    mutable QStringList m_folded;  // the same, case-folded
};
