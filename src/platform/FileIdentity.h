#pragma once

#include <QString>

// Whether two paths name one file. Names are not what counts: two existing
// paths name one file when they reach the same file on the same device (its
// device and inode), so another spelling of the path, a symbolic link and a
// hard link under another name are all the same file. A path that does not
// exist is the same file only as its own clean absolute path.
//
//     if (FileIdentity::sameFile(source, target)) ...refuse to copy a file onto itself
namespace FileIdentity {

bool sameFile(const QString& a, const QString& b);

} // namespace FileIdentity
