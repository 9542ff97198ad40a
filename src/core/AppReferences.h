#pragma once

#include <QPointer>
#include <memory>

// The application-wide references. Each starts empty (DatabaseFound false)
// and lives for the whole run.
//
//   DbConnection  the shared connection (SharedConnection.h): made by the
//                 first Module1::SetConnection, closed (object kept) by
//                 Module1::CloseConnection, released by DestroyObjects.
//                 Module1::Db() gives its open Database.
//   ErrorLogger   the daily error log (cLogger.h), made at start-up before
//                 the first report; only Module1::ReportError writes to it.
//   MainWindow    the main window, set when start-up creates it.
//   DatabaseFound the database file was found, or located by the user, when
//                 the main window loaded.
//
// The client workspace and the report filter are in workspace/AppWindows.h,
// the master ledger in services/LedgerWindow.h.
//
// The main window is a QPointer: it becomes null by itself when the window is
// deleted. Its class is only declared here; nothing below the workspace
// reaches into it (FormHelpers asks only whether there is one). There is no file-system object: Qt's QFile, QFileInfo and QDir
// serve every file test, copy and deletion.
class mdiMain;
class cLogger;
class SharedConnection;
class Database;

namespace Module1 {

extern std::unique_ptr<SharedConnection> DbConnection;
extern std::unique_ptr<cLogger> ErrorLogger;
extern QPointer<mdiMain> MainWindow;
extern bool DatabaseFound;

// The open shared database. Throws RaisedError 91 when DbConnection was never
// made, DbError 3704 when it is closed: inside an ErrorTrap step these are
// reported like any other failure.
Database& Db();

} // namespace Module1
