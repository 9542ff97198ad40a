#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Copies a database file so that the copy is always a whole, sound database:
// the backup writes the live database to its backup file with copyOver, and
// the restore puts a backup in place of the live database with
// replaceDatabase.
//
// Through a symbolic link, the file the link leads to is written (beside
// it, and renamed onto it) and the link stays a link.
//
// copyOver(source, target):
//   1. the source is read through SQLite's online backup, so rows committed
//      to a write-ahead log are copied and a hot journal left by a crash is
//      rolled back first: the copy holds every committed row and nothing
//      else (a plain byte copy can miss both);
//   2. the copy is written under a temporary name beside the target
//      (PartialCopies), put in rollback-journal mode, passes PRAGMA
//      quick_check and is flushed to the disk;
//   3. journal files left beside the target ("-journal", "-wal", "-shm")
//      are removed, so that nothing of the old file is ever applied to the
//      new one;
//   4. the temporary file is renamed over the target in one step.
// The copy gets the group, owner (where the process may) and mode of the
// file it replaces; a new backup those of the source (FileAccess).
//
// replaceDatabase(source, live, keepAs) does the same for a restore, and
// keeps the database it replaces:
//   1. the copy of the source is written and checked as above, the source
//      only read (ReadOnlyDatabase, on read-only media too): it and its
//      write-ahead log stay byte for byte as they were;
//   2. the live database is kept under `keepAs` (a consistent copy, or its
//      bytes as they are when SQLite cannot read it);
//   3. the live database is made to stand alone through SQLite (a hot
//      journal rolled back, a write-ahead log written in), and only then are
//      its journal files removed: a journal the live database still needs is
//      never removed before the new file is in place (those of a file SQLite
//      cannot read go beside its kept copy instead, and come back on a
//      failure);
//   4. the temporary file is renamed over the live database.
// The restored database and the kept copy get the group, owner (where the
// process may) and mode of the live database.
//
// Any failure throws RaisedError (or DbError) and removes the temporary file
// and the kept copy: the target is then as it was (as SQLite reads it), or
// absent when it was absent.
//
// The source must not be open on a connection that is writing; the program
// copies only while its shared connection is closed.
class DatabaseFileCopy {
public:
    // The points a copy passes, for tests that inject a failure.
    enum class Stage {
        Copied,   // the temporary file holds the copy
        Checked,  // ... and passed its check
        Kept,     // (restore) the live database is kept under its new name
        Settled,  // (restore) the live database needs no journal file any more
        Placing,  // the target's journal files are gone; the rename is next
    };
    // Called at each stage; a hook that throws makes the copy fail there.
    using StageHook = std::function<void(Stage)>;
    // Installs `hook` and gives back the one it replaces (empty: none).
    static StageHook setStageHook(StageHook hook);

    // For tests: `hook` is called at each stage until the object goes; then
    // the hook that was there before is put back.
    class ScopedStageHook {
    public:
        explicit ScopedStageHook(StageHook hook) : m_previous(setStageHook(std::move(hook))) {}
        ~ScopedStageHook() { setStageHook(std::move(m_previous)); }
        ScopedStageHook(const ScopedStageHook&) = delete;
        ScopedStageHook& operator=(const ScopedStageHook&) = delete;

    private:
        StageHook m_previous;
    };

    static void copyOver(const QString& source, const QString& target);
    // A trial of the copy a restore is about to put in place (its path):
    // empty text when the program can work on it, else why not.
    using Trial = std::function<QString(const QString& copy)>;
    // `keepAs`: a free name for the live database (unused when there is no
    // live database). `trial`, when given, is run on the checked copy before
    // anything else is done; when it says why not, nothing is changed and
    // its text is given back. Empty text: the database was replaced.
    static QString replaceDatabase(const QString& source, const QString& live, const QString& keepAs,
                                   const Trial& trial = {});

    // Removes "<path>-journal", "<path>-wal" and "<path>-shm" where they
    // exist; throws RaisedError when one stays.
    static void removeJournalFiles(const QString& path);
    static QStringList journalFiles(const QString& path);

    // Whether a file can be made beside `target` (its folder exists and
    // takes a new file), or beside the file a symbolic link at `target` leads
    // to; the file tried is removed again. *why: the system's reason when not.
    static bool canWriteBeside(const QString& target, QString* why = nullptr);

    // Error number of the failures raised here (75, "Path/File access error"),
    // and of a copy that did not fit on its disk (61, "Disk full"), which
    // names the folder it was written to.
    static constexpr qint32 FileAccessError = 75;
    static constexpr qint32 DiskFullError = 61;
};
