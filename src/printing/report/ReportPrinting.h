#pragma once

#include "pages/ReportDocument.h"
#include "printing/report/ReportOutcome.h"
#include "pages/TextMeasurer.h"

#include <QString>

#include <functional>

class ReportPageCache;
struct PrintDialogResult;

// Prints a report or writes it to a PDF file, laying out one page at a time
// as it goes, so a long report never holds all its pages (pages asked for in
// reverse order are laid out again from where each starts).
namespace ReportPrinting {

// Told after each page goes out how many have (from 1) and how many will go
// in all (0 when that is not known yet); answering false stops the output:
// the outcome is Cancelled and no PDF file is left behind.
using Progress = std::function<bool(int pagesDone, int pageCount)>;

// The print dialog first (titled with the report's caption, offering pages
// 1 to `pageCount` when it is known), then the report as the dialog was
// answered; a cancelled dialog prints nothing and gives Cancelled.
ReportOutcome printWithDialog(const ReportDocument& document, int pageCount = 0, const Progress& progress = {});
// The report as a print dialog was answered: to its printer, only the
// pages asked for, in the order asked for, with its copies, collation,
// sides, colour and job options. Pages that the report does not have are
// a failure.
ReportOutcome printAsAnswered(const ReportDocument& document, const PrintDialogResult& answer,
                              const Progress& progress = {}, int pageCount = 0);
// Says that a report printed on a stopped printer waits in its queue and
// prints when the printer is started; nothing for any other outcome.
void tellHeld(const ReportOutcome& outcome);
// What printing or saving a report whose rows could not all be read comes
// to: a failure that says so (the read failure itself was reported when it
// happened).
ReportOutcome unreadReport();
// Every page to `printerName` (empty: the default printer), `copies` times.
ReportOutcome printTo(const ReportDocument& document, const QString& printerName, int copies = 1);
// Every page into the PDF file `path`; `pageCount`, when known, is told to
// `progress`.
ReportOutcome writePdf(const ReportDocument& document, const QString& path,
                       const TextMeasurer& measurer = TextMeasurer::standard(), const Progress& progress = {},
                       int pageCount = 0);
// Every page of a report window's pages into the PDF file `path`, each laid
// out once: the pages the window has laid out are laid out again from where
// they start, the rest as they are written, and so counted (the window's
// count is whole after a save). `progress` is told the pages' count once
// the window knows it, else 0.
ReportOutcome writePdf(ReportPageCache& pages, const QString& path, const Progress& progress = {});

} // namespace ReportPrinting
