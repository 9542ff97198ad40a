/*
 * Sends a report to a printer or a PDF file by the same route. The public functions differ in the
 * target they fill in; output() then paginates the report and paints each page as PageOutput asks
 * for it. Pages are not collected first: one is laid out, painted and let go before the next.
 */
#include "printing/ReportPrinting.h"

#include "printing/PageOutput.h"
#include "printing/PrintDialog.h"
#include "printing/PagePainter.h"
#include "printing/ReportLayout.h"
#include "printing/ReportPaginator.h"

#include <QPainter>

namespace {

ReportOutcome output(const ReportDocument& document, const PageOutput::Target& target, const TextMeasurer& measurer)
{
    // printTo() and writePdf() come here without a check of their own.
    if (!document.layout)
        return ReportOutcome::failure(QStringLiteral("The report has no layout."));
    ReportPaginator paginator(*document.layout, document.data, measurer);
    // Tested before PageOutput is called, so a report that cannot be laid out starts no output.
    if (!paginator.error().isEmpty())
        return ReportOutcome::failure(paginator.error());
    // The page number passed in is ignored, because the paginator keeps its own place. The
    // callback therefore has to run once per page, in order. Its result says whether another page
    // follows: three pages give true, true, false.
    const PageOutput::Result result = PageOutput::print(
        [&paginator](QPainter& painter, int) {
            const Page page = paginator.nextPage();
            PagePainter::paint(painter, page);
            return !paginator.atEnd();
        },
        target);
    if (!result.ok)
        return ReportOutcome::failure(result.error);
    return ReportOutcome::printed(result.pages, result.writtenTo);
}

} // namespace

ReportOutcome ReportPrinting::printWithDialog(const ReportDocument& document)
{
    // A report that cannot be laid out fails before the dialog asks anything.
    if (!document.layout)
        return ReportOutcome::failure(QStringLiteral("The report has no layout."));
    // Finds the problem from the layout and the data alone, without building a paginator.
    const QString problem = document.layout->problemWith(document.data);
    if (!problem.isEmpty())
        return ReportOutcome::failure(problem);
    PrintDialogRequest request;
    request.title = document.title;
    const PrintDialogResult answer = PrintDialog::ask(request);
    if (answer.cancelled)
        return ReportOutcome::cancelled();
    return printTo(document, answer.printerName, answer.copies);
}

ReportOutcome ReportPrinting::printTo(const ReportDocument& document, const QString& printerName, int copies)
{
    PageOutput::Target target;
    target.printerName = printerName;
    // A count of zero or less still prints one copy.
    target.copies = qMax(1, copies);
    target.documentName = document.title;
    return output(document, target, TextMeasurer::standard());
}

ReportOutcome ReportPrinting::writePdf(const ReportDocument& document, const QString& path,
                                       const TextMeasurer& measurer)
{
    PageOutput::Target target;
    target.pdfPath = path;
    target.documentName = document.title;
    // The caller's measurer decides the text sizes here, whereas printTo() uses the standard one.
    return output(document, target, measurer);
}
