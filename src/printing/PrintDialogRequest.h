#pragma once

#include <QString>

// What the print dialog is asked to show: the printer and the number of
// copies it opens with, and how many pages the document has (the highest
// page the user may ask for; 0 when not known). An empty `printerName`
// opens it on the default printer.
struct PrintDialogRequest {
    QString title;
    QString printerName;
    int copies = 1;
    int pageCount = 0;
};
