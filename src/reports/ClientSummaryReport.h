#pragma once

#include "platform/Currency.h"
#include "reports/ReportBuild.h"
#include "reports/ReportSettings.h"
#include "reports/ReportStatement.h"

#include <QDate>
#include <QString>

class Database;

// The clients summary: every client with at least one transaction, with its
// file number, opening date, balance and a "*" when it has items not
// cleared, by name, and the total of the balances. Narrowed by the ticked
// criteria of the clients summary dialog.
class ClientSummaryReport {
public:
    struct Criteria {
        bool fileNoFilter = false;
        QString fileNo;           // matched whole, without regard to case
        bool clientNameFilter = false;
        QString clientName;       // a fragment anywhere in the name
        bool dateOpenedFilter = false;
        QDate dateOpenedFirst;    // both days included
        QDate dateOpenedSecond;
        bool amountFilter = false;
        Currency leftAmount;      // lowest balance; 0 for no lower bound
        Currency rightAmount;     // highest balance (0 with a lower bound: none)
        bool cityFilter = false;
        QString city;             // a fragment anywhere in the city
        bool statusFilter = false;
        QString status;           // "Active", "Archived" (any case); else all
        QDate printDate;
    };

    static constexpr const char* Layout = "rptAllclientSummary";
    static constexpr const char* Title = "All Clients summary Report";

    // On `db` with `settings`. A failure is reported (and gives Failed).
    // The main query of the report.
    static ReportStatement query(const Criteria& criteria);

    static ReportBuild build(Database& db, const Criteria& criteria, const ReportSettings& settings);
    // On the shared connection with the program's settings.
    static ReportBuild build(const Criteria& criteria);
};
