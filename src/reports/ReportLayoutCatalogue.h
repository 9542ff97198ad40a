#pragma once

#include "pages/ReportLayout.h"

#include <QList>
#include <QString>

// The ten report layouts of the program, kept by name in ReportLayouts for
// the life of the run. Each is made once, on the first look-up, and every
// later run of its report prints with the same layout object.
//
//     const ReportLayout* layout = ReportLayoutCatalogue::find(build.layout);
namespace ReportLayoutCatalogue {

// Every layout, freshly made, in the order of the reports' menus.
QList<ReportLayout> all();
// Adds the ten layouts to ReportLayouts unless they are there already.
void registerAll();
// The layout named `name` (registering the ten first), or nullptr.
const ReportLayout* find(const QString& name);

} // namespace ReportLayoutCatalogue
