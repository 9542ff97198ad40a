#pragma once

#include "platform/Recordset.h"
#include "pages/ReportRowSource.h"
#include "reports/ReportBuild.h"
#include "reports/ReportStatement.h"

#include <QString>

#include <functional>
#include <memory>

class Database;

// The rows of a report read from its open query as the pages need them. The
// builder gives what to make of each row of the query (a report row, or a
// group and its rows, with its running sums) and what to set once the last
// one is read (the totals); both run inside the builder's error trap, so a
// failure to read a later row is reported once under the builder's source
// and line, as a failure to read the first one is.
//
//     auto rows = ReportQuerySource::open(trap, 10, db, sql, params,
//         [&state](const Recordset& rs, ReportData& data) { data.rows.append(...); },
//         [state](ReportData& data) { data.setCaption("Report_Footer", "Total", ...); });
//     if (!rows) return out;            // the query failed, reported
//     rows->data().setCaption(...);    // the captions known before the rows
//     if (!rows->start()) return out;  // the first row; atEnd() and no rows: none
class ReportQuerySource : public ReportRowSource {
public:
    using Row = std::function<void(const Recordset&, ReportData&)>;
    // At the end: the captions that need totals, and rows that follow the
    // query's (balance lines). False when it failed and has reported why.
    using Finish = std::function<bool(ReportData&)>;

    ReportQuerySource(QString errorSource, int line, Recordset rs, Row row, Finish finish);

    // Runs the query as step `line` of `errorSource`. nullptr when that
    // failed: the failure was reported.
    static std::shared_ptr<ReportQuerySource> open(const QString& errorSource, int line,
                                                   const std::function<Recordset()>& query, Row row, Finish finish);
    // The same for the statement `q` on `db`.
    static std::shared_ptr<ReportQuerySource> open(const QString& errorSource, int line, Database& db,
                                                   const ReportStatement& q, Row row, Finish finish);
    // `out` made ready with the rows of `source`, once its first row is read
    // (start()); as given (Failed) when that failed.
    static ReportBuild ready(ReportBuild out, const std::shared_ptr<ReportQuerySource>& source);
    // Reads the first row (after the captions known before the rows are
    // set), so that a report without rows is known before its window opens.
    // False when that failed (reported).
    bool start();

protected:
    Read fill(ReportData& data, int rows) override;

private:
    QString m_errorSource;
    int m_line = 0;
    Recordset m_rs;
    Row m_row;
    Finish m_finish;
};
