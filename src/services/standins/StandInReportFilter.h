#pragma once

#include "services/ReportFilterApi.h"

#include <QStringList>

// Stands in for the report filter until the reports land: keeps what it is
// told and records every call; ShowReport shows and prints nothing.
class StandInReportFilter : public ReportFilterApi {
    Q_OBJECT
public:
    explicit StandInReportFilter(QObject* parent = nullptr) : ReportFilterApi(parent) {}

    void setClientReportType(long ClientReportType) override;
    void setFileNoFilter(bool FileNoFilter) override;
    void setFileNoString(const QString& FileNoString) override;
    void setClientType(const QString& ClientType) override;
    void setPrintDate(const QDate& PrintDate) override;
    void ShowReport(bool PrintIt) override;

    // "ClientReportType=1", "ClientType=Active", "PrintDate=2024-03-15",
    // "ShowReport(true)", ...
    const QStringList& calls() const { return m_calls; }
    long clientReportType() const { return m_clientReportType; }
    bool fileNoFilter() const { return m_fileNoFilter; }
    QString fileNoString() const { return m_fileNoString; }
    QString clientType() const { return m_clientType; }
    QDate printDate() const { return m_printDate; }

private:
    QStringList m_calls;
    long m_clientReportType = 0;
    bool m_fileNoFilter = false;
    QString m_fileNoString;
    QString m_clientType;
    QDate m_printDate;
};
