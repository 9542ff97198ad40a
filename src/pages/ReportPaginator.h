#pragma once

#include "pages/Page.h"
#include "pages/TextMeasurer.h"

#include <QList>
#include <QString>

#include <memory>

class ReportLayout;
struct ReportData;

// Lays a report out on pages: a pure function of the layout, the report's
// rows and captions and the text measurer. The preview, the PDF and the
// printer all draw the pages it makes, so they show the same thing.
//
//     const ReportPaginator::Result result = ReportPaginator::paginate(layout, data);
//     if (!result.ok()) ... result.error says why (an unknown caption, ...) ...
//
// or one page at a time, so a long report shows its first page at once and
// is printed without holding every page:
//
//     ReportPaginator paginator(layout, data);
//     while (!paginator.atEnd()) { const Page page = paginator.nextPage(); ... }
//
// On every page: the page header at the top margin (on the first page below
// the report header), then groups and rows, and the page footer at the same
// place at the bottom. The report footer follows the last row, on a new page
// when it no longer fits. Layout, data and measurer must outlive the
// paginator.
class ReportPaginator {
public:
    ReportPaginator(const ReportLayout& layout, const ReportData& data,
                    const TextMeasurer& measurer = TextMeasurer::standard());
    ~ReportPaginator();
    ReportPaginator(const ReportPaginator&) = delete;
    ReportPaginator& operator=(const ReportPaginator&) = delete;

    // Why the report cannot be laid out (ReportLayout::problemWith); with an
    // error there are no pages.
    const QString& error() const;
    bool atEnd() const;
    // The next page (numbered from 1); an empty page once atEnd().
    Page nextPage();
    int pagesMade() const;

    // Where the next page starts. A mark taken before nextPage() lays the
    // same page out again after resumeAt(), on this paginator or on another
    // one over the same layout, rows and measurer, so a long report can keep
    // where its pages start instead of the pages themselves. A mark is small
    // and cheap to copy.
    class Mark {
    public:
        Mark() = default;
        bool isNull() const { return !m_state; }

    private:
        friend class ReportPaginator;
        std::shared_ptr<const void> m_state;
    };
    Mark mark() const;
    void resumeAt(const Mark& mark);

    struct Result {
        QList<Page> pages;
        QString error;
        bool ok() const { return error.isEmpty(); }
    };
    static Result paginate(const ReportLayout& layout, const ReportData& data,
                           const TextMeasurer& measurer = TextMeasurer::standard());

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
