/*
 * Turns a failure inside a numbered step into one report. The step templates call reportCurrent
 * from their catch block; it lets ProgramEnded through, has describe find the number and text,
 * checks for a damaged database and passes all this to the private report. That overload updates
 * the counters and last-failure fields, then calls one of the two reporters in Module1. A caller
 * that found a failure without an exception enters at the public report instead.
 */
#include "core/ErrorTrap.h"

#include "core/ErrorReporter.h"
#include "platform/DbError.h"
#include "platform/ProgramEnded.h"

#include <new>
#include <stdexcept>

ErrorTrap::ErrorTrap(QString source, QString parameters)
    : ErrorTrap(std::move(source), std::move(parameters), false)
{
}

ErrorTrap::ErrorTrap(QString source, QString parameters, bool lineInParams)
    : m_source(std::move(source)), m_parameters(std::move(parameters)), m_lineInParameters(lineInParams)
{
}

ErrorTrap ErrorTrap::lineInParameters(QString source, QString parametersPrefix)
{
    return ErrorTrap(std::move(source), std::move(parametersPrefix), true);
}

// Returns normally for any other exception, so the caller goes on to handle it. The pointer must
// not be null, as std::rethrow_exception requires one that holds an exception.
void ErrorTrap::rethrowProgramEnded(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
    }
}

std::pair<qint32, QString> ErrorTrap::describe(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const DbError& e) {
        return {qint32(e.number()), e.description()};
    } catch (const RaisedError& e) {
        return {e.number(), e.description()};
    } catch (const std::bad_alloc&) {
        return {7, vbDescription(7)};
    } catch (const std::out_of_range&) {
        return {9, vbDescription(9)};
    } catch (const std::exception& e) {
        return {GenericError, QString::fromUtf8(e.what())};
    } catch (...) {
        return {GenericError, vbDescription(GenericError)};
    }
}

void ErrorTrap::reportCurrent(int line)
{
    const std::exception_ptr failure = std::current_exception();
    // Comes before any counting or reporting, so the end of the program is not recorded as a
    // failed step.
    rethrowProgramEnded(failure);
    const auto [number, description] = describe(failure);
    bool damaged = false;
    try {
        std::rethrow_exception(failure);
    } catch (const DbError& e) {
        damaged = e.isDamagedFile();
    } catch (...) {
    }
    report(line, number, description, damaged);
}

void ErrorTrap::report(int line, qint32 number, const QString& description)
{
    report(line, number, description, false);
}

void ErrorTrap::report(int line, qint32 number, const QString& description, bool damagedDatabase)
{
    // Recorded before the reporter runs, so failed() and the last-failure values hold even if
    // ProgramEnded leaves through it.
    ++m_failures;
    m_lastLine = line;
    m_lastNumber = number;
    m_lastDescription = description;
    const QString lineText = QString::number(line);
    const auto reporter = damagedDatabase ? &Module1::ReportDamagedDatabase : &Module1::ReportError;
    if (m_lineInParameters)
        reporter(number, description, m_source, m_parameters + lineText);
    else
        reporter(number, description, m_source + lineText, m_parameters);
}

QString ErrorTrap::vbDescription(qint32 number)
{
    switch (number) {
    case 5: return QStringLiteral("Invalid procedure call or argument");
    case 6: return QStringLiteral("Overflow");
    case 7: return QStringLiteral("Out of memory");
    case 9: return QStringLiteral("Subscript out of range");
    case 11: return QStringLiteral("Division by zero");
    case 13: return QStringLiteral("Type mismatch");
    case 52: return QStringLiteral("Bad file name or number");
    case 53: return QStringLiteral("File not found");
    case 75: return QStringLiteral("Path/File access error");
    case 91: return QStringLiteral("Object variable or With block variable not set");
    case 94: return QStringLiteral("Invalid use of Null");
    case 482: return QStringLiteral("Printer error");
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

RaisedError ErrorTrap::vbError(qint32 number)
{
    return RaisedError(number, vbDescription(number));
}
