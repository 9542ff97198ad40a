#include "pages/ReportLayouts.h"

#include <map>
#include <memory>

namespace {

// Layouts are held by pointer so a kept layout never moves while reports
// point at it.
std::map<QString, std::unique_ptr<ReportLayout>>& store()
{
    static std::map<QString, std::unique_ptr<ReportLayout>> layouts;
    return layouts;
}

} // namespace

const ReportLayout& ReportLayouts::add(ReportLayout layout)
{
    auto& slot = store()[layout.name()];
    if (slot)
        *slot = std::move(layout);
    else
        slot = std::make_unique<ReportLayout>(std::move(layout));
    return *slot;
}

const ReportLayout* ReportLayouts::find(const QString& name)
{
    const auto it = store().find(name);
    return it == store().end() ? nullptr : it->second.get();
}

QStringList ReportLayouts::names()
{
    QStringList result;
    for (const auto& [name, layout] : store())
        result << name;
    return result;
}

void ReportLayouts::clear()
{
    store().clear();
}
