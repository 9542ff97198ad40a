/*
 * Turns the stored criteria into one of two reports and presents it. The report type picks the
 * branch, which copies the members into that report's Criteria and passes what the builder returns
 * straight to ReportRun::present inside a trap step.
 */
#include "reports/cFilter.h"

#include "core/ErrorTrap.h"
#include "reports/ClientLedgerReport.h"
#include "reports/ClientSummaryReport.h"
#include "reports/ReportRun.h"
#include "reports/WorkspaceClient.h"

#include <QWidget>

cFilter::cFilter(QObject* parent) : ReportFilterApi(parent)
{
    setObjectName(QStringLiteral("cFilter"));
}

void cFilter::ShowReport(bool PrintIt)
{
    ErrorTrap trap(QStringLiteral("cFilter.showReport Error Line:"));
    if (m_reportType == 0) {
        ClientSummaryReport::Criteria c;
        // Values are copied even when their flag is false, so the flag, not an empty value, tells
        // whether a criterion applies.
        c.fileNoFilter = m_fileNoFilter;
        c.fileNo = m_fileNo;
        c.clientNameFilter = m_clientNameFilter;
        c.clientName = m_clientName;
        c.dateOpenedFilter = m_dateOpenedFilter;
        c.dateOpenedFirst = m_dateOpenedFirst;
        c.dateOpenedSecond = m_dateOpenedSecond;
        c.amountFilter = m_amountFilter;
        c.leftAmount = m_leftAmount;
        c.rightAmount = m_rightAmount;
        c.cityFilter = m_cityFilter;
        c.city = m_city;
        c.statusFilter = m_statusFilter;
        c.status = m_status;
        c.printDate = m_printDate;
        trap.step(20, [&] {
            ReportRun::present(ClientSummaryReport::build(c), PrintIt, m_owner.data(),
                               QStringLiteral("cFilter.ProShowAllClientsummaryRpt Error Line:20"));
        });
    } else if (m_reportType == 1) {
        ClientLedgerReport::Criteria c;
        // Read on each run instead of being stored by a setter, so the ledger follows the
        // workspace's current client.
        c.clientId = WorkspaceClient::currentClientId();
        c.clientType = m_clientType;
        c.printDate = m_printDate;
        trap.step(30, [&] {
            ReportRun::present(ClientLedgerReport::build(c), PrintIt, m_owner.data(),
                               QStringLiteral("cFilter.ProShowClientDetailRpt Error Line:30"));
        });
    }
}

#include "moc_cFilter.cpp"
