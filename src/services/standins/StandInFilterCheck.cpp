/*
 * Keeps the last report type it was given and maps types 0 to 3 to captions.
 */
#include "services/standins/StandInFilterCheck.h"

#include "services/standins/StandInBody.h"

StandInFilterCheck::StandInFilterCheck(QWidget* parent) : FilterCheckApi(parent)
{
    StandIns::buildBody(*this, QStringLiteral("frmFilterCheck"), QString());
}

void StandInFilterCheck::setChecksReportType(long ChecksReportType)
{
    m_type = ChecksReportType;
    // An unlisted type is stored but leaves the title as it was: 1 followed by 9 still shows "All
    // Non Cleared Checks Details".
    switch (ChecksReportType) {
    case 0: setWindowTitle(QStringLiteral("All Cleared Checks Details")); break;
    case 1: setWindowTitle(QStringLiteral("All Non Cleared Checks Details")); break;
    case 2: setWindowTitle(QStringLiteral("All Cleared & Non Cleared Checks Details")); break;
    case 3: setWindowTitle(QStringLiteral("All Checks and Deposits Details")); break;
    default: break; // no caption of its own
    }
}
