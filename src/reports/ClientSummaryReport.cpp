/*
 * Turns the ticked criteria into one SQL statement with bound values, then reads its result row by
 * row into the rows of the clients summary. The row callback adds each balance to a state it
 * shares with the closing callback, which writes the total. The overload without a database finds
 * the shared connection and the current settings and hands both to the other one.
 */
#include "reports/ClientSummaryReport.h"

#include "core/AppReferences.h"
#include "core/ErrorTrap.h"
#include "platform/Database.h"
#include "platform/MoneySum.h"
#include "reports/ReportQuery.h"
#include "reports/ReportQuerySource.h"
#include "reports/ReportText.h"

#include <QVariantList>

namespace {

const char* const Source = "cFilter.ProShowAllClientsummaryRpt Error Line:";

} // namespace

// The inner join leaves out clients without transactions. A null status needs its own test because
// NULL <> 'C' gives NULL, which max passes over, so the item would not count as uncleared.
ReportStatement ClientSummaryReport::query(const Criteria& c)
{
    // The "*" marker comes from the items themselves: any item whose status
    // is not "C" (in any case) makes it.
    QString sql = QStringLiteral(
        "SELECT c.ClientID, c.FileNo, c.FName, c.DateOpened, "
        "money_sum(t.Deposit) - money_sum(t.Debit) AS Balance, "
        "max(t.Status IS NULL OR t.Status <> 'C') AS Uncleared "
        "FROM Client c JOIN Trans t ON t.ClientID = c.ClientID WHERE 1 = 1");
    // Placeholders are matched by position, so each condition and its values are added in the same
    // step and order.
    QVariantList params;
    if (c.fileNoFilter) {
        sql += QStringLiteral(" AND c.FileNo = ?");
        params << c.fileNo;
    }
    if (c.clientNameFilter) {
        sql += QStringLiteral(" AND c.FName LIKE ?") + QLatin1String(ReportQuery::LikeEscape);
        params << ReportQuery::containsPattern(c.clientName);
    }
    // The upper bound is exclusive, so rangeEnd has to lie past the second day for that day to be
    // included.
    if (c.dateOpenedFilter) {
        sql += QStringLiteral(" AND c.DateOpened >= ? AND c.DateOpened < ?");
        params << ReportQuery::rangeStart(c.dateOpenedFirst) << ReportQuery::rangeEnd(c.dateOpenedSecond);
    }
    if (c.cityFilter) {
        sql += QStringLiteral(" AND c.City LIKE ?") + QLatin1String(ReportQuery::LikeEscape);
        params << ReportQuery::containsPattern(c.city);
    }
    // Any other status adds no condition, so active and archived clients are both listed.
    if (c.statusFilter) {
        const QString status = c.status.toUpper();
        if (status == QLatin1String("ACTIVE"))
            sql += QStringLiteral(" AND c.Active <> 0");
        else if (status == QLatin1String("ARCHIVED"))
            sql += QStringLiteral(" AND c.Active = 0");
    }
    // The amount conditions below test sums over a client's items, so they can only follow the
    // grouping, as HAVING.
    sql += QStringLiteral(" GROUP BY c.ClientID");
    if (c.amountFilter) {
        const QString balance = QStringLiteral("(money_sum(t.Deposit) - money_sum(t.Debit))");
        // Zero means an unset bound here. With 100 and 500 the balance must lie from 100 to 500,
        // with 100 and 0 it must be at least 100, and with 0 and 500 at most 500. Two zeros also
        // reach the last branch and keep balances of zero or less.
        if (!c.leftAmount.isZero() && !c.rightAmount.isZero()) {
            sql += QStringLiteral(" HAVING %1 >= ? AND %1 <= ?").arg(balance);
            params << QVariant::fromValue(c.leftAmount) << QVariant::fromValue(c.rightAmount);
        } else if (!c.leftAmount.isZero()) {
            sql += QStringLiteral(" HAVING %1 >= ?").arg(balance);
            params << QVariant::fromValue(c.leftAmount);
        } else {
            sql += QStringLiteral(" HAVING %1 <= ?").arg(balance);
            params << QVariant::fromValue(c.rightAmount);
        }
    }
    // The ClientID gives clients of the same name a fixed order.
    sql += QStringLiteral(" ORDER BY c.FName, c.ClientID");
    return {sql, params};
}

ReportBuild ClientSummaryReport::build(Database& db, const Criteria& c, const ReportSettings& settings)
{
    ReportBuild out;
    out.layout = QString::fromLatin1(Layout);
    out.title = QString::fromLatin1(Title);

    const ReportStatement q = query(c);
    struct State {
        ReportSettings settings;
        MoneySum total;
    };
    // Both callbacks hold this pointer, so the settings and the running total live as long as
    // either callback does.
    const auto state = std::make_shared<State>(State{settings, {}});
    const auto rows = ReportQuerySource::open(
        QString::fromLatin1(Source), 10, db, q,
        [state](const Recordset& rs, ReportData& data) {
            const ReportSettings& settings = state->settings;
            // Columns are read by their position in the SELECT list of query, counted from 0. A
            // null balance stays out of the total and is passed on as missing, not as zero.
            const std::optional<Currency> balance =
                rs.isNull(4) ? std::nullopt : std::optional<Currency>(rs.currency(4));
            if (balance)
                state->total += *balance;
            ReportRow row;
            row.reserve(5);
            row.insert(QStringLiteral("fileno"), rs.text(1));
            row.insert(QStringLiteral("fname"), rs.text(2));
            row.insert(QStringLiteral("dateopened"), ReportText::fieldDate(rs.date(3), settings.dateFormat));
            row.insert(QStringLiteral("balance"), ReportText::signedSum(balance, settings.currency));
            row.insert(QStringLiteral("cleared"), rs.integer(5) != 0 ? QStringLiteral("*") : QString());
            data.rows.append(std::move(row));
        },
        [state](ReportData& data) {
            data.setCaption(QStringLiteral("Section5"), QStringLiteral("TotalBal"),
                            ReportText::total(state->total.value(), state->settings.currency));
            return true;
        });
    // Without a source the result carries just the layout and the title.
    if (!rows)
        return out;

    ReportData& data = rows->data();
    data.setCaption(QStringLiteral("Section2"), QStringLiteral("lblPrintDate"), ReportText::printDate(c.printDate));
    data.setCaption(QStringLiteral("Section3"), QStringLiteral("lblPreparedBy"),
                    ReportText::preparedBy(settings.businessName));
    return ReportQuerySource::ready(out, rows);
}

ReportBuild ClientSummaryReport::build(const Criteria& criteria)
{
    ErrorTrap trap(QString::fromLatin1(Source));
    Database* db = trap.value(5, [] { return &Module1::Db(); }, static_cast<Database*>(nullptr));
    if (!db)
        return ReportBuild();
    return build(*db, criteria, ReportSettings::current());
}
