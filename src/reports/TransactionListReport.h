#pragma once

#include "reports/ReportBuild.h"
#include "reports/ReportSettings.h"
#include "reports/ReportStatement.h"

#include <QDate>
#include <QString>

class Database;

// The credit and debit transaction lists: every item (deposits and checks
// alike, of any client) that meets the ticked criteria, by date, with its
// deposit (credit list) or check amount (debit list), and their total.
class TransactionListReport {
public:
    enum class Kind { Credit, Debit };

    struct Criteria {
        Kind kind = Kind::Credit;
        bool clientNameFilter = false;
        QString clientName;   // fragments, anywhere in the item's text,
        bool fileNoFilter = false;
        QString fileNo;       // without regard to case
        bool payeeFilter = false;
        QString payee;
        bool transDateFilter = false;
        QDate fromDate;       // both days included
        QDate toDate;
        QDate printDate;
    };

    static QString layout(Kind kind);
    static QString title(Kind kind);

    // The main query of the report.
    static ReportStatement query(const Criteria& criteria);

    static ReportBuild build(Database& db, const Criteria& criteria, const ReportSettings& settings);
    static ReportBuild build(const Criteria& criteria);
};
