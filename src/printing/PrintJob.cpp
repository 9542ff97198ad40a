#include "printing/PrintJob.h"

#include <QFile>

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

// Whether the printer is stopped: a job it took waits until it is started.
bool isStopped(const QByteArray& name, const QByteArray& instance)
{
    cups_dest_t* dest =
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), instance.isEmpty() ? nullptr : instance.constData());
    if (!dest)
        return false;
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const bool stopped = state && QByteArray(state).toInt() == IPP_PSTATE_STOPPED;
    cupsFreeDests(1, dest);
    return stopped;
}

} // namespace

PrintJob::Outcome PrintJob::submit(const QString& printer, const QString& path, const QString& title,
                                   const QList<Option>& options)
{
    // A job goes to the queue; an instance only names options of its own.
    const qsizetype slash = printer.indexOf(QLatin1Char('/'));
    const QByteArray queue = printer.left(slash < 0 ? printer.size() : slash).toUtf8();
    const QByteArray instance = slash < 0 ? QByteArray() : printer.mid(slash + 1).toUtf8();

    int count = 0;
    cups_option_t* cupsOptions = nullptr;
    for (const Option& option : options)
        count = cupsAddOption(option.name.constData(), option.value.constData(), count, &cupsOptions);

    Outcome outcome;
    outcome.id = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.constData(), QFile::encodeName(path).constData(),
                                title.toUtf8().constData(), count, cupsOptions);
    cupsFreeOptions(count, cupsOptions);
    if (outcome.id <= 0) {
        outcome.id = 0;
        outcome.error = lastError();
        return outcome;
    }
    outcome.held = isStopped(queue, instance);
    return outcome;
}
