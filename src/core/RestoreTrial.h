#pragma once

#include <QString>

// Whether the program can work on a database: on the file at `path` (the
// copy a restore is about to put in place of the book), inside one
// transaction that is always rolled back, it writes what its windows write,
// with the program's own statements (ClientStatements, TransStatements): a
// client, a deposit and a check for it, an edit of each, the client edited
// and its file number written into its entries, the entries marked cleared
// and not cleared both ways and the client's cleared marker, the client
// deactivated and activated again, then deletes them; after each write it
// reads the row back by value. A file where one of these fails (a
// constraint, a unique index, a trigger that raises or that refers to a
// table that is not there), or where a row does not stay or does not hold
// what was written (a trigger that deletes or changes it) would fail, lose
// or change every such save later. The file is left as it was.
namespace RestoreTrial {

// Empty text when every write went through; otherwise which write failed
// and the database's reason ("a deposit cannot be saved in it (CHECK
// constraint failed: Deposit < 1000)").
QString failure(const QString& path);

} // namespace RestoreTrial
