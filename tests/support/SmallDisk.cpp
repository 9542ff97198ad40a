/*
 * Mounts a size-limited tmpfs over a folder and uses up its bytes or its inodes with real files,
 * so that tests can meet a full disk. Both filling methods return false when the mount did not
 * succeed, and their files go with the mount.
 */
#include "support/SmallDisk.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

SmallDisk::SmallDisk(const QString& folder, int kilobytes, int inodes) : m_folder(QFile::encodeName(folder))
{
    QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    // With 0 the option is left out and tmpfs keeps its own default limit.
    if (inodes > 0)
        options += ",nr_inodes=" + QByteArray::number(inodes);
    m_mounted = ::mount("tmpfs", m_folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    // MNT_DETACH takes the disk out of the tree even while a file on it is open, where a plain
    // unmount would fail as busy.
    if (m_mounted)
        ::umount2(m_folder.constData(), MNT_DETACH);
}

bool SmallDisk::fillLeaving(qint64 bytes)
{
    struct statvfs vfs {};
    if (!m_mounted || ::statvfs(m_folder.constData(), &vfs) != 0)
        return false;
    // 256 available blocks of 4096 bytes are 1048576 free bytes; leaving 4096 needs a filler of
    // 1044480.
    const qint64 free = qint64(vfs.f_bavail) * qint64(vfs.f_frsize);
    const qint64 filler = free - bytes;
    if (filler <= 0)
        return true;
    const QByteArray path = m_folder + "/filler";
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(int(qMin<qint64>(filler, 1 << 20)), 'f');
    qint64 left = filler;
    while (left > 0) {
        const ssize_t n = ::write(fd, block.constData(), size_t(qMin<qint64>(left, block.size())));
        if (n <= 0)
            break;
        left -= n;
    }
    ::close(fd);
    return left == 0;
}

bool SmallDisk::useEveryInode()
{
    if (!m_mounted)
        return false;
    // Bounded: a disk made with a small count of inodes runs out long before.
    for (int i = 0; i < 100000; ++i) {
        const QByteArray path = m_folder + "/inode-" + QByteArray::number(i);
        // O_EXCL makes each success a new file, so each one costs an inode.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return errno == ENOSPC;
        ::close(fd);
    }
    return false;
}
