#pragma once

#include <QString>
#include <functional>

// Copies a database file so that the copy is always a whole, sound database:
// the backup writes the live database to its backup file with it, and the
// restore writes a backup over the live database with it.
//
// copyOver(source, target):
//   1. the source is read through SQLite's online backup, so rows committed
//      to a write-ahead log are copied and a hot journal left by a crash is
//      rolled back first: the copy holds every committed row and nothing
//      else (a plain byte copy can miss both);
//   2. the copy is written under a temporary name beside the target, put in
//      rollback-journal mode, passes PRAGMA integrity_check and is flushed
//      to the disk;
//   3. journal files left beside the target ("-journal", "-wal", "-shm")
//      are removed, so that nothing of the old file is ever applied to the
//      new one;
//   4. the temporary file is renamed over the target in one step.
// Any failure throws RaisedError (or DbError) and removes the temporary
// file: the target is then exactly as it was, or absent when it was absent.
//
// The source must not be open on a connection that is writing; the program
// copies only while its shared connection is closed.
class DatabaseFileCopy {
public:
    // The points a copy passes, for tests that inject a failure.
    enum class Stage {
        Copied,   // the temporary file holds the copy
        Checked,  // ... and passed the integrity check
        Placing,  // the target's journal files are gone; the rename is next
    };
    // Called at each stage; a hook that throws makes the copy fail there.
    using StageHook = std::function<void(Stage)>;
    // Installs `hook` and gives back the one it replaces (empty: none).
    static StageHook setStageHook(StageHook hook);

    static void copyOver(const QString& source, const QString& target);

    // True when both paths name one file (links and ".." resolved; a path
    // that does not exist is compared by its absolute clean form).
    static bool sameFile(const QString& a, const QString& b);

    // Removes "<path>-journal", "<path>-wal" and "<path>-shm" where they
    // exist; throws RaisedError when one stays.
    static void removeJournalFiles(const QString& path);
    static QStringList journalFiles(const QString& path);

    // Error number of the failures raised here (75, "Path/File access error").
    static constexpr qint32 FileAccessError = 75;
};
