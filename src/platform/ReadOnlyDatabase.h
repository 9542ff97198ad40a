#pragma once

#include "platform/ReadOnlyOpening.h"

#include <QString>

#include <memory>

struct sqlite3;
class QTemporaryDir;

// A database file opened with SQLite's C API only to be read: the file and
// its write-ahead log stay byte for byte as they were, and nothing is left
// beside them (ReadOnlyOpening).
//
// A file in write-ahead mode on read-only media (a CD, a read-only mount, a
// folder the user may not write) is one SQLite cannot open as usual: it
// wants to make its shared-memory file beside it. Such a file is then read
// as it stands ("immutable") when no log beside it holds anything, so only
// its own bytes are read; when its log holds rows, the file and its log are
// copied into a private temporary folder and read there. Where neither can
// be done, failure() says why.
//
//     ReadOnlyDatabase source(path);
//     if (!source.isOpen()) ... source.failure()
//     sqlite3_prepare_v2(source.handle(), ...);
class ReadOnlyDatabase {
public:
    explicit ReadOnlyDatabase(const QString& path);
    ~ReadOnlyDatabase();
    ReadOnlyDatabase(const ReadOnlyDatabase&) = delete;
    ReadOnlyDatabase& operator=(const ReadOnlyDatabase&) = delete;

    bool isOpen() const { return m_db; }
    // The handle (extended result codes on, a busy timeout of 5 s); null
    // when the file could not be opened.
    sqlite3* handle() const { return m_db; }
    // Why the file could not be opened, as a phrase for the user ("it
    // cannot be opened"); empty when it is open.
    QString failure() const { return m_failure; }

private:
    bool open(const QString& file, int flags);
    void close();
    // Opens the file and its log copied into a private temporary folder.
    bool openCopy(const QString& path, const QString& log);

    ReadOnlyOpening m_untouched;           // goes after the handle
    std::unique_ptr<QTemporaryDir> m_copy; // goes after the handle
    sqlite3* m_db = nullptr;
    QString m_failure;
};
