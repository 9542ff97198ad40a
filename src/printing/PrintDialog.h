#pragma once

#include "printing/PrintDialogRequest.h"
#include "printing/PrintDialogResult.h"

#include <QString>

class PrintDialogBackend;

// The print dialog shown before a report is printed: the user picks the
// printer and the number of copies, or cancels. Windows call ask() and
// hand the answer to PageOutput:
//
//     const PrintDialogResult answer = PrintDialog::ask({});
//     if (answer.cancelled)
//         return;
//     PageOutput::Target target;
//     target.printerName = answer.printerName;
//     target.copies = answer.copies;
//     PageOutput::print(paintPage, target);
//
// The installed PrintDialogBackend answers (Qt's print dialog in
// production). A test installs one that returns a fixed answer:
//
//     struct Answer : PrintDialogBackend {
//         PrintDialogResult askPrint(const PrintDialogRequest&) override
//         { return PrintDialogResult::chosen("Front Desk", 2); }
//     } answer;
//     PrintDialog::setBackend(&answer);   // ... PrintDialog::setBackend(nullptr) after
//
// Window tests answer it in their script of prompts instead:
//     prompts.expectPrintDialog(PrintDialogResult::chosen("Front Desk", 2));
class PrintDialog {
public:
    // The title the dialog carries when it is given none.
    static QString defaultTitle() { return QStringLiteral("Print"); }

    static PrintDialogResult ask(const PrintDialogRequest& request);

    // Installs `backend` (not owned) and returns the one it replaces;
    // nullptr puts back the production backend.
    static PrintDialogBackend* setBackend(PrintDialogBackend* backend);
    static PrintDialogBackend* backend();
};
