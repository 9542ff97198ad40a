/*
 * Builds an error report's text, shows it in a box and writes it to the log. The work runs through
 * reporterStep, so a step that throws does not stop the later ones; only ProgramEnded passes
 * through. ReportError leaves out the box for filtered numbers, while ReportDamagedDatabase leaves
 * it out when the damage was just announced. Both log the report in either case, after any box
 * call has returned.
 */
#include "core/ErrorReporter.h"

#include "core/AppReferences.h"
#include "core/MessageCatalogue.h"
#include "core/Settings.h"
#include "core/cLogger.h"
#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/ProgramEnded.h"
#include "platform/Prompts.h"

#include <QDateTime>
#include <QDir>
#include <QTimer>
#include <stdexcept>

namespace Module1 {

bool IsFilteredError(qint32 ErrNumber, const QString& /*ErrDescription*/)
{
    // The number alone decides; the description is ignored.
    return ErrNumber == 94 || ErrNumber == 482;
}

QString ErrorReportText(qint32 ErrNumber, const QString& ErrDescription, const QString& Source,
                        const QString& Parameters)
{
    // Parameters follow the closing > without a space, and are left out when they hold only
    // whitespace.
    QString text = LoadRES(702) + QStringLiteral(" : ") + QString::number(ErrNumber)
                 + QStringLiteral(" - ") + ErrDescription + u' ';
    text += LoadRES(703) + QStringLiteral(" - <") + Source + u'>';
    if (!Parameters.trimmed().isEmpty())
        text += QStringLiteral("Parameters - ") + Parameters;
    return text;
}

QString ErrorLogTimestamp(const QDateTime& when)
{
    return DateText::shortDate(when.date()) + u' ' + DateText::longTime(when.time());
}

namespace {

// Runs one step of the reporter. A failure shows the reporter's own box
// once and the step is skipped; a failure of that box is swallowed.
template <class F>
void reporterStep(int label, F&& step)
{
    // ProgramEnded must be caught ahead of the catch-all in both blocks, otherwise the end of the
    // program would be swallowed as an ordinary failure. `label` serves only to name the failed
    // step in the box.
    try {
        step();
        return;
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
    }
    try {
        Prompts::msgBox(QStringLiteral("Error in the ReportError Method - ERL - ") + QString::number(label),
                        Vb::Critical, Prompts::applicationTitle());
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
    }
}

// Writes a report's text to the day's log, with the date and time.
void writeToLog(QString text)
{
    // Stamping and writing are separate steps, so if the time cannot be made the report is still
    // logged without it.
    reporterStep(130, [&] { text += u' ' + ErrorLogTimestamp(Clock::now()); });
    reporterStep(140, [&] {
        // Throwing here turns a missing logger into the reporter's own box with label 140.
        if (!ErrorLogger)
            throw std::logic_error("no error logger");
        ErrorLogger->LogString(text);
    });
}

} // namespace

void ReportError(qint32 ErrNumber, const QString& ErrDescription, const QString& Source,
                 const QString& Parameters)
{
    QString text;
    bool filtered = false;
    // If building the text fails, `text` stays empty and the remaining steps run with it.
    reporterStep(20, [&] { text = ErrorReportText(ErrNumber, ErrDescription, Source, Parameters); });
    reporterStep(80, [&] { filtered = IsFilteredError(ErrNumber, ErrDescription); });
    // `filtered` starts false, so a failed check shows the box. The marker is added only to
    // filtered reports, which reach the log alone.
    if (!filtered)
        reporterStep(90, [&] { Prompts::msgBox(text, Vb::OKOnly | Vb::Critical, Prompts::applicationTitle()); });
    else
        reporterStep(110, [&] { text += QStringLiteral(" @@ Filtered @@ "); });
    writeToLog(text);
}

QString DamagedDatabaseMessage(const QString& databasePath)
{
    return QStringLiteral("The database '%1' is damaged: part of it cannot be read. Please restore your latest backup "
                          "of it (File > Backup and Restore Data). The details are written to the error log.")
        .arg(QDir::toNativeSeparators(databasePath));
}

void ReportDamagedDatabase(qint32 ErrNumber, const QString& ErrDescription, const QString& Source,
                           const QString& Parameters)
{
    static bool said = false;
    QString text;
    reporterStep(20, [&] { text = ErrorReportText(ErrNumber, ErrDescription, Source, Parameters); });
    // A report that finds the flag set skips the box but is still logged below. The filter is not
    // consulted here, so even number 94 can show this box.
    if (!said) {
        said = true;
        // Said again after the event that met the damage has been handled.
        reporterStep(30, [] { QTimer::singleShot(0, [] { said = false; }); });
        reporterStep(90, [&] {
            Prompts::msgBox(DamagedDatabaseMessage(Options.DatabasePath), Vb::OKOnly | Vb::Critical,
                            Prompts::applicationTitle());
        });
    }
    writeToLog(text);
}

} // namespace Module1
