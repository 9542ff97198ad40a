#pragma once

#include "platform/InstanceLock.h"

#include <QString>
#include <QStringList>
#include <functional>

// The shared connection's opening and closing, and the checks made on a
// database file before it is used. The shared connection itself is
// Module1::DbConnection (AppReferences.h, SharedConnection.h).
namespace Module1 {

// The tables a database must hold to be accepted: "Client", "Trans",
// "Users", "States" (filled by PopulateTableNames).
extern QStringList TableNames;

// The database path the shared connection was last opened on (set by
// SetConnection). The preferences dialog opens the connection again on it
// when it finds it closed.
extern QString DbConnectionString;

// Followers of the shared connection, installed by the windows that own
// what they switch (empty functions are skipped):
// - the main window enables "Master Ledger" and disables "Backup" and
//   "Clients" while the connection is open (true), and the reverse when it
//   closes (false);
// - the reports' own second connection is opened on the same path after the
//   shared one, and closed with it.
extern std::function<void(bool connectionOpen)> OnConnectionMenus;
extern std::function<void(const QString& databasePath)> OnReportConnectionOpen;
extern std::function<void()> OnReportConnectionClose;

// Opens the shared connection on Options.DatabasePath: makes the object at
// the first call, closes an open connection first. A database file another
// running copy works on is refused with message 701 and not opened, one in a
// folder that cannot hold its lock file with FolderNotWritableMessage. A connection that does
// not open is reported ("Module1.SetConnection", "Error Line:40") and
// followed by message 704; the report connection and the menus are switched
// all the same. Never throws.
void SetConnection();
// Closes the shared connection (the object stays for the next
// SetConnection), then the report connection, then switches the menus.
// Before any SetConnection it does nothing at all. Never throws.
void CloseConnection();

// Fills TableNames.
void PopulateTableNames();

// True when `DbPath` is a database file the program can work on: every
// table and column the program makes, of its kind, as a restore checks the
// file it is given (RestoreSourceCheck::schemaProblems; names compared
// ignoring case), which covers every table of TableNames. Otherwise false
// after one message: 706 (information) when there is no file at the path
// (nothing is created), 705, a line break and what is missing or wrong
// (critical) when the file is not such a database. A file that is no
// database, or a damaged one (empty, cut short), gives one 705 whose reason
// says so; one that cannot be opened for writing gives one 705 whose reason is
// WriteProtectedReason(); any other failure of the opening gives one error
// report ("Module1.ValidateDatabase Error line:30") and then 705. A database whose folder cannot hold the
// program's lock file (a folder the user cannot write) is refused with
// FolderNotWritableMessage. Never throws.
bool ValidateDatabase(const QString& DbPath);

// Takes this run's lock on the database at `DbPath` (InstanceLock::
// takeDatabase) and says why when it cannot: message 701 when another
// running copy works on the file (InUseMessage), FolderNotWritableMessage when
// its folder cannot hold the lock file.
InstanceLock::Hold LockDatabase(const QString& DbPath);

// 705, a line break, and that the folder of the file `DbPath` names (the
// real file's, through a link) cannot be written, so the program cannot keep
// its lock file beside the database; for a full disk (ENOSPC, EDQUOT: no
// room for another file or for a save), that the disk is full; for another
// error that is not one of access, that the lock file cannot be made there;
// each with the system's reason.
QString FolderNotWritableMessage(const QString& DbPath, int error = 0);
// 701, and who works on the file, as HolderText says it.
QString InUseMessage(const InstanceLock::Holder& holder);
// Who works on a file (user, computer, since when). A holder whose program
// runs on this computer is said to have it open here, to be closed there
// (removing anything would let a second copy in); for one of another
// computer, which lock file to remove, only if that computer is off.
QString HolderText(const InstanceLock::Holder& holder);
// "The file is write-protected."
QString WriteProtectedReason();

// Widens Client.State and States.StateId of the database at
// Options.DatabasePath to TEXT(50), keeping every row. A wider column is
// left as it is. Works on a connection of its own. Has no error trap: a
// missing file, a file that is no database, a missing table or column throws
// DbError to the caller.
void WidenStateColumns();

} // namespace Module1
