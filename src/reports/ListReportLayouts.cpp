/*
 * Builds the six list report layouts, each function returning a finished ReportLayout by value
 * with positions in twips. Sections are added in one order: report header, page header, detail,
 * page footer, report footer. Each is filled before the next is added, so no section reference is
 * used across a later addSection call. The three check lists start from checkList; two of them
 * then look up its sections by name and swap single controls, so an edit in checkList reaches all
 * three. The other three layouts are written out in full.
 */
#include "reports/ListReportLayouts.h"

#include "reports/ReportLayoutParts.h"

using namespace ReportLayoutParts;
using Kind = ReportSection::Kind;
using Control = ReportControl::Kind;

namespace {

// The cleared checks list under `name` with the given section heights; the
// other two check lists are written as its near copies.
struct CheckListHeights {
    // Heights in twips. Callers fill this struct by position, so the order of the fields decides
    // what each number means: in {528, 1152, 424, 318} the 528 is the report header and the 318
    // the report footer.
    int reportHeader;
    // The band of column headings starts at 864 and is 288 tall here, 285 in the near copies, so
    // the page header needs at least 1152 or 1149; the callers pass 1152 and 1155.
    int pageHeader;
    // Needs at least 300, because the print date label starts at 50 and is 250 tall.
    int pageFooter;
    // Needs at least 315, because the total's caption and sum start at 30 and are 285 tall.
    int reportFooter;
};

// Names matter here as much as positions: the near copies find sections through section() and swap
// controls by name, so a rename here has to be repeated in their replace and removeControl calls.
ReportLayout checkList(const QString& name, const CheckListHeights& heights)
{
    ReportLayout layout(name, 10980);
    layout.setMargins(560, 1440, 600, 1440);
    layout.addSection(Kind::ReportHeader, QStringLiteral("Report_Header"), heights.reportHeader).setKeepTogether();

    ReportSection& header = layout.addSection(Kind::PageHeader, QStringLiteral("Page_Header"), heights.pageHeader);
    header.setKeepTogether();
    // The numbers run left, top, width, height. Shape1 spans 144 to 864 and the heading band
    // Shape3 begins at 864, so the two frames meet without a gap, while the grey title box runs
    // from 0 to 375 across Shape1's upper edge.
    header.shape("Shape1", 0, 144, 10800, 720);
    header.shape("Shape2", 3888, 0, 3600, 375).filledGrey();
    header.label("Label1", "All Cleared Checks Detail", 4032, 60, 3315, 285).centred().font(Arial, 12, Bold);
    header.label("Label18", "Page No:", 9504, 576, 795, 210).font(Arial, 8.25, Bold);
    header.label("Label7", "%p", 10224, 576, 435, 210).alignRight().font(Arial, 8.25);
    header.shape("Shape3", 0, 864, 10800, 288);
    header.label("Label2", "Client Name", 150, 900, 1290, 240).font(Arial, 8.25, Bold);
    header.label("Label4", "Transaction Date", 3312, 900, 1584, 240).centred().font(Arial, 8.25, Bold);
    header.label("Label5", "Check No", 4896, 900, 1020, 240).centred().font(Arial, 8.25, Bold);
    header.label("Label6", "Pay To", 6192, 900, 1584, 240).font(Arial, 8.25, Bold);
    header.label("Label3", "Amount", 9648, 900, 1020, 210).alignRight().font(Arial, 8.25, Bold);
    header.label("Label17", "Date:", 150, 576, 444, 227).font(Arial, 8.25, Bold);
    // The period reads from left to right on one line: this date ends at 675 + 1000 = 1675, the
    // dash runs from 1728 to 1938 and the second date starts at 2016. Widening one of them means
    // moving the next.
    header.label("lblfromdt", QString(), 675, 576, 1000, 240).font(Arial, 8.25);
    header.label("Label9", "-", 1728, 500, 210, 285).centred().font(Arial, 12, Bold);
    header.label("lbltodt", QString(), 2016, 576, 1005, 240).font(Arial, 8.25);

    ReportSection& detail = layout.addSection(Kind::Detail, QStringLiteral("Detail"), 288);
    detail.setKeepTogether();
    // A line's last two numbers are its extent, so zero width gives an upright rule. Both rules
    // are as tall as the section, 288, which lets the side borders of ungrown rows join from one
    // row to the next.
    detail.line("Line2", 0, 0, 0, 288);
    detail.line("Line3", 10800, 0, 0, 288);
    detail.field("txtTransDate", "TransDate", 3600, 30, 1005, 240).alignRight().font(Verdana, 8.25);
    detail.field("txtChkNo", "CheckNo", 4896, 30, 1005, 240).centred().font(Verdana, 8.25);
    // Payee, client name and amount are marked growing; date and check number are not. This column
    // ends at 6192 + 3024 = 9216, clear of the amount at 9360.
    detail.field("txtPayTo", "PayTo", 6192, 30, 3024, 240).font(Verdana, 8.25).growing();
    detail.field("txtCName", "ClientName", 144, 30, 3312, 240).font(Verdana, 8.25).growing();
    // The right edge is 9360 + 1305 = 10665, within a few twips of the heading's 10668 and the
    // total's 10656, so the figures stand in one column. Rows and total both use wholeAmount(),
    // which keeps their form alike.
    detail.field("txtAggregate1", "Debit1", 9360, 30, 1305, 240)
        .alignRight()
        .font(Verdana, 8.25)
        .growing()
        .wholeAmount();

    ReportSection& footer = layout.addSection(Kind::PageFooter, QStringLiteral("Page_Footer"), heights.pageFooter);
    footer.setKeepTogether();
    footer.line("Line1", 0, 0, 10800, 0);
    footer.label("lblWebsite", webSiteCaption(), 150, 50, 4029, 240).font(Arial, 8.25, Bold);
    footer.label("lblPreparedBy", QString(), 6400, 50, 4272, 240).alignRight().font(Arial, 8.25, Bold);
    footer.label("Label10", "Printed On:", 4326, 50, 1071, 250).font(Arial, 8.25, Bold);
    footer.label("lblPrintDate", QString(), 5376, 50, 1005, 250).font(Arial, 8.25);

    ReportSection& total = layout.addSection(Kind::ReportFooter, QStringLiteral("Report_Footer"), heights.reportFooter);
    total.setKeepTogether();
    total.shape("Shape4", 0, 0, 10800, 285);
    // The caption ends at 6768 + 2016 = 8784, exactly where Function1 begins. The near copies have
    // longer captions and keep this edge by moving the left side only.
    total.label("Label8", "Cleared Balance Total :", 6768, 30, 2016, 285).centred().font(Arial, 8.25, Bold);
    total.label("Function1", QString(), 8784, 30, 1872, 285).alignRight().font(Verdana, 8.25).growing().wholeAmount();
    return layout;
}

} // namespace

ReportLayout ListReportLayouts::transCredit()
{
    ReportLayout layout(QStringLiteral("rptTransCredit"), 10980);
    layout.setMargins(200, 1440, 200, 1440);
    layout.addSection(Kind::ReportHeader, QStringLiteral("ReportHeader"), 75);

    // The height is exactly what the heading band needs: Shape2 starts at 1260 and is 330 tall,
    // which makes 1590.
    ReportSection& header = layout.addSection(Kind::PageHeader, QStringLiteral("PageHeader"), 1590);
    header.shape("Shape2", 108, 1260, 10695, 330);
    header.shape("Shape3", 108, 324, 10692, 930);
    header.label("Label1", "Client Name", 144, 1296, 1290, 240).font(Arial, 8.25, Bold);
    header.label("Label7", "Credit Amount", 8856, 1296, 1824, 240).alignRight().font(Arial, 8.25, Bold);
    header.label("Label9", "%p", 9504, 720, 432, 240).alignRight().font(Verdana, 8.25);
    header.label("Label11", "Date:", 144, 672, 570, 285).font(Arial, 8.25, Bold);
    header.label("Label12", "Page No:", 8640, 720, 870, 285).font(Arial, 8.25, Bold);
    header.label("Label2", "FileNo", 3276, 1296, 1170, 240).font(Arial, 8.25, Bold);
    // Right-aligned headings share their right edge with the field below: 4986 + 990 and 4968 +
    // 1008 both give 5976, and for the check number both sums give 7068. The left sides differ, so
    // compare the sums when moving a column.
    header.label("Label3", "Trans Date", 4986, 1296, 990, 240).alignRight().font(Arial, 8.25, Bold);
    header.label("Label4", "Check No", 6048, 1296, 1020, 240).alignRight().font(Arial, 8.25, Bold);
    header.label("Label5", "Pay To", 7200, 1296, 1512, 240).font(Arial, 8.25, Bold);
    header.shape("Shape1", 2880, 144, 4146, 348).filledGrey();
    header.label("Label8", "Transaction List (Credit) Report", 3060, 180, 3816, 285).centred().font(Arial, 12, Bold);
    header.label("lblPrintDate", QString(), 756, 684, 1512, 285).font(Verdana, 8.25);

    // Both transaction lists call this section translistcredit_Detail, while the check lists call
    // theirs Detail; a lookup by name has to use the right one.
    ReportSection& detail = layout.addSection(Kind::Detail, QStringLiteral("translistcredit_Detail"), 288);
    // The columns read here are not those of the check lists: rows carry CName and ChkNo where the
    // others have ClientName and CheckNo, so rows made for one family do not fit the other.
    detail.field("txtFileNo", "fileno", 3276, 0, 1662, 240).font(Verdana, 8.25);
    detail.field("txtTransDate", "TransDate", 4968, 0, 1008, 240).alignRight().font(Verdana, 8.25);
    detail.field("txtChkNo", "ChkNo", 6060, 0, 1008, 240).alignRight().font(Verdana, 8.25);
    detail.field("txtPayTo", "PayTo", 7200, 0, 1515, 240).font(Verdana, 8.25);
    detail.field("txtCName", "CName", 144, 0, 3060, 240).font(Verdana, 8.25);
    detail.field("txtAggregate1", "deposit1", 8892, 0, 1770, 240).alignRight().font(Verdana, 8.25).wholeAmount();
    // The side rules stand on the edges of the header frame, 108 and 108 + 10692 = 10800.
    detail.line("Line1", 108, 0, 0, 288);
    detail.line("Line2", 10800, 0, 0, 285);

    ReportSection& footer = layout.addSection(Kind::PageFooter, QStringLiteral("PageFooter"), 372);
    footer.label("Label23", webSiteCaption(), 144, 72, 5364, 270).font(Arial, 8.25, Bold);
    footer.line("Line3", 108, 0, 10692, 0);
    footer.label("lblPreparedBy", QString(), 5580, 72, 5220, 270).font(Arial, 8.25, Bold);

    ReportSection& total = layout.addSection(Kind::ReportFooter, QStringLiteral("ReportFooter"), 324);
    total.shape("Shape4", 108, 0, 10692, 315);
    total.label("Label6", "Total", 8172, 0, 468, 288).font(Arial, 8.25, Bold);
    total.label("Function1", QString(), 8748, 0, 1944, 306).alignRight().font(Verdana, 8.25).wholeAmount();
    return layout;
}

ReportLayout ListReportLayouts::transDebit()
{
    // Laid out on its own grid, not derived from transCredit: the frame runs from 72 to 10623
    // instead of 108 to 10800. A change wanted in both transaction lists has to be made twice,
    // with different numbers.
    ReportLayout layout(QStringLiteral("rptTransDebit"), 10836);
    layout.setMargins(200, 1440, 200, 1440);
    // A height of 0 takes no room on paper, yet the layout keeps the same kinds of section as the
    // others.
    layout.addSection(Kind::ReportHeader, QStringLiteral("ReportHeader"), 0);

    ReportSection& header = layout.addSection(Kind::PageHeader, QStringLiteral("PageHeader"), 1410);
    header.shape("Shape2", 72, 1152, 10551, 255);
    header.shape("Shape3", 72, 216, 10551, 945);
    header.label("Label1", "Client Name", 144, 1152, 1290, 240).font(Arial, 8.25, Bold);
    header.label("Label7", "Debit Amount", 8640, 1152, 1911, 240).alignRight().font(Arial, 8.25, Bold);
    header.label("Label9", "%p", 9036, 576, 576, 240).alignRight().font(Verdana, 8.25);
    header.label("Label11", "Date:", 144, 672, 570, 285).font(Arial, 8.25, Bold);
    header.label("Label12", "Page No:", 8172, 576, 867, 285).font(Arial, 8.25, Bold);
    header.label("Label2", "File No", 3276, 1152, 1170, 240).font(Arial, 8.25, Bold);
    header.label("Label3", "TransDate", 4626, 1152, 990, 240).alignRight().font(Arial, 8.25, Bold);
    header.label("Label4", "Check No", 5688, 1152, 1020, 240).alignRight().font(Arial, 8.25, Bold);
    header.label("Label5", "Pay To", 6768, 1152, 1368, 240).font(Arial, 8.25, Bold);
    header.shape("Shape1", 2880, 72, 3750, 348).filledGrey();
    header.label("Label13", "Transaction List (Debit) Report", 2880, 108, 3708, 285).centred().font(Arial, 12, Bold);
    header.label("lblPrintDate", QString(), 756, 684, 1590, 285).font(Verdana, 8.25);

    // Rows are 255 tall against 288 in the credit list. The fields are 240 tall from the top edge,
    // so there are only 15 twips to spare.
    ReportSection& detail = layout.addSection(Kind::Detail, QStringLiteral("translistcredit_Detail"), 255);
    detail.field("txtFileNo", "FileNo", 3276, 0, 1263, 240).font(Verdana, 8.25);
    detail.field("txtTransDate", "TransDate", 4608, 0, 1008, 240).alignRight().font(Verdana, 8.25);
    detail.field("txtChkNo", "ChkNo", 5700, 0, 1008, 240).alignRight().font(Verdana, 8.25);
    detail.field("txtPayTo", "PayTo", 6768, 0, 1800, 240).font(Verdana, 8.25);
    detail.field("txtCName", "CName", 144, 0, 3060, 240).font(Verdana, 8.25);
    // The amount comes from debit1, where the credit list reads deposit1; this is the column that
    // sets the two lists' rows apart.
    detail.field("txtAggregate1", "debit1", 8748, 0, 1767, 240).alignRight().font(Verdana, 8.25).wholeAmount();
    detail.line("Line1", 72, 0, 0, 252);
    detail.line("Line2", 10630, 0, 0, 252);

    ReportSection& footer = layout.addSection(Kind::PageFooter, QStringLiteral("PageFooter"), 378);
    // The caption fills the section to its bottom, 108 + 270 = 378, and ends at 108 + 5256 = 5364,
    // where lblPreparedBy starts. A taller or wider box needs the section or its neighbour changed
    // too.
    footer.label("Label23", webSiteCaption(), 108, 108, 5256, 270).font(Arial, 8.25, Bold);
    footer.line("Line3", 72, 0, 10548, 0);
    footer.label("lblPreparedBy", QString(), 5364, 108, 5184, 270).font(Arial, 8.25, Bold);

    ReportSection& total = layout.addSection(Kind::ReportFooter, QStringLiteral("ReportFooter"), 402);
    total.shape("Shape4", 72, 0, 10551, 330);
    total.label("Label6", "Total", 8064, 0, 585, 285).font(Verdana, 8.25, Bold);
    total.label("Function1", QString(), 8712, 0, 1800, 270).alignRight().font(Verdana, 8.25).wholeAmount();
    return layout;
}

ReportLayout ListReportLayouts::allClearedChecksDetails()
{
    // Uses checkList unchanged, so edits meant for this report alone cannot go there without also
    // reaching the near copies, except where those replace the control.
    return checkList(QStringLiteral("rptAllClearedChecksDetails"), {528, 1152, 424, 318});
}

// Takes checkList's layout and swaps what differs. Controls not named below, such as the dates,
// the dash and the Amount heading, stay as checkList placed them.
ReportLayout ListReportLayouts::allNonClearedChecksDetails()
{
    ReportLayout layout = checkList(QStringLiteral("rptAllNonClearedChecksDetails"), {360, 1155, 300, 315});
    // The result of section() is dereferenced unchecked, here and for the other sections, so each
    // name must match one that checkList adds, underscore included.
    ReportSection& header = *layout.section(QStringLiteral("Page_Header"));
    replace(header, Control::Shape, "Shape2", QString(), 4032, 0, 3600, 375).filledGrey();
    replace(header, Control::Label, "Label1", "All Non Cleared Checks Detail", 4032, 60, 3600, 285)
        .centred().font(Arial, 12, Bold);
    // Starting at 9360, the caption ends at 10155, before the page number label that stays at
    // 10224.
    replace(header, Control::Label, "Label18", "Page No:", 9360, 576, 795, 210).font(Arial, 8.25, Bold);
    replace(header, Control::Shape, "Shape3", QString(), 0, 864, 10800, 285);
    replace(header, Control::Label, "Label6", "Pay To", 6192, 900, 1500, 240).font(Arial, 8.25, Bold);
    replace(header, Control::Label, "Label4", "Transaction Date", 3456, 900, 1455, 240).centred().font(Arial, 8.25, Bold);

    ReportSection& detail = *layout.section(QStringLiteral("Detail"));
    // checkList draws the left rule as Line2 and the right one as Line3; here they are Line1 and
    // Line2. Without this removal the old Line3 would remain under the new Line2, both at 10800.
    detail.removeControl(QStringLiteral("Line3"));
    replace(detail, Control::Line, "Line1", QString(), 0, 0, 0, 288);
    replace(detail, Control::Line, "Line2", QString(), 10800, 0, 0, 288);
    // The row's fields sit at 10 instead of 30, ending at 250 in the 288 row. They have to move
    // together, or the texts of one row stand at different heights.
    replace(detail, Control::TextBox, "txtTransDate", "TransDate", 3600, 10, 1005, 240).alignRight().font(Verdana, 8.25);
    replace(detail, Control::TextBox, "txtChkNo", "CheckNo", 4896, 10, 1005, 240).centred().font(Verdana, 8.25);
    replace(detail, Control::TextBox, "txtPayTo", "PayTo", 6192, 10, 3024, 240).font(Verdana, 8.25).growing();
    replace(detail, Control::TextBox, "txtCName", "ClientName", 150, 10, 3306, 240).font(Verdana, 8.25).growing();
    replace(detail, Control::TextBox, "txtAggregate1", "Debit1", 9360, 10, 1305, 240)
        .alignRight()
        .font(Verdana, 8.25)
        .growing()
        .wholeAmount();

    ReportSection& footer = *layout.section(QStringLiteral("Page_Footer"));
    // The rule over the footer becomes Line3, so the old one has to go or two rules lie on the
    // same spot. The name Line1 now belongs to the detail section, and line names stay distinct
    // across the whole layout.
    footer.removeControl(QStringLiteral("Line1"));
    replace(footer, Control::Label, "lblWebsite", webSiteCaption(), 144, 50, 4029, 240).font(Arial, 8.25, Bold);
    replace(footer, Control::Line, "Line3", QString(), 0, 0, 10800, 0);

    ReportSection& total = *layout.section(QStringLiteral("Report_Footer"));
    // The longer caption gets its room on the left: 6480 + 2304 is again 8784, where the sum
    // begins.
    replace(total, Control::Label, "Label8", "Non Cleared Balance Total :", 6480, 30, 2304, 285)
        .centred().font(Arial, 8.25, Bold);
    replace(total, Control::Label, "Function1", QString(), 8784, 30, 1875, 285)
        .alignRight()
        .font(Verdana, 8.25)
        .growing()
        .wholeAmount();
    return layout;
}

// The near copy with a Status column. Room for it comes from moving date, check number and payee
// to the left and narrowing the payee from 3024 to 2592, while the amount column stays in place.
ReportLayout ListReportLayouts::allClearedNonClearedChecksDetails()
{
    ReportLayout layout = checkList(QStringLiteral("rptAllClearedNonClearedChecksDetails"), {360, 1155, 327, 330});
    ReportSection& header = *layout.section(QStringLiteral("Page_Header"));
    replace(header, Control::Shape, "Shape2", QString(), 2880, 30, 5175, 375).filledGrey();
    replace(header, Control::Label, "Label1", "All Cleared & Non Cleared Checks Detail", 3024, 60, 4905, 285)
        .centred().font(Arial, 12, Bold);
    replace(header, Control::Label, "Label18", "Page No:", 9360, 576, 795, 210).font(Arial, 8.25, Bold);
    replace(header, Control::Shape, "Shape3", QString(), 0, 864, 10800, 285);
    replace(header, Control::Label, "Label2", "Client Name", 194, 900, 1290, 240).font(Arial, 8.25, Bold);
    replace(header, Control::Label, "Label5", "Check No", 4608, 900, 1020, 240).centred().font(Arial, 8.25, Bold);
    // Check number and payee headings start where their fields do, at 4608 and 5616, so heading
    // and field must be shifted together.
    replace(header, Control::Label, "Label6", "Pay To", 5616, 900, 1500, 240).font(Arial, 8.25, Bold);
    // Here Label9 is the status heading and Label11 the dash between the dates.
    replace(header, Control::Label, "Label9", "Status", 8208, 900, 1164, 240).centred().font(Arial, 8.25, Bold);
    replace(header, Control::Label, "Label4", "Transaction Date", 3168, 900, 1446, 240).centred().font(Arial, 8.25, Bold);
    // Takes over the place and font of checkList's dash, which is lost once Label9 has become a
    // heading; without it nothing separates the two dates.
    replace(header, Control::Label, "Label11", "-", 1728, 500, 210, 285).centred().font(Arial, 12, Bold);

    ReportSection& detail = *layout.section(QStringLiteral("Detail"));
    // The side rules are named Line3 and Line4 here. Line3 moves from the right edge to the left,
    // and Line2 has to go because it already stands at 0.
    detail.removeControl(QStringLiteral("Line2"));
    replace(detail, Control::Line, "Line3", QString(), 0, 0, 0, 288);
    replace(detail, Control::Line, "Line4", QString(), 10800, 0, 0, 285);
    replace(detail, Control::TextBox, "txtTransDate", "TransDate", 3456, 10, 1005, 240).alignRight().font(Verdana, 8.25);
    replace(detail, Control::TextBox, "txtChkNo", "CheckNo", 4608, 10, 1005, 240).centred().font(Verdana, 8.25);
    // The columns now follow closely: the check number ends at 5613 before this one at 5616, and
    // this one ends at 5616 + 2592 = 8208, exactly where Status begins.
    replace(detail, Control::TextBox, "txtPayTo", "PayTo", 5616, 10, 2592, 240).font(Verdana, 8.25).growing();
    replace(detail, Control::TextBox, "txtCName", "ClientName", 194, 10, 3312, 240).font(Verdana, 8.25).growing();
    replace(detail, Control::TextBox, "txtAggregate1", "Debit1", 9360, 10, 1305, 240)
        .alignRight()
        .font(Verdana, 8.25)
        .growing()
        .wholeAmount();
    // Text1 has no counterpart in checkList, so this call relies on replace accepting a name the
    // section does not hold yet. It ends at 9357, just short of the amount at 9360.
    replace(detail, Control::TextBox, "Text1", "Status", 8208, 10, 1149, 240).centred().font(Verdana, 8.25);

    ReportSection& footer = *layout.section(QStringLiteral("Page_Footer"));
    // Removed before Line2 takes its place as the footer rule, otherwise both would be drawn at
    // the top of the section.
    footer.removeControl(QStringLiteral("Line1"));
    replace(footer, Control::Line, "Line2", QString(), 0, 0, 10800, 0);
    replace(footer, Control::Label, "lblWebsite", webSiteCaption(), 144, 50, 4029, 240).font(Arial, 8.25, Bold);
    replace(footer, Control::Label, "lblPreparedBy", QString(), 6400, 50, 4275, 240).alignRight().font(Arial, 8.25, Bold);

    ReportSection& total = *layout.section(QStringLiteral("Report_Footer"));
    // The longest of the three captions reaches left to 5616, and 5616 + 3168 still gives 8784.
    replace(total, Control::Label, "Label8", "Cleared & Non Cleared Balance Total :", 5616, 30, 3168, 285)
        .centred().font(Arial, 8.25, Bold);
    replace(total, Control::Label, "Function1", QString(), 8784, 30, 1875, 285)
        .alignRight()
        .font(Verdana, 8.25)
        .growing()
        .wholeAmount();
    return layout;
}

// Written out in full because its columns run in another order: date, item, client name, amount,
// status. It shares the frame, margins and footer texts of checkList by repetition, so a change
// there does not arrive here.
ReportLayout ListReportLayouts::allChecksDeposits()
{
    ReportLayout layout(QStringLiteral("rptAllChecksDeposits"), 10980);
    layout.setMargins(560, 1440, 600, 1440);
    layout.addSection(Kind::ReportHeader, QStringLiteral("Report_Header"), 360).setKeepTogether();

    ReportSection& header = layout.addSection(Kind::PageHeader, QStringLiteral("Page_Header"), 1155);
    header.setKeepTogether();
    header.shape("Shape1", 0, 144, 10800, 720);
    header.shape("Shape2", 2592, 30, 6183, 375).filledGrey();
    header.label("Label1", "All Cleared & Non Cleared Checks/ Deposits Detail", 2736, 60, 5910, 285)
        .centred().font(Arial, 12, Bold);
    header.label("Label18", "Page No:", 9360, 576, 795, 210).font(Arial, 8.25, Bold);
    header.label("Label7", "%p", 10224, 576, 435, 210).alignRight().font(Arial, 8.25);
    header.shape("Shape3", 0, 864, 10800, 285);
    header.label("Label2", "Client Name", 4144, 900, 3591, 240).font(Arial, 8.25, Bold);
    // The Item column is filled from CheckNo, in a box of 2589 against 1005 in the check lists,
    // and left-aligned, so it has room for more than a number.
    header.label("Label5", "Item", 1440, 900, 2604, 240).font(Arial, 8.25, Bold);
    header.label("Label3", "Amount", 8208, 900, 1020, 210).alignRight().font(Arial, 8.25, Bold);
    header.label("Label9", "Status", 9360, 900, 1308, 240).centred().font(Arial, 8.25, Bold);
    header.label("Label4", "Date", 150, 900, 1167, 240).font(Arial, 8.25, Bold);
    header.label("Label17", "Date:", 150, 576, 444, 227).font(Arial, 8.25, Bold);
    header.label("lblfromdt", QString(), 675, 576, 1000, 240).font(Arial, 8.25);
    // Label numbers do not mean the same in every layout: Label6 is the dash here and the Pay To
    // heading in checkList, and Label9 is the Status heading. Check the layout at hand before
    // addressing a label by name.
    header.label("Label6", "-", 1728, 500, 210, 285).centred().font(Arial, 12, Bold);
    header.label("lbltodt", QString(), 2016, 576, 1005, 240).font(Arial, 8.25);

    ReportSection& detail = layout.addSection(Kind::Detail, QStringLiteral("Detail"), 300);
    detail.setKeepTogether();
    // The side rules are 295 tall in a row of 300, so keep both in step when the row height
    // changes.
    detail.line("Line3", 0, 0, 0, 295);
    detail.line("Line4", 10800, 0, 0, 295);
    detail.field("txtTransDate", "TransDate", 150, 10, 1149, 240).font(Verdana, 8.25);
    detail.field("txtChkNo", "CheckNo", 1440, 10, 2589, 240).font(Verdana, 8.25);
    detail.field("txtCName", "ClientName", 4144, 10, 3636, 240).font(Verdana, 8.25).growing();
    detail.field("txtAggregate1", "Debit1", 7920, 10, 1305, 240)
        .alignRight()
        .font(Verdana, 8.25)
        .growing()
        .wholeAmount();
    detail.field("Text1", "Status", 9360, 10, 1293, 240).centred().font(Verdana, 8.25);

    ReportSection& footer = layout.addSection(Kind::PageFooter, QStringLiteral("Page_Footer"), 330);
    footer.setKeepTogether();
    footer.line("Line2", 0, 0, 10800, 0);
    footer.label("lblWebsite", webSiteCaption(), 150, 50, 4029, 240).font(Arial, 8.25, Bold);
    footer.label("lblPreparedBy", QString(), 6400, 50, 4272, 240).alignRight().font(Arial, 8.25, Bold);
    footer.label("Label10", "Printed On:", 4326, 50, 1071, 250).font(Arial, 8.25, Bold);
    footer.label("lblPrintDate", QString(), 5376, 50, 1005, 250).font(Arial, 8.25);

    ReportSection& total = layout.addSection(Kind::ReportFooter, QStringLiteral("Report_Footer"), 150);
    total.setKeepTogether();
    // This report closes with a plain rule: there is no total caption and no Function1 label, so
    // code that fills in a sum by that name has no target in this layout.
    total.line("Line1", 0, 0, 10815, 0);
    return layout;
}
