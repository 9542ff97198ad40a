#pragma once

#include "printing/PrintDialogBackend.h"

#include <memory>

class QPrintDialog;
class QPrinter;
class QWidget;

// The production print dialog: Qt's QPrintDialog on a printer preset with
// the request's printer and copies, every page, no range. When nobody can
// answer (Prompts::nobodyToAnswer) it does not block: it stops the process
// with a message, so a test that forgot to install an answer fails.
class QtPrintDialogBackend : public PrintDialogBackend {
public:
    PrintDialogResult askPrint(const PrintDialogRequest& request) override;

    // The configured dialog on `printer`, before it is shown (kept apart so
    // that its preset can be checked).
    static std::unique_ptr<QPrintDialog> buildDialog(const PrintDialogRequest& request, QPrinter& printer,
                                                     QWidget* parent = nullptr);
};
