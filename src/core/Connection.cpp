#include "core/Connection.h"

#include "core/AppReferences.h"
#include "core/ErrorTrap.h"
#include "core/MessageCatalogue.h"
#include "core/RestoreSourceCheck.h"
#include "core/Settings.h"
#include "core/SharedConnection.h"
#include "platform/Catalogue.h"
#include "platform/Database.h"
#include "platform/DbError.h"
#include "platform/InstanceLock.h"
#include "platform/Prompts.h"
#include "platform/SqliteFile.h"
#include "platform/SystemError.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace Module1 {

QStringList TableNames;
QString DbConnectionString;
std::function<void(bool)> OnConnectionMenus;
std::function<void(const QString&)> OnReportConnectionOpen;
std::function<void()> OnReportConnectionClose;

namespace {

// The connection object, or error 91 when it could not be made.
SharedConnection& connection()
{
    if (!DbConnection)
        throw ErrorTrap::vbError(91);
    return *DbConnection;
}

} // namespace

void SetConnection()
{
    auto trap = ErrorTrap::lineInParameters(QStringLiteral("Module1.SetConnection"), QStringLiteral("Error Line:"));
    trap.step(10, [&] {
        if (!DbConnection)
            DbConnection = std::make_unique<SharedConnection>();
    });
    trap.step(20, [&] { DbConnectionString = Options.DatabasePath; });
    trap.step(30, [&] {
        if (connection().isOpen())
            connection().close();
    });
    // A database another running copy works on is not opened.
    bool ours = true;
    trap.step(35, [&] { ours = LockDatabase(DbConnectionString) == InstanceLock::Hold::Held; });
    if (ours)
        trap.step(40, [&] { connection().open(DbConnectionString); });
    if (trap.test(50, [&] { return !connection().isOpen(); }))
        Prompts::msgBox(LoadRES(704), Vb::OKOnly | Vb::Exclamation, Prompts::applicationTitle());
    trap.step(60, [&] {
        if (OnReportConnectionOpen)
            OnReportConnectionOpen(DbConnectionString);
    });
    trap.step(70, [&] {
        if (OnConnectionMenus)
            OnConnectionMenus(true);
    });
}

void CloseConnection()
{
    if (!DbConnection)
        return;
    auto trap = ErrorTrap::lineInParameters(QStringLiteral("Module1.CloseConnection"), QStringLiteral("Error Line:"));
    trap.step(20, [&] {
        if (DbConnection->isOpen())
            DbConnection->close();
    });
    trap.step(30, [&] {
        if (OnReportConnectionClose)
            OnReportConnectionClose();
    });
    trap.step(40, [&] {
        if (OnConnectionMenus)
            OnConnectionMenus(false);
    });
}

void PopulateTableNames()
{
    TableNames = {QStringLiteral("Client"), QStringLiteral("Trans"), QStringLiteral("Users"),
                  QStringLiteral("States")};
}

bool ValidateDatabase(const QString& DbPath)
{
    ErrorTrap trap(QStringLiteral("Module1.ValidateDatabase Error line:"));
    if (TableNames.isEmpty())
        PopulateTableNames();

    // A missing file is only looked at, never created.
    if (!QFileInfo(DbPath).isFile()) {
        Prompts::msgBox(LoadRES(706), Vb::OKOnly | Vb::Information, Prompts::applicationTitle());
        return false;
    }

    const QString notProper = LoadRES(705) + u'\n';
    // The tables and columns the program works with, checked as a restore
    // checks the file it is given.
    auto schemaRefused = [&] {
        const QStringList problems = trap.value(
            50, [&] { return RestoreSourceCheck::schemaProblems(DbPath); },
            QStringList{QStringLiteral("it cannot be read")});
        if (problems.isEmpty())
            return false;
        QString why = problems.join(QStringLiteral("; ")) + u'.';
        why[0] = why.at(0).toUpper();
        Prompts::msgBox(notProper + why, Vb::OKOnly | Vb::Critical, Prompts::applicationTitle());
        return true;
    };
    // The program keeps a lock file beside the database it works on (beside
    // the file itself, when the path is a link).
    auto lockRefused = [&] {
        int noLock = 0;
        if (InstanceLock::canLockIn(QFileInfo(InstanceLock::databaseLockPath(DbPath)).absolutePath(), &noLock))
            return false;
        Prompts::msgBox(FolderNotWritableMessage(DbPath, noLock), Vb::OKOnly | Vb::Critical,
                        Prompts::applicationTitle());
        return true;
    };
    // The program's own opening turns a file in write-ahead mode to a
    // rollback journal and merges its log into it: such a file is looked at
    // without changing it first, and changed only once it has passed.
    if (SqliteFile::inWriteAheadMode(DbPath) && (schemaRefused() || lockRefused()))
        return false;

    // Opened as the program opens it, and read once: a save a crash left
    // unfinished is undone by SQLite here, before the file is looked at.
    std::unique_ptr<Database> db;
    QString reason;
    if (!trap.step(30, [&] {
            try {
                db = Database::open(DbPath);
            } catch (const DbError& e) {
                // Not failures of the program: said once, as the reason.
                if (e.number() == DbError::AccessDenied)
                    reason = WriteProtectedReason();
                else if (e.number() == DbError::NotADatabase)
                    reason = e.description();
                else
                    throw;
                return;
            }
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
        })
        || !reason.isEmpty()) {
        Prompts::msgBox(notProper + reason, Vb::OKOnly | Vb::Critical, Prompts::applicationTitle());
        return false;
    }
    db.reset();
    return !schemaRefused() && !lockRefused();
}

InstanceLock::Hold LockDatabase(const QString& DbPath)
{
    InstanceLock::Refusal why;
    const InstanceLock::Hold hold = InstanceLock::takeDatabase(DbPath, &why);
    if (hold == InstanceLock::Hold::InUse)
        Prompts::msgBox(InUseMessage(why.holder), Vb::OKOnly | Vb::Exclamation, Prompts::applicationTitle());
    else if (hold == InstanceLock::Hold::NoLock)
        Prompts::msgBox(FolderNotWritableMessage(DbPath, why.error), Vb::OKOnly | Vb::Critical,
                        Prompts::applicationTitle());
    return hold;
}

QString InUseMessage(const InstanceLock::Holder& holder)
{
    return LoadRES(701) + QStringLiteral("\r\n\r\n") + HolderText(holder);
}

QString HolderText(const InstanceLock::Holder& holder)
{
    QString who = holder.user.isEmpty() ? QStringLiteral("another user") : holder.user;
    // A lock refused on this computer is held by a program that runs here:
    // removing its file would only let a second copy in beside it.
    const bool here = holder.runsHere();
    if (here)
        who += QStringLiteral(" on this computer (%1)").arg(holder.host);
    else if (!holder.host.isEmpty())
        who += QStringLiteral(" on the computer %1").arg(holder.host);
    QString text = QStringLiteral("It is used by %1").arg(who);
    if (holder.since.isValid())
        text += QStringLiteral(" since %1").arg(QLocale().toString(holder.since, QLocale::ShortFormat));
    text += u'.';
    if (here)
        text += QStringLiteral("\r\n")
            + QStringLiteral("It is open in the program on this computer (process %1): close it there first.")
                  .arg(holder.pid);
    else if (!holder.lockFile.isEmpty() && !holder.onThisComputer())
        text += QStringLiteral("\r\n")
            + QStringLiteral("Only if that computer is off (the program cannot run there any more), remove "
                             "this file and start again:")
            + QStringLiteral("\r\n") + QDir::toNativeSeparators(holder.lockFile);
    return text;
}

QString WriteProtectedReason()
{
    return QStringLiteral("The file is write-protected.");
}

QString FolderNotWritableMessage(const QString& DbPath, int error)
{
    const QString folder = QDir::toNativeSeparators(QFileInfo(InstanceLock::databaseLockPath(DbPath)).absolutePath());
    if (error == ENOSPC || error == EDQUOT)
        return LoadRES(705) + u'\n'
            + QStringLiteral("The disk is full: the folder %1 has no room for the program's files or for a save "
                             "(%2). Make room there, or choose another database.")
                  .arg(folder, SystemError::text(error));
    if (error != 0 && !InstanceLock::isAccessError(error))
        return LoadRES(705) + u'\n'
               + QStringLiteral("The program keeps a lock file beside the database, and it cannot be made in %1 (%2).")
                     .arg(folder, SystemError::text(error));
    return LoadRES(705) + u'\n'
           + QStringLiteral("Its folder cannot be written: %1. The program keeps a lock file beside the database; "
                            "move the database to a folder you can write, or choose another one.")
                 .arg(folder);
}

void WidenStateColumns()
{
    const std::unique_ptr<Database> db = Database::open(Options.DatabasePath);
    Catalogue catalogue(*db);
    if (catalogue.textSize(QStringLiteral("Client"), QStringLiteral("State")) != 50)
        catalogue.widenTextColumn(QStringLiteral("Client"), QStringLiteral("State"), 50);
    if (catalogue.textSize(QStringLiteral("States"), QStringLiteral("StateId")) != 50)
        catalogue.widenTextColumn(QStringLiteral("States"), QStringLiteral("StateId"), 50);
}

} // namespace Module1
