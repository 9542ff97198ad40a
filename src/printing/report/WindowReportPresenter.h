#pragma once

#include "printing/report/ReportPresenter.h"

// The program's presenter: the report window, and the printer after the
// print dialog.
class WindowReportPresenter : public ReportPresenter {
public:
    ReportOutcome show(const ReportDocument& document, QWidget* owner) override;
    ReportOutcome print(const ReportDocument& document) override;
};
