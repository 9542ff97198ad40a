#pragma once

#include "printing/PrintDialogBackend.h"

#include <memory>

class QPrintDialog;
class QPrinter;
class QWidget;

// The production print dialog: Qt's QPrintDialog on a printer preset with
// the request's printer and copies. It offers what the program honours:
// a range of pages (up to the request's page count), copies and their
// collation, reverse order, the page set, sides and colour; not a page size
// or orientation (reports are letter, portrait) nor printing to a file
// (Save as PDF does that). A range of pages that runs backwards is refused
// with a message, and the dialog stays open (PrintRangeDialog).
// When nobody can answer (Prompts::nobodyToAnswer)
// it does not block: it stops the process with a message, so a test that
// forgot to install an answer fails.
class QtPrintDialogBackend : public PrintDialogBackend {
public:
    PrintDialogResult askPrint(const PrintDialogRequest& request) override;

    // The configured dialog on `printer`, before it is shown (kept apart so
    // that its preset can be checked).
    static std::unique_ptr<QPrintDialog> buildDialog(const PrintDialogRequest& request, QPrinter& printer,
                                                     QWidget* parent = nullptr);
    // What an accepted dialog set on `printer`.
    static PrintDialogResult resultOf(QPrinter& printer);
};
