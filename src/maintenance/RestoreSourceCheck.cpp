/*
 * Decides whether a file may be restored by running tests from cheap to costly and returning the
 * first reason found. The path and size tests come before SQLite opens anything; readDatabase then
 * gathers the table names and the integrity result in one session, and refusal judges them. No
 * handle outlives the call.
 */
#include "maintenance/RestoreSourceCheck.h"

#include "maintenance/DatabaseFileCopy.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace RestoreSourceCheck {

namespace {

// Reads the file's table names and its integrity check on a read-only
// handle; false with `why` when either cannot be read.
bool readDatabase(const QString& path, QStringList& tables, QStringList& check, QString& why)
{
    sqlite3* db = nullptr;
    const QByteArray file = path.toUtf8();
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, so it is closed here too;
        // closing a null handle does nothing.
        sqlite3_close_v2(db);
        why = QStringLiteral("it cannot be opened");
        return false;
    }
    // A lock held by another connection is waited on for up to five seconds before a query fails
    // as busy.
    sqlite3_busy_timeout(db, 5000);
    auto column = [&](const char* sql, QStringList& rows) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        // rc is set back to SQLITE_OK after each row to keep the loop going, so it ends with
        // SQLITE_DONE on success or an error code otherwise. A failed prepare skips the loop and
        // leaves stmt null, which finalize accepts.
        while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            rows.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))));
            rc = SQLITE_OK;
        }
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE;
    };
    // SQLite reads the file's header only when a query needs it, so a file of another kind usually
    // opens without complaint and fails here. Views are listed as well, so a view can stand for a
    // required table.
    const bool read = column("SELECT name FROM sqlite_master WHERE type IN ('table', 'view')", tables);
    const bool checked = read && column("PRAGMA integrity_check", check);
    sqlite3_close_v2(db);
    if (!read)
        why = QStringLiteral("it is not a database");
    else if (!checked)
        why = QStringLiteral("its integrity check could not be run");
    return read && checked;
}

} // namespace

QStringList requiredTables()
{
    return {QStringLiteral("Client"), QStringLiteral("Trans"), QStringLiteral("Users"), QStringLiteral("States")};
}

QString refusal(const QString& source, const QString& live)
{
    if (!QFileInfo(source).isFile())
        return QStringLiteral("The file '%1' does not exist.").arg(source);
    if (DatabaseFileCopy::sameFile(source, live))
        return QStringLiteral("The file '%1' is the database in use: a file cannot be restored over itself.").arg(source);

    const QString notRestored = QStringLiteral("The file '%1' cannot be restored: %2. Your current data was not changed.");
    // SQLite takes a file of zero bytes for a valid database without tables, so it would pass the
    // integrity check and be reported as lacking tables instead.
    if (QFileInfo(source).size() == 0)
        return notRestored.arg(source, QStringLiteral("it is empty"));

    QStringList tables;
    QStringList check;
    QString why;
    if (!readDatabase(source, tables, check, why))
        return notRestored.arg(source, why);
    // A sound database answers with the single row "ok"; damage gives one or more rows of
    // findings, so the whole list is compared.
    if (check != QStringList{QStringLiteral("ok")})
        return notRestored.arg(source, QStringLiteral("it is damaged (it fails the integrity check)"));
    QStringList missing;
    // All absent names are collected before refusing: a file with only "client" and "USERS" is
    // reported as missing tables Trans, States.
    for (const QString& name : requiredTables())
        if (!tables.contains(name, Qt::CaseInsensitive))
            missing.append(name);
    if (!missing.isEmpty())
        return notRestored.arg(source, QStringLiteral("it is not a database of this program (missing %1 %2)")
                                           .arg(missing.size() == 1 ? QStringLiteral("table") : QStringLiteral("tables"),
                                                missing.join(QStringLiteral(", "))));
    return {};
}

} // namespace RestoreSourceCheck
