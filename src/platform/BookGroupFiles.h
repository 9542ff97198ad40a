#pragma once

// The files SQLite makes beside a book while it saves (the rollback journal
// "<book>-journal", a write-ahead log "<book>-wal") take the book's group,
// as the lock file does. In a group folder without the setgid bit a new
// file takes the writer's own group: a save cut short there left a journal
// the next colleague could not open ("unable to open database file") until
// its writer opened the book again. SQLite already gives such a file the
// book's mode; the group is given where the user is in it.
//
// It is SQLite's own file system layer with that one step added, under a
// name of its own, which a connection names when it opens a book:
//
//     sqlite3_open_v2(path, &db, flags, BookGroupFiles::vfsName());
class BookGroupFiles {
public:
    // Registers the layer (once) and gives its name; null when SQLite has
    // no default layer to build on (the connection then opens on its own).
    static const char* vfsName();
};
