#pragma once

#include <QPrintDialog>

// Qt's print dialog, which does not take a range of pages that runs
// backwards ("Pages from 7 to 3"): OK then says why (through Prompts) and
// leaves the dialog open to mend the range, where Qt's own dialog would
// print the first page alone.
class PrintRangeDialog : public QPrintDialog {
public:
    explicit PrintRangeDialog(QPrinter* printer, QWidget* parent = nullptr);

    void accept() override;
};
