/*
 * Turns a uid into a login name through the system's user database.
 */
#include "platform/UserName.h"

#include <pwd.h>

QString UserName::of(uid_t uid)
{
    struct passwd entry;
    struct passwd* found = nullptr;
    char buffer[4096];
    // An unknown uid can return 0 with found left null, so both are tested.
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}
