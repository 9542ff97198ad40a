/*
 * Copies permission bits and group from a model path's stat onto a lock file that is already open.
 */
#include "platform/LockFileMode.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

LockFileMode LockFileMode::like(const QString& likePath)
{
    LockFileMode result;
    struct stat st;
    if (::stat(QFile::encodeName(likePath).constData(), &st) == 0) {
        // Execute and special bits drop out: 0755 gives 0644, and 0440 gives 0640.
        result.mode = (st.st_mode & 0666) | 0600;
        result.group = st.st_gid;
    }
    return result;
}

void LockFileMode::applyTo(int fd) const
{
    ::fchmod(fd, mode);
    if (group != gid_t(-1))
        (void)::fchown(fd, uid_t(-1), group);
}
