/*
 * Builds a fixed list report and matching rows for tests of the report engine. layout() places
 * sections and controls in twips; rows() supplies the two bound fields and two of the three
 * captions left empty there. The field, section and control names used in both functions must
 * agree.
 */
#include "support/SyntheticReport.h"

using Kind = ReportSection::Kind;

ReportLayout SyntheticReport::layout()
{
    // The width fills Letter paper between the side margins: 720 + 10980 + 540 = 12240 twips, or
    // 8.5 inches.
    ReportLayout layout("rptSynthetic", 10980);
    layout.setMargins(LeftMargin, 1440, 540, 1440);
    layout.addSection(Kind::ReportHeader, "ReportHeader", 75);
    ReportSection& header = layout.addSection(Kind::PageHeader, "PageHeader", 1590);
    header.shape("Shape3", 108, 324, 10692, 930);
    header.shape("Shape1", 2880, 144, 4146, 348).filledGrey();
    header.label("Title", "Synthetic List", 3060, 180, 3816, 270).centred().font("Arial", 12, true);
    header.label("Label11", "Date:", 144, 672, 570, 285).font("Arial", 8.25, true);
    header.label("lblPrintDate", QString(), 756, 684, 1512, 285).font("Verdana", 8.25);
    header.label("Label12", "Page No:", 8640, 720, 870, 285).font("Arial", 8.25, true);
    header.label("Label9", "%p", 9504, 720, 432, 240).alignRight().font("Verdana", 8.25);
    header.shape("Shape2", 108, 1260, 10695, 330);
    header.label("Label1", "Name", 144, 1296, 1290, 240).font("Arial", 8.25, true);
    header.label("Label7", "Amount", 8856, 1296, 1824, 240).alignRight().font("Arial", 8.25, true);
    // The row height sets the rows per page: 15840 - 2880 for margins - 1590 - 372 leaves 10998
    // twips, room for 38 rows of 288; the first page also loses the 75 of the report header and
    // holds 37.
    ReportSection& detail = layout.addSection(Kind::Detail, "Detail", 288);
    detail.field("txtName", "Name", 144, 0, 3060, 240).font("Verdana", 8.25);
    detail.field("txtAmount", "Amount", 8892, 0, 1770, 240).alignRight().font("Verdana", 8.25);
    // Zero width makes the line vertical, and its length equals the section height, so the lines
    // of consecutive rows join into one rule.
    detail.line("Line1", 108, 0, 0, 288);
    detail.line("Line2", 10800, 0, 0, 285);
    ReportSection& footer = layout.addSection(Kind::PageFooter, "PageFooter", 372);
    footer.line("Line3", 108, 0, 10692, 0);
    footer.label("Label23", "Quorvale - www.example.com", 144, 72, 5364, 270).font("Arial", 8.25, true);
    footer.label("lblPreparedBy", QString(), 5580, 72, 5220, 270).font("Arial", 8.25, true);
    ReportSection& total = layout.addSection(Kind::ReportFooter, "ReportFooter", 324);
    total.shape("Shape4", 108, 0, 10692, 315);
    total.label("Label6", "Total", 8172, 0, 468, 288).font("Arial", 8.25, true);
    total.label("Function1", QString(), 8748, 0, 1944, 306).alignRight().font("Verdana", 8.25);
    return layout;
}

ReportData SyntheticReport::rows(int count, const QString& prefix)
{
    ReportData data;
    data.rows.reserve(count);
    // Three digits is a minimum width: 7 gives "007" and 1000 stays "1000".
    for (int i = 1; i <= count; ++i)
        data.rows.append({{"Name", prefix + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'))}, {"Amount", "$05.00"}});
    data.setCaption("PageFooter", "lblPreparedBy", "Prepared by : Test & Co");
    // A fixed text, not a sum: it agrees with the rows only when count is 100.
    data.setCaption("ReportFooter", "Function1", "$500.00");
    return data;
}
