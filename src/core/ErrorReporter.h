#pragma once

#include <QDateTime>
#include <QString>

// The one error reporter of the program. Every procedure that traps a
// failure hands it here (usually through ErrorTrap, see ErrorTrap.h).
//
// A report reads
//
//     Error : <number> - <description> Module - <<source>>[Parameters - <parameters>]
//
// ("Error" and "Module" are messages 702 and 703 of the catalogue; the
// parameter part is there only when the parameters are not blank, and is
// written untrimmed). It is shown in a critical message box titled
// "Quorvale", except for the filtered numbers 94 and 482, which get
// " @@ Filtered @@ " appended and no box. Every report is then written to the
// day's error log with a blank and the date and time in the fixed form
// "3/14/2025 9:05:07 AM":
//
//     Error : 5 - Sample failure Module - <fClient.SaveData line No:120> 3/14/2025 9:05:07 AM
//     Error : 94 - Application start Module - <Strat main> @@ Filtered @@  3/14/2025 9:05:07 AM
namespace Module1 {

// Shows and logs one report. Never throws (only the test backend's
// ProgramEnded passes through). When one of its own steps fails (for
// instance there is no ErrorLogger, after shutdown or before start-up made
// it) it shows "Error in the ReportError Method - ERL - <step>" once for that
// step and skips the step: it never loops.
void ReportError(qint32 ErrNumber, const QString& ErrDescription, const QString& Source,
                 const QString& Parameters = QString());

// A failure that found the database file damaged: written to the log as
// ReportError writes it, but the box says in plain words that the database
// is damaged and to restore a backup (DamagedDatabaseMessage), once while
// one event is handled: the next failures of the same click only go to the
// log.
void ReportDamagedDatabase(qint32 ErrNumber, const QString& ErrDescription, const QString& Source,
                           const QString& Parameters = QString());
QString DamagedDatabaseMessage(const QString& databasePath);

// True exactly for 94 (invalid use of Null) and 482 (printer error); the
// description is not looked at.
bool IsFilteredError(qint32 ErrNumber, const QString& ErrDescription = QString());

// The report text without the filter mark and the date: what the box shows.
QString ErrorReportText(qint32 ErrNumber, const QString& ErrDescription, const QString& Source,
                        const QString& Parameters);

// The date and time as a log line ends with them: "3/14/2025 9:05:07 AM".
QString ErrorLogTimestamp(const QDateTime& when);

} // namespace Module1
