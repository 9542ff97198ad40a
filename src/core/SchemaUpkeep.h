#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// Bringing a database made by an older version up to the current schema, in
// place and without asking: the search captions of the client columns,
// Template.MemoData, a memo TemplateFields.ItemText, the standard check
// layouts with their eighteen item positions, the memo-phrase table and the
// zip-code table; and the indexes, where missing.
//
// The procedures without a Database argument work on the shared connection
// (Module1::Db()); the others on the connection given, so that a test or a
// tool can run them on any database.
namespace Module1 {

// One item position of a standard layout, in twips.
struct TemplateSeedItem {
    int itemId;
    const char* itemText;
    int left;
    int top;
    int height;
    int width;
};

// The eighteen positions every standard layout gets, in the order they are
// written (items 11-16, 21-26, 31-36).
const QList<TemplateSeedItem>& TemplateSeedItems();

// The layouts the upkeep keeps: "Check Top", "Check Middle" and
// "Check Bottom" are added when missing. The older "Template1" and
// "Template 2" are left as the user keeps them (never rebuilt, never added).
QStringList StandardTemplateNames();

// The whole upkeep, run at every opening of the client workspace: the search
// captions, checkMemoFieldindatabase, AlterFieldIndatabase("TemplateFields",
// "ItemText", "Memo") and CreateTemplateInDatabase, in that order. Each step
// reports its own failure through the error reporter and the next step still
// runs. Steps that find their work done change nothing.
void UpgradeDatabase();
void UpgradeDatabase(Database& db);

// The seven "Client" rows of Search, added (all seven, in one transaction)
// when no row names the column ClientID. True when they were added.
// Throws DbError.
bool SeedSearchCaptions(Database& db);

// Adds Template.MemoData (integer, default 0; existing layouts read 0) when
// the table lacks it. A failure is reported.
void checkMemoFieldindatabase(Database& db);

// Gives table.column the type `newType` unless the column is already a memo
// column. The rows are kept. A failure is reported.
void AlterFieldIndatabase(Database& db, const QString& table, const QString& column, const QString& newType);

// Adds the missing standard layouts and rebuilds the legacy ones, each with
// its eighteen positions. Every layout is written in one transaction with its
// positions, and a rebuilt layout's old positions go with it. Names are
// compared trimmed and without regard to case; the rebuild deletes the
// layouts whose whole name equals the legacy name in any case. A failure is
// reported and the next layout is handled.
void CreateTemplateInDatabase(Database& db);

// Adds one layout `name` (Default 0, MemoData 0) and its eighteen positions,
// in one transaction; returns its ID. Throws DbError.
qint64 InsertStandardTemplate(Database& db, const QString& name);

// Writes the eighteen positions for layout `templateId`. Throws DbError at the
// first failing row; call inside a transaction so that a layout never keeps
// part of its positions.
void InsertTemplateDetail(Database& db, qint64 templateId);

// Makes tblDetails when the database does not have it. Failures are thrown
// (DbError) to the caller, which reports them. True when it was made.
bool EnsureDetailsTable();
bool EnsureDetailsTable(Database& db);

// True when the database file at `databasePath` has a table named
// `tableName`, compared without regard to case. Uses a connection of its
// own. Throws DbError when the file cannot be opened.
bool TableExists(const QString& databasePath, const QString& tableName);

// The zip-code file: "zipcodes.csv" in the current folder, else in the
// application folder. Empty when neither has it.
QString ZipCodesFilePath();

// Fills tblZipcodes from the zip-code file (ZipCodesFilePath()) and returns
// the number of rows added.
//
// Each line is "<any>,<zip>,<city>,<state>[,...]": the second, third and
// fourth fields are imported, with every double quote removed; fields after
// the fourth are ignored. Lines end in CR LF or LF; a last line without a
// line end is imported; empty lines are skipped. The text is UTF-8 (Latin-1
// when it is not valid UTF-8).
//
// The import is one transaction: it makes tblZipcodes when it is missing and
// adds every row, or nothing at all. On a failure (no file, a line with fewer
// than four fields, a refused row) everything is rolled back, an empty
// tblZipcodes (one the caller made just before) is dropped, so that the next
// opening tries again, and the failure is thrown to the caller (RaisedError
// 53 for a missing file, RaisedError 9 naming the line for a short line,
// DbError for the database).
int ImportZipCodes();
int ImportZipCodes(Database& db, const QString& csvPath);

} // namespace Module1
