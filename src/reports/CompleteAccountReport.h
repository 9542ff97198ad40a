#pragma once

#include "reports/ReportBuild.h"
#include "reports/ReportSettings.h"
#include "reports/ReportStatement.h"

#include <QDate>
#include <QString>

class Database;

// The complete account: every active client by name with its actual and
// cleared balance, each followed by all its items by date and check number,
// and at the end the totals of cleared and not cleared checks and deposits
// of the active clients and the current balance (cleared deposits less
// cleared checks).
class CompleteAccountReport {
public:
    struct Criteria {
        QDate printDate;
    };

    static constexpr const char* Layout = "rptCompleteAccountDetails";
    static constexpr const char* Title = "Client Complete Account Details";

    // The main query of the report.
    static ReportStatement query();

    static ReportBuild build(Database& db, const Criteria& criteria, const ReportSettings& settings);
    static ReportBuild build(const Criteria& criteria);
};
