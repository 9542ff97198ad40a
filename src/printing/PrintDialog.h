#pragma once

#include "printing/PrintDialogRequest.h"
#include "printing/PrintDialogResult.h"

#include <QString>

class PrintDialogBackend;

// The print dialog shown before a report is printed: the user picks the
// printer, the pages, the copies and how they come out, or cancels.
// Windows call ask() and honour every part of the answer; PageOutput takes
// the printer's part:
//
//     const PrintDialogResult answer = PrintDialog::ask({});
//     if (answer.cancelled)
//         return;
//     PageOutput::Target target = PageOutput::targetFor(answer);
//     ... paint pages answer.fromPage to answer.toPage (all when
//     ... answer.allPages()), the last first when answer.reverse ...
//     PageOutput::print(paintPage, target);
//
// An accepted answer has at least one copy, and a page range that starts
// at 1 or later and does not end before it starts.
// The installed PrintDialogBackend answers (Qt's print dialog in
// production). A test installs one that returns a fixed answer:
//
//     struct Answer : PrintDialogBackend {
//         PrintDialogResult askPrint(const PrintDialogRequest&) override
//         { return PrintDialogResult::pages("Front Desk", 2, 3); }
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

    // Why the pages from `fromPage` to `toPage` cannot be printed (empty:
    // they can): a range that runs backwards is refused, never cut down to
    // its first page.
    static QString rangeProblem(int fromPage, int toPage);

    // Installs `backend` (not owned) and returns the one it replaces;
    // nullptr puts back the production backend.
    static PrintDialogBackend* setBackend(PrintDialogBackend* backend);
    static PrintDialogBackend* backend();
};
