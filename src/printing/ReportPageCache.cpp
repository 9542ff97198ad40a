#include "printing/ReportPageCache.h"

#include "printing/ReportLayout.h"

namespace {

const ReportLayout& layoutOf(const ReportDocument& document)
{
    static const ReportLayout none;
    return document.layout ? *document.layout : none;
}

} // namespace

ReportPageCache::ReportPageCache(ReportDocument document, const TextMeasurer& measurer)
    : m_document(std::move(document))
    , m_paginator(std::make_unique<ReportPaginator>(layoutOf(m_document), m_document.data, measurer))
{
}

const Page* ReportPageCache::page(int index)
{
    if (index < 0)
        return nullptr;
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
