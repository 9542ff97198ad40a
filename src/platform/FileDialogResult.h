#pragma once

#include <QString>

// The outcome of an open or save file dialog. A cancelled dialog is its own
// result, never an empty file name.
struct FileDialogResult {
    bool cancelled = true;
    QString fileName;   // full path of the chosen file when not cancelled

    bool accepted() const { return !cancelled; }

    static FileDialogResult chosen(const QString& path) { return {false, path}; }
    static FileDialogResult cancel() { return {true, {}}; }
};
