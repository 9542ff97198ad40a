#pragma once

#include <QString>

// What the print dialog is asked to show: the printer and the number of
// copies it opens with. Every page is printed; the dialog offers no range.
// An empty `printerName` opens it on the default printer.
struct PrintDialogRequest {
    QString title;
    QString printerName;
    int copies = 1;
};
