#pragma once

#include "services/CheckPrint.h"
#include "services/LedgerWindow.h"

#include <QString>

class QWidget;

// The program's spine: start-up, the placing of the workspace window and
// the release of the application-wide objects at exit.
//
// Start-up (Main): the error log and its start line, the refusal of a
// second running copy (message 701), the settings, then the main window:
// the configured database file must hold Client, Trans, Users and
// States, else the user picks another one ("Please select a valid
// Database !" and the open dialog; Cancel ends the program). A configured
// file that is missing is never replaced silently: the user is told which
// one and picks it, or works on Quorvale.mdb of the application folder for
// this run only (Preference.ini keeps the configured path). Then the main
// window loads (workspace, print engine) and is shown. When Main returns,
// the program lives in the main window's event handlers.
//
// Shutdown: the main window's exit handler (mdiMain) ends with
// DestroyObjects and the end of the program.
namespace Module1 {

void Main();

// Places `Form` on `Other`: first the height and width (twips; 0 keeps the
// present one), then left = (Other's width - Form's width) / 2 and
// top = (Other's height - Form's height) / 2 - 500, from the outer sizes.
// No error trap: a failure goes to the caller.
void CenterForm(QWidget* Form, QWidget* Other, float Height, float Width);

// Releases the application-wide objects, in this order: the workspace
// (unloaded first when loaded), the master ledger, the shared connection
// (closed first when open), the reports' own connection, the print engine
// and, last, the error logger. A failing step is reported ("Module1.
// DestroyObjects Error Line:" and its line) and the next step runs.
void DestroyObjects();

// While the shared connection is open on `openPath`, the settings name that
// file: Options.DatabasePath becomes it and Preference.ini is brought to it
// when it names another file, so that no later load of the settings swaps
// the path behind the open connection's back and every save writes it. A
// database used for this run only (UseDatabaseForThisRun) is never written.
void KeepOpenDatabasePath(const QString& openPath);

// The question asked at start-up when the configured database file is
// missing (Yes: pick the file; No: the starting database for this run).
QString MissingDatabaseMessage(const QString& configuredPath);

// Said at the start that moved the program's files out of a program folder
// that cannot be written: where the database, settings and logs are now
// kept, and whether the program folder's settings were copied there.
QString UserFolderMessage(const QString& programFolder, const QString& userFolder, bool settingsCopied);
// Said when the program cannot keep its files in `folder` (the user's folder
// could not be made, or the application folder cannot be written), with the
// system's reason.
QString AppFolderNotUsableMessage(const QString& folder, const QString& reason);

// The text of the start line every run writes to the error log.
inline QString StartLogDescription() { return QStringLiteral("Application start"); }
inline QString StartLogSource() { return QStringLiteral("Strat main"); }
inline QString SelectValidDatabaseMessage() { return QStringLiteral("Please select a valid Database !"); }

} // namespace Module1
