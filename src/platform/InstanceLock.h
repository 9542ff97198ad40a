#pragma once

#include <QString>
#include <memory>

class QLockFile;

// Tells whether another copy of the program is already running: each
// running copy holds a lock file in the application folder
// ("Quorvale.lock"), and one beside the database file it works on. The lock goes with the process, so a copy that crashed
// leaves no lock that counts: its file names a process that no longer runs.
//
//     InstanceLock& lock = InstanceLock::application();
//     if (!lock.tryAcquire()) { ...another copy runs... }
class InstanceLock {
public:
    explicit InstanceLock(const QString& lockFilePath = defaultPath());
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock; false when another running copy (another process, or
    // another InstanceLock of this one) holds it. Taking a lock already held
    // by this object answers true.
    bool tryAcquire();
    void release();
    bool isHeld() const;
    // After a tryAcquire that failed: true when another running copy holds
    // the lock, false when the lock file could not be made at all (a folder
    // that cannot be written).
    bool heldElsewhere() const { return m_heldElsewhere; }

    QString lockFilePath() const { return m_path; }

    // The application folder's lock file.
    static QString defaultPath();
    // The lock of this run of the program (on the application folder of the
    // first call); it is released when the process ends.
    static InstanceLock& application();
    // For tests: drops the locks of this run (the application folder's and
    // the database's), so that the next application() starts afresh (on the
    // application folder then in force).
    static void resetApplication();

    // A database file is worked on by one running copy at a time, whatever
    // folder each copy was started from: its lock file lies beside it (the
    // file's real path followed by ".lock", so two names of one file share
    // one lock).
    static QString databaseLockPath(const QString& databasePath);
    // Takes this run's lock on `databasePath`, giving up the lock of another
    // database it held; false when another running copy works on that file
    // (or its folder cannot hold the lock file). Taking the lock already held
    // answers true.
    static bool lockDatabase(const QString& databasePath);
    // As lockDatabase, saying why a lock was not taken: InUse when another
    // running copy works on the file, NoLock when its folder cannot hold the
    // lock file.
    enum class Hold { Held, InUse, NoLock };
    static Hold takeDatabase(const QString& databasePath);
    // True when the lock file of a database in `folder` can be made there.
    static bool canLockIn(const QString& folder);
    // For tests (root writes everywhere): until the object goes, no lock
    // file can be made in `folder`, as in a folder the user cannot write.
    class ScopedUnwritableFolder {
    public:
        explicit ScopedUnwritableFolder(const QString& folder);
        ~ScopedUnwritableFolder();
        ScopedUnwritableFolder(const ScopedUnwritableFolder&) = delete;
        ScopedUnwritableFolder& operator=(const ScopedUnwritableFolder&) = delete;

    private:
        QString m_folder;
    };
    // The database lock this run holds, or null.
    static InstanceLock* databaseLock();
    // The lock for one piece of work on `databasePath` that no other running
    // copy may see half done (a restore): Held when this run holds that
    // file's lock already, or when `hold` took it, to keep until it goes
    // (this run's own database lock is left as it is); InUse when another
    // running copy works on the file; NoLock when its folder cannot hold the
    // lock file.
    static Hold holdDatabase(const QString& databasePath, std::unique_ptr<InstanceLock>& hold);

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    bool m_heldElsewhere = false;
};
