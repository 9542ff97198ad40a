#pragma once

#include "pages/ReportLayout.h"

#include <QString>
#include <QStringList>

// The report layouts of the program, each made once and kept for the run;
// every run of a report prints with the same layout object. The reports
// register theirs at start-up and look them up by name:
//
//     ReportLayouts::add(makeTransCreditLayout());
//     const ReportLayout* layout = ReportLayouts::find("rptTransCredit");
namespace ReportLayouts {

// Adds `layout`, replacing one of the same name; returns the kept copy.
const ReportLayout& add(ReportLayout layout);
// The layout named `name`, or nullptr.
const ReportLayout* find(const QString& name);
QStringList names();
// Forgets every layout (tests).
void clear();

} // namespace ReportLayouts
