/*
 * Lays out pages strictly in order and keeps them, so a page asked for again is not laid out
 * twice.
 */
#include "printing/ReportPageCache.h"

ReportPageCache::ReportPageCache(ReportDocument document, const TextMeasurer& measurer)
    : m_document(std::move(document)), m_layout(m_document.layout ? *m_document.layout : ReportLayout()),
      m_paginator(std::make_unique<ReportPaginator>(m_layout, m_document.data, measurer))
{
}

const Page* ReportPageCache::page(int index)
{
    if (index < 0)
        return nullptr;
    // With one page kept, page(3) lays out three more, or fewer if the report ends first. The
    // pointer returned is into m_pages, which stays the owner.
    while (index >= m_pages.size() && !m_paginator->atEnd())
        m_pages.append(m_paginator->nextPage());
    return index < m_pages.size() ? &m_pages.at(index) : nullptr;
}

void ReportPageCache::layOutMore(int pages)
{
    for (int i = 0; i < pages && !m_paginator->atEnd(); ++i)
        m_pages.append(m_paginator->nextPage());
}

void ReportPageCache::layOutAll()
{
    while (!m_paginator->atEnd())
        m_pages.append(m_paginator->nextPage());
}
