/*
 * Builds a list of checks whose rows come from one query and whose total is added up as those rows
 * are converted. The kind selects the layout, the title, the status test in the SQL and the
 * columns of a row. The build without a database argument fetches the database and the current
 * settings, then calls the other one, which opens the row source with two callbacks. The first
 * turns a record into a row and adds its amount; the second writes the total into the footer. They
 * share one State, so the total is right only after the last record.
 */
#include "reports/CheckListReport.h"

#include "core/AppReferences.h"
#include "core/ErrorTrap.h"
#include "platform/Database.h"
#include "platform/MoneySum.h"
#include "reports/ReportDates.h"
#include "reports/ReportQuery.h"
#include "reports/ReportQuerySource.h"
#include "reports/ReportText.h"

namespace {

// Labels the steps of this report for error handling; the 5 and the 10 passed beside it tell
// fetching the database from running the query. Kind::All leaves the switch for the last return,
// which keeps a return on every path.
QString source(CheckListReport::Kind kind)
{
    switch (kind) {
    case CheckListReport::Kind::Cleared:
        return QStringLiteral("frmFilterChecks.showAllClearedChecksReport Line Number:");
    case CheckListReport::Kind::NotCleared:
        return QStringLiteral("frmFilterChecks.showAllNonClearedChecksReport Line Number:");
    case CheckListReport::Kind::All:
        break;
    }
    return QStringLiteral("frmFilterChecks.showAllClearedNonClearedChecksReport Line Number:");
}

} // namespace

QString CheckListReport::layout(Kind kind)
{
    switch (kind) {
    case Kind::Cleared:
        return QStringLiteral("rptAllClearedChecksDetails");
    case Kind::NotCleared:
        return QStringLiteral("rptAllNonClearedChecksDetails");
    case Kind::All:
        break;
    }
    return QStringLiteral("rptAllClearedNonClearedChecksDetails");
}

QString CheckListReport::title(Kind kind)
{
    switch (kind) {
    case Kind::Cleared:
        return QStringLiteral("All Cleared Checks Details");
    case Kind::NotCleared:
        return QStringLiteral("All Non Cleared Checks Details");
    case Kind::All:
        break;
    }
    return QStringLiteral("All Cleared & Non Cleared Checks Details");
}

ReportStatement CheckListReport::query(const Criteria& c)
{
    // Status is compared without regard to case ("c" is cleared). The date
    // range, not the status, picks the items through an index: most items
    // share a status.
    QString status;
    // The unary plus leaves the value as it is, but SQLite uses no index for a column written as
    // an expression, so the TransDate range stays the term that can use one.
    switch (c.kind) {
    case Kind::Cleared:
        status = QStringLiteral("+t.Status = 'C' COLLATE NOCASE");
        break;
    case Kind::NotCleared:
        status = QStringLiteral("+t.Status = 'NC' COLLATE NOCASE");
        break;
    case Kind::All:
        status = QStringLiteral("+t.Status COLLATE NOCASE IN ('C', 'NC')");
        break;
    }
    // A null check number is dropped like an empty one, since comparing null is never true in SQL.
    // The range is half open: for toDate to be included with any time of day, the second bound
    // must lie after that day.
    const QString sql = QStringLiteral("SELECT t.CName, c.FileNo, t.TransDate, t.ChkNo, t.PayTo, t.Status, t.Debit "
                                       "FROM Trans t JOIN Client c ON c.ClientID = t.ClientID "
                                       "WHERE c.Active <> 0 AND %1 AND t.ChkNo <> '' "
                                       "AND t.TransDate >= ? AND t.TransDate < ? ORDER BY %2")
                            .arg(status, ReportQuery::orderBy(c.order));
    return {sql, {ReportQuery::rangeStart(c.fromDate), ReportQuery::rangeEnd(c.toDate)}};
}

ReportBuild CheckListReport::build(Database& db, const Criteria& c, const ReportSettings& settings)
{
    ReportBuild out;
    out.layout = layout(c.kind);
    out.title = title(c.kind);
    const ReportStatement q = query(c);

    // Held by a shared pointer in both callbacks, so it lives as long as either of them and does
    // not depend on the locals of build.
    struct State {
        QString symbol;
        QByteArray symbolUtf8;
        QByteArray amountText; // the room each row's amount is written in
        bool withStatus = false;
        bool withFileNo = false;
        MoneySum total;
        ReportDates dates;
        const QString fName = QStringLiteral("ClientName");
        const QString fFileNo = QStringLiteral("fileno");
        const QString fDate = QStringLiteral("TransDate");
        const QString fCheck = QStringLiteral("CheckNo");
        const QString fPayTo = QStringLiteral("PayTo");
        const QString fStatus = QStringLiteral("Status");
        const QString fAmount = QStringLiteral("Debit1");
        const QString clearedText = QStringLiteral("Cleared");
        const QString notClearedText = QStringLiteral("Not Cleared");

        explicit State(const ReportSettings& settings)
            : symbol(settings.currency), symbolUtf8(settings.currency.toUtf8()), dates(settings.dateFormat)
        {
        }
    };
    const auto state = std::make_shared<State>(settings);
    // Cleared rows have five fields, not cleared rows add the file number, and rows of both kinds
    // add the file number and the status, which makes the seven reserved below.
    state->withStatus = c.kind == Kind::All;
    state->withFileNo = c.kind != Kind::Cleared;

    const auto rows = ReportQuerySource::open(
        source(c.kind), 10, db, q,
        [state](const Recordset& rs, ReportData& data) {
            State& s = *state;
            // Columns are read by position in the SELECT list of query: 0 is CName, 5 is Status, 6
            // is Debit. A change to that list must be made here too.
            const Currency amount = rs.currency(6);
            s.total += amount;
            ReportRow row;
            row.reserve(7);
            row.insertUtf8(s.fName, rs.utf8(0));
            if (s.withFileNo)
                row.insertUtf8(s.fFileNo, rs.utf8(1));
            row.insertUtf8(s.fDate, s.dates.utf8(rs.utf8(2)));
            row.insertUtf8(s.fCheck, rs.utf8(3));
            row.insertUtf8(s.fPayTo, rs.utf8(4));
            if (s.withStatus)
                row.insert(s.fStatus, ReportText::isCleared(rs.utf8(5)) ? s.clearedText : s.notClearedText);
            row.insertUtf8(s.fAmount,
                           ReportText::moneyUtf8(ReportText::Money::Amount, amount, s.symbolUtf8, s.amountText));
            data.rows.append(std::move(row));
        },
        [state](ReportData& data) {
            // Set in the end callback because the total lacks the amounts of unread rows until
            // then.
            data.setCaption(QStringLiteral("Report_Footer"), QStringLiteral("Function1"),
                            ReportText::total(state->total.value(), state->symbol));
            return true;
        });
    // Without a row source the result keeps its layout and title but is never passed to ready.
    if (!rows)
        return out;

    ReportData& data = rows->data();
    data.keepTogether(QStringLiteral("Detail"));
    data.keepTogether(QStringLiteral("Report_Footer"));
    data.setCaption(QStringLiteral("Page_Footer"), QStringLiteral("lblPreparedBy"),
                    ReportText::preparedBy(settings.businessName));
    data.setCaption(QStringLiteral("Page_Header"), QStringLiteral("lblfromdt"), ReportText::rangeDate(c.fromDate));
    data.setCaption(QStringLiteral("Page_Header"), QStringLiteral("lbltodt"), ReportText::rangeDate(c.toDate));
    data.setCaption(QStringLiteral("Page_Footer"), QStringLiteral("lblWebsite"),
                    ReportText::webSiteLine(settings.programName, settings.webSite));
    data.setCaption(QStringLiteral("Page_Footer"), QStringLiteral("lblPrintDate"), ReportText::printDate(c.printDate));
    return ReportQuerySource::ready(out, rows);
}

ReportBuild CheckListReport::build(const Criteria& criteria)
{
    ErrorTrap trap(source(criteria.kind));
    // The null fallback marks a database that could not be reached; an empty ReportBuild is then
    // returned before the settings are read.
    Database* db = trap.value(5, [] { return &Module1::Db(); }, static_cast<Database*>(nullptr));
    if (!db)
        return ReportBuild();
    return build(*db, criteria, ReportSettings::current());
}
