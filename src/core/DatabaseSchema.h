#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class Database;

// The program's database schema in SQLite, and the starting database.
//
// Column types (the declared type decides how a value is read back):
//   AutoNumber      INTEGER PRIMARY KEY AUTOINCREMENT   ids only grow, never reused
//   Long Integer    INTEGER
//   Text(n)         TEXT(n) COLLATE NOCASE              compared ignoring case
//   Memo            LONGTEXT COLLATE NOCASE             text affinity, no size
//   Currency        CURRENCY NOT NULL DEFAULT 0         whole 1/10000 units
//   Date/Time       DATETIME                            "yyyy-MM-dd" text
//                                                       ("yyyy-MM-dd HH:mm:ss" with a time)
//   Yes/No          BOOLEAN NOT NULL DEFAULT 0          0 / 1
//   positions       REAL                                layout item places in twips
//
// The starting database holds the tables Client, Trans, Users, States (with
// the states), Template, TemplateFields (both empty) and Search (with its
// Trans rows), the view clientdetail1, and indexes on Trans. tblDetails and
// tblZipcodes are made by the program when it finds them missing
// (CreateDetailsTable, CreateZipcodesTable); ClientDetails and ClientBalance
// are views that the reports make at each run.
namespace DatabaseSchema {

// Type words.
inline constexpr const char* AutoNumber = "INTEGER PRIMARY KEY AUTOINCREMENT";
inline constexpr const char* LongInteger = "INTEGER";
inline constexpr const char* Memo = "LONGTEXT COLLATE NOCASE";
inline constexpr const char* CurrencyType = "CURRENCY NOT NULL DEFAULT 0";
inline constexpr const char* DateTime = "DATETIME";
inline constexpr const char* YesNo = "BOOLEAN NOT NULL DEFAULT 0";
QString text(int size); // "TEXT(size) COLLATE NOCASE"

// The memo-phrase and zip-code tables, made when missing.
inline constexpr const char* CreateDetailsTable =
    "CREATE TABLE tblDetails(ID INTEGER PRIMARY KEY AUTOINCREMENT, [memo] TEXT(255) COLLATE NOCASE)";
inline constexpr const char* CreateZipcodesTable =
    "CREATE TABLE tblZipcodes(ID INTEGER PRIMARY KEY AUTOINCREMENT, zipcode TEXT(50) COLLATE NOCASE, "
    "city TEXT(50) COLLATE NOCASE, state TEXT(50) COLLATE NOCASE)";

// The column that Template gains where it lacks it.
inline constexpr const char* MemoDataDeclaration = "INTEGER NULL DEFAULT 0";

// The view every database must hold: one row per client.
extern const char* const CreateClientDetail1View;

// The tables a database must hold to be accepted: Client, Trans, Users, States.
QStringList requiredTables();
// The seven tables of the starting database.
QStringList startingTables();
// The columns of Trans in their order (the transaction grid reads them by position).
QStringList transColumns();
// The states of the starting database: code and full name.
const QList<QPair<QString, QString>>& states();
// The Trans rows of Search: column and caption.
const QList<QPair<QString, QString>>& transSearchCaptions();

// Makes the tables, indexes and the view of the starting database in `db`
// (which must not hold them yet), in one transaction.
void createTables(Database& db);
// Makes the indexes of Trans, Client and TemplateFields where they are
// missing (also on databases made by older versions). Indexes change no
// result, only speed.
void createIndexes(Database& db);
// The condition "this stored date is not a plain yyyy-mm-dd" (Null is
// plain) on a column. A partial index of Trans holds the dates of TransDate
// that meet it, so asking whether any stored date is not plain (whether the
// stored text sorts as the dates do) reads that index, not the table.
QString notPlainDate(const QString& column);
// Writes the starting rows (States, Search's Trans rows) in one transaction.
void seedStartingRows(Database& db);

// Writes a complete starting database at `path`. It is built in a temporary
// file beside the target and moved into place only when whole, and never over
// an existing file: throws DbError (FileExists) when a file is at the path.
void createStartingDatabase(const QString& path);
// The same, but a file already at the path is no failure: it is left
// untouched and false is returned. True when the database was written.
bool writeStartingDatabaseIfMissing(const QString& path);

} // namespace DatabaseSchema
