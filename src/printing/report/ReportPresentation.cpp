/*
 * Hands each report that has a layout to the presenter installed at that moment, or to a built-in
 * one when none is.
 */
#include "printing/report/ReportPresentation.h"

#include "printing/report/WindowReportPresenter.h"

namespace {

ReportPresenter*& installed()
{
    // Returned by reference, so setPresenter can replace it.
    static ReportPresenter* presenter = nullptr;
    return presenter;
}

} // namespace

ReportPresenter* ReportPresentation::presenter()
{
    static WindowReportPresenter program;
    return installed() ? installed() : &program;
}

ReportPresenter* ReportPresentation::setPresenter(ReportPresenter* presenter)
{
    // Null when none was installed, so passing it back later restores the built-in presenter.
    ReportPresenter* previous = installed();
    installed() = presenter;
    return previous;
}

ReportOutcome ReportPresentation::show(const ReportDocument& document, QWidget* owner)
{
    if (!document.layout)
        return ReportOutcome::failure(QStringLiteral("The report has no layout."));
    return presenter()->show(document, owner);
}

ReportOutcome ReportPresentation::print(const ReportDocument& document)
{
    // Refused here, before any presenter is called.
    if (!document.layout)
        return ReportOutcome::failure(QStringLiteral("The report has no layout."));
    return presenter()->print(document);
}
