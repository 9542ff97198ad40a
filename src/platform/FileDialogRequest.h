#pragma once

#include <QString>
#include <QStringList>

// What an open or save file dialog is asked to show.
//
// `filter` is written the classic way, pairs of description and patterns
// separated by "|", a trailing "|" allowed:
//     "Access Files (*.mdb)|*.mdb| All Files(*.*)|*.*|"
// qtNameFilters() turns it into Qt's form ("Access Files (*.mdb)",
// "All Files (*)"). Patterns within a pair are separated by ";"; "*.*" means
// every file.
//
// `fileName` presets the name (a full path also picks the folder, as it
// did on Windows). `defaultExt` (without the dot) is added to a typed name
// that has none; leave it empty to take the name exactly as typed.
struct FileDialogRequest {
    QString title;
    QString initDir;
    QString filter;
    QString fileName;
    QString defaultExt;
    bool overwritePrompt = false;   // save: ask before replacing an existing file
    bool fileMustExist = false;     // open: refuse a name that does not exist
    bool noReadOnlyReturn = false;  // refuse read-only files and files in write-protected folders

    QStringList qtNameFilters() const { return qtNameFilters(filter); }
    static QStringList qtNameFilters(const QString& vbFilter);
};

// A cancelled file dialog reaches the program as this error number (the
// classic common dialog's cancel error); callers that keep the old
// error-driven flow map FileDialogResult::cancelled to it.
constexpr long CancelErrorNumber = 32755;
