#pragma once

#include "reports/ReportBuild.h"
#include "reports/ReportSettings.h"
#include "reports/ReportStatement.h"

#include <QDate>
#include <QString>

class Database;

// The account reconciliation: for a date range, every client (active or
// archived) with at least one item dated in the range, by name, with its
// actual balance (every item ever) and its cleared balance (cleared items in
// the range), and the total of the cleared balances.
class AccountReconciliationReport {
public:
    struct Criteria {
        QDate fromDate; // both days included
        QDate toDate;
    };

    static constexpr const char* Layout = "rptClients";
    static constexpr const char* Title = "Account Reconciliation Report";

    // The refusal of a range whose end is not after its start, or an empty
    // text when the range can be reported.
    static QString rangeRefusal(const QDate& fromDate, const QDate& toDate);

    // The main query of the report.
    static ReportStatement query(const Criteria& criteria);

    static ReportBuild build(Database& db, const Criteria& criteria, const ReportSettings& settings);
    static ReportBuild build(const Criteria& criteria);
};
