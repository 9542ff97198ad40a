#pragma once

#include "reports/ReportBuild.h"
#include "reports/ReportSettings.h"
#include "reports/ReportStatement.h"

#include <QDate>
#include <QString>

class Database;

// The client ledger: one client's details and every item of the client, by
// date and check number, each with the client's running balance after it in
// the order of entry, and at the foot the cleared and the actual balance.
class ClientLedgerReport {
public:
    struct Criteria {
        qint64 clientId = 0;  // the client chosen in the workspace; 0: none
        // "All" lists the client's items whatever its state; "Active" only
        // while it is active; any other value only while it is archived.
        QString clientType = QStringLiteral("All");
        QDate printDate;
    };

    static constexpr const char* Layout = "rptClientDetail";
    static constexpr const char* Title = "Client Account Details";
    // Shown (and nothing else) when no client is chosen.
    static constexpr const char* NoClientMessage =
        "No client is selected. Select a client in the client list, then ask for its ledger again.";

    // The main query of the report.
    static ReportStatement query(const Criteria& criteria);

    static ReportBuild build(Database& db, const Criteria& criteria, const ReportSettings& settings);
    static ReportBuild build(const Criteria& criteria);
};
