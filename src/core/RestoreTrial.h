#pragma once

#include <QString>

// Whether the program can work on a database: on the file at `path` (the
// copy a restore is about to put in place of the book), inside one
// transaction that is always rolled back, it writes what its windows write
// (a client, a deposit and a check for it, an edit of each, then deletes
// them) with the program's own statements, and reads each row back. A file
// where one of these fails (a constraint, a unique index, a trigger that
// raises or that refers to a table that is not there) or where a new row
// does not stay (a trigger that deletes it) would fail or lose every such
// save later. The file is left as it was.
namespace RestoreTrial {

// Empty text when every write went through; otherwise which write failed
// and the database's reason ("a deposit cannot be saved in it (CHECK
// constraint failed: Deposit < 1000)").
QString failure(const QString& path);

} // namespace RestoreTrial
