#pragma once

#include <QDate>
#include <QString>
#include <memory>

class QFile;

// The daily error log. One instance lives for the whole run (Module1's
// ErrorLogger); Module1::ReportError writes to it, and so does the loading
// of the settings for a hand-edited value it does not use.
//
// - Folder: the application folder, then the application title with every
//   lower-case "prj" removed, then "_ErrorLog" (Quorvale_ErrorLog). It is
//   made when missing.
// - File: the date the logger was created, "DD-MM-YYYY.txt" (07-03-2025.txt).
//   The name is fixed at creation, so a run that passes midnight keeps
//   writing to the file of the day it started.
// - One report per line, each ended by CR LF, UTF-8 text. Lines are only ever
//   added at the end: an existing file (an earlier run of the same day) is
//   never truncated.
//
// The logger never throws. A line that cannot be written (folder cannot be
// made, disk full, file locked) is lost without a word: the error reporter
// has nobody left to tell.
class cLogger {
public:
    // Fixes the folder and the file from AppFolder::path(), the title and
    // Clock::today(), makes the folder and opens the day's file when it
    // already exists.
    explicit cLogger(const QString& applicationTitle = QStringLiteral("Quorvale"));
    ~cLogger();
    cLogger(const cLogger&) = delete;
    cLogger& operator=(const cLogger&) = delete;

    // Appends `LogStr` and a line end. Creates the file at the first line
    // when it was missing. Errors are ignored.
    void LogString(const QString& LogStr);

    QString filePath() const { return m_filePath; }
    QString folderPath() const;
    bool isOpen() const { return m_opened; }

    // "\" + title without "prj" + "_ErrorLog" without the backslash:
    // the folder's name relative to the application folder.
    static QString folderNameFor(const QString& applicationTitle);
    // "DD-MM-YYYY.txt" for `date`.
    static QString fileNameFor(const QDate& date);

private:
    bool openForAppend();

    std::unique_ptr<QFile> m_stream;
    QString m_filePath;
    bool m_opened = false;
    QString m_folderName;
    QString m_appFolder;
};
