/*
 * Describes the printed pages of four client reports as sections holding labels, fields, lines and
 * boxes at fixed positions. Fields name the value they show, while labels with an empty caption
 * are places for text that a report sets by section and label name. These names therefore tie a
 * layout to the code that fills it, and renaming one side alone leaves the place blank. Positions
 * count from the top left of the section, given as left, top, width and height. Each section is
 * completed before the next is added, so no section reference is used after a later addSection
 * call.
 */
#include "reports/ClientReportLayouts.h"

#include "reports/ReportLayoutParts.h"

using namespace ReportLayoutParts;
using Kind = ReportSection::Kind;

// One line per client with a balance and a narrow mark column beside it, and the total in the
// report footer. The outer frame runs from 192 to 10752, and the side lines of the rows repeat
// those edges.
ReportLayout ClientReportLayouts::allClientSummary()
{
    ReportLayout layout(QStringLiteral("rptAllclientSummary"), 10815);
    layout.setMargins(700, 1440, 700, 1440);
    layout.addSection(Kind::ReportHeader, QStringLiteral("Section4"), 0);

    ReportSection& header = layout.addSection(Kind::PageHeader, QStringLiteral("Section2"), 1440);
    header.shape("Shape1", 192, 1152, 10557, 285);
    // The frame covers 336 to 1161 and the band of column titles starts at 1152, so the two
    // overlap slightly and leave no gap between them.
    header.shape("Shape3", 192, 336, 10560, 825);
    header.label("Label1", "FileNo", 4344, 1152, 1290, 240).font(Arial, 8.25, Bold);
    header.label("Label2", "Client Name", 336, 1152, 1296, 240).font(Arial, 8.25, Bold);
    header.label("Label3", "Date Opened", 7278, 1152, 1386, 240).alignRight().font(Arial, 8.25, Bold);
    header.label("Label4", "Account Balance", 8790, 1152, 1881, 213).alignRight().font(Arial, 8.25, Bold);
    // The page number takes the place of %p, which is why this label stands apart from its title:
    // 8616 plus 792 is 9408, where it begins.
    header.label("Label6", "%p", 9408, 720, 432, 240).alignRight().font(Verdana, 8.25);
    header.label("Label8", "Date:", 336, 720, 501, 213).font(Arial, 8.25, Bold);
    header.label("Label9", "Page No:", 8616, 720, 792, 288).font(Arial, 8.25, Bold);
    // The grey box reaches from 144 to 534 and so lies across the top edge of the frame at 336. It
    // is added after the frame and before the title that stands on it.
    header.shape("Shape2", 3120, 144, 3888, 390).filledGrey();
    header.label("Label5", "All Clients Summary", 3168, 192, 3795, 285).centred().font(Arial, 12, Bold);
    header.label("lblPrintDate", QString(), 864, 720, 1776, 240).font(Verdana, 8.25);

    ReportSection& detail = layout.addSection(Kind::Detail, QStringLiteral("Section1"), 288);
    detail.field("txtfileno", "fileno", 4344, 0, 2808, 240).font(Verdana, 8.25);
    detail.field("txtfname", "fname", 336, 0, 3888, 240).font(Verdana, 8.25);
    detail.field("balance", "balance", 8790, 0, 1785, 240).alignRight().font(Verdana, 8.25).wholeAmount();
    detail.field("txtdateopened", "dateopened", 7440, 0, 1236, 240).alignRight().font(Verdana, 8.25);
    // Both side lines are 288 high, the full height of the section, so the lines of successive
    // rows meet. The right one stands at 10752, which is 192 plus the frame width of 10560.
    detail.line("Line2", 192, 0, 0, 288);
    detail.line("Line1", 10752, 0, 0, 288);
    // Holds the mark explained in the page footer. The balance ends at 10575 and this field starts
    // at 10584, so the mark stands directly after the amount; widening the balance would run into
    // it.
    detail.field("txtcleared", "cleared", 10584, 0, 78, 240).font(Arial, 8.25);

    ReportSection& footer = layout.addSection(Kind::PageFooter, QStringLiteral("Section3"), 621);
    // The two footer texts share one line: this one ends at 336 plus 5136, which is 5472, where
    // the prepared by text begins.
    footer.label("Label10", webSiteCaption(), 336, 336, 5136, 270).font(Arial, 8.25, Bold);
    footer.line("Line3", 192, 0, 10569, 0);
    footer.label("Label11", "The * symbol indicates uncleared items in that client's account.", 336, 48, 6384, 222)
        .font(Verdana, 8.25);
    footer.label("lblPreparedBy", QString(), 5472, 336, 5280, 270).font(Arial, 8.25, Bold);

    ReportSection& total = layout.addSection(Kind::ReportFooter, QStringLiteral("Section5"), 435);
    total.line("Line6", 192, 0, 10524, 0);
    total.label("Label12", "Total Account Balance", 6240, 192, 2409, 240).alignRight().font(Verdana, 8.25, Bold);
    // With a height of 0 this shape is a flat rule above the total, which starts 48 lower.
    total.shape("Shape4", 192, 144, 10524, 0);
    total.label("TotalBal", QString(), 8688, 192, 2079, 240).alignRight().font(Verdana, 8.25).wholeAmount();
    return layout;
}

// A list of clients with both balances, dated by a range in the page header. The rows have no side
// lines, and only the cleared balance is totalled at the end.
ReportLayout ClientReportLayouts::clients()
{
    ReportLayout layout(QStringLiteral("rptClients"), 11274);
    layout.setMargins(100, 1440, 100, 1440);
    layout.addSection(Kind::ReportHeader, QStringLiteral("Section4"), 150);

    ReportSection& header = layout.addSection(Kind::PageHeader, QStringLiteral("Section2"), 1515);
    header.shape("Shape3", 36, 180, 10950, 945);
    header.label("Label11", "Date Opened", 4733, 1224, 1995, 240).alignRight().font(Arial, 8.25, Bold);
    header.label("Label15", "Page No:", 9612, 720, 750, 285).font(Arial, 8.25, Bold);
    header.label("Label16", "%p", 10440, 720, 405, 285).font(Verdana, 8.25);
    header.label("Label17", "Date:", 237, 691, 444, 227).font(Arial, 8.25, Bold);
    header.label("Label1", "Name", 237, 1224, 2751, 240).font(Arial, 8.25, Bold);
    header.label("Label2", "File No", 3226, 1224, 1310, 240).font(Arial, 8.25, Bold);
    header.shape("Shape1", 3888, 36, 2850, 360).filledGrey();
    header.label("Label9", "Client Information", 4176, 72, 2280, 285).centred().font(Arial, 12, Bold);
    header.label("Label5", "Actual Balance", 6984, 1224, 1764, 240).alignRight().font(Arial, 8.25, Bold);
    header.label("Label4", "Cleared Balance", 8784, 1224, 2232, 240).alignRight().font(Arial, 8.25, Bold);
    // The range is three labels set side by side: the first date ends at 1728, the dash fills 1728
    // to 1938 and the second date starts at 1944. A longer date format needs all three moved.
    header.label("lblfromdt", QString(), 720, 684, 1008, 240).font(Arial, 8.25);
    header.label("Label10", "-", 1728, 648, 210, 285).centred().font(Arial, 12, Bold);
    header.label("lbltodt", QString(), 1944, 684, 1050, 240).font(Arial, 8.25);

    ReportSection& detail = layout.addSection(Kind::Detail, QStringLiteral("Section1"), 255);
    // The name may need more than one line, so this field can grow past its 216; the other fields
    // of the row keep their height.
    detail.field("txtNAME", "NAME", 237, 36, 2760, 216).font(Verdana, 8.25).growing();
    detail.field("txtFILENO", "FileNo", 3226, 36, 1310, 216).font(Verdana, 8.25);
    detail.field("txtDATEOPENED", "DATEOPENED", 4701, 36, 2025, 216).alignRight().font(Verdana, 8.25);
    // Amounts line up with their titles through equal left edges and widths: 6984 and 1764 here
    // and in the page header, 8784 and 2232 for the cleared balance.
    detail.field("txtBalance", "Balance", 6984, 36, 1764, 216).alignRight().font(Arial, 8.25).wholeAmount();
    detail.field("txtClearedBalance", "ClearedBalance", 8784, 36, 2232, 216)
        .alignRight()
        .font(Arial, 8.25)
        .wholeAmount();

    ReportSection& footer = layout.addSection(Kind::PageFooter, QStringLiteral("Section3"), 405);
    footer.label("Label3", webSiteCaption(), 237, 108, 5451, 270).font(Arial, 8.25, Bold);
    footer.line("Line5", 72, 36, 11016, 0);
    footer.label("lblPreparedBy", QString(), 5688, 108, 5328, 270).font(Arial, 8.25, Bold);

    ReportSection& total = layout.addSection(Kind::ReportFooter, QStringLiteral("Section5"), 495);
    total.label("Label6", "Actual Cleared Balance Total :", 5940, 216, 2745, 240).alignRight().font(Arial, 8.25, Bold);
    total.line("Line1", 108, 72, 10980, 0);
    total.line("Line2", 8748, 144, 2340, 0);
    // Uses the left edge and width of the cleared balance column, so the total stands under the
    // amounts it sums up. The short line above it spans the same column.
    total.label("Function1", QString(), 8784, 216, 2232, 240).alignRight().font(Verdana, 8.25).wholeAmount();
    return layout;
}

// The ledger of one client, filled by ClientLedgerReport. Its section names, its empty labels and
// its field names must match the strings used there, and the layout name must equal
// ClientLedgerReport::Layout.
ReportLayout ClientReportLayouts::clientDetail()
{
    // No side margins: the report width is centred on the page.
    ReportLayout layout(QStringLiteral("rptClientDetail"), 11270);
    layout.setTopBottomMargins(1440, 1440);
    layout.addSection(Kind::ReportHeader, QStringLiteral("ReportHeader"), 15).setKeepTogether();

    ReportSection& header = layout.addSection(Kind::PageHeader, QStringLiteral("PageHeader"), 1260);
    header.setKeepTogether();
    header.shape("Shape8", 108, 180, 11124, 1050);
    header.label("Label7", "%p", 10548, 792, 435, 270).alignRight().font(Arial, 8.25);
    header.label("Label10", "Date:", 180, 792, 495, 210).font(Arial, 8.25, Bold);
    header.label("Label18", "Page No:", 9756, 792, 795, 285).font(Arial, 8.25, Bold);
    header.shape("Shape4", 3816, 36, 3420, 360).filledGrey();
    header.label("Label19", "Client Account Details", 3852, 72, 3360, 285).centred().font(Arial, 12, Bold);
    header.label("lblPrintDate", QString(), 720, 792, 1620, 240).font(Arial, 8.25);

    ReportSection& client = layout.addSection(Kind::GroupHeader, QStringLiteral("ClientDetail_Header"), 2400);
    // The group header asks for a new page, so each client starts at the top of one. Keeping it
    // together stops the address box from being split from the column titles below it.
    client.setKeepTogether().setNewPageBefore();
    // This lower box holds the column titles at 2124 and ends at 2386, just inside the section
    // height of 2400. The upper box, from 252 to 2067, holds the client's details.
    client.shape("Shape6", 108, 2116, 11124, 270);
    client.shape("Shape3", 108, 252, 11124, 1815);
    client.field("txtfname", "fname", 1440, 504, 4470, 240).font(Arial, 8.25);
    client.label("Label1", "Client Name", 144, 504, 1215, 240).font(Arial, 8.25, Bold);
    client.label("Label2", "Date", 288, 2124, 678, 240).alignRight().font(Arial, 8.25, Bold);
    client.label("Label3", "Check #", 1662, 2124, 846, 240).alignRight().font(Arial, 8.25, Bold);
    client.field("txtfileno", "fileno", 9648, 504, 1440, 240).font(Arial, 8.25);
    client.label("Label4", "File No", 8280, 504, 1290, 240).font(Arial, 8.25, Bold);
    client.field("txtaddress", "address", 1446, 792, 5220, 240).font(Arial, 8.25);
    client.label("Label5", "Address", 144, 792, 1230, 240).font(Arial, 8.25, Bold);
    client.field("txtcity", "city", 1446, 1080, 1440, 240).font(Arial, 8.25);
    client.label("Label6", "City", 144, 1080, 1215, 240).font(Arial, 8.25, Bold);
    client.field("txtstate", "state", 1446, 1368, 4470, 240).font(Arial, 8.25);
    client.label("Label14", "State", 144, 1368, 1215, 240).font(Arial, 8.25, Bold);
    client.field("txtzipcode", "zipcode", 1446, 1656, 1440, 240).font(Arial, 8.25);
    client.label("Label15", "Zip Code", 144, 1656, 1215, 240).font(Arial, 8.25, Bold);
    client.field("txtdateopened", "dateopened", 9648, 792, 1440, 240).font(Arial, 8.25);
    client.label("Label16", "Date opened", 8280, 792, 1290, 240).font(Arial, 8.25, Bold);
    client.field("txtdateclosed", "dateclosed", 9648, 1080, 1440, 240).font(Arial, 8.25);
    client.label("Label17", "Date closed", 8280, 1080, 1290, 240).font(Arial, 8.25, Bold);
    client.label("Label11", "Pay To", 2592, 2124, 1044, 240).font(Arial, 8.25, Bold);
    client.label("Label9", "Status", 6516, 2124, 885, 240).font(Arial, 8.25, Bold);
    // The column titled Credit shows the deposit field and the one titled Debit the debit field;
    // the titles and fields end at nearly the same right edge, 9735 against 9738 for the credit.
    client.label("Label12", "Credit", 8640, 2124, 1095, 240).alignRight().font(Arial, 8.25, Bold);
    client.label("Label13", "Debit", 7488, 2124, 1080, 240).alignRight().font(Arial, 8.25, Bold);
    client.shape("Shape1", 3816, 108, 3420, 285).filledGrey();
    client.label("Label21", "Client Information", 3852, 144, 3360, 210).centred().font(Arial, 8.25, Bold);
    // The box of details begins at 252, so these two lines carry the sides of the page frame down
    // to it from the top of the section.
    client.line("Line5", 108, 0, 0, 252);
    client.line("Line6", 11232, 0, 0, 300);
    client.label("Label25", "Details", 4212, 2124, 1410, 240).font(Arial, 8.25, Bold);
    client.label("Label24", "Balance", 9792, 2124, 1080, 240).alignRight().font(Arial, 8.25, Bold);

    ReportSection& item = layout.addSection(Kind::Detail, QStringLiteral("transdetail_Detail"), 300);
    item.setKeepTogether();
    item.field("txttransdate", "transdate", 144, 0, 972, 240).alignRight().font(Arial, 8.25);
    item.field("txtchkno", "chkno", 1188, 0, 1260, 240).alignRight().font(Arial, 8.25);
    // Payee and details sit in narrow columns and may grow downwards, so a long text makes its row
    // taller instead of being limited to 240.
    item.field("txtpayto", "payto", 2556, 0, 1560, 240).font(Arial, 8.25).growing();
    item.field("txtdeposit", "deposit", 8568, 0, 1170, 240).alignRight().font(Arial, 8.25).wholeAmount();
    item.field("txtdebit", "debit", 7416, 0, 1170, 240).alignRight().font(Arial, 8.25).wholeAmount();
    item.field("txtstatus", "status", 6480, 0, 1008, 240).font(Arial, 8.25);
    item.line("Line2", 108, 0, 0, 288);
    item.line("Line3", 11232, 0, 0, 300);
    item.field("Text1", "details", 4212, 0, 2196, 240).font(Arial, 8.25).growing();
    item.field("txtBal", "Balance", 9720, 0, 1170, 240).alignRight().font(Arial, 8.25).wholeAmount();

    ReportSection& balances = layout.addSection(Kind::GroupFooter, QStringLiteral("ClientDetail_Footer"), 519);
    balances.setKeepTogether();
    balances.shape("Shape7", 108, 0, 11124, 504);
    balances.label("Label22", "Cleared Balance", 6885, 0, 1440, 240).alignRight().font(Arial, 8.25, Bold);
    // Labels and not fields: the two balances are set as captions once the last item has been
    // read, when their sums are complete.
    balances.label("ClearedBalance", QString(), 8388, 0, 1584, 240).alignRight().font(Arial, 8.25, Bold).wholeAmount();
    balances.label("Label20", "Actual Balance", 6885, 216, 1440, 240).alignRight().font(Arial, 8.25, Bold);
    balances.label("ActualBalance", QString(), 8388, 252, 1584, 240).alignRight().font(Arial, 8.25, Bold).wholeAmount();

    ReportSection& footer = layout.addSection(Kind::PageFooter, QStringLiteral("PageFooter"), 396);
    footer.setKeepTogether();
    footer.label("Label23", webSiteCaption(), 108, 108, 5580, 270).font(Arial, 8.25, Bold);
    footer.line("Line7", 108, 0, 11124, 0);
    footer.label("lblPreparedBy", QString(), 5688, 108, 5550, 270).font(Arial, 8.25, Bold);

    // Has no height and no content, so it takes no room after the balances.
    layout.addSection(Kind::ReportFooter, QStringLiteral("ReportFooter"), 0).setKeepTogether();
    return layout;
}

// Lists the items of one client after another, each client with its own header and balances, and
// closes with five totals. Unlike the single ledger, a group header here asks for no new page, so
// clients follow one another on the same page.
ReportLayout ClientReportLayouts::completeAccountDetails()
{
    ReportLayout layout(QStringLiteral("rptCompleteAccountDetails"), 11100);
    layout.setMargins(500, 1440, 600, 1440);
    layout.addSection(Kind::ReportHeader, QStringLiteral("Report_Header"), 0);

    ReportSection& header = layout.addSection(Kind::PageHeader, QStringLiteral("Page_Header"), 1200);
    header.shape("Shape8", 0, 144, 10950, 1050);
    header.label("Label7", "%p", 9648, 648, 435, 210).alignRight().font(Arial, 8.25);
    header.label("Label10", "Date:", 180, 648, 495, 210).font(Arial, 8.25, Bold);
    header.label("Label18", "Page No:", 8784, 648, 795, 210).font(Arial, 8.25, Bold);
    header.shape("Shape4", 3816, 36, 3420, 360).filledGrey();
    header.label("Label19", "Complete Account Details", 3888, 80, 3360, 285).centred().font(Arial, 12, Bold);
    header.label("lblPrintDate", QString(), 720, 650, 1005, 210).font(Arial, 8.25);

    ReportSection& client = layout.addSection(Kind::GroupHeader, QStringLiteral("AccountDetail_Header"), 855);
    // The two boxes share the edge at 570: the upper one holds the client's name and file number,
    // the lower one, ending at 850, the column titles. Moving one means moving the other.
    client.shape("Shape6", 0, 570, 10944, 280);
    client.shape("Shape2", 0, 0, 10944, 570);
    client.label("Label1", "Client Name", 144, 144, 1215, 240).font(Arial, 8.25, Bold);
    client.label("Label4", "Trans date", 144, 600, 930, 240).font(Arial, 8.25, Bold);
    client.label("Label11", "Check #", 1440, 600, 1155, 240).alignRight().font(Arial, 8.25, Bold);
    client.label("Label12", "File No", 7776, 144, 1290, 240).font(Arial, 8.25, Bold);
    client.label("Label21", "Pay To", 2750, 600, 1050, 240).font(Arial, 8.25, Bold);
    client.label("Label22", "Status", 6912, 600, 1152, 240).font(Arial, 8.25, Bold);
    client.label("Label23", "Credit Amt", 9550, 600, 1296, 240).alignRight().font(Arial, 8.25, Bold);
    client.label("Label24", "Debit Amt", 8028, 600, 1440, 240).alignRight().font(Arial, 8.25, Bold);
    client.label("Label27", "Details", 4525, 600, 1410, 240).font(Arial, 8.25, Bold);
    client.field("txtfname", "fname", 1440, 144, 4470, 240).font(Arial, 8.25);
    client.field("txtfileno", "fileno", 9072, 144, 1440, 240).font(Arial, 8.25);

    ReportSection& item = layout.addSection(Kind::Detail, QStringLiteral("Detail"), 288);
    item.field("txttransdate", "transdate", 144, 0, 1035, 240).font(Arial, 8.25);
    item.field("txtchkno", "chkno", 1296, 0, 1335, 240).alignRight().font(Arial, 8.25);
    item.field("txtpayto", "payto", 2736, 0, 1680, 240).font(Arial, 8.25).growing();
    item.field("Text1", "details", 4525, 0, 2250, 240).font(Arial, 8.25).growing();
    // The amount columns repeat the left edge and width of their titles in the group header, 9550
    // and 1296 for credits and 8028 and 1440 for debits, so a change must be made in both
    // sections.
    item.field("txtdeposit", "deposit", 9550, 0, 1296, 240).alignRight().font(Arial, 8.25).wholeAmount();
    item.field("txtdebit", "debit", 8028, 0, 1440, 240).alignRight().font(Arial, 8.25).wholeAmount();
    item.field("txtstatus", "status", 6912, 0, 1152, 240).font(Arial, 8.25);
    item.line("Line6", 0, 0, 0, 288);
    item.line("Line7", 10944, 0, 0, 288);

    ReportSection& balances = layout.addSection(Kind::GroupFooter, QStringLiteral("AccountDetail_Footer"), 720);
    balances.shape("Shape7", 0, 0, 10944, 432);
    balances.label("Label13", "Cleared Balance", 7344, 110, 1440, 240).alignRight().font(Arial, 8.25, Bold);
    balances.label("Label14", "Balance", 144, 110, 720, 240).font(Arial, 8.25, Bold);
    // These balances are fields, in contrast to the captions of the single ledger, because every
    // client group brings its own values.
    balances.field("Text2", "ClearedBalance", 8784, 110, 2016, 240).alignRight().font(Arial, 8.25).wholeAmount();
    balances.field("Text3", "Balance", 864, 110, 2016, 240).alignRight().font(Arial, 8.25).wholeAmount();
    balances.line("Line8", 0, 560, 10944, 0);
    // The balance box ends at 432; these side lines cover the remaining 288 of the section's 720,
    // so the outer border goes on unbroken to the next client.
    balances.line("Line10", 10944, 432, 0, 288);
    balances.line("Line11", 0, 432, 0, 288);

    ReportSection& footer = layout.addSection(Kind::PageFooter, QStringLiteral("Page_Footer"), 432);
    footer.setKeepTogether();
    footer.line("Line9", 0, 0, 10950, 0);
    footer.label("Label15", webSiteCaption(), 144, 144, 5328, 270).font(Arial, 8.25, Bold);
    footer.label("lblPreparedBy", QString(), 5544, 144, 5328, 270).font(Arial, 8.25, Bold);

    // The five rows are 300 apart. A sixth title would start at 1644 and end at 1944, past the
    // frame at 1770 and the section at 1800, so both heights would have to grow with it.
    ReportSection& totals = layout.addSection(Kind::ReportFooter, QStringLiteral("Report_Footer"), 1800);
    totals.shape("Shape1", 0, 0, 10950, 1770);
    // The titles end where their values begin; they reach far enough left
    // for the longest of them to show whole in the printed font.
    totals.label("Label2", "Outstanding/Not Cleared Checks : ", 5328, 144, 2730, 300).alignRight().font(Arial, 8.25);
    totals.label("Label3", "Outstanding/Not Cleared Deposits :", 5328, 444, 2730, 300).alignRight().font(Arial, 8.25);
    totals.label("Label5", "Cleared Checks : ", 5328, 744, 2730, 300).alignRight().font(Arial, 8.25);
    totals.label("Label6", "Cleared Deposits : ", 5328, 1044, 2730, 300).alignRight().font(Arial, 8.25);
    totals.label("Label9", "Current Balance - All Cleared Items :", 5328, 1344, 2730, 300).alignRight().font(Arial, 8.25);
    // Values pair with titles by their top position and not by the order of the calls: the cleared
    // checks at 750 belong to the title at 744, the uncleared deposits at 450 to the one at 444.
    totals.label("NotClearChecks", QString(), 8208, 144, 2445, 285).font(Arial, 8.25).wholeAmount();
    totals.label("ClearChecks", QString(), 8208, 750, 2448, 288).font(Arial, 8.25).wholeAmount();
    totals.label("NotClearDeposits", QString(), 8208, 450, 2448, 288).font(Arial, 8.25).wholeAmount();
    totals.label("ClearDeposits", QString(), 8208, 1050, 2448, 288).font(Arial, 8.25).wholeAmount();
    totals.label("CurrentBalance", QString(), 8208, 1350, 2448, 288).font(Arial, 8.25).wholeAmount();
    // Each rule crosses the lower part of its value's box instead of lying below it; the second
    // value covers 450 to 738 and its rule is at 650.
    totals.line("Line1", 8208, 340, 2448, 0);
    totals.line("Line2", 8208, 650, 2448, 0);
    totals.line("Line3", 8208, 950, 2448, 0);
    totals.line("Line4", 8208, 1250, 2448, 0);
    totals.line("Line5", 8208, 1550, 2448, 0);
    return layout;
}
