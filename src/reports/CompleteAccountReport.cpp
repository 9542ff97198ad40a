#include "reports/CompleteAccountReport.h"

#include "core/AppReferences.h"
#include "core/ErrorTrap.h"
#include "platform/Database.h"
#include "platform/TextPool.h"
#include "reports/ReportDates.h"
#include "reports/ReportText.h"

namespace {

const char* const Source = "fFilter.ProShowCompleteAccountRpt Line number :";

// Sums of one client's items, kept until its group is closed.
struct ClientSums {
    bool any = false;
    bool anyCleared = false;
    Currency actual;
    Currency cleared;
};

} // namespace

ReportStatement CompleteAccountReport::query()
{
    // Every active client (also one without items), each with its items.
    return {QStringLiteral(
        "SELECT c.ClientID, c.FName, c.FileNo, t.TransID, t.TransDate, t.ChkNo, t.PayTo, t.Details, t.Status, "
        "t.Debit, t.Deposit "
        "FROM Client c LEFT JOIN Trans t ON t.ClientID = c.ClientID WHERE c.Active <> 0 "
        "ORDER BY c.FName, c.ClientID, t.TransDate, t.ChkNo, t.TransID"), {}};
}

ReportBuild CompleteAccountReport::build(Database& db, const Criteria& c, const ReportSettings& settings)
{
    ErrorTrap trap(QString::fromLatin1(Source));
    ReportBuild out;
    out.layout = QString::fromLatin1(Layout);
    out.title = QString::fromLatin1(Title);
    const QString& symbol = settings.currency;
    const ReportStatement q = query();

    Currency clearChecks, notClearChecks, clearDeposits, notClearDeposits;
    const QString fTransDate = QStringLiteral("transdate");
    const QString fChkNo = QStringLiteral("chkno");
    const QString fPayTo = QStringLiteral("payto");
    const QString fDetails = QStringLiteral("details");
    const QString fStatus = QStringLiteral("status");
    const QString fDebit = QStringLiteral("debit");
    const QString fDeposit = QStringLiteral("deposit");
    const QString clearedText = QStringLiteral("Cleared");
    const QString notClearedText = QStringLiteral("Not Cleared");

    const bool read = trap.step(10, [&] {
        ReportDates dates(settings.dateFormat);
        TextPool payees, details, statuses;
        qint64 currentClient = 0;
        ClientSums sums;
        ReportGroup* group = nullptr;
        auto closeGroup = [&] {
            if (!group)
                return;
            group->fields.insert(QStringLiteral("Balance"),
                                 ReportText::signedSum(sums.any ? std::optional(sums.actual) : std::nullopt, symbol));
            group->fields.insert(QStringLiteral("ClearedBalance"),
                                 ReportText::signedSum(sums.anyCleared ? std::optional(sums.cleared) : std::nullopt,
                                                       symbol));
        };
        for (Recordset rs = db.query(q.sql, q.params); !rs.eof(); rs.next()) {
            const qint64 clientId = rs.integer(0);
            if (!group || clientId != currentClient) {
                closeGroup();
                currentClient = clientId;
                sums = ClientSums();
                out.data.groups.append(ReportGroup());
                group = &out.data.groups.last();
                group->fields.insert(QStringLiteral("fname"), rs.text(1));
                group->fields.insert(QStringLiteral("fileno"), rs.text(2));
            }
            if (rs.isNull(3))
                continue; // a client without items
            const bool isCleared = rs.text(8, statuses).compare(QLatin1String("C"), Qt::CaseInsensitive) == 0;
            const Currency debit = rs.currency(9);
            const Currency deposit = rs.currency(10);
            sums.any = true;
            sums.actual += deposit;
            sums.actual -= debit;
            if (isCleared) {
                sums.anyCleared = true;
                sums.cleared += deposit;
                sums.cleared -= debit;
                clearChecks += debit;
                clearDeposits += deposit;
            } else {
                notClearChecks += debit;
                notClearDeposits += deposit;
            }
            ReportRow row;
            row.reserve(7);
            row.insert(fTransDate, dates.field(rs.utf8(4)));
            row.insert(fChkNo, rs.text(5));
            row.insert(fPayTo, rs.text(6, payees));
            row.insert(fDetails, rs.text(7, details));
            row.insert(fStatus, isCleared ? clearedText : notClearedText);
            row.insert(fDebit, ReportText::money(ReportText::Money::LedgerAmount, debit, symbol));
            row.insert(fDeposit, ReportText::money(ReportText::Money::LedgerAmount, deposit, symbol));
            group->rows.append(std::move(row));
        }
        closeGroup();
    });
    if (!read) {
        out.data = ReportData();
        return out;
    }

    const Currency currentBalance = clearDeposits - clearChecks;
    // A client's heading, each item with its wrapped payee and details, the
    // client's balances and the totals each stay on one page.
    for (const char* section : {"AccountDetail_Header", "Detail", "AccountDetail_Footer", "Report_Footer"})
        out.data.keepTogether(QString::fromLatin1(section));
    out.data.setCaption(QStringLiteral("Page_Header"), QStringLiteral("lblPrintDate"), ReportText::printDate(c.printDate));
    out.data.setCaption(QStringLiteral("Page_Footer"), QStringLiteral("lblPreparedBy"),
                        ReportText::preparedBy(settings.businessName));
    out.data.setCaption(QStringLiteral("Report_Footer"), QStringLiteral("NotClearChecks"),
                        ReportText::total(notClearChecks, symbol));
    out.data.setCaption(QStringLiteral("Report_Footer"), QStringLiteral("NotClearDeposits"),
                        ReportText::total(notClearDeposits, symbol));
    out.data.setCaption(QStringLiteral("Report_Footer"), QStringLiteral("ClearChecks"),
                        ReportText::total(clearChecks, symbol));
    out.data.setCaption(QStringLiteral("Report_Footer"), QStringLiteral("ClearDeposits"),
                        ReportText::total(clearDeposits, symbol));
    out.data.setCaption(QStringLiteral("Report_Footer"), QStringLiteral("CurrentBalance"),
                        ReportText::signedSum(currentBalance, symbol));
    out.outcome = ReportBuild::Outcome::Ready;
    return out;
}

ReportBuild CompleteAccountReport::build(const Criteria& criteria)
{
    ErrorTrap trap(QString::fromLatin1(Source));
    Database* db = trap.value(5, [] { return &Module1::Db(); }, static_cast<Database*>(nullptr));
    if (!db)
        return ReportBuild();
    return build(*db, criteria, ReportSettings::current());
}
