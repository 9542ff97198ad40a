/*
 * Turns an open recordset into report rows, a batch at a time. open() runs the query under an
 * error trap and keeps the recordset together with the two callbacks; start() asks for the first
 * row, and each fill() goes on from where the recordset stands. The recordset is dropped as soon
 * as reading ends or fails.
 */
#include "reports/ReportQuerySource.h"

#include "core/ErrorTrap.h"
#include "platform/Database.h"

ReportQuerySource::ReportQuerySource(QString errorSource, int line, Recordset rs, Row row, Finish finish)
    : m_errorSource(std::move(errorSource)), m_line(line), m_rs(std::move(rs)), m_row(std::move(row)),
      m_finish(std::move(finish))
{
}

std::shared_ptr<ReportQuerySource> ReportQuerySource::open(const QString& errorSource, int line,
                                                           const std::function<Recordset()>& query, Row row,
                                                           Finish finish)
{
    ErrorTrap trap(errorSource);
    Recordset rs;
    if (!trap.step(line, [&] { rs = query(); }))
        return nullptr;
    auto source =
        std::make_shared<ReportQuerySource>(errorSource, line, std::move(rs), std::move(row), std::move(finish));
    return source;
}

std::shared_ptr<ReportQuerySource> ReportQuerySource::open(const QString& errorSource, int line, Database& db,
                                                           const ReportStatement& q, Row row, Finish finish)
{
    return open(
        errorSource, line, [&] { return db.query(q.sql, q.params); }, std::move(row), std::move(finish));
}

ReportBuild ReportQuerySource::ready(ReportBuild out, const std::shared_ptr<ReportQuerySource>& source)
{
    if (!source->start())
        return out;
    // The source is attached only after the first read has worked; otherwise the build goes back
    // with the outcome it came with.
    out.data.source = source;
    out.outcome = ReportBuild::Outcome::Ready;
    return out;
}

bool ReportQuerySource::start()
{
    readMore(1);
    return !failed();
}

ReportRowSource::Read ReportQuerySource::fill(ReportData& data, int rows)
{
    ErrorTrap trap(m_errorSource);
    Read read = Read::More;
    const bool ok = trap.step(m_line, [&] {
        for (int n = 0; n < rows && !m_rs.eof(); ++n) {
            m_row(m_rs, data);
            m_rs.next();
        }
        // The end is tested in the call that reads the last row: with 3 rows left and rows = 3,
        // m_finish runs now and End is returned. An empty result passes here too, so its totals
        // are still set.
        if (m_rs.eof()) {
            read = !m_finish || m_finish(data) ? Read::End : Read::Failed;
        }
    });
    if (!ok) {
        m_rs = Recordset(); // the statement goes back at once
        return Read::Failed;
    }
    if (read != Read::More)
        m_rs = Recordset();
    return read;
}
