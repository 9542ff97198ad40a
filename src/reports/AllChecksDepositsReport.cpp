/*
 * Builds the list of checks and deposits of active clients, either for a date range or complete,
 * the complete one closing with two balance lines. query() makes the SQL, and build() opens a row
 * source on it with two callbacks: one turns a record into a report row and adds to running sums,
 * the other finishes the report from those sums. The callbacks share one State, held by a shared
 * pointer because the source goes out with the result and outlives build(). Captions are set
 * before start(), and the source is handed over only once it has rows.
 */
#include "reports/AllChecksDepositsReport.h"

#include "core/AppReferences.h"
#include "core/ErrorTrap.h"
#include "platform/Database.h"
#include "platform/MoneySum.h"
#include "platform/MsgBoxStyle.h"
#include "platform/Prompts.h"
#include "reports/ReportDates.h"
#include "reports/ReportQuery.h"
#include "reports/ReportQuerySource.h"
#include "reports/ReportText.h"

#include <optional>

namespace {

const char* const Source = "frmFilterChecks.rptAllChecksDeposits Line Number:";

} // namespace

ReportStatement AllChecksDepositsReport::query(const Criteria& c)
{
    // The join leaves out items that have no client, and a client whose Active is null fails the
    // test as well. The closing sums below have to account for both.
    QString sql = QStringLiteral("SELECT t.CName, c.FileNo, t.TransDate, t.ChkNo, t.PayTo, t.Status, t.Debit, t.Deposit "
                                 "FROM Trans t JOIN Client c ON c.ClientID = t.ClientID WHERE c.Active <> 0");
    QVariantList params;
    // The values are bound by position, so they must be added in the order of the question marks.
    // The upper bound is compared with <, so rangeEnd has to lie past the last day wanted.
    if (!c.complete) {
        sql += QStringLiteral(" AND t.TransDate >= ? AND t.TransDate < ?");
        params << ReportQuery::rangeStart(c.fromDate) << ReportQuery::rangeEnd(c.toDate);
    }
    // The order is joined in as SQL text because a column list cannot be bound as a parameter.
    sql += QStringLiteral(" ORDER BY ") + ReportQuery::orderBy(c.order);
    return {sql, params};
}

ReportBuild AllChecksDepositsReport::build(Database& db, const Criteria& c, const ReportSettings& settings)
{
    ReportBuild out;
    out.layout = QString::fromLatin1(Layout);
    out.title = QString::fromLatin1(Title);
    const ReportStatement q = query(c);

    // What the callbacks keep from row to row. The field names are made once here, so ReportRow
    // can match a name by its shared data pointer without comparing characters.
    struct State {
        QString symbol;
        QByteArray symbolUtf8;
        QByteArray amountText; // the room each row's amount is written in
        ReportDates dates;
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
        const QByteArray checkPrefix = QByteArrayLiteral("Check ");
        // Has to be declared after checkPrefix, as members are initialised in the order of
        // declaration.
        QByteArray item = checkPrefix; // "Check <number>", made anew in place for each row
        qint64 items = 0;
        // What the listed items add up to, for the complete report's
        // balance lines.
        MoneySum listedCleared;
        MoneySum listedAll;

        // The currency symbol is kept in two forms: UTF-8 for the amount of each listed row, and a
        // QString for the balance lines.
        explicit State(const ReportSettings& settings)
            : symbol(settings.currency), symbolUtf8(settings.currency.toUtf8()), dates(settings.dateFormat)
        {
        }
    };
    const auto state = std::make_shared<State>(settings);
    // Copied because the closing callback may run after the criteria, which are only a reference
    // here, are gone.
    const bool complete = c.complete;

    const auto rows = ReportQuerySource::open(
        QString::fromLatin1(Source), 10, db, q,
        [state](const Recordset& rs, ReportData& data) {
            State& s = *state;
            // The check number and the status as stored (the columns hold
            // text): "Check <number>" is put together in UTF-8, without a
            // string made for each row.
            const QByteArrayView checkNo = rs.utf8(3);
            const QByteArrayView status = rs.utf8(5);
            const Currency debit = rs.currency(6);
            const Currency deposit = rs.currency(7);
            // This must judge a status just as Status = 'C' does in the SQL below, since sums made
            // both ways are added together.
            const bool cleared = ReportText::isCleared(status);
            s.listedAll += deposit;
            s.listedAll -= debit;
            if (cleared) {
                s.listedCleared += deposit;
                s.listedCleared -= debit;
            }
            ReportRow row;
            row.reserve(7);
            row.insertUtf8(s.fName, rs.utf8(0));
            row.insertUtf8(s.fFileNo, rs.utf8(1));
            row.insertUtf8(s.fDate, s.dates.utf8(rs.utf8(2)));
            if (checkNo.isEmpty()) {
                row.insert(s.fItem, s.depositText);
            } else {
                // Cut back to the prefix, then extended: "Check 101" becomes "Check " and then
                // "Check 102".
                s.item.resize(s.checkPrefix.size());
                s.item.append(checkNo);
                row.insertUtf8(s.fItem, s.item);
            }
            row.insertUtf8(s.fPayTo, rs.utf8(4));
            row.insert(s.fStatus, cleared ? s.clearedText : s.notClearedText);
            // One column serves both kinds of item: a debit of 0 with a deposit of 50 shows 50,
            // while any debit that is not zero is shown itself.
            row.insertUtf8(s.fAmount,
                           ReportText::moneyUtf8(ReportText::Money::Amount, debit.isZero() ? deposit : debit,
                                                 s.symbolUtf8, s.amountText));
            data.rows.append(std::move(row));
            ++s.items;
        },
        [state, complete, &db](ReportData& data) {
            State& s = *state;
            if (!complete || s.items == 0) // no balance lines under no items
                return true;
            // Over every item of the account, archived clients included:
            // the listed items' sums and those of the archived clients'
            // items, as long as the two together are every item (an item of
            // no client is in neither); otherwise the whole table's sums.
            Currency clearedBalance;
            Currency allBalance;
            ErrorTrap trap(QString::fromLatin1(Source));
            const bool sums = trap.step(20, [&] {
                // (c.Active <> 0) IS NOT 1 is the exact opposite of the list's condition, a null
                // Active included, so no item is counted on both sides. SQLite keeps the written
                // table order for CROSS JOIN, so it starts from the clients left out and looks up
                // their items. The first two columns are the counts, the next four the sums.
                Recordset rs = db.query(QStringLiteral(
                    "SELECT (SELECT count(*) FROM Trans), count(t.TransID), "
                    "coalesce(money_sum(CASE WHEN t.Status = 'C' THEN t.Deposit END), 0), "
                    "coalesce(money_sum(CASE WHEN t.Status = 'C' THEN t.Debit END), 0), "
                    "coalesce(money_sum(t.Deposit), 0), coalesce(money_sum(t.Debit), 0) "
                    "FROM Client c CROSS JOIN Trans t ON t.ClientID = c.ClientID WHERE (c.Active <> 0) IS NOT 1"));
                MoneySum cleared;
                MoneySum all;
                // The column where the four sums start: 2 here, after the two counts, and 0 in the
                // fallback query, which has no counts.
                int first = 2;
                // With 100 items in the table, 90 listed and 10 of archived clients, the counts
                // agree and the 10 are added to the listed sums. If one item has no client, 90 + 9
                // is not 100, and the sums start from zero and take in the whole table.
                if (rs.integer(0) == s.items + rs.integer(1)) {
                    cleared = s.listedCleared;
                    all = s.listedAll;
                } else {
                    rs = db.query(
                        QStringLiteral("SELECT coalesce(money_sum(CASE WHEN Status = 'C' THEN Deposit END), 0), "
                                       "coalesce(money_sum(CASE WHEN Status = 'C' THEN Debit END), 0), "
                                       "coalesce(money_sum(Deposit), 0), coalesce(money_sum(Debit), 0) "
                                       "FROM Trans"));
                    first = 0;
                }
                cleared += rs.currency(first);
                cleared -= rs.currency(first + 1);
                all += rs.currency(first + 2);
                all -= rs.currency(first + 3);
                clearedBalance = cleared.value();
                allBalance = all.value();
            });
            // Ends the callback before any balance line is made from sums that were not worked
            // out.
            if (!sums)
                return false;
            auto balanceLine = [&](const QString& title, Currency balance) {
                // The fields go in empty first, in the order of the listed rows, so this row can
                // share their list of names; the inserts after that replace three of the texts in
                // place.
                ReportRow row;
                for (const QString& f : {s.fName, s.fFileNo, s.fDate, s.fItem, s.fPayTo, s.fStatus, s.fAmount})
                    row.insert(f, QString());
                row.insert(s.fName, title);
                row.insert(s.fAmount, ReportText::money(ReportText::Money::BalanceLine, balance, s.symbol));
                // A balance of exactly zero is not negative, so it reads "Credit".
                row.insert(s.fStatus, balance.isNegative() ? QStringLiteral("Debit") : QStringLiteral("Credit"));
                data.rows.append(std::move(row));
            };
            balanceLine(QStringLiteral("Balance based on Cleared Items: "), clearedBalance);
            balanceLine(QStringLiteral("Balance as though all items have cleared: "), allBalance);
            return true;
        });
    if (!rows)
        return out;

    ReportData& data = rows->data();
    data.keepTogether(QStringLiteral("Detail"));
    data.keepTogether(QStringLiteral("Report_Footer"));
    data.setCaption(QStringLiteral("Page_Footer"), QStringLiteral("lblPreparedBy"),
                    ReportText::preparedBy(settings.businessName));
    // The complete report applies no range, so it prints none.
    data.setCaption(QStringLiteral("Page_Header"), QStringLiteral("lblfromdt"),
                    c.complete ? QString() : ReportText::rangeDate(c.fromDate));
    data.setCaption(QStringLiteral("Page_Header"), QStringLiteral("lbltodt"),
                    c.complete ? QString() : ReportText::rangeDate(c.toDate));
    if (c.complete) { // nor the dash between the two dates, nor their caption
        data.setCaption(QStringLiteral("Page_Header"), QStringLiteral("Label6"), QString());
        data.setCaption(QStringLiteral("Page_Header"), QStringLiteral("Label17"), QString());
    }
    data.setCaption(QStringLiteral("Page_Footer"), QStringLiteral("lblWebsite"),
                    ReportText::webSiteLine(settings.programName, settings.webSite));
    data.setCaption(QStringLiteral("Page_Footer"), QStringLiteral("lblPrintDate"), ReportText::printDate(c.printDate));
    if (!rows->start())
        return out;
    // With nothing listed the user is told here and the source is not handed over, so the caller
    // gets NothingToShow instead of an empty report.
    if (rows->rowsRead() == 0) {
        out.outcome = ReportBuild::Outcome::NothingToShow;
        Prompts::msgBox(QString::fromLatin1(NoRecordsMessage), Vb::OKOnly | Vb::Exclamation);
        return out;
    }
    out.data.source = rows;
    out.outcome = ReportBuild::Outcome::Ready;
    return out;
}

ReportBuild AllChecksDepositsReport::build(const Criteria& criteria)
{
    ErrorTrap trap(QString::fromLatin1(Source));
    // When the database cannot be had, the trap gives the null pointer passed as its fallback, and
    // the caller gets a ReportBuild with its default outcome.
    Database* db = trap.value(5, [] { return &Module1::Db(); }, static_cast<Database*>(nullptr));
    if (!db)
        return ReportBuild();
    return build(*db, criteria, ReportSettings::current());
}
