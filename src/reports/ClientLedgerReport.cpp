/*
 * Builds the account statement of one client from two queries, one for the client's details and
 * one for its items. The details become a single group; the items become the rows of that group,
 * and the actual and cleared sums grow as the rows are converted. When the client type does not
 * match the client's state, the second query is skipped and the details are delivered at once. A
 * missing client ends in a message instead of a report. The group must exist before the first item
 * is converted, because rows are added to the last group.
 */
#include "reports/ClientLedgerReport.h"

#include "core/AppReferences.h"
#include "core/ErrorTrap.h"
#include "platform/Database.h"
#include "platform/MoneySum.h"
#include "platform/MsgBoxStyle.h"
#include "platform/Prompts.h"
#include "platform/TextPool.h"
#include "reports/ReportDates.h"
#include "reports/ReportQuerySource.h"
#include "reports/ReportText.h"

namespace {

const char* const Source = "cFilter.ProShowClientDetailRpt Error Line:";

// Serves both an id that is zero or negative and an id with no record. The build is passed
// through, so it keeps the layout and title already set.
ReportBuild noClient(ReportBuild out)
{
    out.outcome = ReportBuild::Outcome::NothingToShow;
    Prompts::msgBox(QString::fromLatin1(ClientLedgerReport::NoClientMessage), Vb::OKOnly | Vb::Exclamation);
    return out;
}

} // namespace

// The window and the result are sorted differently on purpose. If a deposit of 100 dated 5 May is
// entered first and a debit of 30 dated 3 May second, the debit is listed first with 70 and the
// deposit after it with 100.
ReportStatement ClientLedgerReport::query(const Criteria& c)
{
    // By date and check number (ties in the order of entry), each with the
    // running balance in the order of entry.
    return {QStringLiteral("SELECT TransDate, ChkNo, PayTo, Details, Status, Debit, Deposit, "
                           "sum(Deposit - Debit) OVER (ORDER BY TransID ROWS UNBOUNDED PRECEDING) AS Running "
                           "FROM Trans WHERE ClientID = ? ORDER BY TransDate, ChkNo, TransID"),
            {c.clientId}};
}

ReportBuild ClientLedgerReport::build(Database& db, const Criteria& c, const ReportSettings& settings)
{
    ErrorTrap trap(QString::fromLatin1(Source));
    ReportBuild out;
    out.layout = QString::fromLatin1(Layout);
    out.title = QString::fromLatin1(Title);
    if (c.clientId <= 0)
        return noClient(out);

    // The client's details.
    ReportGroup group;
    bool found = false;
    bool active = false;
    // Two results are kept apart: header tells whether the step succeeded, found whether it read a
    // record. Only a missing record brings up the message.
    const bool header = trap.step(10, [&] {
        Recordset rs = db.query(QStringLiteral("SELECT fname, fileno, address, city, state, zipcode, dateopened, "
                                               "dateclosed, active FROM clientdetail1 WHERE clientid = ?"),
                                {c.clientId});
        if (rs.eof())
            return;
        found = true;
        group.fields.insert(QStringLiteral("fname"), rs.text(0));
        group.fields.insert(QStringLiteral("fileno"), rs.text(1));
        group.fields.insert(QStringLiteral("address"), rs.text(2));
        group.fields.insert(QStringLiteral("city"), rs.text(3));
        group.fields.insert(QStringLiteral("state"), rs.text(4));
        group.fields.insert(QStringLiteral("zipcode"), rs.text(5));
        group.fields.insert(QStringLiteral("dateopened"), ReportText::fieldDate(rs.date(6), settings.dateFormat));
        group.fields.insert(QStringLiteral("dateclosed"), ReportText::fieldDate(rs.date(7), settings.dateFormat));
        active = rs.boolean(8);
    });
    if (!header)
        return out;
    if (!found)
        return noClient(out);

    // Any type other than "All" and "Active" selects archived clients, so an unknown text lists
    // the items of an inactive client and hides those of an active one.
    const bool listed = c.clientType == QLatin1String("All")
                        || (c.clientType == QLatin1String("Active") ? active : !active);

    // The items, read as the pages need them; the client's balances, under
    // its items, once the last is read.
    struct State {
        // A copy, because rows are converted after build may have returned and its settings
        // reference may no longer be valid.
        ReportSettings settings;
        ReportDates dates;
        TextPool payees, details;
        MoneySum actual;
        MoneySum cleared;
        explicit State(const ReportSettings& s) : settings(s), dates(s.dateFormat) {}
    };
    const auto state = std::make_shared<State>(settings);
    // Also called directly when no items are listed; both balances are then sums to which nothing
    // was added.
    auto balances = [state](ReportData& data) {
        data.setCaption(QStringLiteral("ClientDetail_Footer"), QStringLiteral("ClearedBalance"),
                        ReportText::total(state->cleared.value(), state->settings.currency));
        data.setCaption(QStringLiteral("ClientDetail_Footer"), QStringLiteral("ActualBalance"),
                        ReportText::total(state->actual.value(), state->settings.currency));
        return true;
    };
    // Captures by reference, so it may be called only inside build, unlike the callbacks that hold
    // the shared state.
    auto captionsBefore = [&](ReportData& data) {
        data.setCaption(QStringLiteral("PageHeader"), QStringLiteral("lblPrintDate"),
                        ReportText::printDate(c.printDate));
        data.setCaption(QStringLiteral("PageFooter"), QStringLiteral("lblPreparedBy"),
                        ReportText::preparedBy(settings.businessName));
    };
    if (!listed) { // the client's details alone
        out.data.groups.append(group);
        captionsBefore(out.data);
        balances(out.data);
        out.outcome = ReportBuild::Outcome::Ready;
        return out;
    }

    const ReportStatement q = query(c);
    const auto rows = ReportQuerySource::open(
        QString::fromLatin1(Source), 20, db, q,
        [state](const Recordset& rs, ReportData& data) {
            State& s = *state;
            const QString& symbol = s.settings.currency;
            const bool isCleared = ReportText::isCleared(rs.utf8(4));
            const Currency debit = rs.currency(5);
            const Currency deposit = rs.currency(6);
            // A cleared deposit of 100 and an uncleared debit of 30 give an actual balance of 70
            // and a cleared balance of 100.
            s.actual += deposit;
            s.actual -= debit;
            if (isCleared) {
                s.cleared += deposit;
                s.cleared -= debit;
            }
            ReportRow row;
            row.reserve(8);
            row.insertUtf8(QStringLiteral("transdate"), s.dates.utf8(rs.utf8(0)));
            row.insert(QStringLiteral("chkno"), rs.text(1));
            row.insert(QStringLiteral("payto"), rs.text(2, s.payees));
            row.insert(QStringLiteral("details"), rs.text(3, s.details));
            row.insert(QStringLiteral("status"), isCleared ? QStringLiteral("Cleared") : QStringLiteral("Not Cleared"));
            row.insert(QStringLiteral("debit"), ReportText::money(ReportText::Money::LedgerAmount, debit, symbol));
            row.insert(QStringLiteral("deposit"), ReportText::money(ReportText::Money::LedgerAmount, deposit, symbol));
            // Taken from the query and not from the actual sum: rows arrive by date, while this
            // balance follows the order of entry.
            row.insert(QStringLiteral("Balance"), ReportText::amount(rs.currency(7), symbol));
            data.groups.last().rows.append(std::move(row));
        },
        balances);
    if (!rows)
        return out;
    // Must come before any row is converted, since the row callback appends to the last group and
    // would find none.
    rows->data().groups.append(group);
    captionsBefore(rows->data());
    return ReportQuerySource::ready(out, rows);
}

ReportBuild ClientLedgerReport::build(const Criteria& criteria)
{
    ErrorTrap trap(QString::fromLatin1(Source));
    Database* db = trap.value(5, [] { return &Module1::Db(); }, static_cast<Database*>(nullptr));
    if (!db)
        return ReportBuild();
    return build(*db, criteria, ReportSettings::current());
}
