#include "reports/AllChecksDepositsReport.h"

#include "core/AppReferences.h"
#include "core/ErrorTrap.h"
#include "platform/Database.h"
#include "platform/TextPool.h"
#include "platform/MsgBoxStyle.h"
#include "platform/Prompts.h"
#include "reports/ReportDates.h"
#include "reports/ReportQuery.h"
#include "reports/ReportText.h"

namespace {

const char* const Source = "frmFilterChecks.rptAllChecksDeposits Line Number:";

} // namespace

ReportStatement AllChecksDepositsReport::query(const Criteria& c)
{
    QString sql = QStringLiteral("SELECT t.CName, c.FileNo, t.TransDate, t.ChkNo, t.PayTo, t.Status, t.Debit, t.Deposit "
                                 "FROM Trans t JOIN Client c ON c.ClientID = t.ClientID WHERE c.Active <> 0");
    QVariantList params;
    if (!c.complete) {
        sql += QStringLiteral(" AND t.TransDate >= ? AND t.TransDate < ?");
        params << ReportQuery::rangeStart(c.fromDate) << ReportQuery::rangeEnd(c.toDate);
    }
    sql += QStringLiteral(" ORDER BY ") + ReportQuery::orderBy(c.order);
    return {sql, params};
}

ReportBuild AllChecksDepositsReport::build(Database& db, const Criteria& c, const ReportSettings& settings)
{
    ErrorTrap trap(QString::fromLatin1(Source));
    ReportBuild out;
    out.layout = QString::fromLatin1(Layout);
    out.title = QString::fromLatin1(Title);
    const QString& symbol = settings.currency;
    const ReportStatement q = query(c);

    const QString fName = QStringLiteral("ClientName");
    const QString fFileNo = QStringLiteral("fileno");
    const QString fDate = QStringLiteral("TransDate");
    const QString fItem = QStringLiteral("CheckNo");
    const QString fPayTo = QStringLiteral("PayTo");
    const QString fStatus = QStringLiteral("Status");
    const QString fAmount = QStringLiteral("Debit1");
    const QString clearedText = QStringLiteral("Cleared");
    const QString notClearedText = QStringLiteral("Not Cleared");
    const QString depositText = QStringLiteral("Deposit");
    const QString checkText = QStringLiteral("Check ");

    const bool read = trap.step(10, [&] {
        ReportDates dates(settings.dateFormat);
        TextPool names, payees, statuses;
        for (Recordset rs = db.query(q.sql, q.params); !rs.eof(); rs.next()) {
            const QString checkNo = rs.text(3);
            const Currency debit = rs.currency(6);
            ReportRow row;
            row.reserve(7);
            row.insert(fName, rs.text(0, names));
            row.insert(fFileNo, rs.text(1));
            row.insert(fDate, dates.field(rs.utf8(2)));
            row.insert(fItem, checkNo.isEmpty() ? depositText : checkText + checkNo);
            row.insert(fPayTo, rs.text(4, payees));
            row.insert(fStatus, rs.text(5, statuses).compare(QLatin1String("C"), Qt::CaseInsensitive) == 0 ? clearedText
                                                                                                : notClearedText);
            row.insert(fAmount, ReportText::amount(debit.isZero() ? rs.currency(7) : debit, symbol));
            out.data.rows.append(std::move(row));
        }
    });
    if (!read) {
        out.data = ReportData();
        return out;
    }
    if (out.data.rows.isEmpty()) {
        out.outcome = ReportBuild::Outcome::NothingToShow;
        Prompts::msgBox(QString::fromLatin1(NoRecordsMessage), Vb::OKOnly | Vb::Exclamation);
        return out;
    }

    if (c.complete) {
        // Over every item of the account, archived clients included.
        Currency clearedBalance;
        Currency allBalance;
        const bool sums = trap.step(20, [&] {
            Recordset rs = db.query(QStringLiteral(
                "SELECT coalesce(sum(CASE WHEN Status = 'C' THEN Deposit - Debit END), 0), "
                "coalesce(sum(Deposit - Debit), 0) FROM Trans"));
            clearedBalance = rs.currency(0);
            allBalance = rs.currency(1);
        });
        if (!sums) {
            out.data = ReportData();
            return out;
        }
        auto balanceLine = [&](const QString& title, Currency balance) {
            ReportRow row;
            for (const QString& f : {fName, fFileNo, fDate, fItem, fPayTo, fStatus, fAmount})
                row.insert(f, QString());
            row.insert(fName, title);
            row.insert(fAmount, ReportText::money(ReportText::Money::BalanceLine, balance, symbol));
            row.insert(fStatus, balance.isNegative() ? QStringLiteral("Debit") : QStringLiteral("Credit"));
            out.data.rows.append(std::move(row));
        };
        balanceLine(QStringLiteral("Balance based on Cleared Items: "), clearedBalance);
        balanceLine(QStringLiteral("Balance as though all items have cleared: "), allBalance);
    }

    out.data.keepTogether(QStringLiteral("Detail"));
    out.data.keepTogether(QStringLiteral("Report_Footer"));
    out.data.setCaption(QStringLiteral("Page_Footer"), QStringLiteral("lblPreparedBy"),
                        ReportText::preparedBy(settings.businessName));
    // The complete report applies no range, so it prints none.
    out.data.setCaption(QStringLiteral("Page_Header"), QStringLiteral("lblfromdt"),
                        c.complete ? QString() : ReportText::rangeDate(c.fromDate));
    out.data.setCaption(QStringLiteral("Page_Header"), QStringLiteral("lbltodt"),
                        c.complete ? QString() : ReportText::rangeDate(c.toDate));
    if (c.complete) { // nor the dash between the two dates, nor their caption
        out.data.setCaption(QStringLiteral("Page_Header"), QStringLiteral("Label6"), QString());
        out.data.setCaption(QStringLiteral("Page_Header"), QStringLiteral("Label17"), QString());
    }
    out.data.setCaption(QStringLiteral("Page_Footer"), QStringLiteral("lblWebsite"),
                        ReportText::webSiteLine(settings.programName, settings.webSite));
    out.data.setCaption(QStringLiteral("Page_Footer"), QStringLiteral("lblPrintDate"), ReportText::printDate(c.printDate));
    out.outcome = ReportBuild::Outcome::Ready;
    return out;
}

ReportBuild AllChecksDepositsReport::build(const Criteria& criteria)
{
    ErrorTrap trap(QString::fromLatin1(Source));
    Database* db = trap.value(5, [] { return &Module1::Db(); }, static_cast<Database*>(nullptr));
    if (!db)
        return ReportBuild();
    return build(*db, criteria, ReportSettings::current());
}
