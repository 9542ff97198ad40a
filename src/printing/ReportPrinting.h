#pragma once

#include "printing/ReportDocument.h"
#include "printing/ReportOutcome.h"
#include "printing/TextMeasurer.h"

#include <QString>

// Prints a report or writes it to a PDF file, laying out one page at a time
// as it goes, so a long report never holds all its pages.
namespace ReportPrinting {

// The print dialog first (titled with the report's caption); a cancelled
// dialog prints nothing and gives Cancelled.
ReportOutcome printWithDialog(const ReportDocument& document);
// To `printerName` (empty: the default printer), `copies` times.
ReportOutcome printTo(const ReportDocument& document, const QString& printerName, int copies = 1);
// Every page into the PDF file `path`.
ReportOutcome writePdf(const ReportDocument& document, const QString& path,
                       const TextMeasurer& measurer = TextMeasurer::standard());

} // namespace ReportPrinting
