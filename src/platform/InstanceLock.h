#pragma once

#include <QDateTime>
#include <QString>
#include <memory>

// Tells whether another copy of the program is already running: each
// running copy holds a lock file in the application folder
// ("Quorvale.lock"), and one beside the database file it works on.
//
// The lock is the system's advisory lock (flock) on that file, not the file
// itself: the system drops it with the process, so a file a crashed copy
// left behind counts for nothing, and anyone who can open it (the file takes
// the group and mode of the database, or of the application folder) takes it
// over; one of another user that this user cannot write is replaced. The
// holder writes into the file who it is (user, computer, process, since
// when), which a refused copy reads to say so. An ordinary end of the program
// (Prompts::endProgramNow, SIGTERM, SIGHUP) removes the files of this run's
// locks. The holder's text is LockHolderText's, the files a signal removes
// HeldLockFiles', the lock file's mode and group LockFileMode's.
//
//     InstanceLock& lock = InstanceLock::application();
//     if (!lock.tryAcquire()) { ...another copy runs... }
class InstanceLock {
public:
    // Who holds a lock, as its file says; the user and the time may come
    // from the file's owner and age when it says nothing (an older copy's).
    struct Holder {
        QString user;
        QString host;
        qint64 pid = 0;
        QDateTime since;
        QString lockFile;
        // The holder wrote that it runs on this computer.
        bool onThisComputer() const;
        // ...and its process runs here now.
        bool runsHere() const;
    };
    // Why a lock was not taken: who holds it, or why its file could not be
    // made or opened (the system's error number and words).
    struct Refusal {
        Holder holder;
        int error = 0;
        QString reason;
    };

    // `likeFile` gives the group and the read and write bits of the lock
    // file (the database); without it, those of the lock file's folder.
    explicit InstanceLock(const QString& lockFilePath = defaultPath(), const QString& likeFile = {});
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
    // After a tryAcquire that failed: who holds the lock (heldElsewhere), or
    // the system's reason the lock file could not be made.
    const Refusal& refusal() const { return m_refusal; }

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
    // Gives up every lock of this run (the application folder's and the
    // database's) and removes their files: the program is ending.
    static void releaseAll();
    // From now on SIGTERM and SIGHUP (a logout, a closed terminal) remove the
    // files of this run's locks before the signal ends the program.
    static void releaseOnTerminationSignals();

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
    static Hold takeDatabase(const QString& databasePath, Refusal* why = nullptr);
    // True when the lock file of a database in `folder` can be made there
    // and the disk has room for a save (RoomForASave bytes); otherwise
    // `error` (when given) says why (errno; ENOSPC for a full disk).
    static bool canLockIn(const QString& folder, int* error = nullptr);
    static constexpr int RoomForASave = 64 * 1024;
    // True for an error of access (permission, a read-only file system),
    // false for one of room (a full disk) and the others.
    static bool isAccessError(int error);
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
    static Hold holdDatabase(const QString& databasePath, std::unique_ptr<InstanceLock>& hold, Refusal* why = nullptr);

private:
    enum class Attempt { Taken, Again, Refused };
    Attempt attempt();
    void refuse(bool heldElsewhere, int error);

    QString m_path;
    QString m_likeFile;
    int m_fd = -1;
    int m_slot = -1;
    bool m_heldElsewhere = false;
    Refusal m_refusal;
};
