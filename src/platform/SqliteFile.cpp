/*
 * Reads a database file's header without SQLite, and opens connections with the settings the rest
 * of the program relies on.
 */
#include "platform/SqliteFile.h"

#include <QByteArray>
#include <QFile>

#include <sqlite3.h>

#include <cstring>

bool SqliteFile::inWriteAheadMode(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(20);
    static const char magic[] = "SQLite format 3";
    // The 16 bytes compared include the literal's closing zero; the size test comes first so that
    // bytes 18 and 19 exist.
    return head.size() == 20 && std::memcmp(head.constData(), magic, sizeof magic) == 0
        && (head.at(18) == 2 || head.at(19) == 2);
}

int SqliteFile::open(const QString& path, int flags, const char* vfs, sqlite3** db,
                     const std::function<void(sqlite3* db, int rc)>& failed)
{
    *db = nullptr;
    const QByteArray file = path.toUtf8();
    const int rc = sqlite3_open_v2(file.constData(), db, flags, vfs);
    if (rc != SQLITE_OK) {
        // SQLite usually makes a handle even when opening fails. It holds the error text, so the
        // callback runs before the close.
        if (failed)
            failed(*db, rc);
        sqlite3_close_v2(*db);
        *db = nullptr;
        return rc;
    }
    sqlite3_extended_result_codes(*db, 1);
    sqlite3_busy_timeout(*db, BusyTimeoutMs);
    return rc;
}
