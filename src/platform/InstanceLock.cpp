#include "platform/InstanceLock.h"

#include "platform/AppFolder.h"

#include <QFileInfo>
#include <QLockFile>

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
    auto lock = std::make_unique<QLockFile>(m_path);
    // A lock is stale only when its process has gone, never by its age: a
    // copy that has run for hours still counts.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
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
    const QString path = databaseLockPath(databasePath);
    std::unique_ptr<InstanceLock>& held = databaseLockSlot();
    if (held && held->lockFilePath() == path && held->isHeld())
        return true;
    auto lock = std::make_unique<InstanceLock>(path);
    if (!lock->tryAcquire())
        return false;
    held = std::move(lock); // the lock of the former database goes
    return true;
}

InstanceLock* InstanceLock::databaseLock()
{
    return databaseLockSlot().get();
}
