#include "platform/InstanceLock.h"

#include "platform/AppFolder.h"

#include <QFileInfo>
#include <QLockFile>
#include <QStringList>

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

InstanceLock::InstanceLock(const QString& lockFilePath)
    : m_path(lockFilePath)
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
    if (refusedFolder(QFileInfo(m_path).absolutePath())) {
        m_heldElsewhere = false;
        return false;
    }
    auto lock = std::make_unique<QLockFile>(m_path);
    // A lock is stale only when its process has gone, never by its age: a
    // copy that has run for hours still counts.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        m_heldElsewhere = lock->error() == QLockFile::LockFailedError;
        return false;
    }
    m_heldElsewhere = false;
    m_lock = std::move(lock);
    return true;
}

void InstanceLock::release()
{
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
}

bool InstanceLock::isHeld() const
{
    return m_lock && m_lock->isLocked();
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

InstanceLock::Hold InstanceLock::takeDatabase(const QString& databasePath)
{
    const QString path = databaseLockPath(databasePath);
    std::unique_ptr<InstanceLock>& held = databaseLockSlot();
    if (held && held->lockFilePath() == path && held->isHeld())
        return Hold::Held;
    auto lock = std::make_unique<InstanceLock>(path);
    if (!lock->tryAcquire())
        return lock->heldElsewhere() ? Hold::InUse : Hold::NoLock;
    held = std::move(lock); // the lock of the former database goes
    return Hold::Held;
}

bool InstanceLock::canLockIn(const QString& folder)
{
    return !refusedFolder(folder) && AppFolder::canWriteIn(folder);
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

InstanceLock::Hold InstanceLock::holdDatabase(const QString& databasePath, std::unique_ptr<InstanceLock>& hold)
{
    const QString path = databaseLockPath(databasePath);
    const InstanceLock* own = databaseLockSlot().get();
    if (own && own->lockFilePath() == path && own->isHeld())
        return Hold::Held;
    if (hold && hold->lockFilePath() == path && hold->isHeld())
        return Hold::Held;
    auto lock = std::make_unique<InstanceLock>(path);
    if (!lock->tryAcquire())
        return lock->heldElsewhere() ? Hold::InUse : Hold::NoLock;
    hold = std::move(lock);
    return Hold::Held;
}
