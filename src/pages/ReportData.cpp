/*
 * Reads through to a shared row source when one is set, or drains it into the lists held here.
 */
#include "pages/ReportData.h"

#include "pages/ReportRowSource.h"

const ReportData& ReportData::read() const
{
    return source ? source->data() : *this;
}

bool ReportData::readAll()
{
    if (!source)
        return true;
    // Moving the pointer out leaves `source` null, while this local keeps the source alive during
    // the copying.
    const std::shared_ptr<ReportRowSource> from = std::move(source);
    from->readAll();
    const ReportData& all = from->data();
    rows = all.rows;
    groups = all.groups;
    captions = all.captions;
    keptTogether = all.keptTogether;
    if (!from->failed())
        return true;
    source = from; // so that readFailed() still says so
    return false;
}

bool ReportData::readFailed() const
{
    return source && source->failed();
}
