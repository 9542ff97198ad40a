#pragma once

#include <QString>

#include <sys/types.h>

// Who may read and write a file the program writes in place of another:
// the new file gets the owner, group and mode of the file it replaces, so
// that a book shared by a group (0660) stays shared and a private one
// (0600) stays private, whoever writes it.
class FileAccess {
public:
    // Gives the open file `fd` the group, owner and mode of the file at
    // `model` (its links followed). The owner is kept only where the process
    // may give it (root), the group where the user is in it; the mode is
    // given last, since a change of owner clears its set-id bits. When no
    // file is at `model`, `fd` gets `newMode` alone and false is returned.
    // The access list (ACL) of `model` is kept too, with its entries for
    // named users and groups and its mask, and a list `fd` got from its
    // folder goes when `model` has none.
    static bool giveAccessOf(int fd, const QString& model, mode_t newMode);
    // The same for the file at `path` (not followed when it is a link).
    static bool giveAccessOf(const QString& path, const QString& model, mode_t newMode);

    // The mode a file made by name gets under the process's umask.
    static mode_t newFileMode();

private:
    static constexpr const char* AclName = "system.posix_acl_access";
    static void giveAclOf(int fd, const QString& model);
};
