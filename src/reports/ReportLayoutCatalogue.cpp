/*
 * Supplies report layouts by name from the shared ReportLayouts store, filling the store with the
 * whole catalogue when a name is missing.
 */
#include "reports/ReportLayoutCatalogue.h"

#include "pages/ReportLayouts.h"
#include "reports/ClientReportLayouts.h"
#include "reports/ListReportLayouts.h"

// Runs every builder on each call and returns new layouts; registerAll decides which are kept.
QList<ReportLayout> ReportLayoutCatalogue::all()
{
    return {
        ClientReportLayouts::allClientSummary(),
        ClientReportLayouts::clientDetail(),
        ListReportLayouts::transCredit(),
        ListReportLayouts::transDebit(),
        ClientReportLayouts::clients(),
        ClientReportLayouts::completeAccountDetails(),
        ListReportLayouts::allClearedChecksDetails(),
        ListReportLayouts::allNonClearedChecksDetails(),
        ListReportLayouts::allClearedNonClearedChecksDetails(),
        ListReportLayouts::allChecksDeposits(),
    };
}

void ReportLayoutCatalogue::registerAll()
{
    // Kept layouts are never replaced: reports may point at them.
    for (ReportLayout& layout : all()) {
        // The name is checked before the move, since a moved-from layout can no longer be relied
        // on for it.
        if (!ReportLayouts::find(layout.name()))
            ReportLayouts::add(std::move(layout));
    }
}

const ReportLayout* ReportLayoutCatalogue::find(const QString& name)
{
    if (const ReportLayout* layout = ReportLayouts::find(name))
        return layout;
    // An unknown name repeats this work on every call.
    registerAll();
    return ReportLayouts::find(name);
}
