#include "core/ErrorReporter.h"

#include "core/AppReferences.h"
#include "core/MessageCatalogue.h"
#include "core/cLogger.h"
#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/ProgramEnded.h"
#include "platform/Prompts.h"

#include <QDateTime>
#include <stdexcept>

namespace Module1 {

bool IsFilteredError(qint32 ErrNumber, const QString& /*ErrDescription*/)
{
    return ErrNumber == 94 || ErrNumber == 482;
}

QString ErrorReportText(qint32 ErrNumber, const QString& ErrDescription, const QString& Source,
                        const QString& Parameters)
{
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

} // namespace

void ReportError(qint32 ErrNumber, const QString& ErrDescription, const QString& Source,
                 const QString& Parameters)
{
    QString text;
    bool filtered = false;
    reporterStep(20, [&] { text = ErrorReportText(ErrNumber, ErrDescription, Source, Parameters); });
    reporterStep(80, [&] { filtered = IsFilteredError(ErrNumber, ErrDescription); });
    if (!filtered)
        reporterStep(90, [&] { Prompts::msgBox(text, Vb::OKOnly | Vb::Critical, Prompts::applicationTitle()); });
    else
        reporterStep(110, [&] { text += QStringLiteral(" @@ Filtered @@ "); });
    reporterStep(130, [&] { text += u' ' + ErrorLogTimestamp(Clock::now()); });
    reporterStep(140, [&] {
        if (!ErrorLogger)
            throw std::logic_error("no error logger");
        ErrorLogger->LogString(text);
    });
}

} // namespace Module1
