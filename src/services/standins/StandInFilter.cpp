/*
 * Takes its caption from the report type; until one is set, the builder has been given an empty
 * caption.
 */
#include "services/standins/StandInFilter.h"

#include "services/standins/StandInBody.h"

StandInFilter::StandInFilter(QWidget* parent) : FilterApi(parent)
{
    StandIns::buildBody(*this, QStringLiteral("frmFilter"), QString());
}

void StandInFilter::setClientReportType(long ClientReportType)
{
    m_type = ClientReportType;
    // 0 gives the summary caption; every other value, negative ones included, gives the details
    // caption.
    setWindowTitle(ClientReportType == 0 ? QStringLiteral("Client Summary Report")
                                         : QStringLiteral("Client Details Report"));
}
