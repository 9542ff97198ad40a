/*
 * Copies the properties into a request, lets Prompts answer it and brings the answer back through
 * take(), which opening and saving share. The outcome lands in FileName, replacing the name preset
 * there.
 */
#include "platform/CommonDialog.h"

#include "platform/FileDialogResult.h"
#include "platform/Prompts.h"
#include "platform/RaisedError.h"

#include <QFileInfo>

FileDialogRequest CommonDialog::request() const
{
    FileDialogRequest r;
    r.title = DialogTitle;
    r.initDir = InitDir;
    r.filter = Filter;
    r.fileName = FileName;
    r.defaultExt = DefaultExt;
    return r;
}

void CommonDialog::ShowOpen()
{
    FileDialogRequest r = request();
    r.fileMustExist = true;
    const FileDialogResult result = Prompts::openFile(r);
    take(result.cancelled, result.fileName);
}

void CommonDialog::ShowSave()
{
    FileDialogRequest r = request();
    // A file that cannot be written is refused before the question whether
    // to replace it.
    r.noReadOnlyReturn = true;
    r.overwritePrompt = true;
    const FileDialogResult result = Prompts::saveFile(r);
    take(result.cancelled, result.fileName);
}

void CommonDialog::take(bool cancelled, const QString& chosen)
{
    if (cancelled) {
        // Cleared before the throw, so a caller that catches the error does not find the preset
        // name and take it for a choice.
        FileName.clear();
        if (CancelError)
            throw RaisedError(qint32(CancelErrorNumber), cancelDescription(), QStringLiteral("CommonDialog"));
        return;
    }
    // A name ending in a point, such as "alice.", also has an empty suffix but stays as it is.
    FileName = chosen;
    // A name typed without an extension gets the default one.
    if (!DefaultExt.isEmpty() && !FileName.isEmpty() && QFileInfo(FileName).suffix().isEmpty()
        && !FileName.endsWith(QLatin1Char('.')))
        FileName += QLatin1Char('.') + DefaultExt;
}
