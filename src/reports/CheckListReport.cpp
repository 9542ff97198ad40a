#include "reports/CheckListReport.h"

#include "core/AppReferences.h"
#include "core/ErrorTrap.h"
#include "platform/Database.h"
#include "platform/TextPool.h"
#include "reports/ReportDates.h"
#include "reports/ReportQuery.h"
#include "reports/ReportText.h"

namespace {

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
    const QString sql = QStringLiteral("SELECT t.CName, c.FileNo, t.TransDate, t.ChkNo, t.PayTo, t.Status, t.Debit "
                                       "FROM Trans t JOIN Client c ON c.ClientID = t.ClientID "
                                       "WHERE c.Active <> 0 AND %1 AND t.ChkNo <> '' "
                                       "AND t.TransDate >= ? AND t.TransDate < ? ORDER BY %2")
                            .arg(status, ReportQuery::orderBy(c.order));
    return {sql, {ReportQuery::rangeStart(c.fromDate), ReportQuery::rangeEnd(c.toDate)}};
}

ReportBuild CheckListReport::build(Database& db, const Criteria& c, const ReportSettings& settings)
{
    ErrorTrap trap(source(c.kind));
    ReportBuild out;
    out.layout = layout(c.kind);
    out.title = title(c.kind);
    const ReportStatement q = query(c);

    const bool withStatus = c.kind == Kind::All;
    const bool withFileNo = c.kind != Kind::Cleared;
    const QString fName = QStringLiteral("ClientName");
    const QString fFileNo = QStringLiteral("fileno");
    const QString fDate = QStringLiteral("TransDate");
    const QString fCheck = QStringLiteral("CheckNo");
    const QString fPayTo = QStringLiteral("PayTo");
    const QString fStatus = QStringLiteral("Status");
    const QString fAmount = QStringLiteral("Debit1");
    const QString clearedText = QStringLiteral("Cleared");
    const QString notClearedText = QStringLiteral("Not Cleared");

    Currency total;
    ReportDates dates(settings.dateFormat);
    TextPool names, payees, statuses;
    const bool read = trap.step(10, [&] {
        for (Recordset rs = db.query(q.sql, q.params); !rs.eof(); rs.next()) {
            const Currency amount = rs.currency(6);
            total += amount;
            ReportRow row;
            row.reserve(7);
            row.insert(fName, rs.text(0, names));
            if (withFileNo)
                row.insert(fFileNo, rs.text(1));
            row.insert(fDate, dates.field(rs.utf8(2)));
            row.insert(fCheck, rs.text(3));
            row.insert(fPayTo, rs.text(4, payees));
            if (withStatus)
                row.insert(fStatus, rs.text(5, statuses).compare(QLatin1String("C"), Qt::CaseInsensitive) == 0 ? clearedText
                                                                                                    : notClearedText);
            row.insert(fAmount, ReportText::amount(amount, settings.currency));
            out.data.rows.append(std::move(row));
        }
    });
    if (!read) {
        out.data = ReportData();
        return out;
    }

    out.data.keepTogether(QStringLiteral("Detail"));
    out.data.keepTogether(QStringLiteral("Report_Footer"));
    out.data.setCaption(QStringLiteral("Report_Footer"), QStringLiteral("Function1"),
                        ReportText::total(total, settings.currency));
    out.data.setCaption(QStringLiteral("Page_Footer"), QStringLiteral("lblPreparedBy"),
                        ReportText::preparedBy(settings.businessName));
    out.data.setCaption(QStringLiteral("Page_Header"), QStringLiteral("lblfromdt"), ReportText::rangeDate(c.fromDate));
    out.data.setCaption(QStringLiteral("Page_Header"), QStringLiteral("lbltodt"), ReportText::rangeDate(c.toDate));
    out.data.setCaption(QStringLiteral("Page_Footer"), QStringLiteral("lblWebsite"),
                        ReportText::webSiteLine(settings.programName, settings.webSite));
    out.data.setCaption(QStringLiteral("Page_Footer"), QStringLiteral("lblPrintDate"), ReportText::printDate(c.printDate));
    out.outcome = ReportBuild::Outcome::Ready;
    return out;
}

ReportBuild CheckListReport::build(const Criteria& criteria)
{
    ErrorTrap trap(source(criteria.kind));
    Database* db = trap.value(5, [] { return &Module1::Db(); }, static_cast<Database*>(nullptr));
    if (!db)
        return ReportBuild();
    return build(*db, criteria, ReportSettings::current());
}
