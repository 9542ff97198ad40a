/*
 * Builds the credit or debit transaction list from one query over Trans. The criteria become SQL
 * text with bound values, ReportQuerySource runs it, and two callbacks turn each record into a
 * report row and, after the last one, set the total. Both callbacks share one state object, which
 * holds the running sum and the text buffers between batches. The kind chosen in the criteria
 * decides the layout, the title, the amount column and two of the row's field keys.
 */
#include "reports/TransactionListReport.h"

#include "core/AppReferences.h"
#include "core/ErrorTrap.h"
#include "platform/Database.h"
#include "platform/MoneySum.h"
#include "reports/ReportDates.h"
#include "reports/ReportQuery.h"
#include "reports/ReportQuerySource.h"
#include "reports/ReportText.h"

namespace {

const char* const Source = "fFilterTrans.ProShowTranslistCreditDebitRpt Line Number:";

} // namespace

QString TransactionListReport::layout(Kind kind)
{
    return kind == Kind::Credit ? QStringLiteral("rptTransCredit") : QStringLiteral("rptTransDebit");
}

QString TransactionListReport::title(Kind kind)
{
    return kind == Kind::Credit ? QStringLiteral("Transaction Credit List") : QStringLiteral("Transaction Debit List");
}

ReportStatement TransactionListReport::query(const Criteria& c)
{
    const bool credit = c.kind == Kind::Credit;
    // WHERE 1 = 1 lets each filter below append its own AND, whichever are ticked; with none
    // ticked the whole table is listed. build() reads these columns by index, 0 for CName up to 5
    // for the amount, so a change of order here must be made there too.
    QString sql = QStringLiteral("SELECT t.CName, t.FileNo, t.ChkNo, t.TransDate, t.PayTo, %1 FROM Trans t WHERE 1 = 1")
                      .arg(credit ? QStringLiteral("t.Deposit") : QStringLiteral("t.Debit"));
    QVariantList params;
    const QString like = QLatin1String(" LIKE ?") + QLatin1String(ReportQuery::LikeEscape);
    // Each filter appends its placeholders and its values together, because the values are matched
    // to the question marks by position. A ticked text filter with an empty fragment binds %%,
    // which still leaves out items whose column is NULL.
    if (c.fileNoFilter) {
        sql += QStringLiteral(" AND t.FileNo") + like;
        params << ReportQuery::containsPattern(c.fileNo);
    }
    if (c.clientNameFilter) {
        sql += QStringLiteral(" AND t.CName") + like;
        params << ReportQuery::containsPattern(c.clientName);
    }
    if (c.payeeFilter) {
        sql += QStringLiteral(" AND t.PayTo") + like;
        params << ReportQuery::containsPattern(c.payee);
    }
    if (c.transDateFilter) {
        sql += QStringLiteral(" AND t.TransDate >= ? AND t.TransDate < ?");
        params << ReportQuery::rangeStart(c.fromDate) << ReportQuery::rangeEnd(c.toDate);
    }
    // TransID settles the order of items with an equal date.
    sql += QStringLiteral(" ORDER BY t.TransDate, t.TransID");
    return {sql, params};
}

ReportBuild TransactionListReport::build(Database& db, const Criteria& c, const ReportSettings& settings)
{
    ReportBuild out;
    out.layout = layout(c.kind);
    out.title = title(c.kind);
    const bool credit = c.kind == Kind::Credit;
    const ReportStatement q = query(c);

    // Held by shared_ptr because the callbacks outlive build(): later rows are read when the pages
    // need them, and the sum must carry on from batch to batch. The field keys are made once here
    // instead of once per row.
    struct State {
        QString symbol;
        QByteArray symbolUtf8;
        QByteArray amountText; // the room each row's amount is written in
        ReportDates dates;
        MoneySum total;
        const QString nameField = QStringLiteral("CName");
        QString fileField;
        const QString dateField = QStringLiteral("TransDate");
        const QString checkField = QStringLiteral("ChkNo");
        const QString payeeField = QStringLiteral("PayTo");
        QString amountField;

        explicit State(const ReportSettings& settings)
            : symbol(settings.currency), symbolUtf8(settings.currency.toUtf8()), dates(settings.dateFormat)
        {
        }
    };
    const auto state = std::make_shared<State>(settings);
    state->fileField = credit ? QStringLiteral("fileno") : QStringLiteral("FileNo");
    state->amountField = credit ? QStringLiteral("deposit1") : QStringLiteral("debit1");

    const auto rows = ReportQuerySource::open(
        QString::fromLatin1(Source), 10, db, q,
        [state](const Recordset& rs, ReportData& data) {
            State& s = *state;
            const Currency amount = rs.currency(5);
            s.total += amount;
            ReportRow row;
            row.reserve(6);
            row.insertUtf8(s.nameField, rs.utf8(0));
            row.insertUtf8(s.fileField, rs.utf8(1));
            row.insertUtf8(s.checkField, rs.utf8(2));
            row.insertUtf8(s.dateField, s.dates.utf8(rs.utf8(3)));
            row.insertUtf8(s.payeeField, rs.utf8(4));
            // The amount's bytes lie in s.amountText and hold only until the next row's amount is
            // written there.
            row.insertUtf8(s.amountField,
                           ReportText::moneyUtf8(ReportText::Money::Amount, amount, s.symbolUtf8, s.amountText));
            data.rows.append(std::move(row));
        },
        [state](ReportData& data) {
            // The sum is complete only at this point; a caption set earlier would lack the rows
            // still unread.
            data.setCaption(QStringLiteral("ReportFooter"), QStringLiteral("Function1"),
                            ReportText::total(state->total.value(), state->symbol));
            return true;
        });
    if (!rows)
        return out;

    ReportData& data = rows->data();
    data.setCaption(QStringLiteral("PageHeader"), QStringLiteral("lblPrintDate"), ReportText::printDate(c.printDate));
    data.setCaption(QStringLiteral("PageFooter"), QStringLiteral("lblPreparedBy"),
                    ReportText::preparedBy(settings.businessName));
    return ReportQuerySource::ready(out, rows);
}

ReportBuild TransactionListReport::build(const Criteria& criteria)
{
    ErrorTrap trap(QString::fromLatin1(Source));
    // When the database cannot be had, the trap yields the nullptr given as fallback, and the
    // default build returned below is not ready, so ReportRun::present() ends as cancelled.
    Database* db = trap.value(5, [] { return &Module1::Db(); }, static_cast<Database*>(nullptr));
    if (!db)
        return ReportBuild();
    return build(*db, criteria, ReportSettings::current());
}
