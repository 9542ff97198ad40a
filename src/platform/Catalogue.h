#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Database;

// The structure of a database: its tables, views and columns, and the few
// changes the program makes to it. Names are compared without regard to case,
// as the database itself does. Every failure throws DbError; an unknown table
// or column throws DbError::ItemNotFound.
//
// Column changes that SQLite's ALTER TABLE cannot make (widening a text
// column, changing a column's type) rebuild the table inside one transaction
// (a savepoint when the caller already has one open): every row is copied with
// its id, the column order and every other column's declaration stay, the
// table's indexes and triggers are made again, and the AutoNumber counter
// (sqlite_sequence) keeps its value, so ids are never reused. A failure leaves
// the table as it was.
class Catalogue {
public:
    struct Column {
        QString name;
        QString declaredType; // upper-cased, e.g. "TEXT(50)", "CURRENCY", "" when none
        bool notNull = false;
        QVariant defaultValue; // the DEFAULT expression as text; null when none
        bool primaryKey = false;
    };

    explicit Catalogue(Database& db) : m_db(db) {}

    QStringList tables() const; // user tables, by name (no sqlite_* tables)
    QStringList views() const;
    bool hasTable(const QString& name) const;
    bool hasView(const QString& name) const;

    // Columns of a table or view in their order.
    QList<Column> columns(const QString& table) const;
    bool hasColumn(const QString& table, const QString& column) const;
    // ALTER TABLE ... ADD COLUMN with the given declaration ("INTEGER DEFAULT 0").
    // Existing rows read the column's default.
    void addColumn(const QString& table, const QString& column, const QString& declaredType);

    // The defined size of a text column: n of TEXT(n) (also VARCHAR(n),
    // CHAR(n)), 255 for TEXT without a size; -1 for a column that is not a
    // sized text column (numbers, dates, memo).
    int textSize(const QString& table, const QString& column) const;
    // True for a memo column (LONGTEXT, MEMO, CLOB, LONGCHAR): text without a
    // size limit.
    bool isMemo(const QString& table, const QString& column) const;

    // Makes a text column TEXT(size) COLLATE NOCASE. Never narrows: nothing
    // happens when the column is already that wide or wider, or is a memo.
    // A column that is not text is turned into TEXT(size).
    void widenTextColumn(const QString& table, const QString& column, int size);
    // Gives a column a new declared type (the declaration's constraints, such
    // as NOT NULL or DEFAULT, stay). A text type without a COLLATE of its own
    // keeps the column's collation, or gets COLLATE NOCASE when it had none.
    // "MEMO" is read as LONGTEXT (the word MEMO would give SQLite numeric
    // affinity). Refuses the table's primary key column.
    void changeColumnType(const QString& table, const QString& column, const QString& newDeclaredType);

    // Drop when present; nothing happens when absent.
    void dropTable(const QString& name);
    void dropView(const QString& name);

    // "name" with embedded double quotes doubled: an identifier for SQL text.
    static QString quoteIdentifier(const QString& name);

private:
    QString objectName(const QString& name, const char* type) const; // stored spelling or ""
    void rebuildColumn(const QString& table, const QString& column, const QString& newType);

    Database& m_db;
};
