/*
 * Gathers the values a list could not show while it is filled, then reports them together through
 * Module1::ReportError. The add overloads count each failure but keep the details of the first
 * one, and the member report joins these into one message. The static reports bypass the count and
 * speak at once.
 */
#include "core/FillFailures.h"

#include "core/ErrorReporter.h"
#include "core/GridCells.h"
#include "platform/DbError.h"

void FillFailures::add(long number, const QString& description, const QString& context, int line)
{
    if (m_count++ == 0) {
        m_firstNumber = number;
        m_firstDescription = description;
        m_firstContext = context;
        m_firstLine = line;
    }
}

void FillFailures::add(const DbError& e, int line)
{
    add(numberOf(e), e.description(), e.context(), line);
}

long FillFailures::numberOf(const DbError& e)
{
    // Other data errors keep their own number, so a report still tells a failed read from a value
    // of the wrong type.
    return e.number() == DbError::TypeMismatch ? GridCells::TypeMismatchNumber : e.number();
}

QString FillFailures::description() const
{
    // With three failures the text ends in "(and 2 more values shown as stored)". arg works on the
    // literal alone, so a "%1" inside the stored description stays untouched.
    if (m_count > 1)
        return m_firstDescription + QStringLiteral(" (and %1 more values shown as stored)").arg(m_count - 1);
    return m_firstDescription;
}

void FillFailures::report(bool transactionLayout) const
{
    if (m_count == 0)
        return;
    // The count is not cleared here, so a second call would report the same failures again.
    report(m_firstNumber, description(), m_firstContext, transactionLayout, m_firstLine);
}

void FillFailures::report(long number, const QString& description, const QString& context, bool transactionLayout,
                          int line)
{
    const QString parameters = QStringLiteral("rs.source=") + context + QStringLiteral("\r\nTrabDB=")
        + (transactionLayout ? QStringLiteral("True") : QStringLiteral("False")) + QStringLiteral("Error Line:")
        + QString::number(line);
    Module1::ReportError(static_cast<qint32>(number), description, QStringLiteral("Module1.PopulateFlexGrid"),
                         parameters);
}

void FillFailures::reportNoActiveField(bool transactionLayout)
{
    report(DbError::ItemNotFound,
           QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."),
           QStringLiteral("(no field Active: inactive rows are not marked)"), transactionLayout, 7);
}
