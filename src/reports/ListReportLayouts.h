#pragma once

#include "pages/ReportLayout.h"

// The layouts of the list reports, as compiled-in data: one detail line per
// row. The credit and debit transaction lists, the cleared, not cleared and
// all checks lists, and the list of all checks and deposits.
//
// Positions and sizes are in twips, as the tables of the reports give them,
// with one kind of change: a caption that the printed fonts would cut off
// (a title's descenders, a long total title) has a box a little taller or
// reaching further left, so that every fixed caption shows whole.
namespace ListReportLayouts {

ReportLayout transCredit();                        // "rptTransCredit"
ReportLayout transDebit();                         // "rptTransDebit"
ReportLayout allClearedChecksDetails();            // "rptAllClearedChecksDetails"
ReportLayout allNonClearedChecksDetails();         // "rptAllNonClearedChecksDetails"
ReportLayout allClearedNonClearedChecksDetails();  // "rptAllClearedNonClearedChecksDetails"
ReportLayout allChecksDeposits();                  // "rptAllChecksDeposits"

} // namespace ListReportLayouts
