#pragma once

#include "pages/ReportDocument.h"
#include "printing/report/ReportOutcome.h"

class QWidget;

// Shows a report in its modal window or prints it after the print dialog.
// The program's presenter opens ReportPreview and prints through
// ReportPrinting; tests install one that records what would be shown or
// printed (see ReportPresentation).
class ReportPresenter {
public:
    virtual ~ReportPresenter() = default;
    // Returns when the report window has been closed.
    virtual ReportOutcome show(const ReportDocument& document, QWidget* owner) = 0;
    // Shows the print dialog first; a cancelled dialog prints nothing.
    virtual ReportOutcome print(const ReportDocument& document) = 0;
};
