/*
 * Each setter appends a "name=value" entry to the call list and then stores the value. Nothing is
 * compared or checked first, so setting the same value twice leaves two entries.
 */
#include "services/standins/StandInReportFilter.h"

void StandInReportFilter::setClientReportType(long ClientReportType)
{
    m_calls << QStringLiteral("ClientReportType=%1").arg(ClientReportType);
    m_clientReportType = ClientReportType;
}

void StandInReportFilter::setFileNoFilter(bool FileNoFilter)
{
    m_calls << QStringLiteral("FileNoFilter=%1").arg(FileNoFilter ? QStringLiteral("true") : QStringLiteral("false"));
    m_fileNoFilter = FileNoFilter;
}

void StandInReportFilter::setFileNoString(const QString& FileNoString)
{
    m_calls << QStringLiteral("FileNoString=") + FileNoString;
    m_fileNoString = FileNoString;
}

void StandInReportFilter::setClientType(const QString& ClientType)
{
    m_calls << QStringLiteral("ClientType=") + ClientType;
    m_clientType = ClientType;
}

void StandInReportFilter::setPrintDate(const QDate& PrintDate)
{
    // An invalid date turns into an empty text, so the entry then reads "PrintDate=".
    m_calls << QStringLiteral("PrintDate=") + PrintDate.toString(Qt::ISODate);
    m_printDate = PrintDate;
}

void StandInReportFilter::ShowReport(bool PrintIt)
{
    // PrintIt leaves its trace in this entry alone; no member keeps it.
    m_calls << QStringLiteral("ShowReport(%1)").arg(PrintIt ? QStringLiteral("true") : QStringLiteral("false"));
}
