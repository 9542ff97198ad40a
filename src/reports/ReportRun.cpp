#include "reports/ReportRun.h"

#include "core/ErrorReporter.h"
#include "core/ErrorTrap.h"
#include "pages/ReportDocument.h"
#include "printing/report/ReportPresentation.h"
#include "reports/ReportLayoutCatalogue.h"

ReportOutcome ReportRun::present(const ReportBuild& build, bool print, QWidget* owner, const QString& source)
{
    if (!build.ready())
        return ReportOutcome::cancelled();

    ReportDocument document;
    document.layout = ReportLayoutCatalogue::find(build.layout);
    document.data = build.data;
    document.title = build.title;
    // A print from the report's window that fails is said there and logged
    // here, as a printer error.
    document.printFailed = [source](const QString& error) {
        Module1::ReportError(482, QStringLiteral("Printer error: ") + error, source);
    };

    ReportOutcome outcome;
    if (!document.layout)
        outcome = ReportOutcome::failure(QStringLiteral("The report layout %1 is not available.").arg(build.layout));
    else
        outcome = print ? ReportPresentation::print(document) : ReportPresentation::show(document, owner);

    // A report whose rows could not all be read was reported by its builder
    // when the read failed: once is enough.
    if (outcome.failed() && !document.data.readFailed())
        Module1::ReportError(ErrorTrap::GenericError, outcome.error, source);
    return outcome;
}
