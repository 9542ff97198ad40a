#pragma once

#include "platform/FileDialogRequest.h"

#include <QString>

// The common dialog as a window carries it: a few properties set before
// showing it for opening or saving a file, the chosen name read back after.
// It goes through Prompts::openFile / Prompts::saveFile, so tests answer it.
//
//     dlg.InitDir = AppFolder::path();
//     dlg.Filter = "Quorvale database (*.mdb)|*.mdb|";
//     dlg.CancelError = true;
//     dlg.ShowOpen();            // throws RaisedError 32755 on Cancel
//     path = dlg.FileName;
//
// With CancelError on, Cancel throws RaisedError CancelErrorNumber (32755,
// "Cancel was selected.", source "CommonDialog"); with it off, Cancel leaves
// FileName empty and returns. A chosen file sets FileName to its full path;
// with DefaultExt set ("csv", no dot), a name chosen without an extension
// gets it ("alice" becomes "alice.csv"). ShowSave refuses a write-protected
// file, then asks before an existing one is replaced.
class CommonDialog {
public:
    QString DialogTitle;
    QString InitDir;
    QString Filter;
    QString FileName;
    QString DefaultExt;
    bool CancelError = false;

    void ShowOpen();
    void ShowSave();

    // The request ShowOpen/ShowSave hand to the prompts.
    FileDialogRequest request() const;

    static QString cancelDescription() { return QStringLiteral("Cancel was selected."); }

private:
    void take(bool cancelled, const QString& chosen);
};
