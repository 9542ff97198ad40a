#include "platform/FileAccess.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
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
    return true;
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
