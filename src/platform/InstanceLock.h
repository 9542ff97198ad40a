#pragma once

#include <QString>
#include <memory>

class QLockFile;

// Tells whether another copy of the program is already running: each
// running copy holds a lock file in the application folder
// ("Quorvale.lock"). The lock goes with the process, so a copy that crashed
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

    QString lockFilePath() const { return m_path; }

    // The application folder's lock file.
    static QString defaultPath();
    // The lock of this run of the program (on the application folder of the
    // first call); it is released when the process ends.
    static InstanceLock& application();
    // For tests: drops the lock of this run, so that the next application()
    // starts afresh (on the application folder then in force).
    static void resetApplication();

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
