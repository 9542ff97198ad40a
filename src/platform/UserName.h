#pragma once

#include <QString>

#include <sys/types.h>

// The name of a user of this computer, as a lock file names its holder.
namespace UserName {

// The login name of `uid`; its number when the system knows no name.
QString of(uid_t uid);

} // namespace UserName
