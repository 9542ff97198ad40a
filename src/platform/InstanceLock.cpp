#include "platform/InstanceLock.h"

#include "platform/AppFolder.h"
#include "platform/HeldLockFiles.h"
#include "platform/LockFileMode.h"
#include "platform/LockHolderText.h"
#include "platform/SystemError.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::unique_ptr<InstanceLock>& applicationLock()
{
    static std::unique_ptr<InstanceLock> lock;
    return lock;
}

std::unique_ptr<InstanceLock>& databaseLockSlot()
{
    static std::unique_ptr<InstanceLock> lock;
    return lock;
}

QStringList& unwritableFolders()
{
    static QStringList folders;
    return folders;
}

QString folderKey(const QString& folder)
{
    const QFileInfo info(folder);
    const QString real = info.canonicalFilePath();
    return real.isEmpty() ? info.absoluteFilePath() : real;
}

bool refusedFolder(const QString& folder)
{
    return !unwritableFolders().isEmpty() && unwritableFolders().contains(folderKey(folder));
}

} // namespace

bool InstanceLock::Holder::onThisComputer() const
{
    return !host.isEmpty() && host == QSysInfo::machineHostName();
}

bool InstanceLock::Holder::runsHere() const
{
    return onThisComputer() && pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

InstanceLock::InstanceLock(const QString& lockFilePath, const QString& likeFile)
    : m_path(lockFilePath)
    , m_likeFile(likeFile)
{
}

InstanceLock::~InstanceLock()
{
    release();
}

bool InstanceLock::tryAcquire()
{
    if (isHeld())
        return true;
    m_refusal = {};
    if (refusedFolder(QFileInfo(m_path).absolutePath())) {
        refuse(false, EACCES);
        return false;
    }
    // A file that changes under us (removed or replaced by the copy that
    // held it) is opened again; a few rounds are enough.
    for (int round = 0; round < 8; ++round) {
        switch (attempt()) {
        case Attempt::Taken:
            return true;
        case Attempt::Refused:
            return false;
        case Attempt::Again:
            break;
        }
    }
    refuse(true, 0);
    m_refusal.holder = LockHolderText::read(-1, m_path);
    return false;
}

void InstanceLock::refuse(bool heldElsewhere, int error)
{
    m_heldElsewhere = heldElsewhere;
    m_refusal.error = error;
    m_refusal.reason = error ? SystemError::text(error) : QString();
    m_refusal.holder.lockFile = m_path;
}

InstanceLock::Attempt InstanceLock::attempt()
{
    const QByteArray path = QFile::encodeName(m_path);
    // The lock file takes the group and the read and write bits of the
    // database (or of its folder), so that whoever may write the one may
    // take the other over.
    const LockFileMode mode = LockFileMode::like(m_likeFile.isEmpty() ? QFileInfo(m_path).absolutePath() : m_likeFile);

    bool created = false;
    bool writable = true;
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode.mode);
    if (fd >= 0) {
        created = true;
    } else if (errno == EEXIST) {
        fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0 && errno == EACCES) {
            fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            writable = false;
        }
        if (fd < 0 && errno == ENOENT)
            return Attempt::Again; // its holder removed it meanwhile
        if (fd < 0 && errno == EACCES) {
            // Another user's file this user may not even read: whether its
            // copy still runs cannot be told, so it is left to the user.
            refuse(true, 0);
            m_refusal.holder = LockHolderText::read(-1, m_path);
            return Attempt::Refused;
        }
    }
    if (fd < 0) {
        refuse(false, errno);
        return Attempt::Refused;
    }
    if (created)
        mode.applyTo(fd);

    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK || !writable) {
            refuse(true, 0);
            m_refusal.holder = LockHolderText::read(fd, m_path);
            ::close(fd);
            return Attempt::Refused;
        }
        if (error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL) {
            // A file system without advisory locks: the file itself is the
            // lock, and one left by a copy of this computer that no longer
            // runs is taken over.
            if (!created) {
                const Holder holder = LockHolderText::read(fd, m_path);
                const bool gone =
                    holder.pid > 0 && holder.onThisComputer() && ::kill(pid_t(holder.pid), 0) != 0 && errno == ESRCH;
                struct stat old;
                if (gone && ::fstat(fd, &old) == 0 && HeldLockFiles::isFileAt(path.constData(), old.st_dev, old.st_ino)
                    && ::unlink(path.constData()) == 0) {
                    ::close(fd);
                    return Attempt::Again;
                }
                ::close(fd);
                refuse(true, 0);
                m_refusal.holder = holder;
                return Attempt::Refused;
            }
        } else {
            if (created)
                ::unlink(path.constData());
            ::close(fd);
            refuse(false, error);
            return Attempt::Refused;
        }
    }

    // Locked; but the holder before may have removed the file meanwhile, and
    // a lock on a removed file guards nothing.
    struct stat own;
    if (::fstat(fd, &own) != 0 || !HeldLockFiles::isFileAt(path.constData(), own.st_dev, own.st_ino)) {
        ::close(fd);
        return Attempt::Again;
    }
    if (!writable) {
        // Left by a copy of another user that no longer runs: replaced by
        // one of this run. A folder that does not let it go keeps it, locked
        // as it is.
        if (::unlink(path.constData()) == 0) {
            ::close(fd);
            return Attempt::Again;
        }
    } else {
        LockHolderText::write(fd, LockHolderText::ofThisRun());
    }
    m_fd = fd;
    m_slot = HeldLockFiles::keep(path, own);
    m_heldElsewhere = false;
    return Attempt::Taken;
}

void InstanceLock::release()
{
    if (m_fd < 0)
        return;
    struct stat own;
    const QByteArray path = QFile::encodeName(m_path);
    HeldLockFiles::forget(m_slot);
    m_slot = -1;
    // Only the file this lock holds goes: one put there by another copy
    // after a user removed ours stays.
    if (::fstat(m_fd, &own) == 0 && HeldLockFiles::isFileAt(path.constData(), own.st_dev, own.st_ino))
        ::unlink(path.constData());
    ::close(m_fd);
    m_fd = -1;
}

bool InstanceLock::isHeld() const
{
    return m_fd >= 0;
}

QString InstanceLock::defaultPath()
{
    return AppFolder::file(QStringLiteral("Quorvale.lock"));
}

InstanceLock& InstanceLock::application()
{
    std::unique_ptr<InstanceLock>& lock = applicationLock();
    if (!lock)
        lock = std::make_unique<InstanceLock>(defaultPath());
    return *lock;
}

void InstanceLock::resetApplication()
{
    applicationLock().reset();
    databaseLockSlot().reset();
}

void InstanceLock::releaseAll()
{
    databaseLockSlot().reset();
    applicationLock().reset();
}

void InstanceLock::releaseOnTerminationSignals()
{
    HeldLockFiles::removeOnTerminationSignals();
}

QString InstanceLock::databaseLockPath(const QString& databasePath)
{
    const QFileInfo info(databasePath);
    const QString real = info.canonicalFilePath();
    return (real.isEmpty() ? info.absoluteFilePath() : real) + QStringLiteral(".lock");
}

bool InstanceLock::lockDatabase(const QString& databasePath)
{
    return takeDatabase(databasePath) == Hold::Held;
}

InstanceLock::Hold InstanceLock::takeDatabase(const QString& databasePath, Refusal* why)
{
    const QString path = databaseLockPath(databasePath);
    std::unique_ptr<InstanceLock>& held = databaseLockSlot();
    if (held && held->lockFilePath() == path && held->isHeld())
        return Hold::Held;
    auto lock = std::make_unique<InstanceLock>(path, databasePath);
    if (!lock->tryAcquire()) {
        if (why)
            *why = lock->refusal();
        return lock->heldElsewhere() ? Hold::InUse : Hold::NoLock;
    }
    held = std::move(lock); // the lock of the former database goes
    return Hold::Held;
}

bool InstanceLock::canLockIn(const QString& folder, int* error)
{
    int failure = 0;
    if (refusedFolder(folder)) {
        failure = EACCES;
    } else {
        // A file of its own is made, written and removed: a folder may be
        // writable and still have no room for another file, or for the
        // pages a save writes.
        const QByteArray probe = QFile::encodeName(folder) + "/.quorvale-lock-test-" + QByteArray::number(::getpid());
        int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno == EEXIST && ::unlink(probe.constData()) == 0)
            fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            failure = errno;
        } else {
            static const QByteArray room(RoomForASave, '\0');
            qint64 done = 0;
            while (failure == 0 && done < room.size()) {
                const ssize_t n = ::write(fd, room.constData() + done, size_t(room.size() - done));
                if (n > 0)
                    done += n;
                else if (n < 0 && errno != EINTR)
                    failure = errno;
                else if (n == 0)
                    failure = ENOSPC;
            }
            ::close(fd);
            ::unlink(probe.constData());
        }
    }
    if (error)
        *error = failure;
    return failure == 0;
}

bool InstanceLock::isAccessError(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

InstanceLock::ScopedUnwritableFolder::ScopedUnwritableFolder(const QString& folder)
    : m_folder(folderKey(folder))
{
    unwritableFolders().append(m_folder);
}

InstanceLock::ScopedUnwritableFolder::~ScopedUnwritableFolder()
{
    unwritableFolders().removeOne(m_folder);
}

InstanceLock* InstanceLock::databaseLock()
{
    return databaseLockSlot().get();
}

InstanceLock::Hold InstanceLock::holdDatabase(const QString& databasePath, std::unique_ptr<InstanceLock>& hold,
                                              Refusal* why)
{
    const QString path = databaseLockPath(databasePath);
    const InstanceLock* own = databaseLockSlot().get();
    if (own && own->lockFilePath() == path && own->isHeld())
        return Hold::Held;
    if (hold && hold->lockFilePath() == path && hold->isHeld())
        return Hold::Held;
    auto lock = std::make_unique<InstanceLock>(path, databasePath);
    if (!lock->tryAcquire()) {
        if (why)
            *why = lock->refusal();
        return lock->heldElsewhere() ? Hold::InUse : Hold::NoLock;
    }
    hold = std::move(lock);
    return Hold::Held;
}
