#include "platform/FileAccess.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

bool FileAccess::giveAccessOf(int fd, const QString& model, mode_t newMode)
{
    struct stat st {};
    if (::stat(QFile::encodeName(model).constData(), &st) != 0) {
        ::fchmod(fd, newMode);
        return false;
    }
    // The owner only where the process may give it away; else the group
    // alone, which succeeds when the user is in it.
    if (::fchown(fd, st.st_uid, st.st_gid) != 0)
        (void)::fchown(fd, uid_t(-1), st.st_gid);
    ::fchmod(fd, st.st_mode & 07777);
    giveAclOf(fd, model);
    return true;
}

void FileAccess::giveAclOf(int fd, const QString& model)
{
    // The access list is kept as the system keeps it, whole: its entries
    // for named users and groups and its mask, from which the mode's group
    // bits come (so that a group the list gave nothing gets nothing).
    const QByteArray name = QFile::encodeName(model);
    QByteArray acl(256, Qt::Uninitialized);
    ssize_t size = -1;
    for (int tries = 0; tries < 4; ++tries) {
        size = ::getxattr(name.constData(), AclName, acl.data(), size_t(acl.size()));
        if (size >= 0 || errno != ERANGE)
            break;
        const ssize_t needed = ::getxattr(name.constData(), AclName, nullptr, 0);
        if (needed < 0)
            break;
        acl.resize(qsizetype(needed) + 64);
    }
    if (size > 0) {
        (void)::fsetxattr(fd, AclName, acl.constData(), size_t(size), 0);
        return;
    }
    // A model without a list: a list the new file got from its folder goes,
    // and the mode alone says who may use it.
    struct stat st {};
    if (::fremovexattr(fd, AclName) == 0 && ::stat(name.constData(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
}

bool FileAccess::giveAccessOf(const QString& path, const QString& model, mode_t newMode)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool kept = giveAccessOf(fd, model, newMode);
    ::close(fd);
    return kept;
}

mode_t FileAccess::newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}
