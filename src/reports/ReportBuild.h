#pragma once

#include "pages/ReportData.h"

#include <QString>

// What a report builder gives back: the rows and captions of one report, the
// layout that prints them and the report window's caption; or why there is
// nothing to show. A builder has already told the user when there is
// nothing to show (its failure reported once, or its message shown), so the
// caller only opens the report window when ready() is true.
struct ReportBuild {
    enum class Outcome {
        Ready,         // show or print `data` with `layout`
        Failed,        // a step failed; reported, nothing to show
        NothingToShow, // the user was told why (no client chosen, no records)
    };

    Outcome outcome = Outcome::Failed;
    QString layout; // the report layout's name, "rptAllclientSummary"
    QString title;  // the report window's caption
    ReportData data;

    bool ready() const { return outcome == Outcome::Ready; }
};
