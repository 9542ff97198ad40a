/*
 * Checks the report layouts at three levels: as bare descriptions, as pages laid out in memory and
 * as finished PDF files. The expected figures are written out by hand in the _data functions, so a
 * change to a layout, a builder or the shared test account shows up as a failed row. For the
 * data-driven checks, a report name leads through everyReport to a Build function, which is run on
 * a fresh ReportFixture. The resulting ReportBuild must have readAll called on its data before its
 * rows are examined, paginated or printed. Positions in layouts and on laid-out pages are in
 * twips, 20 to the point, while positions read from a PDF are in points.
 */
#include "platform/Database.h"
#include "pages/ReportDocument.h"
#include "pages/ReportFieldKey.h"
#include "pages/ReportLayouts.h"
#include "pages/ReportPaginator.h"
#include "printing/report/ReportPresentation.h"
#include "printing/report/ReportPrinting.h"
#include "pages/TextMeasurer.h"
#include "reports/AccountReconciliationReport.h"
#include "reports/AllChecksDepositsReport.h"
#include "reports/CheckListReport.h"
#include "reports/ClientLedgerReport.h"
#include "reports/ClientSummaryReport.h"
#include "reports/CompleteAccountReport.h"
#include "reports/ReportLayoutCatalogue.h"
#include "reports/ReportRun.h"
#include "reports/TransactionListReport.h"
#include "support/PdfText.h"
#include "support/RecordingReportPresenter.h"
#include "support/ReportFixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

// The ten compiled-in report layouts: their sections and controls as laid
// out, every control inside its section and the page, every caption and
// field the builders hand them present, and the reports printed from the
// small shared account as finished pages.
class tst_ReportLayouts : public QObject {
    Q_OBJECT
private slots:
    // QTest calls initTestCase once before the others. A slot whose name ends in _data fills the
    // table for the slot of the same name without the ending, which then runs once for each row.
    // The pairing is by name alone, so both must be renamed together.
    void initTestCase();
    void controlsFitTheirSectionsAndThePage_data();
    void controlsFitTheirSectionsAndThePage();
    void sectionsAsLaidOut_data();
    void sectionsAsLaidOut();
    void controlsAsLaidOut_data();
    void controlsAsLaidOut();
    void nearCopiesLeaveOutWhatTheyDoNotHave();
    void fixedCaptionsFitTheirBoxes_data();
    void fixedCaptionsFitTheirBoxes();
    void layoutsAreMadeOnceAndKept();
    void reportsRunWithTheirLayouts();
    void everyCaptionAndFieldOfTheBuildersExists_data();
    void everyCaptionAndFieldOfTheBuildersExists();
    void printedReportsLookFinished_data();
    void printedReportsLookFinished();
    void buildersKeepSectionsTogether_data();
    void buildersKeepSectionsTogether();
    void wrappedRowsAreNeverSplitAcrossPages_data();
    void wrappedRowsAreNeverSplitAcrossPages();
    void largestAmountsReadBackWhole_data();
    void largestAmountsReadBackWhole();

private:
    // Holds the PDFs written by the printing tests and is deleted with the test object. File names
    // come from the layout name, with "-largest" added by largestAmountsReadBackWhole, so the two
    // tests do not overwrite each other's files. Two reports that share a layout do reuse one
    // name.
    QTemporaryDir m_dir;
};

namespace {

using Kind = ReportSection::Kind;
using Build = std::function<ReportBuild(Database&)>;

// A fixed print date keeps the reports the same whatever day the tests run. It falls inside the
// range of 1 January to 31 March 2024 that the dated reports below ask for.
const QDate PrintDay(2024, 3, 15);
constexpr double PointsPerTwip = 1.0 / 20.0;

// Written out by hand rather than taken from the catalogue, so that a layout lost from or added to
// the catalogue is noticed. initTestCase compares the number and layoutsAreMadeOnceAndKept the
// names.
const QStringList LayoutNames = {
    "rptAllclientSummary", "rptClientDetail", "rptTransCredit", "rptTransDebit", "rptClients",
    "rptCompleteAccountDetails", "rptAllClearedChecksDetails", "rptAllNonClearedChecksDetails",
    "rptAllClearedNonClearedChecksDetails", "rptAllChecksDeposits",
};

// Looks a layout up in a private list that is filled on the first call and kept until the program
// ends, so the returned reference, and pointers to its sections and controls, stay usable. The
// list is separate from the ReportLayouts registry, and clearing that registry in a test does not
// disturb it. An unknown name gives an empty layout instead of a failure, so callers have to check
// what they got.
const ReportLayout& layoutNamed(const QString& name)
{
    static const QList<ReportLayout> layouts = ReportLayoutCatalogue::all();
    for (const ReportLayout& layout : layouts) {
        if (layout.name() == name)
            return layout;
    }
    // Static because the function returns a reference, which a local object would leave dangling.
    static const ReportLayout none;
    return none;
}

QString kindName(Kind kind)
{
    // There is no default branch, so a compiler can warn when a new section kind is not handled.
    // The report footer leaves the switch and takes the return at the end, which also gives the
    // function a value on every path.
    switch (kind) {
    case Kind::ReportHeader:
        return "report header";
    case Kind::PageHeader:
        return "page header";
    case Kind::GroupHeader:
        return "group header";
    case Kind::Detail:
        return "detail";
    case Kind::GroupFooter:
        return "group footer";
    case Kind::PageFooter:
        return "page footer";
    case Kind::ReportFooter:
        break;
    }
    return "report footer";
}

// Turns a control into one line of text that the expected values in controlsAsLaidOut_data are
// written in: kind, quoted text, left, top, width, height, alignment, font and notes. The wording
// and order here are therefore part of those expectations, and changing either means changing all
// of them. The same line serves as the description in failure messages.
QString describe(const ReportControl& c)
{
    // Indexed by the number of the control's kind, so the order has to follow the enum
    // ReportControl::Kind.
    static const char* const kinds[] = {"Label", "TextBox", "Line", "Shape"};
    QString align = "left";
    if (c.alignment & Qt::AlignRight)
        align = "right";
    else if (c.alignment & Qt::AlignHCenter)
        align = "centre";
    QString font;
    if (c.pageFont)
        font = QString("%1 %2%3").arg(c.pageFont->family).arg(c.pageFont->pointSize).arg(c.pageFont->bold ? " bold" : "");
    QStringList notes;
    if (c.grows)
        notes << "grows";
    if (c.filled)
        notes << "grey";
    // Lines and shapes have no alignment, and font or notes may be empty too, which leaves runs of
    // spaces. simplified() closes them up: a grey shape comes out as Shape "" 3816 108 3420 285
    // grey, with single spaces. It also closes double spaces inside the control's own text.
    return QString("%1 \"%2\" %3 %4 %5 %6 %7 %8 %9")
        .arg(kinds[int(c.kind)], c.text)
        .arg(c.rect.left())
        .arg(c.rect.top())
        .arg(c.rect.width())
        .arg(c.rect.height())
        .arg(c.showsText() ? align : QString(), font, notes.join(','))
        .simplified();
}

// Every report of the shared account, as its dialogs can ask for it.
QList<QPair<QString, Build>> everyReport()
{
    // The settings are copied into each lambda, because the builders run long after this function
    // has returned.
    const ReportSettings s = ReportFixture::settings();
    // The names given here are keys: the _data functions repeat them and reportNamed compares them
    // exactly. There are eleven reports for ten layouts, since the list of checks and deposits is
    // asked for in two ways.
    QList<QPair<QString, Build>> reports;
    reports.append({"clients summary", [s](Database& db) {
                        ClientSummaryReport::Criteria c;
                        c.printDate = PrintDay;
                        return ClientSummaryReport::build(db, c, s);
                    }});
    reports.append({"client ledger", [s](Database& db) {
                        ClientLedgerReport::Criteria c;
                        // The ledger covers a single client, here the one with id 2 in the shared
                        // account. largestAmountsReadBackWhole has to build its own ledger,
                        // because the client it adds gets another id.
                        c.clientId = 2;
                        c.printDate = PrintDay;
                        return ClientLedgerReport::build(db, c, s);
                    }});
    for (const auto kind : {TransactionListReport::Kind::Credit, TransactionListReport::Kind::Debit}) {
        reports.append({kind == TransactionListReport::Kind::Credit ? "credit list" : "debit list", [s, kind](Database& db) {
                            TransactionListReport::Criteria c;
                            c.kind = kind;
                            c.printDate = PrintDay;
                            return TransactionListReport::build(db, c, s);
                        }});
    }
    reports.append({"account reconciliation", [s](Database& db) {
                        return AccountReconciliationReport::build(db, {QDate(2024, 1, 1), QDate(2024, 3, 31)}, s);
                    }});
    reports.append({"complete account", [s](Database& db) { return CompleteAccountReport::build(db, {PrintDay}, s); }});
    const QList<QPair<QString, CheckListReport::Kind>> kinds = {{"cleared checks", CheckListReport::Kind::Cleared},
                                                               {"not cleared checks", CheckListReport::Kind::NotCleared},
                                                               {"all checks", CheckListReport::Kind::All}};
    // The name and kind refer into the local list, so the kind is captured by value. A captured
    // reference would dangle by the time a test calls the builder.
    for (const auto& [what, kind] : kinds) {
        reports.append({what, [s, kind](Database& db) {
                            const CheckListReport::Criteria c{kind, QDate(2024, 1, 1), QDate(2024, 3, 31), PrintDay,
                                                              ItemOrder::ClientName};
                            return CheckListReport::build(db, c, s);
                        }});
    }
    for (const bool complete : {false, true}) {
        reports.append({complete ? "checks and deposits, complete" : "checks and deposits", [s, complete](Database& db) {
                            const AllChecksDepositsReport::Criteria c{QDate(2024, 1, 1), QDate(2024, 3, 31), PrintDay,
                                                                      ItemOrder::Date, complete};
                            return AllChecksDepositsReport::build(db, c, s);
                        }});
    }
    return reports;
}

// Makes the whole list anew and hands back a copy of the matching entry, so nothing refers to the
// temporary list afterwards. An unknown name gives an empty function, and calling that throws
// std::bad_function_call, so a misspelt name in a data row ends in an exception and not in a
// failed comparison.
Build reportNamed(const QString& what)
{
    for (const auto& [name, build] : everyReport()) {
        if (name == what)
            return build;
    }
    return {};
}

} // namespace

// Lets a test table hold a Build in a column and QFETCH take it out again. The macro specialises
// one of Qt's own templates, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Build)

void tst_ReportLayouts::initTestCase()
{
    // When a check fails here, QTest runs none of the other tests. Without the directory no PDF
    // could be written, and with a different number of layouts LayoutNames would no longer cover
    // the catalogue.
    QVERIFY(m_dir.isValid());
    QCOMPARE(ReportLayoutCatalogue::all().size(), LayoutNames.size());
}

// Report width and side margins in twips. Together they must not exceed the page: rptClientDetail
// takes exactly 485 + 11270 + 485 = 12240, which is 612 points, the width of a Letter page. The
// others leave some room, for example 560 + 10980 + 600 = 12140 for rptAllChecksDeposits.
void tst_ReportLayouts::controlsFitTheirSectionsAndThePage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("reportWidth");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    const auto row = [](const char* name, int width, int left, int right) {
        QTest::newRow(name) << QString(name) << width << left << right;
    };
    row("rptAllclientSummary", 10815, 700, 700);
    // No side margins of its own: centred on the page.
    row("rptClientDetail", 11270, 485, 485);
    row("rptTransCredit", 10980, 200, 200);
    row("rptTransDebit", 10836, 200, 200);
    row("rptClients", 11274, 100, 100);
    row("rptCompleteAccountDetails", 11100, 500, 600);
    row("rptAllClearedChecksDetails", 10980, 560, 600);
    row("rptAllNonClearedChecksDetails", 10980, 560, 600);
    row("rptAllClearedNonClearedChecksDetails", 10980, 560, 600);
    row("rptAllChecksDeposits", 10980, 560, 600);
}

// Compares the page set-up with the table, then walks each control of each section and checks the
// rules that printing relies on: a name used once in its section, a box inside section and report,
// straight lines, and a font and some room for text.
void tst_ReportLayouts::controlsFitTheirSectionsAndThePage()
{
    QFETCH(QString, name);
    QFETCH(int, reportWidth);
    QFETCH(int, left);
    QFETCH(int, right);
    const ReportLayout& layout = layoutNamed(name);
    // Catches the empty layout that layoutNamed returns for an unknown name, before its zero
    // measurements are compared.
    QCOMPARE(layout.name(), name);
    QCOMPARE(layout.reportWidth(), reportWidth);
    QCOMPARE(layout.leftMargin(), left);
    QCOMPARE(layout.rightMargin(), right);
    QCOMPARE(layout.topMargin(), 1440);
    QCOMPARE(layout.bottomMargin(), 1440);
    QCOMPARE(layout.pageWidth(), Page::LetterWidth);
    QCOMPARE(layout.defaultFont(), ReportLayout::standardFont());
    QVERIFY2(left + reportWidth + right <= layout.pageWidth(), "the report is wider than the page");

    for (const ReportSection& section : layout.sections()) {
        // Names need to be unique within one section only, so the set starts empty for each.
        // Different sections may use the same name, and controls are looked up through their
        // section.
        QSet<QString> names;
        for (const ReportControl& c : section.controls()) {
            const QString where = section.name() + "." + c.name + ": " + describe(c);
            QVERIFY2(!names.contains(c.name), qPrintable("twice: " + where));
            names.insert(c.name);
            QVERIFY2(c.rect.x() >= 0 && c.rect.y() >= 0 && c.rect.width() >= 0 && c.rect.height() >= 0,
                     qPrintable(where));
            // Edges are worked out as position plus size, because right() and bottom() of an
            // integer QRect are one less than the true edge. Touching the edge is allowed: the
            // reconciliation total ends at 8784 + 2232 = 11016 of 11274, and its bottom at 216 +
            // 240 = 456 of 495.
            QVERIFY2(c.rect.x() + c.rect.width() <= reportWidth, qPrintable("wider than the report: " + where));
            QVERIFY2(c.rect.y() + c.rect.height() <= section.height(),
                     qPrintable(QString("below its section of %1: ").arg(section.height()) + where));
            if (c.kind == ReportControl::Kind::Line)
                QVERIFY2(c.rect.width() == 0 || c.rect.height() == 0, qPrintable("slanting: " + where));
            if (c.showsText()) {
                // A control that shows text must carry its own font, since the layout's default is
                // not accepted here. Lines and shapes may have a width or height of zero, but a
                // text box of that size could show nothing.
                QVERIFY2(c.pageFont, qPrintable("no font: " + where));
                QVERIFY2(c.rect.width() > 0 && c.rect.height() > 0, qPrintable("no room for text: " + where));
            }
            QVERIFY2(!c.filled || c.kind == ReportControl::Kind::Shape, qPrintable(where));
            // A grey rectangle comes before the labels that sit on it.
            if (c.filled) {
                // Controls are drawn in list order, so a filled shape placed after a label would
                // cover it. The inner loop looks at the controls before this one and stops when it
                // reaches the same object, which is told by address. A text counts as covered when
                // its centre lies in the shape, so a box that merely overlaps an edge is accepted.
                for (const ReportControl& earlier : section.controls()) {
                    if (&earlier == &c)
                        break;
                    QVERIFY2(!(earlier.showsText() && c.rect.contains(earlier.rect.center())),
                             qPrintable("drawn over " + earlier.name + ": " + where));
                }
            }
        }
    }
}

// Each section is written as kind, name and height in twips, with "kept" when it is kept together
// and "new-page" when it starts a page. The lists run in layout order, so a section that is moved,
// missing or added fails the comparison as much as a changed height.
void tst_ReportLayouts::sectionsAsLaidOut_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("sections");
    QTest::newRow("clients summary") << "rptAllclientSummary"
                                     << QStringList{"report header Section4 0", "page header Section2 1440",
                                                    "detail Section1 288", "page footer Section3 621",
                                                    "report footer Section5 435"};
    QTest::newRow("client ledger") << "rptClientDetail"
                                   << QStringList{"report header ReportHeader 15 kept",
                                                  "page header PageHeader 1260 kept",
                                                  "group header ClientDetail_Header 2400 kept new-page",
                                                  "detail transdetail_Detail 300 kept",
                                                  "group footer ClientDetail_Footer 519 kept",
                                                  "page footer PageFooter 396 kept", "report footer ReportFooter 0 kept"};
    QTest::newRow("credit list") << "rptTransCredit"
                                 << QStringList{"report header ReportHeader 75", "page header PageHeader 1590",
                                                "detail translistcredit_Detail 288", "page footer PageFooter 372",
                                                "report footer ReportFooter 324"};
    QTest::newRow("debit list") << "rptTransDebit"
                                << QStringList{"report header ReportHeader 0", "page header PageHeader 1410",
                                               "detail translistcredit_Detail 255", "page footer PageFooter 378",
                                               "report footer ReportFooter 402"};
    QTest::newRow("reconciliation") << "rptClients"
                                    << QStringList{"report header Section4 150", "page header Section2 1515",
                                                   "detail Section1 255", "page footer Section3 405",
                                                   "report footer Section5 495"};
    QTest::newRow("complete account") << "rptCompleteAccountDetails"
                                      << QStringList{"report header Report_Header 0", "page header Page_Header 1200",
                                                     "group header AccountDetail_Header 855", "detail Detail 288",
                                                     "group footer AccountDetail_Footer 720",
                                                     "page footer Page_Footer 432 kept",
                                                     "report footer Report_Footer 1800"};
    // The three check lists have the same section names, flags and detail height of 288, and
    // differ in the four heights passed in. The list of checks and deposits is written out
    // separately because its detail is 300 high.
    const auto checks = [](int reportHeader, int pageHeader, int pageFooter, int reportFooter) {
        return QStringList{QString("report header Report_Header %1 kept").arg(reportHeader),
                           QString("page header Page_Header %1 kept").arg(pageHeader), "detail Detail 288 kept",
                           QString("page footer Page_Footer %1 kept").arg(pageFooter),
                           QString("report footer Report_Footer %1 kept").arg(reportFooter)};
    };
    QTest::newRow("cleared checks") << "rptAllClearedChecksDetails" << checks(528, 1152, 424, 318);
    QTest::newRow("not cleared checks") << "rptAllNonClearedChecksDetails" << checks(360, 1155, 300, 315);
    QTest::newRow("all checks") << "rptAllClearedNonClearedChecksDetails" << checks(360, 1155, 327, 330);
    QTest::newRow("checks and deposits") << "rptAllChecksDeposits"
                                         << QStringList{"report header Report_Header 360 kept",
                                                        "page header Page_Header 1155 kept", "detail Detail 300 kept",
                                                        "page footer Page_Footer 330 kept",
                                                        "report footer Report_Footer 150 kept"};
}

// Writes each section in the form used by the table and compares the lists in one go, so a failure
// shows the first entry that differs. "kept" here is the layout's own flag. The sections a builder
// adds at run time are checked in buildersKeepSectionsTogether.
void tst_ReportLayouts::sectionsAsLaidOut()
{
    QFETCH(QString, name);
    QFETCH(QStringList, sections);
    QStringList actual;
    for (const ReportSection& s : layoutNamed(name).sections()) {
        QString text = QString("%1 %2 %3").arg(kindName(s.kind()), s.name()).arg(s.height());
        if (s.keepTogether())
            text += " kept";
        if (s.newPageBefore())
            text += " new-page";
        actual << text;
    }
    QCOMPARE(actual, sections);
}

// A sample of controls from each layout, in the format of describe(). The four numbers are left,
// top, width and height within the section, in twips. In "ledger payee grows", the box starts at
// 2556, is 1560 wide and 240 high, and the last word says that it may grow with its text.
void tst_ReportLayouts::controlsAsLaidOut_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char* tag, const char* name, const char* section, const char* control,
                        const char* expected) {
        QTest::newRow(tag) << QString(name) << QString(section) << QString(control) << QString(expected);
    };
    row("summary title", "rptAllclientSummary", "Section2", "Label5",
        "Label \"All Clients Summary\" 3168 192 3795 285 centre Arial 12 bold");
    row("summary marker", "rptAllclientSummary", "Section1", "txtcleared",
        "TextBox \"cleared\" 10584 0 78 240 left Arial 8.25");
    row("summary note", "rptAllclientSummary", "Section3", "Label11",
        "Label \"The * symbol indicates uncleared items in that client's account.\" 336 48 6384 222 left Verdana 8.25");
    row("ledger payee grows", "rptClientDetail", "transdetail_Detail", "txtpayto",
        "TextBox \"payto\" 2556 0 1560 240 left Arial 8.25 grows");
    row("ledger client name", "rptClientDetail", "ClientDetail_Header", "txtfname",
        "TextBox \"fname\" 1440 504 4470 240 left Arial 8.25");
    row("ledger grey client box", "rptClientDetail", "ClientDetail_Header", "Shape1", "Shape \"\" 3816 108 3420 285 grey");
    row("credit list name heading, spelt right", "rptTransCredit", "PageHeader", "Label1",
        "Label \"Client Name\" 144 1296 1290 240 left Arial 8.25 bold");
    row("credit list file heading", "rptTransCredit", "PageHeader", "Label2",
        "Label \"FileNo\" 3276 1296 1170 240 left Arial 8.25 bold");
    row("debit list date heading", "rptTransDebit", "PageHeader", "Label3",
        "Label \"TransDate\" 4626 1152 990 240 right Arial 8.25 bold");
    row("debit list title", "rptTransDebit", "PageHeader", "Label13",
        "Label \"Transaction List (Debit) Report\" 2880 108 3708 285 centre Arial 12 bold");
    row("debit list page footer", "rptTransDebit", "PageFooter", "Label23",
        "Label \"Quorvale - www.quorvale.example\" 108 108 5256 270 left Arial 8.25 bold");
    row("reconciliation total", "rptClients", "Section5", "Function1",
        "Label \"\" 8784 216 2232 240 right Verdana 8.25");
    row("complete account current balance", "rptCompleteAccountDetails", "Report_Footer", "CurrentBalance",
        "Label \"\" 8208 1350 2448 288 left Arial 8.25");
    row("complete account client balance", "rptCompleteAccountDetails", "AccountDetail_Footer", "Text3",
        "TextBox \"Balance\" 864 110 2016 240 right Arial 8.25");
    row("cleared checks amount", "rptAllClearedChecksDetails", "Detail", "txtAggregate1",
        "TextBox \"Debit1\" 9360 30 1305 240 right Verdana 8.25 grows");
    row("cleared checks total title", "rptAllClearedChecksDetails", "Report_Footer", "Label8",
        "Label \"Cleared Balance Total :\" 6768 30 2016 285 centre Arial 8.25 bold");
    row("not cleared title", "rptAllNonClearedChecksDetails", "Page_Header", "Label1",
        "Label \"All Non Cleared Checks Detail\" 4032 60 3600 285 centre Arial 12 bold");
    row("not cleared name", "rptAllNonClearedChecksDetails", "Detail", "txtCName",
        "TextBox \"ClientName\" 150 10 3306 240 left Verdana 8.25 grows");
    row("not cleared, kept from the cleared list", "rptAllNonClearedChecksDetails", "Page_Header", "Label5",
        "Label \"Check No\" 4896 900 1020 240 centre Arial 8.25 bold");
    row("all checks status heading", "rptAllClearedNonClearedChecksDetails", "Page_Header", "Label9",
        "Label \"Status\" 8208 900 1164 240 centre Arial 8.25 bold");
    row("all checks dash", "rptAllClearedNonClearedChecksDetails", "Page_Header", "Label11",
        "Label \"-\" 1728 500 210 285 centre Arial 12 bold");
    row("all checks status", "rptAllClearedNonClearedChecksDetails", "Detail", "Text1",
        "TextBox \"Status\" 8208 10 1149 240 centre Verdana 8.25");
    row("all checks total title", "rptAllClearedNonClearedChecksDetails", "Report_Footer", "Label8",
        "Label \"Cleared & Non Cleared Balance Total :\" 5616 30 3168 285 centre Arial 8.25 bold");
    row("checks and deposits status does not grow", "rptAllChecksDeposits", "Detail", "Text1",
        "TextBox \"Status\" 9360 10 1293 240 centre Verdana 8.25");
    row("checks and deposits name grows", "rptAllChecksDeposits", "Detail", "txtCName",
        "TextBox \"ClientName\" 4144 10 3636 240 left Verdana 8.25 grows");
    row("checks and deposits title", "rptAllChecksDeposits", "Page_Header", "Label1",
        "Label \"All Cleared & Non Cleared Checks/ Deposits Detail\" 2736 60 5910 285 centre Arial 12 bold");
}

void tst_ReportLayouts::controlsAsLaidOut()
{
    QFETCH(QString, name);
    QFETCH(QString, section);
    QFETCH(QString, control);
    QFETCH(QString, expected);
    const ReportSection* s = layoutNamed(name).section(section);
    // A wrong section or control name gives a null pointer, and checking it first turns a typing
    // error in the table into a failed row instead of a crash.
    QVERIFY(s);
    const ReportControl* c = s->control(control);
    QVERIFY(c);
    QCOMPARE(describe(*c), expected);
}

// Compares the control names of layouts that are almost alike, so that a line or box belonging to
// one of them does not slip into another. The order is compared too, because it decides what is
// drawn on top.
void tst_ReportLayouts::nearCopiesLeaveOutWhatTheyDoNotHave()
{
    // The section has to exist, since the pointer is followed without a check. Names come out in
    // list order and are not sorted.
    const auto names = [](const QString& layout, const QString& section) {
        QStringList out;
        for (const ReportControl& c : layoutNamed(layout).section(section)->controls())
            out << c.name;
        return out;
    };
    // The three details have the same five text boxes in the same order. They differ in their
    // lines: Line2 and Line3 in the first, Line2 and Line1 in the second, Line3 and Line4 in the
    // third, which also has Text1 for the status.
    QCOMPARE(names("rptAllClearedChecksDetails", "Detail"),
             (QStringList{"Line2", "Line3", "txtTransDate", "txtChkNo", "txtPayTo", "txtCName", "txtAggregate1"}));
    QCOMPARE(names("rptAllNonClearedChecksDetails", "Detail"),
             (QStringList{"Line2", "txtTransDate", "txtChkNo", "txtPayTo", "txtCName", "txtAggregate1", "Line1"}));
    QCOMPARE(names("rptAllNonClearedChecksDetails", "Page_Footer"),
             (QStringList{"lblWebsite", "lblPreparedBy", "Label10", "lblPrintDate", "Line3"}));
    QCOMPARE(names("rptAllClearedNonClearedChecksDetails", "Detail"),
             (QStringList{"Line3", "txtTransDate", "txtChkNo", "txtPayTo", "txtCName", "txtAggregate1", "Line4",
                          "Text1"}));
    QCOMPARE(names("rptAllClearedNonClearedChecksDetails", "Page_Footer"),
             (QStringList{"lblWebsite", "lblPreparedBy", "Label10", "lblPrintDate", "Line2"}));
    // The grey rectangle stays under the title it was replaced with.
    QCOMPARE(names("rptAllClearedNonClearedChecksDetails", "Page_Header").mid(0, 3),
             (QStringList{"Shape1", "Shape2", "Label1"}));
}

void tst_ReportLayouts::fixedCaptionsFitTheirBoxes_data()
{
    QTest::addColumn<QString>("name");
    for (const QString& name : LayoutNames)
        QTest::newRow(qPrintable(name)) << name;
}

// Collects every misfit before failing, so that one run lists all captions of the layout that need
// attention. Measured sizes are compared directly with the boxes, so the measurer has to answer in
// the layout's own units.
void tst_ReportLayouts::fixedCaptionsFitTheirBoxes()
{
    // Measured with the fonts the pages are printed with: a fixed caption
    // that does not grow is cut off at its box, so it must fit on one line.
    QFETCH(QString, name);
    const ReportLayout& layout = layoutNamed(name);
    const TextMeasurer& measurer = TextMeasurer::standard();
    QStringList tooWide;
    for (const ReportSection& section : layout.sections()) {
        for (const ReportControl& c : section.controls()) {
            if (!c.showsText())
                continue;
            // Every text box and label is tall enough for one line of its
            // font as the page painter sets it, so no letter is cut off.
            const PageFont font = c.pageFont.value_or(layout.defaultFont());
            const double height = measurer.lineHeight(font);
            if (height > c.rect.height())
                tooWide << QString("%1.%2 needs a height of %3 of %4").arg(section.name(), c.name).arg(height).arg(c.rect.height());
            // The width is known only for labels with a fixed text. Text boxes show data, empty
            // labels have nothing to measure yet, a text with %p is not yet final, and a growing
            // control may use more lines. The height above is checked for all of these, because
            // even one line has to fit.
            if (c.kind != ReportControl::Kind::Label || c.text.isEmpty() || c.text.contains("%p") || c.grows)
                continue;
            const double width = measurer.width(font, c.text);
            if (width > c.rect.width())
                tooWide << QString("%1.%2 \"%3\" needs %4 of %5").arg(section.name(), c.name, c.text).arg(width).arg(c.rect.width());
        }
    }
    QVERIFY2(tooWide.isEmpty(), qPrintable(tooWide.join("; ")));
}

// Checks that the registry hands out one lasting object per layout. ReportDocument holds a plain
// pointer to its layout, so making a second copy or replacing the first would break documents
// already in use and comparisons by address.
void tst_ReportLayouts::layoutsAreMadeOnceAndKept()
{
    // Starts from an empty registry, so that the first find has to make the layout and does not
    // meet one left by an earlier test.
    ReportLayouts::clear();
    const ReportLayout* first = ReportLayoutCatalogue::find("rptClientDetail");
    QVERIFY(first);
    QCOMPARE(ReportLayoutCatalogue::find("rptClientDetail"), first);
    // Registering everything after one layout has already been found must keep that one and add
    // the rest. The pointer comparison shows the first, the list of names the second.
    ReportLayoutCatalogue::registerAll();
    QCOMPARE(ReportLayouts::find("rptClientDetail"), first);
    QStringList names = ReportLayouts::names();
    // Both lists are sorted because the order in which the registry gives its names does not
    // matter here.
    names.sort();
    QStringList expected = LayoutNames;
    expected.sort();
    QCOMPARE(names, expected);
    QCOMPARE(ReportLayoutCatalogue::find("rptNothing"), nullptr);
}

void tst_ReportLayouts::reportsRunWithTheirLayouts()
{
    // A report shown as the dialogs show it finds its layout on first use.
    ReportLayouts::clear();
    ReportFixture fx;
    RecordingReportPresenter recorder;
    // Puts the recorder in the place of the real presenter for this scope, so nothing is shown on
    // screen. The recorder is declared first and so outlives the object that refers to it.
    ReportPresentation::ScopedPresenter use(&recorder);
    ReportBuild b = reportNamed("client ledger")(fx.db());
    b.data.readAll(); // the rows the pages would read
    const ReportOutcome outcome = ReportRun::present(b, false, nullptr, "test");
    QVERIFY2(!outcome.failed(), qPrintable(outcome.error));
    QCOMPARE(recorder.reports().size(), 1);
    // The same object is expected and not just an equal layout: the registry was emptied above, so
    // running the report must have registered it.
    QCOMPARE(recorder.reports().at(0).document.layout, ReportLayouts::find("rptClientDetail"));
    QCOMPARE(recorder.reports().at(0).pages.size(), 1);
}

void tst_ReportLayouts::everyCaptionAndFieldOfTheBuildersExists_data()
{
    QTest::addColumn<Build>("build");
    for (const auto& [what, build] : everyReport())
        QTest::newRow(qPrintable(what)) << build;
}

// Holds builders and layouts to the same names. problemWith gives an empty text when the data
// suits the layout. The loops after it look up every field of the detail and group sections in the
// rows themselves, so a field renamed on one side shows up here and not as a blank on paper.
void tst_ReportLayouts::everyCaptionAndFieldOfTheBuildersExists()
{
    QFETCH(Build, build);
    ReportFixture fx;
    ReportBuild b = build(fx.db());
    b.data.readAll(); // the rows the pages would read
    QVERIFY(b.ready());
    const ReportLayout* layout = ReportLayoutCatalogue::find(b.layout);
    QVERIFY2(layout, qPrintable(b.layout));
    QVERIFY(!b.data.captions.isEmpty());
    QCOMPARE(layout->problemWith(b.data), QString());

    // Every row holds every field its sections show.
    const auto fieldsOf = [&](Kind kind) {
        QStringList fields;
        if (const ReportSection* s = layout->section(kind)) {
            for (const ReportControl& c : s->controls()) {
                if (c.kind == ReportControl::Kind::TextBox)
                    fields << c.text;
            }
        }
        return fields;
    };
    const QStringList detail = fieldsOf(Kind::Detail);
    QVERIFY(!detail.isEmpty());
    // A report carries its rows directly or inside groups, and both places are searched. isNull
    // tells a field that is missing from one that is there with an empty value, which is allowed.
    for (const ReportRow& row : b.data.rows) {
        for (const QString& f : detail)
            QVERIFY2(!ReportFieldKey::find(row, f).isNull(), qPrintable(f));
    }
    for (const ReportGroup& g : b.data.groups) {
        for (const QString& f : fieldsOf(Kind::GroupHeader) + fieldsOf(Kind::GroupFooter))
            QVERIFY2(!ReportFieldKey::find(g.fields, f).isNull(), qPrintable(f));
        for (const ReportRow& row : g.rows) {
            for (const QString& f : detail)
                QVERIFY2(!ReportFieldKey::find(row, f).isNull(), qPrintable(f));
        }
    }
}

// Expected contents of each printed report. Words are matched as the PDF separates them, at
// spaces, so "Cleared Balance Total :" ends in the word ":" and the column "Debit Amt" is found by
// "Amt".
void tst_ReportLayouts::printedReportsLookFinished_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("headings");
    // A column whose heading and values are right-aligned on one edge: the
    // heading and a value printed under it.
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("value");
    // Totals on the last page: the last word of a title and the value
    // printed on its line, right of it.
    QTest::addColumn<QStringList>("lastPage");
    // The dash between the two dates of a range, where a range was applied.
    QTest::addColumn<bool>("dash");
    // "Date:" in the page header, where a date follows it.
    QTest::addColumn<bool>("dateCaption");

    // Two totals stand behind the same word here. Each pair is searched for on its own, so both
    // "Balance" lines must be present with their own amounts.
    QTest::newRow("client ledger") << "client ledger"
                                   << "Client Account Details"
                                   << QStringList{"Client Name", "File No", "Check #", "Pay To", "Details",
                                                  "Status",      "Debit",   "Credit",  "Balance"}
                                   << "Credit"
                                   << "$500.00" << QStringList{"Balance", "$-175.25", "Balance", "$284.75"} << false
                                   << true;
    QTest::newRow("complete account") << "complete account"
                                      << "Complete Account Details"
                                      << QStringList{"Client Name", "File No",   "Trans date",
                                                     "Check #",     "Debit Amt", "Credit Amt"}
                                      << "Amt"
                                      << "$2000.00"
                                      << QStringList{"Checks", "$3774.50", "Items", "$2574.75", "Deposits", "$3000.00"}
                                      << false << true;
    QTest::newRow("account reconciliation")
        << "account reconciliation"
        << "Client Information" << QStringList{"Name", "File No", "Date Opened", "Actual Balance", "Cleared Balance"}
        << "Balance"
        << "$750.00" << QStringList{":", "$2574.75"} << true << true;
    QTest::newRow("checks and deposits, complete")
        << "checks and deposits, complete"
        << "All Cleared & Non Cleared Checks/ Deposits Detail"
        << QStringList{"Date", "Item", "Client Name", "Amount", "Status"} << "Amount"
        << "$1000.00" << QStringList{"Items:", "$2574.75", "cleared:", "$-699.75"} << false << false;
    // The total ties in with other rows of this table: the credit list adds up to 3800.00 and the
    // debit list to 4499.75, and 3800.00 - 4499.75 = -699.75. A change to the shared account
    // therefore has to be carried through several rows.
    QTest::newRow("clients summary") << "clients summary"
                                     << "All Clients Summary"
                                     << QStringList{"Client Name", "FileNo", "Date Opened", "Account Balance"}
                                     << "Opened"
                                     << "1/20/2024" << QStringList{"Balance", "$-699.75"} << false << true;
    QTest::newRow("credit list") << "credit list"
                                 << "Transaction List (Credit) Report"
                                 << QStringList{"Client Name", "FileNo", "Trans Date",
                                                "Check No",    "Pay To", "Credit Amount"}
                                 << "Amount"
                                 << "$2000.00" << QStringList{"Total", "$3800.00"} << false << true;
    // The total is the sum of the two narrower lists below: 425.25 cleared and 3774.50 not cleared
    // make 4199.75. The debit list comes to 300.00 more.
    QTest::newRow("all checks") << "all checks"
                                << "All Cleared & Non Cleared Checks Detail"
                                << QStringList{"Client Name", "Transaction Date", "Check No",
                                               "Pay To",      "Status",           "Amount"}
                                << "Amount"
                                << "$1234.50" << QStringList{":", "$4199.75"} << true << true;
    QTest::newRow("debit list") << "debit list"
                                << "Transaction List (Debit) Report"
                                << QStringList{"Client Name", "File No", "TransDate",
                                               "Check No",    "Pay To",  "Debit Amount"}
                                << "TransDate"
                                << "2/5/2024" << QStringList{"Total", "$4499.75"} << false << true;
    QTest::newRow("cleared checks") << "cleared checks"
                                    << "All Cleared Checks Detail"
                                    << QStringList{"Client Name", "Transaction Date", "Check No", "Pay To", "Amount"}
                                    << "Amount"
                                    << "$250.00" << QStringList{":", "$425.25"} << true << true;
    QTest::newRow("not cleared checks") << "not cleared checks"
                                        << "All Non Cleared Checks Detail"
                                        << QStringList{"Client Name", "Transaction Date", "Check No", "Pay To",
                                                       "Amount"}
                                        << "Amount"
                                        << "$2500.00" << QStringList{":", "$3774.50"} << true << true;
}

// Prints the report to a PDF and reads the file back, so the checks see what would reach the
// paper. It goes from what each page must carry, through the headings of the first page and the
// totals of the last, to the alignment of one column.
void tst_ReportLayouts::printedReportsLookFinished()
{
    QFETCH(QString, report);
    QFETCH(QString, title);
    QFETCH(QStringList, headings);
    QFETCH(QString, heading);
    QFETCH(QString, value);
    QFETCH(QStringList, lastPage);
    QFETCH(bool, dash);
    QFETCH(bool, dateCaption);

    ReportFixture fx;
    ReportBuild b = reportNamed(report)(fx.db());
    b.data.readAll(); // the rows the pages would read
    QVERIFY(b.ready());
    ReportDocument document;
    document.layout = ReportLayoutCatalogue::find(b.layout);
    document.data = b.data;
    document.title = b.title;
    QVERIFY(document.layout);
    const QString path = m_dir.filePath(b.layout + ".pdf");
    const ReportOutcome outcome = ReportPrinting::writePdf(document, path);
    QVERIFY2(!outcome.failed(), qPrintable(outcome.error));

    const PdfText pdf = PdfText::read(path);
    QVERIFY2(pdf.pageCount() >= 1, qPrintable(pdf.error()));
    // The count reported by the printer has to agree with the file. The page size is in points:
    // 612 by 792 is Letter, or 12240 by 15840 twips.
    QCOMPARE(pdf.pageCount(), outcome.pages);
    QCOMPARE(pdf.pageSize(), QSizeF(612, 792));
    for (int page = 0; page < pdf.pageCount(); ++page) {
        const QString text = pdf.pageText(page);
        QVERIFY2(text.contains(title), qPrintable(text));
        QVERIFY2(text.contains("Page No: " + QString::number(page + 1)) || text.contains(QString::number(page + 1)),
                 qPrintable(text));
        QVERIFY2(text.contains("Prepared by : O'Brien & Partners"), qPrintable(text));
        QVERIFY2(text.contains("Quorvale - www.quorvale.example"), qPrintable(text));
        QVERIFY(pdf.find("No:", page));
    }
    const QString first = pdf.pageText(0);
    // A "-" is also a word of its own in the footer, so only those less than 200 points from the
    // top count. The result is compared both ways: a dash without a range fails as well as a range
    // without its dash.
    bool dashShown = false;
    for (const PdfText::Word& w : pdf.findAll("-", 0))
        dashShown = dashShown || w.box.top() < 200; // in the page header, not the footer's "Quorvale - "
    QCOMPARE(dashShown, dash);
    bool dateShown = false;
    for (const PdfText::Word& w : pdf.findAll("Date:", 0))
        dateShown = dateShown || w.box.top() < 200;
    QCOMPARE(dateShown, dateCaption);
    for (const QString& h : headings)
        QVERIFY2(first.contains(h), qPrintable(h + " in: " + first));
    const int lastIndex = pdf.pageCount() - 1;
    // Steps through title and value in pairs. A pair is found when the tops of the two words lie
    // within 3 points, which allows for different fonts on one line, and the title ends before the
    // value begins. The inner title hides the report title fetched above.
    for (qsizetype i = 0; i + 1 < lastPage.size(); i += 2) {
        bool found = false;
        for (const PdfText::Word& total : pdf.findAll(lastPage.at(i + 1), lastIndex)) {
            for (const PdfText::Word& title : pdf.findAll(lastPage.at(i), lastIndex))
                found = found || (qAbs(title.box.top() - total.box.top()) <= 3.0 && title.box.right() < total.box.left());
        }
        QVERIFY2(found, qPrintable(lastPage.at(i) + " " + lastPage.at(i + 1) + " in: " + pdf.pageText(lastIndex)));
    }

    // The values stand under their heading, on the same right edge.
    const QList<PdfText::Word> headingWords = pdf.findAll(heading, 0);
    // Several columns may share the heading word, as "Debit Amt" and "Credit Amt" do, and the
    // rightmost one is meant. The value in the table must therefore come from that column. The
    // pointer refers into headingWords, which has to stay unchanged while it is used.
    const PdfText::Word* head = nullptr;
    for (const PdfText::Word& w : headingWords) {
        if (!head || w.box.right() > head->box.right())
            head = &w;
    }
    QVERIFY(head);
    const PdfText::Word* cell = pdf.find(value);
    QVERIFY2(cell, qPrintable(value));
    // One point, or 20 twips, of difference is allowed between the right edges. The check after it
    // makes sure that the value is below the heading and not beside it.
    QVERIFY2(qAbs(cell->box.right() - head->box.right()) <= 1.0,
             qPrintable(QString("%1 ends at %2, its heading at %3").arg(value).arg(cell->box.right()).arg(head->box.right())));
    QVERIFY(cell->box.top() > head->box.top());

    // With this variable set, a copy of the PDF is left in that directory, where it outlives the
    // temporary one. An older copy is removed first because QFile::copy does not overwrite an
    // existing file.
    const QString grab = qEnvironmentVariable("QUORVALE_GRAB_DIR");
    if (!grab.isEmpty()) {
        QFile::remove(QDir(grab).filePath(b.layout + ".pdf"));
        QFile::copy(path, QDir(grab).filePath(b.layout + ".pdf"));
    }
}

// Lists the sections that the builder itself asks to keep whole, beside the flags of the layout.
// The reconciliation layout marks none of its sections as kept, so Section1 comes from the
// builder. The client ledger's sections are all marked in the layout, and its builder adds none.
void tst_ReportLayouts::buildersKeepSectionsTogether_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("clients summary") << "clients summary" << QStringList{};
    QTest::newRow("client ledger") << "client ledger" << QStringList{};
    QTest::newRow("credit list") << "credit list" << QStringList{};
    QTest::newRow("account reconciliation") << "account reconciliation" << QStringList{"Section1"};
    QTest::newRow("complete account") << "complete account"
                                      << QStringList{"AccountDetail_Header", "Detail", "AccountDetail_Footer",
                                                     "Report_Footer"};
    for (const char* list :
         {"cleared checks", "not cleared checks", "all checks", "checks and deposits", "checks and deposits, complete"})
        QTest::newRow(list) << list << QStringList{"Detail", "Report_Footer"};
}

// Compares names and order of the kept sections, then has the layout confirm that it finds no
// fault with the data that carries them.
void tst_ReportLayouts::buildersKeepSectionsTogether()
{
    QFETCH(QString, report);
    QFETCH(QStringList, kept);
    ReportFixture fx;
    ReportBuild b = reportNamed(report)(fx.db());
    b.data.readAll(); // the rows the pages would read
    QVERIFY(b.ready());
    QCOMPARE(b.data.keptTogether, kept);
    QCOMPARE(ReportLayoutCatalogue::find(b.layout)->problemWith(b.data), QString());
}

// Each script makes texts of many lengths, so that rows of different heights meet the page ends at
// many different places. For x = 13 the payee takes 13 % 90 = 13 letters and reads "P0013
// Springfield C E0013", while its details take 91 % 50 = 41 letters. The joined text serves as the
// format for printf, so it must not contain a percent sign of its own.
void tst_ReportLayouts::wrappedRowsAreNeverSplitAcrossPages_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("sql");
    // Hundreds of rows whose payee, details or name wrap over several lines,
    // each from its mark Pnnnn to its end mark Ennnn.
    QTest::newRow("complete account")
        << "complete account"
        << "INSERT INTO Trans (ClientID, TransDate, ChkNo, FileNo, CName, PayTo, Details, Debit, Deposit, Status) "
           "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 700) "
           "SELECT 1 + x % 3, printf('2024-02-%02d', 1 + x % 28), 5000 + x, 'F-100', 'Adams, Carol', "
           "printf('P%04d ' || substr('Springfield County Recorder of Deeds and Titles, Office of the Clerk "
           "of the Circuit Court', 1, x % 90) || ' E%04d', x, x), "
           "printf('P%04d ' || substr('Recording fee for the deed of the house on Elm Street', 1, (x * 7) % 50) "
           "|| ' E%04d', x, x), x, 0, 'NC' FROM n";
    // The second statement depends on the first: it reads the ids of the new clients by their file
    // numbers beginning with G- and gives each a cleared deposit of 7 February 2024, inside the
    // range the report asks for.
    QTest::newRow("account reconciliation")
        << "account reconciliation"
        << "INSERT INTO Client (FName, FileNo, DateOpened, Active, Cleared) "
           "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 400) "
           "SELECT printf('P%04d ' || substr('Estate of the late Bartholomew Fitzgerald-Worthington, and of his "
           "widow Henrietta', 1, x % 80) || ' E%04d', x, x), 'G-' || x, '2024-01-05', 1, ' ' FROM n; "
           "INSERT INTO Trans (ClientID, TransDate, ChkNo, FileNo, CName, PayTo, Details, Debit, Deposit, Status) "
           "SELECT ClientID, '2024-02-07', '', FileNo, FName, '', 'Retainer', 0, 100, 'C' FROM Client "
           "WHERE FileNo LIKE 'G-%'";
}

// Works on the paginator's result and not on a PDF, because there each text is still one item with
// its line breaks. The marks at both ends then show whether an item is whole.
void tst_ReportLayouts::wrappedRowsAreNeverSplitAcrossPages()
{
    // Laid out with the fonts the pages are printed with: every row whose
    // texts wrap stands whole on one page, so no page begins with the rest
    // of a row.
    QFETCH(QString, report);
    QFETCH(QString, sql);
    ReportFixture fx;
    fx.db().executeScript(sql);
    ReportBuild b = reportNamed(report)(fx.db());
    b.data.readAll(); // the rows the pages would read
    QVERIFY(b.ready());
    const ReportLayout* layout = ReportLayoutCatalogue::find(b.layout);
    const ReportPaginator::Result result = ReportPaginator::paginate(*layout, b.data);
    QVERIFY2(result.ok(), qPrintable(result.error));
    // Few pages would mean few page breaks, and the checks below would prove little.
    QVERIFY(result.pages.size() > 10);

    const QRegularExpression mark("P(\\d{4})");
    QHash<QString, int> pageOf;
    int wrapped = 0;
    for (int page = 0; page < result.pages.size(); ++page) {
        for (const PageText& text : result.pages.at(page).texts()) {
            const QRegularExpressionMatch m = mark.match(text.text);
            // A text without a start mark must not hold an end mark either, or it would be the
            // tail of a split row. Headings and amounts have neither and are passed over. A text
            // with a start mark must hold the end mark with the same number.
            if (!m.hasMatch()) {
                QVERIFY2(!text.text.contains(QRegularExpression("E\\d{4}")),
                         qPrintable(QString("page %1 holds the rest of a row: %2").arg(page + 1).arg(text.text)));
                continue;
            }
            QVERIFY2(text.text.contains("E" + m.captured(1)),
                     qPrintable(QString("page %1 holds the start of a row: %2").arg(page + 1).arg(text.text)));
            if (text.text.contains('\n'))
                ++wrapped;
            // The texts of one row (payee and details) stand on one page.
            QCOMPARE(pageOf.value(m.captured(1), page), page);
            pageOf.insert(m.captured(1), page);
        }
    }
    // Makes sure that the data really wraps. If the boxes became wider or the texts shorter, the
    // test would otherwise pass without having tried a row of several lines.
    QVERIFY2(wrapped > 100, qPrintable(QString::number(wrapped)));
    // Nor does a page end with a client's heading over nothing.
    for (int page = 0; page < result.pages.size(); ++page) {
        const QList<PageText> texts = result.pages.at(page).texts();
        // Finds the lowest "Client Name" on the page. Pages without that text are passed over, so
        // this part applies to reports that repeat the heading for each client.
        int heading = -1;
        for (const PageText& text : texts) {
            if (text.text == "Client Name" && text.rect.top() > heading)
                heading = text.rect.top();
        }
        if (heading < 0)
            continue;
        bool under = false;
        // Something has to stand more than 600 twips below the top of the heading, which leaves
        // out the heading line itself, and above 14000, so that text near the foot of the page
        // does not count. With a heading at 13000, a text between 13600 and 14000 is needed.
        for (const PageText& text : texts)
            under = under || (text.rect.top() > heading + 600 && text.rect.top() < 14000);
        QVERIFY2(under, qPrintable(QString("page %1 ends with a heading").arg(page + 1)));
    }
    // Nor does a page begin with the foot of a row's frame: every upright
    // line is a whole row's at least.
    for (int page = 0; page < result.pages.size(); ++page) {
        for (const PageItem& item : result.pages.at(page).items()) {
            // Lines with the same x at both ends are upright, and other items and level lines are
            // passed over. The least length of 288 is the height of the detail section in the
            // complete account layout, before any row has grown.
            if (const auto* line = std::get_if<PageLine>(&item); line && line->from.x() == line->to.x())
                QVERIFY2(
                    qAbs(line->to.y() - line->from.y()) >= 288,
                    qPrintable(
                        QString("page %1: a line from %2 to %3").arg(page + 1).arg(line->from.y()).arg(line->to.y())));
        }
    }
}

void tst_ReportLayouts::largestAmountsReadBackWhole_data()
{
    QTest::addColumn<QString>("report");
    for (const auto& [what, build] : everyReport())
        QTest::newRow(qPrintable(what)) << what;
}

// Adds extreme amounts to the shared account and follows them in three steps: the texts handed to
// the layout, the boxes on the laid-out pages and the words in the PDF. A failure at an early step
// tells more than a missing word in the file.
void tst_ReportLayouts::largestAmountsReadBackWhole()
{
    // The largest amount an item can hold, in and out, and the balances and
    // totals they make: every amount a report shows reads back from its PDF
    // as one whole word, sign and symbol included, never cut, wrapped or run
    // into the amount beside it.
    QFETCH(QString, report);
    ReportFixture fx;
    // Amounts are stored in ten-thousandths of a dollar, so 9999999999900 is $999999999.99. F-900
    // receives that sum and pays it out again, both cleared, which leaves zero. The uncleared
    // check after that takes it to -999999999.99. The pattern F-90_ matches both clients, so F-901
    // gets the same uncleared check and has nothing else.
    fx.db().executeScript(
        "INSERT INTO Client (FName, FileNo, DateOpened, Active, Cleared) VALUES "
        "('Adams, Max', 'F-900', '2024-02-14', 1, '*'), ('Adams, Minus', 'F-901', '2024-02-14', 1, '*'); "
        "INSERT INTO Trans (ClientID, TransDate, ChkNo, FileNo, CName, PayTo, Details, Debit, Deposit, Status) "
        "SELECT ClientID, '2024-02-14', '', FileNo, FName, '', 'Sale', 0, 9999999999900, 'C' FROM Client "
        "WHERE FileNo = 'F-900'; "
        "INSERT INTO Trans (ClientID, TransDate, ChkNo, FileNo, CName, PayTo, Details, Debit, Deposit, Status) "
        "SELECT ClientID, '2024-02-15', '9001', FileNo, FName, 'Seller', 'Price', 9999999999900, 0, 'C' FROM Client "
        "WHERE FileNo = 'F-900'; "
        "INSERT INTO Trans (ClientID, TransDate, ChkNo, FileNo, CName, PayTo, Details, Debit, Deposit, Status) "
        "SELECT ClientID, '2024-02-16', '9002', FileNo, FName, 'Seller', 'Price', 9999999999900, 0, 'NC' FROM Client "
        "WHERE FileNo LIKE 'F-90_';");
    ReportBuild b = reportNamed(report)(fx.db());
    b.data.readAll(); // the rows the pages would read
    if (report == "client ledger") {
        ClientLedgerReport::Criteria c;
        // The ledger from everyReport is for another client, so it is built again for F-900, whose
        // id the database has chosen. The new build has not read its rows, which is why readAll is
        // called once more afterwards.
        c.clientId = fx.db().query("SELECT ClientID FROM Client WHERE FileNo = 'F-900'").integer(0);
        c.printDate = PrintDay;
        b = ClientLedgerReport::build(fx.db(), c, ReportFixture::settings());
    }
    QVERIFY(b.ready());
    b.data.readAll(); // the rows the pages would read

    // Every amount the report hands its layout.
    const QRegularExpression money("^-?\\$-?\\d+\\.\\d\\d$");
    QSet<QString> amounts;
    const auto collect = [&](const ReportRow& row) {
        for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
            if (money.match(*it).hasMatch())
                amounts.insert(*it);
        }
    };
    for (const ReportRow& row : b.data.rows)
        collect(row);
    for (const ReportGroup& g : b.data.groups) {
        collect(g.fields);
        for (const ReportRow& row : g.rows)
            collect(row);
    }
    for (const ReportCaption& c : b.data.captions) {
        if (money.match(c.text).hasMatch())
            amounts.insert(c.text);
    }
    // Guards against an empty success: unless the largest amount is among the collected texts, the
    // checks below would look at ordinary figures only. The three spellings cover the places where
    // a sign can stand.
    QVERIFY2(amounts.contains("$999999999.99") || amounts.contains("-$999999999.99")
                 || amounts.contains("$-999999999.99"),
             qPrintable(QStringList(amounts.values()).join(" ")));

    // On the pages as the painter gets them: each amount fits the box the
    // painter cuts it at, and stands clear of every text beside it.
    const TextMeasurer& measurer = TextMeasurer::standard();
    // Gives the left and right end of the text as drawn, which may be much narrower than its box.
    // A text 900 wide, set to the right in a box at 9360 with a width of 1305, runs from 9360 +
    // 1305 - 900 = 9765 to 10665.
    const auto drawn = [&](const PageText& t) {
        const double width = measurer.width(t.font, t.text);
        double left = t.rect.left();
        if (t.alignment & Qt::AlignRight)
            left = t.rect.left() + t.rect.width() - width;
        else if (t.alignment & Qt::AlignHCenter)
            left = t.rect.left() + (t.rect.width() - width) / 2;
        return std::pair(left, left + width);
    };
    const ReportPaginator::Result laidOut = ReportPaginator::paginate(*ReportLayoutCatalogue::find(b.layout), b.data);
    for (const Page& page : laidOut.pages) {
        const QList<PageText> texts = page.texts();
        for (const PageText& amount : texts) {
            if (!amounts.contains(amount.text))
                continue;
            QVERIFY2(measurer.width(amount.font, amount.text) <= amount.rect.width(),
                     qPrintable(amount.text + " is cut at its box"));
            // An amount must not owe its fit to a font too small to read.
            QVERIFY2(amount.font.pointSize >= ReportControl::MinimumPoints, qPrintable(amount.text));
            const auto [left, right] = drawn(amount);
            // Texts whose boxes share no height with the amount cannot touch it and are skipped,
            // as is the amount itself, told by address. The rest must keep 20 twips, or one point,
            // away on either side: after an amount ending at 10665 the next text may start at
            // 10685.
            for (const PageText& other : texts) {
                // The summary's "*" marker is laid out right after the balance.
                if (&other == &amount || other.text == "*" || other.rect.top() >= amount.rect.bottom()
                    || amount.rect.top() >= other.rect.bottom())
                    continue;
                const auto [otherLeft, otherRight] = drawn(other);
                QVERIFY2(otherRight + 20 <= left || right + 20 <= otherLeft,
                         qPrintable(amount.text + " runs into " + other.text));
            }
        }
    }

    ReportDocument document;
    document.layout = ReportLayoutCatalogue::find(b.layout);
    document.data = b.data;
    document.title = b.title;
    const QString path = m_dir.filePath(b.layout + "-largest.pdf");
    const ReportOutcome outcome = ReportPrinting::writePdf(document, path);
    QVERIFY2(!outcome.failed(), qPrintable(outcome.error));
    const PdfText pdf = PdfText::read(path);
    QVERIFY2(pdf.pageCount() >= 1, qPrintable(pdf.error()));
    // An amount that was cut or broken over two lines would not be found as one word. Since the
    // set holds each amount once, this proves that it appears whole somewhere, and the loop below
    // looks for broken copies elsewhere.
    for (const QString& amount : amounts)
        QVERIFY2(pdf.find(amount), qPrintable(amount + " is not whole in: " + pdf.pageText(pdf.pageCount() - 1)));
    // And nothing is a piece of one: every word with a figure and a point
    // is one of them.
    const QRegularExpression figures("\\d.*\\.|\\.\\d");
    for (const PdfText::Word& word : pdf.words()) {
        if (word.text.contains(figures) && !word.text.contains('/') && !word.text.contains("www"))
            QVERIFY2(amounts.contains(word.text), qPrintable(word.text + " on page " + QString::number(word.page + 1)));
    }

    const QString grab = qEnvironmentVariable("QUORVALE_GRAB_DIR");
    if (!grab.isEmpty()) {
        QFile::remove(QDir(grab).filePath(b.layout + "-largest.pdf"));
        QFile::copy(path, QDir(grab).filePath(b.layout + "-largest.pdf"));
    }
}

// Makes the program's main function, which sets up the Qt application before the tests run. The
// moc file is included below because the class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(tst_ReportLayouts)
#include "tst_ReportLayouts.moc"
