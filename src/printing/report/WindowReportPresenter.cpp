/*
 * Shows a report in its modal window, or prints it after the print dialog, and hands the outcome
 * back to the caller.
 */
#include "printing/report/WindowReportPresenter.h"

#include "platform/ModalRunner.h"
#include "printing/report/ReportPreview.h"
#include "printing/report/ReportPrinting.h"

ReportOutcome WindowReportPresenter::show(const ReportDocument& document, QWidget* owner)
{
    ReportPreview window(document, owner);
    const QString error = window.pages().error();
    if (!error.isEmpty())
        return ReportOutcome::failure(error);
    ModalRunner::exec(window);
    // Read after the window closes, so the count covers the pages laid out by then.
    return ReportOutcome::shown(window.pages().count());
}

ReportOutcome WindowReportPresenter::print(const ReportDocument& document)
{
    const ReportOutcome outcome = ReportPrinting::printWithDialog(document);
    ReportPrinting::tellHeld(outcome);
    return outcome;
}
