#pragma once

#include "reports/ItemOrder.h"
#include "reports/ReportBuild.h"
#include "reports/ReportSettings.h"
#include "reports/ReportStatement.h"

#include <QDate>
#include <QString>

class Database;

// All checks and deposits: every item of the active clients, cleared or
// not, dated in a range, in the chosen order; or, as the complete report,
// every such item whatever its date, followed by two balance lines over all
// items of the account (archived clients included).
class AllChecksDepositsReport {
public:
    struct Criteria {
        QDate fromDate; // both days included; not used by the complete report
        QDate toDate;
        QDate printDate;
        ItemOrder order = ItemOrder::Date;
        bool complete = false;
    };

    static constexpr const char* Layout = "rptAllChecksDeposits";
    static constexpr const char* Title = "All Cleared & Non Cleared Checks Details";
    // Shown (and no report) when no item qualifies.
    static constexpr const char* NoRecordsMessage = "No Records Found!";

    // The main query of the report.
    static ReportStatement query(const Criteria& criteria);

    static ReportBuild build(Database& db, const Criteria& criteria, const ReportSettings& settings);
    static ReportBuild build(const Criteria& criteria);
};
