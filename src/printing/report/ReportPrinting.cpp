/*
 * Sends a report's pages to a printer or a PDF file and turns the result into a ReportOutcome. The
 * printer calls and the writePdf that takes a document end in output(), which lays pages out with
 * a paginator of its own; the writePdf that takes a ReportPageCache draws its pages from that
 * cache instead. Both routes hand PageOutput::printPages a callback that fills one page and
 * answers whether another follows. The document's readFailed() flag is tested before, during and
 * after the output, because rows are still being read while pages go out.
 */
#include "printing/report/ReportPrinting.h"

#include "platform/MsgBoxStyle.h"
#include "platform/Prompts.h"
#include "printing/PageOutput.h"
#include "printing/PagePainter.h"
#include "printing/PrintDialog.h"
#include "pages/ReportLayout.h"
#include "pages/ReportPageCache.h"
#include "pages/ReportPaginator.h"

#include <QPainter>

#include <climits>

namespace {

// Rows are read as the pages need them: a failure to read stops the output
// as a cancel would, leaving no file. `count` gives the pages' count to tell
// `progress` (0: not known).
std::function<bool(int)> readingProgress(const ReportDocument& document, const ReportPrinting::Progress& progress,
                                         std::function<int()> count)
{
    // The document and the progress callback are captured by reference, so both must outlive the
    // target that holds this function; the callers here use it up within their own call.
    return [&document, &progress, count = std::move(count)](int done) {
        if (document.data.readFailed())
            return false;
        return progress ? progress(done, count()) : true;
    };
}

// What the output came to: a read that failed on the way fails it whatever
// else happened.
ReportOutcome outcomeOf(const ReportDocument& document, const PageOutput::Result& result)
{
    // Must come before the cancelled test: readingProgress stops the output on a failed read by
    // answering false, which would otherwise pass for a cancel by the user.
    if (document.data.readFailed())
        return ReportPrinting::unreadReport();
    if (result.cancelled)
        return ReportOutcome::cancelled();
    if (!result.ok)
        return ReportOutcome::failure(result.error);
    ReportOutcome printed = ReportOutcome::printed(result.pages, result.writtenTo);
    printed.held = result.held;
    return printed;
}

// Which pages go out, numbered from 1, and in which order.
struct PageChoice {
    // The defaults mean the whole report in its natural order; INT_MAX stands for "to the end",
    // however many pages there turn out to be.
    int first = 1;
    int last = INT_MAX;
    bool reverse = false;
};

// Lays out and sends the chosen pages. Problems that can be known beforehand are returned before
// printPages is called, so they start no print job and no file.
ReportOutcome output(const ReportDocument& document, PageOutput::Target target, const TextMeasurer& measurer,
                     const PageChoice& choice = PageChoice(), const ReportPrinting::Progress& progress = {},
                     int pageCount = 0)
{
    if (!document.layout)
        return ReportOutcome::failure(QStringLiteral("The report has no layout."));
    if (document.data.readFailed())
        return ReportPrinting::unreadReport();
    ReportPaginator paginator(*document.layout, document.data, measurer);
    if (!paginator.error().isEmpty())
        return ReportOutcome::failure(paginator.error());

    // The pages before the first asked for are laid out, not printed.
    while (paginator.pagesMade() + 1 < choice.first && !paginator.atEnd())
        paginator.nextPage();
    // Skipping pages reads rows, so a failure may first show here. It is tested ahead of atEnd()
    // so that it is reported as a failed read, not as a page the report lacks.
    if (document.data.readFailed())
        return ReportPrinting::unreadReport();
    // Asked for page 5 of a 3-page report, the loop above stops with pagesMade() at 3 and this
    // names both numbers. A report with no pages at all fails here too, with 0 and 1.
    if (paginator.atEnd())
        return ReportOutcome::failure(QStringLiteral("The report has %1 pages; page %2 cannot be printed.")
                                          .arg(paginator.pagesMade())
                                          .arg(choice.first));
    const auto more = [&] { return !paginator.atEnd() && paginator.pagesMade() < choice.last; };

    int outOf = 0;
    // With 10 pages known and pages 3 to 5 chosen this gives 5 - 3 + 1 = 3; with an open end it
    // gives 10 - 3 + 1 = 8. A first page beyond the count gives 0, which reads as not known.
    if (pageCount > 0)
        outOf = qMax(0, qMin(pageCount, choice.last) - choice.first + 1);
    target.progress = readingProgress(document, progress, [outOf] { return outOf; });

    // Last first: where each page starts, then each laid out again.
    QList<ReportPaginator::Mark> starts;
    if (choice.reverse) {
        // The mark is taken before nextPage() moves on, so it is where that page starts. Pages 2
        // to 4 leave the marks of 4, 3 and 2 in the list, in printing order; the pages themselves
        // are dropped.
        while (more()) {
            starts.prepend(paginator.mark());
            paginator.nextPage();
        }
    }
    const PageOutput::Result result = PageOutput::printPages(
        [&](int index, Page& page) {
            // The index counts from 0 in printing order. With three marks, indexes 0 and 1 answer
            // true and index 2 false, which ends the output.
            if (choice.reverse) {
                paginator.resumeAt(starts.at(index));
                page = paginator.nextPage();
                return index + 1 < starts.size();
            }
            // Going forward the paginator already stands at the page wanted, so the index is not
            // needed; more() is asked after the page is made, when pagesMade() includes it.
            page = paginator.nextPage();
            return more();
        },
        target);
    return outcomeOf(document, result);
}

} // namespace

ReportOutcome ReportPrinting::unreadReport()
{
    // A report whose rows could not all be read is never printed or saved short.
    return ReportOutcome::failure(
        QStringLiteral("The report's rows could not all be read; it was not printed or saved."));
}

ReportOutcome ReportPrinting::printWithDialog(const ReportDocument& document, int pageCount, const Progress& progress)
{
    // A report that cannot be laid out fails before the dialog asks anything.
    if (!document.layout)
        return ReportOutcome::failure(QStringLiteral("The report has no layout."));
    if (document.data.readFailed())
        return ReportPrinting::unreadReport();
    const QString problem = document.layout->problemWith(document.data);
    if (!problem.isEmpty())
        return ReportOutcome::failure(problem);
    PrintDialogRequest request;
    request.title = document.title;
    request.pageCount = pageCount;
    const PrintDialogResult answer = PrintDialog::ask(request);
    // Tested before the cancel, so an answer that carries a reason is reported as a failure with
    // that reason.
    if (!answer.unavailable.isEmpty())
        return ReportOutcome::failure(answer.unavailable);
    if (answer.cancelled)
        return ReportOutcome::cancelled();
    return printAsAnswered(document, answer, progress, pageCount);
}

ReportOutcome ReportPrinting::printAsAnswered(const ReportDocument& document, const PrintDialogResult& answer,
                                              const Progress& progress, int pageCount)
{
    PageOutput::Target target = PageOutput::targetFor(answer);
    target.documentName = document.title;
    PageChoice choice;
    // A from page below 1 becomes 1, and a to page of 0 or less means the end. A range that runs
    // backwards, such as 5 to 3, comes down to page 5 alone.
    if (!answer.allPages()) {
        choice.first = qMax(1, answer.fromPage);
        choice.last = answer.toPage > 0 ? qMax(choice.first, answer.toPage) : INT_MAX;
    }
    choice.reverse = answer.reverse;
    return output(document, target, TextMeasurer::standard(), choice, progress, pageCount);
}

void ReportPrinting::tellHeld(const ReportOutcome& outcome)
{
    if (outcome.kind != ReportOutcome::Kind::Printed || !outcome.held)
        return;
    Prompts::msgBox(QStringLiteral("The printer \"%1\" is stopped: the report waits in its queue and prints when "
                                   "the printer is started.")
                        .arg(outcome.writtenTo),
                    Vb::OKOnly | Vb::Information);
}

ReportOutcome ReportPrinting::printTo(const ReportDocument& document, const QString& printerName, int copies)
{
    // Builds the answer a dialog would have given, so both ways of printing share one path;
    // nothing is asked and no progress is told.
    return printAsAnswered(document, PrintDialogResult::chosen(printerName, copies));
}

ReportOutcome ReportPrinting::writePdf(const ReportDocument& document, const QString& path,
                                       const TextMeasurer& measurer, const Progress& progress, int pageCount)
{
    PageOutput::Target target;
    target.pdfPath = path;
    target.documentName = document.title;
    return output(document, target, measurer, PageChoice(), progress, pageCount);
}

ReportOutcome ReportPrinting::writePdf(ReportPageCache& pages, const QString& path, const Progress& progress)
{
    const ReportDocument& document = pages.document();
    if (!document.layout)
        return ReportOutcome::failure(QStringLiteral("The report has no layout."));
    if (document.data.readFailed())
        return unreadReport();
    if (!pages.error().isEmpty())
        return ReportOutcome::failure(pages.error());
    // Asking for the first page makes sure there is one before printPages starts.
    if (!pages.page(0))
        return ReportOutcome::failure(QStringLiteral("The report has 0 pages; page 1 cannot be printed."));

    PageOutput::Target target;
    target.pdfPath = path;
    target.documentName = document.title;
    target.progress =
        readingProgress(document, progress, [&pages] { return pages.complete() ? pages.count() : 0; });
    const PageOutput::Result result = PageOutput::printPages(
        [&pages](int index, Page& page) {
            const Page* made = pages.page(index);
            if (!made)
                return false;
            page = *made;
            // Asked after page(index), which may itself have added to the count. At index 4 with 5
            // pages counted the answer is true while the count is still open, and false once it is
            // complete.
            return index + 1 < pages.count() || !pages.complete();
        },
        target);
    return outcomeOf(document, result);
}
