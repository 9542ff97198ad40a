#pragma once

#include <QString>

#include <functional>

struct sqlite3;

// What the program asks of a database file before and as SQLite opens it.
namespace SqliteFile {

// Whether the file's header says it is in write-ahead mode (its read or
// write version 2); false for a file that cannot be read or is no database.
bool inWriteAheadMode(const QString& path);

// How long a handle opened by open() waits for a lock another connection holds.
constexpr int BusyTimeoutMs = 5000;

// Opens `path` with SQLite's `flags` through the file system `vfs` (null:
// SQLite's own). On success gives SQLITE_OK and `*db` the handle, with
// extended result codes on and a busy timeout of BusyTimeoutMs. On a
// failure gives SQLite's code: `failed` (when given) is first called with
// the handle SQLite made (null when it made none) and the code, to read
// SQLite's words, then the handle is closed and `*db` is null.
int open(const QString& path, int flags, const char* vfs, sqlite3** db,
         const std::function<void(sqlite3* db, int rc)>& failed = {});

} // namespace SqliteFile
