/*
 * Reads active clients and their items from one joined, ordered result and splits it into a group
 * per client as the ClientID changes. Each item goes into its client's sums and into the
 * report-wide sums for cleared or not cleared checks and deposits. A client's balances are known
 * only after its last item, so closeGroup writes them when the next client begins or, for the last
 * one, in the closing callback. That callback then writes the footer totals.
 */
#include "reports/CompleteAccountReport.h"

#include "core/AppReferences.h"
#include "core/ErrorTrap.h"
#include "platform/Database.h"
#include "platform/MoneySum.h"
#include "reports/ReportDates.h"
#include "reports/ReportQuerySource.h"
#include "reports/ReportText.h"

namespace {

const char* const Source = "fFilter.ProShowCompleteAccountRpt Line number :";

// Sums of one client's items, kept until its group is closed.
struct ClientSums {
    // The two flags tell a client with no items, or no cleared ones, from one whose items add up
    // to zero: the first gets a missing balance, the second a balance of 0.
    bool any = false;
    bool anyCleared = false;
    MoneySum actual;
    MoneySum cleared;
};

} // namespace

// The grouping in build relies on this order. ClientID after the name keeps two clients of the
// same name apart; sorted by name and date alone, their items would mix and each change of client
// would open another group. TransID settles the order of items with equal date and check number.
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
    ReportBuild out;
    out.layout = QString::fromLatin1(Layout);
    out.title = QString::fromLatin1(Title);
    const ReportStatement q = query();

    // What the rows are made with and summed into as they are read.
    struct State {
        QString symbol;
        QByteArray symbolUtf8;
        QByteArray amountText; // the room each row's amount is written in
        ReportDates dates;
        MoneySum clearChecks, notClearChecks, clearDeposits, notClearDeposits;
        // Meaningful only while inGroup is true, so the starting 0 is never taken for a client's
        // ID.
        qint64 currentClient = 0;
        bool inGroup = false;
        ClientSums sums;
        const QString fTransDate = QStringLiteral("transdate");
        const QString fChkNo = QStringLiteral("chkno");
        const QString fPayTo = QStringLiteral("payto");
        const QString fDetails = QStringLiteral("details");
        const QString fStatus = QStringLiteral("status");
        const QString fDebit = QStringLiteral("debit");
        const QString fDeposit = QStringLiteral("deposit");
        // The same two keys are used when a group is opened and when closeGroup fills it in, so
        // the balances replace the empty placeholders.
        const QString fBalance = QStringLiteral("Balance");
        const QString fCleared = QStringLiteral("ClearedBalance");
        const QString clearedText = QStringLiteral("Cleared");
        const QString notClearedText = QStringLiteral("Not Cleared");

        explicit State(const ReportSettings& settings)
            : symbol(settings.currency), symbolUtf8(settings.currency.toUtf8()), dates(settings.dateFormat)
        {
        }

        // The client's balances, in its group's fields, once its last item
        // is read.
        void closeGroup(ReportData& data)
        {
            // Before the first client, or in a report without clients, there is no group, and
            // last() must not be called on an empty list.
            if (!inGroup)
                return;
            ReportRow& fields = data.groups.last().fields;
            // With a cleared deposit of 100, a cleared debit of 30 and an uncleared deposit of 50,
            // the actual balance is 120 and the cleared balance 70.
            fields.insert(fBalance,
                          ReportText::signedSum(sums.any ? std::optional(sums.actual.value()) : std::nullopt, symbol));
            fields.insert(
                fCleared,
                ReportText::signedSum(sums.anyCleared ? std::optional(sums.cleared.value()) : std::nullopt, symbol));
        }
    };
    const auto state = std::make_shared<State>(settings);

    const auto rows = ReportQuerySource::open(
        QString::fromLatin1(Source), 10, db, q,
        [state](const Recordset& rs, ReportData& data) {
            State& s = *state;
            const qint64 clientId = rs.integer(0);
            // The inGroup test makes the first row open a group whatever its ID is. The previous
            // group has to be closed before the sums are reset, or its balances would be lost.
            if (!s.inGroup || clientId != s.currentClient) {
                s.closeGroup(data);
                s.inGroup = true;
                s.currentClient = clientId;
                s.sums = ClientSums();
                ReportGroup group;
                group.fields.insert(QStringLiteral("fname"), rs.text(1));
                group.fields.insert(QStringLiteral("fileno"), rs.text(2));
                // Filled in when the client's last item has been read.
                group.fields.insert(s.fBalance, QString());
                group.fields.insert(s.fCleared, QString());
                data.groups.append(std::move(group));
            }
            // The left join gives such a client a single row with a null TransID. Its group is
            // already open by now, so the client still appears, without items and with its
            // balances missing.
            if (rs.isNull(3))
                return; // a client without items
            // One test decides both the status text and the sums the item enters, so the printed
            // status and the totals agree.
            const bool isCleared = ReportText::isCleared(rs.utf8(8));
            const Currency debit = rs.currency(9);
            const Currency deposit = rs.currency(10);
            s.sums.any = true;
            s.sums.actual += deposit;
            s.sums.actual -= debit;
            // A cleared item counts in the client's cleared balance as well as in the actual one
            // above. Report-wide, it enters either the cleared or the not cleared pair, never
            // both.
            if (isCleared) {
                s.sums.anyCleared = true;
                s.sums.cleared += deposit;
                s.sums.cleared -= debit;
                s.clearChecks += debit;
                s.clearDeposits += deposit;
            } else {
                s.notClearChecks += debit;
                s.notClearDeposits += deposit;
            }
            ReportRow row;
            row.reserve(7);
            // Columns 4 to 7 follow the SELECT list in query; a change there has to be carried
            // over to these numbers.
            row.insertUtf8(s.fTransDate, s.dates.utf8(rs.utf8(4)));
            row.insertUtf8(s.fChkNo, rs.utf8(5));
            row.insertUtf8(s.fPayTo, rs.utf8(6));
            row.insertUtf8(s.fDetails, rs.utf8(7));
            row.insert(s.fStatus, isCleared ? s.clearedText : s.notClearedText);
            // Debit and deposit are written in the same amountText, so the debit goes into the row
            // before the deposit is formatted.
            row.insertUtf8(s.fDebit,
                           ReportText::moneyUtf8(ReportText::Money::LedgerAmount, debit, s.symbolUtf8, s.amountText));
            row.insertUtf8(s.fDeposit,
                           ReportText::moneyUtf8(ReportText::Money::LedgerAmount, deposit, s.symbolUtf8, s.amountText));
            data.groups.last().rows.append(std::move(row));
        },
        [state](ReportData& data) {
            State& s = *state;
            // No further row follows the last client to close its group, so it is closed here.
            s.closeGroup(data);
            // Works on a copy, because clearDeposits itself is still needed for its own caption.
            // Cleared deposits of 500 and cleared checks of 120 give 380; items not cleared have
            // no part in it.
            MoneySum balance = s.clearDeposits;
            balance -= s.clearChecks;
            const Currency currentBalance = balance.value();
            data.setCaption(QStringLiteral("Report_Footer"), QStringLiteral("NotClearChecks"),
                            ReportText::total(s.notClearChecks.value(), s.symbol));
            data.setCaption(QStringLiteral("Report_Footer"), QStringLiteral("NotClearDeposits"),
                            ReportText::total(s.notClearDeposits.value(), s.symbol));
            data.setCaption(QStringLiteral("Report_Footer"), QStringLiteral("ClearChecks"),
                            ReportText::total(s.clearChecks.value(), s.symbol));
            data.setCaption(QStringLiteral("Report_Footer"), QStringLiteral("ClearDeposits"),
                            ReportText::total(s.clearDeposits.value(), s.symbol));
            data.setCaption(QStringLiteral("Report_Footer"), QStringLiteral("CurrentBalance"),
                            ReportText::signedSum(currentBalance, s.symbol));
            return true;
        });
    if (!rows)
        return out;

    ReportData& data = rows->data();
    // A client's heading, each item with its wrapped payee and details, the
    // client's balances and the totals each stay on one page.
    for (const char* section : {"AccountDetail_Header", "Detail", "AccountDetail_Footer", "Report_Footer"})
        data.keepTogether(QString::fromLatin1(section));
    // These captions need nothing from the rows, so they are set outside the callbacks.
    data.setCaption(QStringLiteral("Page_Header"), QStringLiteral("lblPrintDate"), ReportText::printDate(c.printDate));
    data.setCaption(QStringLiteral("Page_Footer"), QStringLiteral("lblPreparedBy"),
                    ReportText::preparedBy(settings.businessName));
    return ReportQuerySource::ready(out, rows);
}

ReportBuild CompleteAccountReport::build(const Criteria& criteria)
{
    ErrorTrap trap(QString::fromLatin1(Source));
    Database* db = trap.value(5, [] { return &Module1::Db(); }, static_cast<Database*>(nullptr));
    // Without a connection no query is tried and an empty build is returned.
    if (!db)
        return ReportBuild();
    return build(*db, criteria, ReportSettings::current());
}
