#pragma once

#include <QString>

#include <sys/types.h>

// The mode and group a lock file takes: the group and the read and write
// bits of the file it guards (the database) or of its folder, so that
// whoever may write the one may take the other over.
struct LockFileMode {
    mode_t mode = 0600;
    gid_t group = gid_t(-1); // -1: the group the system gives

    // The mode and group of a lock file like `likePath` (always readable
    // and writable by its owner); 0600 and no group when it cannot be read.
    static LockFileMode like(const QString& likePath);
    // Gives the new lock file open on `fd` this mode and group.
    void applyTo(int fd) const;
};
