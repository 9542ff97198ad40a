#pragma once

#include "printing/Page.h"
#include "printing/ReportDocument.h"
#include "printing/ReportPaginator.h"
#include "printing/TextMeasurer.h"

#include <QList>

#include <memory>

// The pages of one report as the report window needs them: laid out on
// demand, from the first, and kept. The window asks for the page it shows
// and lays out the rest a few at a time while the user reads, so the first
// page of a long report shows at once.
class ReportPageCache {
public:
    explicit ReportPageCache(ReportDocument document, const TextMeasurer& measurer = TextMeasurer::standard());

    const ReportDocument& document() const { return m_document; }
    // Why the report cannot be laid out; then there are no pages.
    QString error() const { return m_paginator->error(); }
    // True once every page is laid out.
    bool complete() const { return m_paginator->atEnd(); }
    // Pages laid out so far (all of them once complete()).
    int count() const { return int(m_pages.size()); }

    // Page `index` (from 0), laid out as far as needed; nullptr past the end.
    const Page* page(int index);
    // Lays out up to `pages` more pages.
    void layOutMore(int pages);
    void layOutAll();

private:
    ReportDocument m_document;
    std::unique_ptr<ReportPaginator> m_paginator;   // over m_document
    QList<Page> m_pages;
};
