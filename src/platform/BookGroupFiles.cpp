#include "platform/BookGroupFiles.h"

#include <sqlite3.h>

#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const g_name = "quorvale-book-group";
sqlite3_vfs g_vfs{};

int openGivingGroup(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
    const int rc = base->xOpen(base, name, file, flags, outFlags);
    if (rc != SQLITE_OK || !name || !(flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL)))
        return rc;
    // The journal's and the log's names lead SQLite back to their book.
    const char* book = sqlite3_filename_database(name);
    struct stat bookStat {};
    struct stat made {};
    if (book && *book && ::stat(book, &bookStat) == 0 && ::stat(name, &made) == 0 && made.st_gid != bookStat.st_gid) {
        // Fails only for a user outside the book's group, who keeps the file as made.
        (void)::chown(name, uid_t(-1), bookStat.st_gid);
    }
    return rc;
}

} // namespace

const char* BookGroupFiles::vfsName()
{
    static std::once_flag once;
    static bool registered = false;
    std::call_once(once, [] {
        sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
        if (!base)
            return;
        g_vfs = *base;
        g_vfs.pNext = nullptr;
        g_vfs.zName = g_name;
        g_vfs.pAppData = base;
        g_vfs.xOpen = openGivingGroup;
        registered = sqlite3_vfs_register(&g_vfs, 0) == SQLITE_OK;
    });
    return registered ? g_name : nullptr;
}
