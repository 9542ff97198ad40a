#pragma once

#include <QString>
#include <QStringList>

// Whether a file chosen for a restore may replace the live database. It must
// be another file than the live one (another name of the same file, a hard
// link included, is the same file), and a database this program can work
// on: every table and view the program makes (DatabaseSchema), each with
// every column the program makes in it, of the same kind (an amount, a date,
// a yes/no value, a whole number, a number or text; the key of its table
// where the program's is), and it must pass SQLite's full integrity check.
// What the program adds by itself to an older database when it opens it
// (Template.MemoData, the memo-phrase and zip-code tables) may be missing;
// where those tables are there, their columns are looked at too. Columns the
// program does not make may be there, unless one needs a value and has no
// default ("DEFAULT NULL" is none): the program's inserts, which leave it
// out, would all fail. For the same reason no trigger on the program's
// tables may raise an error ("RAISE(ABORT, ...)" and the like). The file is
// only read: it and its write-ahead log stay byte for byte as they were. A
// file in write-ahead mode on read-only media is read too (ReadOnlyDatabase).
//
//     const QString why = RestoreSourceCheck::refusal(chosen, Options.DatabasePath);
//     if (!why.isEmpty()) ... tell the user; nothing is restored
namespace RestoreSourceCheck {

// Empty text when `source` may be restored over `live`; otherwise why not,
// as a sentence for the user.
QString refusal(const QString& source, const QString& live);

// The sentence of a refusal of `source` for the reason `why`.
QString notRestoredText(const QString& source, const QString& why);

// What keeps a readable database from being one of the program's, as short
// phrases ("missing table Users", "Trans.Debit is TEXT, not an amount");
// empty when nothing does. Throws nothing: a file that cannot be read gives
// one phrase saying so.
QStringList schemaProblems(const QString& path);

} // namespace RestoreSourceCheck
