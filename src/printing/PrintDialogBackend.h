#pragma once

#include "printing/PrintDialogRequest.h"
#include "printing/PrintDialogResult.h"

// Answers the print dialog. Production uses QtPrintDialogBackend; a test
// installs its own through PrintDialog::setBackend and returns the printer
// and copies a user would have picked, or PrintDialogResult::cancel().
class PrintDialogBackend {
public:
    virtual ~PrintDialogBackend() = default;
    // `request.title` is never empty here: PrintDialog has put in a default.
    virtual PrintDialogResult askPrint(const PrintDialogRequest& request) = 0;
};
