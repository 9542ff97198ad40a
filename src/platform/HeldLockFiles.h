#pragma once

#include <QByteArray>

#include <sys/stat.h>

// The lock files this run holds, kept where a signal handler can read them
// (a fixed table of paths and file identities), so that SIGTERM and SIGHUP
// remove them before the signal ends the program; only the file this run
// locked is removed, not one another copy put at the same path since.
namespace HeldLockFiles {

// Notes the locked file at `path` with its identity `st`; the slot to give
// to forget(), or -1 when the table is full or the path too long.
int keep(const QByteArray& path, const struct stat& st);
// The file of `slot` (from keep) is no longer held.
void forget(int slot);
// True when `path` is (still) the file of device `dev` and inode `ino`.
bool isFileAt(const char* path, dev_t dev, ino_t ino);
// From now on SIGTERM and SIGHUP remove the held files, then end the
// program as the signal would have.
void removeOnTerminationSignals();

} // namespace HeldLockFiles
