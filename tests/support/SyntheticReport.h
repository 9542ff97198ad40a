#pragma once

#include "pages/ReportData.h"
#include "pages/ReportLayout.h"

// A list report for tests of the report engine: Letter, 1-inch margins,
// report header 75, page header 1590, detail 288, page footer 372, report
// footer 324 twips; 37 rows fit on the first page, 38 on the others.
//
//   page header  "Synthetic List" on a grey box, "Page No:" and "%p"
//                (Label9, right-aligned in 9504..9936), lblPrintDate
//   detail       txtName (field "Name", 144..3204), txtAmount (field
//                "Amount", right-aligned in 8892..10662), Line1
//   page footer  Line3, lblPreparedBy (5580, 72)
//   report footer Shape4, Function1 (right-aligned in 8748..10692)
namespace SyntheticReport {

constexpr int LeftMargin = 720;

ReportLayout layout();
// `count` rows named `prefix` + the row's number in three digits
// ("row 001" with the default prefix), each "$05.00", with the captions
// lblPreparedBy "Prepared by : Test & Co" and Function1 "$500.00".
ReportData rows(int count, const QString& prefix = QStringLiteral("row "));

} // namespace SyntheticReport
