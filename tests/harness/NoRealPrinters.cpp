#include "printing/PageOutput.h"

// Linked into every test program: it starts with real printers refused, so a
// document meant for a printer fails (with a warning) unless the test sends it
// to a PDF file (PageOutput::ScopedRedirect) or prints through a print server
// of its own (PageOutput::ScopedRealPrinters).
namespace {

[[maybe_unused]] const bool g_realPrintersRefused = [] {
    PageOutput::allowRealPrinters(false);
    return true;
}();

} // namespace
