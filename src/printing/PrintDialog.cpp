/*
 * Puts print requests in order, passes them to the installed backend or else the Qt one, and
 * brings accepted answers into range before the caller sees them.
 */
#include "printing/PrintDialog.h"

#include "printing/PrintDialogBackend.h"
#include "printing/QtPrintDialogBackend.h"

namespace {

// Not owned; null selects the production backend.
PrintDialogBackend* g_backend = nullptr;

PrintDialogBackend& current()
{
    if (g_backend)
        return *g_backend;
    // Built on first use, so a run that installs its own backend beforehand need not construct it.
    static QtPrintDialogBackend production;
    return production;
}

} // namespace

PrintDialogResult PrintDialog::ask(const PrintDialogRequest& request)
{
    PrintDialogRequest shown = request;
    if (shown.title.isEmpty())
        shown.title = defaultTitle();
    if (shown.copies < 1)
        shown.copies = 1;
    PrintDialogResult result = current().askPrint(shown);
    if (result.accepted()) {
        result.copies = qMax(1, result.copies);
        if (!result.allPages()) {
            result.fromPage = qMax(1, result.fromPage);
            // A toPage of 0 stays 0, since it means up to the last page: 3 to 0 is kept, while 0
            // to 4 becomes 1 to 4.
            if (result.toPage > 0)
                result.toPage = qMax(result.fromPage, result.toPage);
        }
    }
    return result;
}

QString PrintDialog::rangeProblem(int fromPage, int toPage)
{
    // An end of 0 is open, so 5 to 0 is no problem.
    if (fromPage > 0 && toPage > 0 && toPage < fromPage)
        return QStringLiteral("The pages from %1 to %2 run backwards: the first page of the range comes after "
                              "its last. Give the lower page number first.")
            .arg(fromPage)
            .arg(toPage);
    return {};
}

PrintDialogBackend* PrintDialog::setBackend(PrintDialogBackend* backend)
{
    // Null when production was in use, so passing the returned value back restores either state.
    PrintDialogBackend* previous = g_backend;
    g_backend = backend;
    return previous;
}

PrintDialogBackend* PrintDialog::backend()
{
    return &current();
}
