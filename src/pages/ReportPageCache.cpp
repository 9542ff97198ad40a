/*
 * Serves pages by number: from those still held, else replayed from a recorded start, else newly
 * laid out at the end. Starts are recorded in page order, so a page's number is its index there.
 * Replay has its own paginator, leaving the end position undisturbed.
 */
#include "pages/ReportPageCache.h"

// The paginator refers to the two members before it, so they must be initialised first.
ReportPageCache::ReportPageCache(ReportDocument document, const TextMeasurer& measurer)
    : m_document(std::move(document)), m_layout(m_document.layout ? *m_document.layout : ReportLayout()),
      m_measurer(measurer), m_paginator(std::make_unique<ReportPaginator>(m_layout, m_document.data, measurer))
{
}

const Page* ReportPageCache::page(int index)
{
    if (index < 0)
        return nullptr;
    for (qsizetype i = 0; i < m_kept.size(); ++i) {
        if (m_kept.at(i).first == index) {
            if (i > 0)
                m_kept.move(i, 0);
            return &m_kept.first().second;
        }
    }
    if (index < m_starts.size()) {
        // Made when a page is first laid out again: most windows show only
        // pages laid out at the end.
        if (!m_replay)
            m_replay = std::make_unique<ReportPaginator>(m_layout, m_document.data, m_measurer);
        m_replay->resumeAt(m_starts.at(index));
        keep(index, m_replay->nextPage());
        return &m_kept.first().second;
    }
    // With two starts known, page(4) lays out pages 2, 3 and 4 but holds only 4.
    while (index >= m_starts.size() && !m_paginator->atEnd()) {
        Page page = layOutNext();
        if (index == m_starts.size() - 1) {
            keep(index, std::move(page));
            return &m_kept.first().second;
        }
    }
    return nullptr;
}

void ReportPageCache::layOutMore(int pages)
{
    for (int i = 0; i < pages && !m_paginator->atEnd(); ++i)
        layOutNext();
}

void ReportPageCache::layOutAll()
{
    while (!m_paginator->atEnd())
        layOutNext();
}

Page ReportPageCache::layOutNext()
{
    // Marked before nextPage(), which moves the position on.
    m_starts.append(m_paginator->mark());
    return m_paginator->nextPage();
}

// Expects an index not yet held, which page() has checked.
void ReportPageCache::keep(int index, Page page)
{
    if (m_kept.size() >= PagesKept)
        m_kept.removeLast();
    m_kept.prepend({index, std::move(page)});
}
