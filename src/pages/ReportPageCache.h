#pragma once

#include "pages/Page.h"
#include "pages/ReportDocument.h"
#include "pages/ReportLayout.h"
#include "pages/ReportPaginator.h"
#include "pages/TextMeasurer.h"

#include <QList>
#include <QSize>

#include <memory>

// The pages of one report as the report window needs them: laid out on
// demand, from the first. The window asks for the page it shows and lays out
// the rest a few at a time while the user reads, so the first page of a long
// report shows at once.
//
// A report of thousands of pages is not held: the cache keeps where each
// page starts and only the few pages shown last, and lays a page out again
// when it is asked for once more. A page is asked for by its number each
// time it is needed: the page that page() returns stays valid only until
// the cache is asked for another page or lays out more (page(), layOutMore(),
// layOutAll()), so nothing that lives across event-loop turns may keep it.
//
//     const Page* page = cache.page(shown);   // in a paint event, used at once
//     if (page) PagePainter::paint(painter, *page);
//
// The cache works on a copy of the document and of its layout, so a report
// window is never affected by a later run of the same report. A report that
// streams its rows (ReportRowSource) is read as far as the pages laid out so
// far need; the copy shares its source, which is read once.
class ReportPageCache {
public:
    // Pages kept laid out: the one shown and those next to it.
    static constexpr int PagesKept = 4;

    explicit ReportPageCache(ReportDocument document, const TextMeasurer& measurer = TextMeasurer::standard());
    // The paginators work on the cache's own members: a cache never moves.
    ReportPageCache(const ReportPageCache&) = delete;
    ReportPageCache& operator=(const ReportPageCache&) = delete;

    const ReportDocument& document() const { return m_document; }
    // Why the report cannot be laid out; then there are no pages.
    QString error() const { return m_paginator->error(); }
    // True once every page is laid out.
    bool complete() const { return m_paginator->atEnd(); }
    // Pages laid out so far (all of them once complete()).
    int count() const { return int(m_starts.size()); }
    // The size of every page, in twips.
    QSize pageSize() const { return QSize(m_layout.pageWidth(), m_layout.pageHeight()); }

    // Page `index` (from 0), laid out as far as needed; nullptr past the end.
    // Valid until the cache is asked for another page or lays out more.
    const Page* page(int index);
    // Lays out up to `pages` more pages.
    void layOutMore(int pages);
    void layOutAll();
    // How many pages are held laid out now (at most PagesKept).
    int pagesHeld() const { return int(m_kept.size()); }

private:
    // Lays out the next page at the end, keeping where it starts.
    Page layOutNext();
    void keep(int index, Page page);

    ReportDocument m_document;
    ReportLayout m_layout;                        // a copy of *m_document.layout
    const TextMeasurer& m_measurer;
    std::unique_ptr<ReportPaginator> m_paginator; // over m_layout and m_document.data: the pages at the end
    std::unique_ptr<ReportPaginator> m_replay;    // the same, for pages laid out again (made when needed)
    QList<ReportPaginator::Mark> m_starts;        // where each page laid out so far starts
    QList<std::pair<int, Page>> m_kept;           // pages held, the one asked for last first
};
