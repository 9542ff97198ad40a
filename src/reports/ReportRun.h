#pragma once

#include "printing/report/ReportOutcome.h"
#include "reports/ReportBuild.h"

#include <QString>

class QWidget;

// The last step of every report: a finished build is shown in its modal
// report window above `owner`, or printed after the print dialog, with the
// layout the build names. A build that is not ready has been dealt with by
// its builder, so nothing more happens. A layout that cannot be found, or a
// report that cannot be shown or printed, is reported once under `source`
// (a cancelled print dialog is not a failure and says nothing); a print from
// the report's window that fails is said there and logged under `source`.
//
//     ReportRun::present(ClientSummaryReport::build(criteria), false, this,
//                        "cFilter.showReport Error Line:");
class ReportRun {
public:
    static ReportOutcome present(const ReportBuild& build, bool print, QWidget* owner, const QString& source);
};
