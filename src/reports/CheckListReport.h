#pragma once

#include "reports/ItemOrder.h"
#include "reports/ReportBuild.h"
#include "reports/ReportSettings.h"
#include "reports/ReportStatement.h"

#include <QDate>
#include <QString>

class Database;

// The check lists: the checks (items with a check number) of the active
// clients dated in a range, cleared, not cleared or both with their status,
// in the chosen order, and the total of their amounts. Every check is one
// row, also two checks that agree in every column.
class CheckListReport {
public:
    enum class Kind { Cleared, NotCleared, All };

    struct Criteria {
        Kind kind = Kind::Cleared;
        QDate fromDate; // both days included
        QDate toDate;
        QDate printDate;
        ItemOrder order = ItemOrder::ClientName;
    };

    static QString layout(Kind kind);
    static QString title(Kind kind);

    // The main query of the report.
    static ReportStatement query(const Criteria& criteria);

    static ReportBuild build(Database& db, const Criteria& criteria, const ReportSettings& settings);
    static ReportBuild build(const Criteria& criteria);
};
