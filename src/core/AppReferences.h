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
//   ParentForm    the client workspace window, set by the main window when
//                 it opens the workspace.
//   LedgerForm    the master ledger window (through its interface), set
//                 when it is first opened.
//   CheckPrint    the check page and printer engine, made and initialised by
//                 the main window's load; owned here (DestroyObjects deletes it).
//   ReportFilter  the workspace's report filter (through its interface),
//                 made by its print command;
//                 owned here (the workspace's unload deletes it and sets it
//                 to nullptr).
//   DatabaseFound the database file was found, or located by the user, when
//                 the main window loaded.
//
// The windows are QPointers: they become null by themselves when the window
// is deleted. There is no file-system object: Qt's QFile, QFileInfo and QDir
// serve every file test, copy and deletion.
class mdiMain;
class frmParent;
class LedgerSheetApi;
class cPrint;
class ReportFilterApi;
class cLogger;
class SharedConnection;
class Database;

namespace Module1 {

extern std::unique_ptr<SharedConnection> DbConnection;
extern std::unique_ptr<cLogger> ErrorLogger;
extern QPointer<mdiMain> MainWindow;
extern QPointer<frmParent> ParentForm;
extern QPointer<LedgerSheetApi> LedgerForm;
extern cPrint* CheckPrint;
extern ReportFilterApi* ReportFilter;
extern bool DatabaseFound;

// The open shared database. Throws RaisedError 91 when DbConnection was never
// made, DbError 3704 when it is closed: inside an ErrorTrap step these are
// reported like any other failure.
Database& Db();

} // namespace Module1
