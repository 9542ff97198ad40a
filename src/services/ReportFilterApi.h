#pragma once

#include "services/ServiceFactory.h"

#include <QDate>
#include <QObject>
#include <QString>

// The report filter (cFilter). The workspace keeps one in ReportFilter for
// its Print command (created when empty, released by the workspace's
// unload); each press writes ClientReportType 1, ClientType, PrintDate today
// and calls ShowReport(true). Property writes only store their value.
class ReportFilterApi : public QObject {
    Q_OBJECT
public:
    // 1: the client ledger report; 0: the clients summary.
    virtual void setClientReportType(long ClientReportType) = 0;
    // The file-number condition of the report.
    virtual void setFileNoFilter(bool FileNoFilter) = 0;
    virtual void setFileNoString(const QString& FileNoString) = 0;
    // "All", "Active" or anything else (archived clients only), for the
    // client ledger report.
    virtual void setClientType(const QString& ClientType) = 0;
    // Printed in the client ledger report's header.
    virtual void setPrintDate(const QDate& PrintDate) = 0;

    // Builds the report of the stored type (the client ledger: of the client
    // on the current row of the workspace's client grid) and shows it
    // modally (PrintIt false) or sends it to the printer through the print
    // dialog (PrintIt true). Returns when the report window has closed or
    // the report has been handed to the printer. Failures are reported,
    // never thrown.
    virtual void ShowReport(bool PrintIt) = 0;

protected:
    explicit ReportFilterApi(QObject* parent = nullptr) : QObject(parent) {}
};

QUORVALE_SERVICE_WINDOW(ReportFilter)
