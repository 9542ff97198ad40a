#include "reports/AccountReconciliationReport.h"

#include "core/AppReferences.h"
#include "core/ErrorTrap.h"
#include "platform/Database.h"
#include "platform/MoneySum.h"
#include "reports/ReportQuery.h"
#include "reports/ReportQuerySource.h"
#include "reports/ReportText.h"

namespace {

const char* const Source = "fFilter.ProShowAccountReconciliationRpt Line number :";

std::optional<Currency> optionalMoney(const Recordset& rs, int index)
{
    return rs.isNull(index) ? std::nullopt : std::optional<Currency>(rs.currency(index));
}

} // namespace

QString AccountReconciliationReport::rangeRefusal(const QDate& fromDate, const QDate& toDate)
{
    if (toDate > fromDate)
        return QString();
    return QStringLiteral("To date should be greater than from date.");
}

ReportStatement AccountReconciliationReport::query(const Criteria& c)
{
    // Clients with an item in the range; for each, the sum of all its items
    // and the sum of its cleared items in the range ("c" in any case).
    // The clients are walked in the order of the name index, so that the
    // first rows come without the sums of every client made and sorted
    // first: the "+" keeps SQLite from fetching the clients by id instead.
    const QString sql = QStringLiteral(
        "SELECT c.FName, c.FileNo, c.DateOpened, "
        "(SELECT money_sum(a.Deposit) - money_sum(a.Debit) FROM Trans a WHERE a.ClientID = c.ClientID) AS Balance, "
        "(SELECT money_sum(b.Deposit) - money_sum(b.Debit) FROM Trans b WHERE b.ClientID = c.ClientID "
        "AND b.Status = 'C' AND b.TransDate >= ?1 AND b.TransDate < ?2) AS ClearedBalance "
        "FROM Client c WHERE +c.ClientID IN "
        "(SELECT r.ClientID FROM Trans r WHERE r.TransDate >= ?1 AND r.TransDate < ?2) "
        "ORDER BY c.FName, c.ClientID");
    return {sql, {ReportQuery::rangeStart(c.fromDate), ReportQuery::rangeEnd(c.toDate)}};
}

ReportBuild AccountReconciliationReport::build(Database& db, const Criteria& c, const ReportSettings& settings)
{
    ReportBuild out;
    out.layout = QString::fromLatin1(Layout);
    out.title = QString::fromLatin1(Title);
    const ReportStatement q = query(c);

    struct State {
        ReportSettings settings;
        MoneySum total;
    };
    const auto state = std::make_shared<State>(State{settings, {}});
    const auto rows = ReportQuerySource::open(
        QString::fromLatin1(Source), 10, db, q,
        [state](const Recordset& rs, ReportData& data) {
            const ReportSettings& settings = state->settings;
            const std::optional<Currency> cleared = optionalMoney(rs, 4);
            if (cleared)
                state->total += *cleared;
            ReportRow row;
            row.reserve(5);
            row.insert(QStringLiteral("NAME"), rs.text(0));
            row.insert(QStringLiteral("FileNo"), rs.text(1));
            row.insert(QStringLiteral("DATEOPENED"), ReportText::fieldDate(rs.date(2), settings.dateFormat));
            row.insert(QStringLiteral("Balance"), ReportText::signedSum(optionalMoney(rs, 3), settings.currency));
            row.insert(QStringLiteral("ClearedBalance"), ReportText::signedSum(cleared, settings.currency));
            data.rows.append(std::move(row));
        },
        [state](ReportData& data) {
            data.setCaption(QStringLiteral("Section5"), QStringLiteral("Function1"),
                            ReportText::total(state->total.value(), state->settings.currency));
            return true;
        });
    if (!rows)
        return out;

    ReportData& data = rows->data();
    // A client's line and its wrapped name stay on one page.
    data.keepTogether(QStringLiteral("Section1"));
    data.setCaption(QStringLiteral("Section2"), QStringLiteral("lblfromdt"), ReportText::rangeDate(c.fromDate));
    data.setCaption(QStringLiteral("Section2"), QStringLiteral("lbltodt"), ReportText::rangeDate(c.toDate));
    data.setCaption(QStringLiteral("Section3"), QStringLiteral("lblPreparedBy"),
                    ReportText::preparedBy(settings.businessName));
    return ReportQuerySource::ready(out, rows);
}

ReportBuild AccountReconciliationReport::build(const Criteria& criteria)
{
    ErrorTrap trap(QString::fromLatin1(Source));
    Database* db = trap.value(5, [] { return &Module1::Db(); }, static_cast<Database*>(nullptr));
    if (!db)
        return ReportBuild();
    return build(*db, criteria, ReportSettings::current());
}
