#pragma once

#include "pages/ReportData.h"

#include <QString>

// Where the rows of a long report come from while it is shown or printed:
// the report builder's open query and its running state (sums of the group
// being read, running totals). The engine asks for more rows when the page
// it lays out needs them, so the first page of a report of a million rows
// shows after reading the few dozen rows it holds.
//
// What a source has read stays in data(), appended in order and never
// changed after that, except the last group's fields, which its builder may
// still fill while that group's rows come (its sums, for its footer): the
// paginator's page starts (ReportPaginator::Mark) are places in that data.
// A builder sets every caption a page header or footer shows before the
// first row; captions that need totals (the report's footer, the footer of
// the last group) are set when the last row has been read.
//
//     class MySource : public ReportRowSource {
//         Read fill(ReportData& data, int rows) override
//         {   // append up to `rows` rows, or the last ones and the totals
//             ...
//         }
//     };
//     auto source = std::make_shared<MySource>(...);
//     source->readMore(1);           // the first row: "no records" is known now
//     ReportData data;
//     data.source = source;          // copies of `data` share the source
//
// A failure to read is reported by the source's builder when it happens
// (once) and ends the rows; failed() then says so, and whoever prints or
// saves the report fails instead of writing a shortened one.
class ReportRowSource {
public:
    enum class Read {
        More,   // rows were appended; there may be more
        End,    // the last rows were appended and the totals set
        Failed, // reading failed (reported); nothing more comes
    };

    // How many rows the engine asks for at a time.
    static constexpr int ReadAhead = 64;

    virtual ~ReportRowSource() = default;

    // The rows, groups and captions read so far.
    const ReportData& data() const { return m_data; }
    // For the builder: the captions and sections kept together that are
    // known before the rows.
    ReportData& data() { return m_data; }

    // True once the last row was read, or reading failed.
    bool atEnd() const { return m_read != Read::More; }
    bool failed() const { return m_read == Read::Failed; }
    // Detail rows read so far.
    qint64 rowsRead() const { return m_rowsRead; }

    // Reads at least `rows` more rows (fewer at the end); nothing once
    // atEnd().
    void readMore(int rows = ReadAhead)
    {
        qint64 wanted = m_rowsRead + qMax(1, rows);
        while (m_read == Read::More && m_rowsRead < wanted) {
            const qint64 before = countRows();
            m_read = fill(m_data, int(wanted - m_rowsRead));
            tidy();
            m_rowsRead = countRows();
            // A call that appended no row (a group without items) asks again.
            if (m_rowsRead == before && m_read == Read::More)
                wanted = m_rowsRead + 1;
        }
    }
    void readAll()
    {
        while (!atEnd())
            readMore(4096);
    }

protected:
    // Appends about `rows` more rows (a group's rows go into data.groups'
    // last group) and says whether more may follow. At the end it sets the
    // captions that need totals.
    virtual Read fill(ReportData& data, int rows) = 0;

private:
    // Gives back the room that rows read since the last call, and the
    // lists of groups now closed, do not use: a million rows are held.
    void tidy()
    {
        for (qsizetype i = m_tidyRows; i < m_data.rows.size(); ++i)
            m_data.rows[i].squeeze();
        m_tidyRows = m_data.rows.size();
        for (qsizetype g = m_tidyGroup; g < m_data.groups.size(); ++g) {
            ReportGroup& group = m_data.groups[g];
            for (qsizetype r = g == m_tidyGroup ? m_tidyGroupRows : 0; r < group.rows.size(); ++r)
                group.rows[r].squeeze();
            if (g + 1 < m_data.groups.size()) {
                group.rows.squeeze();
                group.fields.squeeze();
            }
        }
        if (!m_data.groups.isEmpty()) {
            m_tidyGroup = m_data.groups.size() - 1;
            m_tidyGroupRows = m_data.groups.last().rows.size();
        }
    }

    qint64 countRows() const
    {
        qint64 n = m_data.rows.size();
        if (!m_data.groups.isEmpty()) {
            // Only the last group can grow: the others are counted once.
            if (m_data.groups.size() != m_groupsCounted) {
                for (qsizetype g = qMax<qsizetype>(0, m_groupsCounted - 1); g < m_data.groups.size() - 1; ++g)
                    m_closedGroupRows += m_data.groups.at(g).rows.size();
                m_groupsCounted = m_data.groups.size();
            }
            n += m_closedGroupRows + m_data.groups.last().rows.size();
        }
        return n;
    }

    ReportData m_data;
    Read m_read = Read::More;
    qint64 m_rowsRead = 0;
    mutable qsizetype m_groupsCounted = 0;
    qsizetype m_tidyRows = 0;
    qsizetype m_tidyGroup = 0;
    qsizetype m_tidyGroupRows = 0;
    mutable qint64 m_closedGroupRows = 0;
};
