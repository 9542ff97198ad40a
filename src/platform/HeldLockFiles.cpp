/*
 * Keeps a fixed table of up to eight lock files and deletes them when SIGTERM or SIGHUP ends the
 * program. keep fills a free slot and returns its number for forget, or -1 when the path is too
 * long or the table is full. The table is static because a signal handler must not allocate
 * memory.
 */
#include "platform/HeldLockFiles.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

// One lock this run holds, as a signal handler can read it: the file's path
// and identity.
struct HeldFile {
    volatile sig_atomic_t used = 0;
    dev_t dev = 0;
    ino_t ino = 0;
    char path[PATH_MAX] = {};
};
constexpr int HeldFileCount = 8;
HeldFile g_heldFiles[HeldFileCount];

extern "C" void removeHeldFilesAndEnd(int signalNumber)
{
    const int savedErrno = errno;
    // Device and inode must still match, so a different file since put at the same path is left
    // alone.
    for (HeldFile& held : g_heldFiles)
        if (held.used && HeldLockFiles::isFileAt(held.path, held.dev, held.ino))
            ::unlink(held.path);
    errno = savedErrno;
    // The signal was meant to end the program: it does, as it would have.
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

} // namespace

int HeldLockFiles::keep(const QByteArray& path, const struct stat& st)
{
    if (path.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < HeldFileCount; ++i) {
        HeldFile& held = g_heldFiles[i];
        if (held.used)
            continue;
        held.dev = st.st_dev;
        held.ino = st.st_ino;
        std::memcpy(held.path, path.constData(), size_t(path.size()) + 1);
        // Set last, after path and identity are filled in, because the handler reads a slot only
        // when this is set.
        held.used = 1;
        return i;
    }
    return -1;
}

void HeldLockFiles::forget(int slot)
{
    if (slot >= 0 && slot < HeldFileCount)
        g_heldFiles[slot].used = 0;
}

bool HeldLockFiles::isFileAt(const char* path, dev_t dev, ino_t ino)
{
    struct stat now;
    return ::lstat(path, &now) == 0 && now.st_dev == dev && now.st_ino == ino;
}

void HeldLockFiles::removeOnTerminationSignals()
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = removeHeldFilesAndEnd;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}
