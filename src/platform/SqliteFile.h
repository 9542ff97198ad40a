#pragma once

#include <QString>

// What the program asks of a database file before and as SQLite opens it.
namespace SqliteFile {

// Whether the file's header says it is in write-ahead mode (its read or
// write version 2); false for a file that cannot be read or is no database.
bool inWriteAheadMode(const QString& path);

} // namespace SqliteFile
