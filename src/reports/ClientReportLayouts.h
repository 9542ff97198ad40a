#pragma once

#include "pages/ReportLayout.h"

// The layouts of the client reports, as compiled-in data: the clients
// summary, the account reconciliation, the client ledger (one group per
// client, each on a new page) and the complete account (clients one after
// another, each with its items).
//
// Positions and sizes are in twips, as the tables of the reports give them,
// with one kind of change: a caption that the printed fonts would cut off
// (a title's descenders, a long total title) has a box a little taller or
// reaching further left, so that every fixed caption shows whole.
namespace ClientReportLayouts {

ReportLayout allClientSummary();       // "rptAllclientSummary"
ReportLayout clients();                // "rptClients"
ReportLayout clientDetail();           // "rptClientDetail"
ReportLayout completeAccountDetails(); // "rptCompleteAccountDetails"

} // namespace ClientReportLayouts
