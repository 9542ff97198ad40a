#include "printing/PrintJob.h"

#include <QFile>

#include "printing/PrintSystem.h"

#include <cups/cups.h>

namespace {

// Why the print system's last request failed, in its own words.
QString lastError()
{
    const char* message = cupsLastErrorString();
    if (message && *message)
        return QString::fromUtf8(message);
    return QString::fromUtf8(ippErrorString(cupsLastError()));
}

// A request about the queue `queue`, by the current user.
ipp_t* queueRequest(ipp_op_t operation, const QByteArray& queue)
{
    ipp_t* request = ippNewRequest(operation);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     queue.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return request;
}

// Whether the queue is stopped: a job it took waits until it is started.
bool isStopped(http_t* http, const QByteArray& queue)
{
    ipp_t* request = queueRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, queue);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-state");
    ipp_t* answer = cupsDoRequest(http, request, "/");
    ipp_attribute_t* state = answer ? ippFindAttribute(answer, "printer-state", IPP_TAG_ENUM) : nullptr;
    const bool stopped = state && ippGetInteger(state, 0) == IPP_PSTATE_STOPPED;
    ippDelete(answer);
    return stopped;
}

} // namespace

PrintJob::Outcome PrintJob::submit(const QString& printer, const QString& path, const QString& title,
                                   const QList<Option>& options)
{
    // A job goes to the queue; an instance only names options of its own.
    const qsizetype slash = printer.indexOf(QLatin1Char('/'));
    const QByteArray queue = printer.left(slash < 0 ? printer.size() : slash).toUtf8();

    int count = 0;
    cups_option_t* cupsOptions = nullptr;
    for (const Option& option : options)
        count = cupsAddOption(option.name.constData(), option.value.constData(), count, &cupsOptions);

    // The file goes with the request that makes the job, on a connection
    // whose answers are bounded: a print system that does not answer is
    // given up on, and the job is not made.
    Outcome outcome;
    const QString problem = PrintSystem::call([&](http_t* http) {
        ipp_t* request = queueRequest(IPP_OP_PRINT_JOB, queue);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.toUtf8().constData());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_AUTO);
        cupsEncodeOptions2(request, count, cupsOptions, IPP_TAG_OPERATION);
        cupsEncodeOptions2(request, count, cupsOptions, IPP_TAG_JOB);
        ipp_t* answer =
            cupsDoFileRequest(http, request, ("/printers/" + queue).constData(), QFile::encodeName(path).constData());
        ipp_attribute_t* job = answer ? ippFindAttribute(answer, "job-id", IPP_TAG_INTEGER) : nullptr;
        const bool taken = job && cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
        outcome.id = taken ? ippGetInteger(job, 0) : 0;
        ippDelete(answer);
        if (!taken)
            return lastError();
        outcome.held = isStopped(http, queue);
        return QString();
    });
    cupsFreeOptions(count, cupsOptions);
    // A job is taken once the print system gave its number (a printer's
    // state it then did not tell is taken as not stopped); without the
    // number nothing was handed over, and the document can be printed again.
    if (outcome.id <= 0) {
        outcome = Outcome();
        outcome.error = problem.isEmpty() ? QStringLiteral("the print system gave no job number") : problem;
    }
    return outcome;
}
