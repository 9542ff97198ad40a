#pragma once

#include <QString>

// The outcome of the print dialog. A cancelled dialog is its own result:
// nothing is to be printed then.
struct PrintDialogResult {
    bool cancelled = true;
    QString printerName;   // the printer chosen, when not cancelled
    int copies = 1;

    bool accepted() const { return !cancelled; }

    static PrintDialogResult chosen(const QString& printer, int copies = 1) { return {false, printer, copies}; }
    static PrintDialogResult cancel() { return {true, {}, 1}; }
};
