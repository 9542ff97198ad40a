#pragma once

#include "platform/InstanceLock.h"

#include <QByteArray>
#include <QString>

// What a lock file says of the copy that holds it: "<pid>\n<program>\n
// <computer>\n<user>\n<since>\n" (an older copy wrote the first three lines
// only). The holder of an InstanceLock writes it; a refused copy reads it to
// say who holds the lock.
namespace LockHolderText {

// The holder as the file open on `fd` (or, when `fd` is -1, the file at
// `lockPath`) says; what it does not say is taken from the file's owner and
// age.
InstanceLock::Holder read(int fd, const QString& lockPath);
// This run as a holder: its process, computer, user and the time now.
QByteArray ofThisRun();
// Replaces what the file open on `fd` holds with `text`; false when it
// cannot be written whole.
bool write(int fd, const QByteArray& text);

} // namespace LockHolderText
