#include "reports/TransactionListReport.h"

#include "core/AppReferences.h"
#include "core/ErrorTrap.h"
#include "platform/ChunkedRead.h"
#include "platform/Database.h"
#include "platform/RowChunk.h"
#include "reports/ReportDates.h"
#include "reports/ReportQuery.h"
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
    QString sql = QStringLiteral("SELECT t.CName, t.FileNo, t.ChkNo, t.TransDate, t.PayTo, %1 FROM Trans t WHERE 1 = 1")
                      .arg(credit ? QStringLiteral("t.Deposit") : QStringLiteral("t.Debit"));
    QVariantList params;
    const QString like = QLatin1String(" LIKE ?") + QLatin1String(ReportQuery::LikeEscape);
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
    sql += QStringLiteral(" ORDER BY t.TransDate, t.TransID");
    return {sql, params};
}

ReportBuild TransactionListReport::build(Database& db, const Criteria& c, const ReportSettings& settings)
{
    ErrorTrap trap(QString::fromLatin1(Source));
    ReportBuild out;
    out.layout = layout(c.kind);
    out.title = title(c.kind);
    const bool credit = c.kind == Kind::Credit;
    const ReportStatement q = query(c);

    const QString nameField = QStringLiteral("CName");
    const QString fileField = credit ? QStringLiteral("fileno") : QStringLiteral("FileNo");
    const QString dateField = QStringLiteral("TransDate");
    const QString checkField = QStringLiteral("ChkNo");
    const QString payeeField = QStringLiteral("PayTo");
    const QString amountField = credit ? QStringLiteral("deposit1") : QStringLiteral("debit1");

    // Long lists: the rows are made into report rows on other threads, a
    // few thousand at a time, while the query goes on; each part keeps its
    // own rows and sum, joined in order at the end. Names and payees are
    // made afresh for each row: sharing them would put a locked reference
    // count on every row, which costs those threads more than the copies.
    struct Part {
        QList<ReportRow> rows;
        Currency total;
    };
    Currency total;
    const bool read = trap.step(10, [&] {
        Recordset rs = db.query(q.sql, q.params);
        std::vector<Part> parts = ChunkedRead::map<Part>(rs, [&](const RowChunk& chunk) {
            Part part;
            part.rows.reserve(chunk.rows());
            ReportDates dates(settings.dateFormat);
            for (int r = 0; r < chunk.rows(); ++r) {
                const Currency amount = chunk.currency(r, 5);
                part.total += amount;
                ReportRow row;
                row.reserve(6);
                row.insert(nameField, chunk.text(r, 0));
                row.insert(fileField, chunk.text(r, 1));
                row.insert(checkField, chunk.text(r, 2));
                row.insert(dateField, dates.field(chunk.utf8(r, 3)));
                row.insert(payeeField, chunk.text(r, 4));
                row.insert(amountField, ReportText::amount(amount, settings.currency));
                part.rows.append(std::move(row));
            }
            return part;
        });
        qsizetype count = 0;
        for (const Part& p : parts)
            count += p.rows.size();
        out.data.rows.reserve(count);
        for (Part& p : parts) {
            total += p.total;
            out.data.rows.append(std::move(p.rows));
            p.rows = QList<ReportRow>();
        }
    });
    if (!read) {
        out.data = ReportData();
        return out;
    }

    out.data.setCaption(QStringLiteral("ReportFooter"), QStringLiteral("Function1"),
                        ReportText::total(total, settings.currency));
    out.data.setCaption(QStringLiteral("PageHeader"), QStringLiteral("lblPrintDate"), ReportText::printDate(c.printDate));
    out.data.setCaption(QStringLiteral("PageFooter"), QStringLiteral("lblPreparedBy"),
                        ReportText::preparedBy(settings.businessName));
    out.outcome = ReportBuild::Outcome::Ready;
    return out;
}

ReportBuild TransactionListReport::build(const Criteria& criteria)
{
    ErrorTrap trap(QString::fromLatin1(Source));
    Database* db = trap.value(5, [] { return &Module1::Db(); }, static_cast<Database*>(nullptr));
    if (!db)
        return ReportBuild();
    return build(*db, criteria, ReportSettings::current());
}
