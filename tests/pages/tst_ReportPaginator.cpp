/*
 * Lays out made-up reports with ReportPaginator and compares the resulting pages with positions
 * worked out by hand in twips. A test builds a ReportLayout and a ReportData, hands them to the
 * static paginate() with a FixedTextMeasurer, and then searches the texts, lines and boxes of the
 * returned pages through the small helpers at the top. Two tests instead drive a paginator object
 * themselves, calling nextPage() until atEnd(), to show that single pages and pages resumed from a
 * mark come out the same. The expected numbers depend on the section heights of the shared
 * synthetic layout, so a change there shifts many of them together.
 */
#include <QtTest>

#include "pages/FixedTextMeasurer.h"
#include "pages/ReportData.h"
#include "pages/ReportLayout.h"
#include "pages/ReportPaginator.h"
#include "support/SyntheticReport.h"

namespace {

using Kind = ReportSection::Kind;

ReportLayout listLayout()
{
    return SyntheticReport::layout();
}

// Names count from 1 while the list counts from 0: data.rows[36] is the row that prints as "row
// 037" unless a test replaces its name.
ReportData rows(int count)
{
    return SyntheticReport::rows(count);
}

// Matches keep the order of page.texts(), and the list is empty when nothing matches, so callers
// compare its size before they index into it.
QList<PageText> textsStarting(const Page& page, const QString& start)
{
    QList<PageText> found;
    for (const PageText& t : page.texts()) {
        if (t.text.startsWith(start))
            found.append(t);
    }
    return found;
}

int countText(const Page& page, const QString& text)
{
    // Held in one local list because both iterators given to count_if must belong to the same
    // container.
    const QList<PageText> texts = page.texts();
    return int(std::count_if(texts.begin(), texts.end(), [&](const PageText& t) { return t.text == text; }));
}

// The returned pointer leads into a static list that the next call overwrites. Use a result before
// calling again: a pointer kept across a second call dangles. The first exact match wins, and null
// means that the page has no such text.
const PageText* textEqual(const Page& page, const QString& text)
{
    static QList<PageText> keep;
    keep = page.texts();
    for (const PageText& t : keep) {
        if (t.text == text)
            return &t;
    }
    return nullptr;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table first, and the
// slot of the same name without the ending then runs once for each row of that table.
class tst_ReportPaginator : public QObject {
    Q_OBJECT

private slots:
    void rowsFillPagesInOrder_data();
    void rowsFillPagesInOrder();
    void everyPageHasItsHeaderNumberAndFooterInOnePlace();
    void groupsStartNewPagesAfterTheFirst_data();
    void groupsStartNewPagesAfterTheFirst();
    void growingFieldMakesItsOccurrenceTaller();
    void keptTogetherOccurrenceStartsTheNextPage_data();
    void keptTogetherOccurrenceStartsTheNextPage();
    void badDataIsRejected_data();
    void badDataIsRejected();
    void fieldsAreFoundWithoutRegardToCase();
    void pagesOneAtATimeEqualAllAtOnce();
    void markedPageIsLaidOutAgainTheSame();
    void sideMarginsCentreTheReportWidth();
};

void tst_ReportPaginator::rowsFillPagesInOrder_data()
{
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QList<int>>("perPage");
    QTest::addColumn<int>("footerPage");

    // A page of 15840 less two margins of 1440 leaves 12960. Page one gives up 75 to the report
    // header, 1590 to the page header and 372 to the page footer, so 10923 remain for 37 rows of
    // 288 (10656). Later pages have no report header and take 38 rows (10944 of 10998). 100 rows
    // therefore split into 37, 38 and 25.
    QTest::newRow("100 rows") << 100 << QList<int>{37, 38, 25} << 3;
    // 37 and 38 rows make 75, and page two then has 54 twips left. The report footer moves to a
    // third page without rows.
    QTest::newRow("page two filled exactly") << 75 << QList<int>{37, 38, 0} << 3;
    // 37 rows leave 267 twips, too few for the report footer; 36 rows, in the next case, leave
    // 555, which is enough.
    QTest::newRow("first page full, footer alone") << 37 << QList<int>{37, 0} << 2;
    QTest::newRow("footer fits under the rows") << 36 << QList<int>{36} << 1;
    // A report without rows still gives one page, and that page carries the report footer.
    QTest::newRow("no rows") << 0 << QList<int>{0} << 1;
    QTest::newRow("one row") << 1 << QList<int>{1} << 1;
}

void tst_ReportPaginator::rowsFillPagesInOrder()
{
    QFETCH(int, rowCount);
    QFETCH(QList<int>, perPage);
    QFETCH(int, footerPage);

    const ReportLayout layout = listLayout();
    const ReportData data = rows(rowCount);
    const FixedTextMeasurer measurer;
    const ReportPaginator::Result result = ReportPaginator::paginate(layout, data, measurer);
    QVERIFY2(result.ok(), qPrintable(result.error));
    // A failed QCOMPARE returns from the test, so the perPage.at(p) calls below stay in range.
    QCOMPARE(result.pages.size(), perPage.size());

    // Runs on across the pages rather than restarting on each one, so a row lost or repeated at a
    // page break shows up as a wrong name.
    int next = 1;
    for (int p = 0; p < result.pages.size(); ++p) {
        const QList<PageText> found = textsStarting(result.pages.at(p), "row ");
        QCOMPARE(found.size(), perPage.at(p));
        // In order, one detail height apart, every row exactly once.
        for (int i = 0; i < found.size(); ++i) {
            QCOMPARE(found.at(i).text, QStringLiteral("row %1").arg(next++, 3, 10, QLatin1Char('0')));
            if (i > 0)
                QCOMPARE(found.at(i).rect.top() - found.at(i - 1).rect.top(), 288);
        }
        // The total stands for the report footer here: it must be on footerPage and on no other
        // page.
        const bool hasTotal = textEqual(result.pages.at(p), "$500.00") != nullptr;
        QCOMPARE(hasTotal, p + 1 == footerPage);
    }
    // After the last page next is one past the last row seen, so with 100 rows it must be 101.
    QCOMPARE(next, rowCount + 1);

    // The first row sits under the report header and the page header; later
    // pages start right under the page header.
    if (rowCount > 0)
        QCOMPARE(textsStarting(result.pages.first(), "row ").first().rect.top(), 1440 + 75 + 1590);
    // A second page may hold the footer alone, as with 37 rows, and then there is no first row to
    // take a position from.
    if (perPage.size() > 1 && perPage.at(1) > 0)
        QCOMPARE(textsStarting(result.pages.at(1), "row ").first().rect.top(), 1440 + 1590);
}

void tst_ReportPaginator::everyPageHasItsHeaderNumberAndFooterInOnePlace()
{
    const ReportLayout layout = listLayout();
    const FixedTextMeasurer measurer;
    const ReportPaginator::Result result = ReportPaginator::paginate(layout, rows(100), measurer);
    QCOMPARE(result.pages.size(), 3);
    for (int p = 0; p < 3; ++p) {
        const Page& page = result.pages.at(p);
        const PageText* number = textEqual(page, QString::number(p + 1));
        QVERIFY(number);
        // On page one the page header lies below the 75 of the report header, so the number's top
        // is 1440 + 75 + 720 = 2235; on the other pages it is 2160. The pointer is used before the
        // next textEqual() call replaces the list behind it.
        QCOMPARE(number->rect, QRect(720 + 9504, (p == 0 ? 1440 + 75 : 1440) + 720, 432, 240));
        const PageText* prepared = textEqual(page, "Prepared by : Test & Co");
        QVERIFY(prepared);
        // The page footer is measured up from the bottom of the paper: 15840 - 1440 - 372 is its
        // top, and the text lies 72 below that, at 14100, however few rows the page has.
        QCOMPARE(prepared->rect.top(), 15840 - 1440 - 372 + 72);
        QCOMPARE(countText(page, "Synthetic List"), 1);
        // The grey title box and its label: the box first, the label over it.
        const auto& items = page.items();
        // An outline without a fill has an invalid colour and is passed over. The type is tested
        // first because std::get throws when the item holds another alternative.
        const auto box = std::find_if(items.begin(), items.end(), [](const PageItem& i) {
            return std::holds_alternative<PageBox>(i) && std::get<PageBox>(i).fill.isValid();
        });
        QVERIFY(box != items.end());
        QCOMPARE(std::get<PageBox>(*box).fill, QColor(224, 224, 224));
    }
    // A label with no caption and none given prints nothing.
    QVERIFY(!textEqual(result.pages.first(), QString()));
}

void tst_ReportPaginator::groupsStartNewPagesAfterTheFirst_data()
{
    QTest::addColumn<bool>("newPageBefore");
    QTest::addColumn<QList<int>>("groupPages");

    // The first group stays on page one although its header asks for a new page before it;
    // otherwise the report would begin with a page that has no group.
    QTest::newRow("new page before") << true << QList<int>{1, 2, 3};
    // A group takes 2400 + 2 * 300 + 519 = 3519, so three take 10557. The page has 12960 - 1260 -
    // 396 = 11304 for them, and all three fit on page one.
    QTest::newRow("groups follow on") << false << QList<int>{1, 1, 1};
}

void tst_ReportPaginator::groupsStartNewPagesAfterTheFirst()
{
    QFETCH(bool, newPageBefore);
    QFETCH(QList<int>, groupPages);

    ReportLayout layout("rptGroups", 11270);
    layout.setTopBottomMargins(1440, 1440);
    layout.addSection(Kind::PageHeader, "PageHeader", 1260).label("Label7", "%p", 10548, 792, 435, 270);
    ReportSection& gh = layout.addSection(Kind::GroupHeader, "ClientDetail_Header", 2400);
    gh.setKeepTogether().setNewPageBefore(newPageBefore);
    gh.field("txtfname", "fname", 1440, 504, 4470, 240);
    layout.addSection(Kind::Detail, "transdetail_Detail", 300).field("txtpayto", "payto", 2556, 0, 1560, 240);
    layout.addSection(Kind::GroupFooter, "ClientDetail_Footer", 519)
        .label("ClearedBalance", QString(), 8388, 0, 1584, 240);
    layout.addSection(Kind::PageFooter, "PageFooter", 396);

    ReportData data;
    for (const char* name : {"Adams", "Baker", "Clark"}) {
        ReportGroup group;
        group.fields = {{"fname", name}};
        group.rows = {{{"payto", QStringLiteral("%1 one").arg(name)}}, {{"payto", QStringLiteral("%1 two").arg(name)}}};
        data.groups.append(group);
    }
    // One caption is set for the section, and it is printed in the footer of each group, which is
    // why three are counted below.
    data.setCaption("ClientDetail_Footer", "ClearedBalance", "$10.00");

    const FixedTextMeasurer measurer;
    const ReportPaginator::Result result = ReportPaginator::paginate(layout, data, measurer);
    QVERIFY2(result.ok(), qPrintable(result.error));
    // The last group's page is also the last page: no empty page may follow its footer.
    QCOMPARE(result.pages.size(), groupPages.last());
    const QStringList names{"Adams", "Baker", "Clark"};
    for (int g = 0; g < 3; ++g) {
        const Page& page = result.pages.at(groupPages.at(g) - 1);
        QVERIFY(textEqual(page, names.at(g)));
        QVERIFY(textEqual(page, names.at(g) + " one"));
        QVERIFY(textEqual(page, names.at(g) + " two"));
        // The page header repeats, numbered.
        QVERIFY(textEqual(page, QString::number(groupPages.at(g))));
    }
    // Summed over the pages, since the three footers may share one page or lie on three.
    int footers = 0;
    for (const Page& page : result.pages)
        footers += countText(page, "$10.00");
    QCOMPARE(footers, 3);
}

void tst_ReportPaginator::growingFieldMakesItsOccurrenceTaller()
{
    ReportLayout layout = listLayout();
    layout.section("Detail")->control("txtName")->growing();
    ReportData data = rows(3);
    // 8.25 points: 99 twips a character, 198 a line; the box is 3060 wide,
    // so 30 characters a line.
    data.rows[1]["Name"] = QString(30, 'a') + " " + QString(30, 'b') + " " + QString(20, 'c');

    const FixedTextMeasurer measurer;
    const ReportPaginator::Result result = ReportPaginator::paginate(layout, data, measurer);
    QVERIFY2(result.ok(), qPrintable(result.error));
    const Page& page = result.pages.first();
    const PageText* grown = nullptr;
    for (const PageText& t : page.texts()) {
        if (t.text.startsWith("aaa"))
            grown = new PageText(t);
    }
    QVERIFY(grown);
    QCOMPARE(grown->text.split('\n').size(), 3);
    QCOMPARE(grown->rect.height(), 3 * 198);
    // Read before the copy is deleted; the checks below measure from this top.
    const int second = grown->rect.top();
    delete grown;
    const QList<PageText> after = textsStarting(page, "row 003");
    QCOMPARE(after.size(), 1);
    // 288 laid out, grown by three lines less the box's 240.
    QCOMPARE(after.first().rect.top() - second, 288 + 3 * 198 - 240);
    // The row's frame line grows with it.
    bool stretched = false;
    // The row is 288 + 594 - 240 = 642 tall, so a frame line must run from its top to 642 below
    // it. Items that are not lines give a null pointer and are skipped.
    for (const PageItem& item : page.items()) {
        if (const auto* line = std::get_if<PageLine>(&item))
            stretched = stretched || (line->from.y() == second && line->to.y() == second + 288 + 3 * 198 - 240);
    }
    QVERIFY(stretched);
    // A field that does not grow is cut at its box.
    QCOMPARE(textsStarting(page, "$05.00").first().rect.height(), 240);
}

void tst_ReportPaginator::keptTogetherOccurrenceStartsTheNextPage_data()
{
    QTest::addColumn<bool>("keepTogether");
    QTest::addColumn<bool>("byTheReport"); // kept together by the report's run, not the layout
    QTest::newRow("kept together") << true << false;
    QTest::newRow("kept together by the report") << true << true;
    QTest::newRow("split between lines") << false << false;
}

void tst_ReportPaginator::keptTogetherOccurrenceStartsTheNextPage()
{
    QFETCH(bool, keepTogether);
    QFETCH(bool, byTheReport);
    ReportLayout layout = listLayout();
    // When the report asks for it, the layout's own setting is switched off, so that only the
    // request in the data can keep the row whole.
    layout.section("Detail")->setKeepTogether(keepTogether && !byTheReport);
    layout.section("Detail")->control("txtName")->growing();
    // After 36 rows the first page has 555 twips to spare; make row 37 three
    // lines tall (642 twips) so that only two of its lines fit.
    ReportData data = rows(40);
    if (byTheReport)
        data.keepTogether("Detail");
    // The texts of 18, 30 and 10 characters cannot share a line of 30, so they wrap into exactly
    // three lines.
    data.rows[36]["Name"] = "first line is here " + QString(30, 'x') + " " + QString(10, 'y');

    const FixedTextMeasurer measurer;
    const ReportPaginator::Result result = ReportPaginator::paginate(layout, data, measurer);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.pages.size(), 2);
    const QList<PageText> first = textsStarting(result.pages.at(0), "row ");
    QCOMPARE(first.size(), 36);
    QStringList pageOne;
    QStringList pageTwo;
    for (const PageText& t : result.pages.at(0).texts())
        pageOne << t.text;
    for (const PageText& t : result.pages.at(1).texts())
        pageTwo << t.text;
    if (keepTogether) {
        QVERIFY(!pageOne.join('\n').contains("first line"));
        QVERIFY(pageTwo.contains("first line is here\n" + QString(30, 'x') + "\n" + QString(10, 'y')));
        // Row 37 prints its replaced name, so the first text beginning with "row " on page two
        // belongs to row 38.
        QCOMPARE(textsStarting(result.pages.at(1), "row ").first().text, "row 038");
        QCOMPARE(textsStarting(result.pages.at(1), "first line").first().rect.top(), 1440 + 1590);
    } else {
        // Two lines end page one; the third starts page two; no line lost.
        QVERIFY2(pageOne.contains("first line is here\n" + QString(30, 'x')), qPrintable(pageOne.join(" / ").right(300)));
        QVERIFY(pageTwo.contains(QString(10, 'y')));
        // The remaining line moves up to where a first row would start, right under the page
        // header, without the offset it had in its row.
        QCOMPARE(textsStarting(result.pages.at(1), QString(10, 'y')).first().rect.top(), 1440 + 1590);
        QCOMPARE(textsStarting(result.pages.at(1), "row ").first().text, "row 038");
        // The amount of that row stays with its first line.
        QCOMPARE(countText(result.pages.at(0), "$05.00"), 37);
    }
    // The page footer keeps its place on both pages.
    for (const Page& page : result.pages)
        QCOMPARE(textEqual(page, "Prepared by : Test & Co")->rect.top(), 15840 - 1440 - 372 + 72);
}

void tst_ReportPaginator::badDataIsRejected_data()
{
    QTest::addColumn<ReportData>("data");
    QTest::addColumn<QString>("error");

    ReportData unknownSection = rows(2);
    unknownSection.setCaption("Section9", "Function1", "$1.00");
    QTest::newRow("unknown section") << unknownSection << "The report layout rptSynthetic has no section Section9";

    ReportData unknownControl = rows(2);
    unknownControl.setCaption("ReportFooter", "Function2", "$1.00");
    QTest::newRow("unknown control")
        << unknownControl << "The report layout rptSynthetic has no control Function2 in section ReportFooter";

    // Section names must match in case, unlike the field names in the rows.
    ReportData wrongCase = rows(2);
    wrongCase.setCaption("reportfooter", "Function1", "$1.00");
    QTest::newRow("section names are exact")
        << wrongCase << "The report layout rptSynthetic has no section reportfooter";

    // The control exists, so the error differs from the one for an unknown control: it says that a
    // shape shows no text.
    ReportData shape = rows(2);
    shape.setCaption("ReportFooter", "Shape4", "$1.00");
    QTest::newRow("a shape has no caption")
        << shape << "The control ReportFooter.Shape4 of the report layout rptSynthetic shows no text";

    ReportData kept = rows(2);
    // Detail is a valid section, so the error shows that the entry after it is checked too.
    kept.keepTogether("Detail");
    kept.keepTogether("GroupHeader");
    QTest::newRow("kept together, unknown section")
        << kept << "The report layout rptSynthetic has no section GroupHeader";

    // The group has fields but no rows; its mere presence is enough for a layout without a group
    // level to be refused.
    ReportData groups = rows(0);
    groups.groups.append(ReportGroup{{{"Name", "x"}}, {}});
    QTest::newRow("groups for a flat layout")
        << groups << "The report layout rptSynthetic has no group level, but the report has groups";

    ReportData missing;
    // Nmae differs from Name by more than case, so the lookup that ignores case does not find it
    // either.
    missing.rows.append({{"Nmae", "x"}, {"Amount", "$1.00"}});
    QTest::newRow("field not in the rows")
        << missing << "The field Name of Detail.txtName is not in the report's rows";
}

void tst_ReportPaginator::badDataIsRejected()
{
    QFETCH(ReportData, data);
    QFETCH(QString, error);
    const ReportLayout layout = listLayout();
    const FixedTextMeasurer measurer;
    const ReportPaginator::Result result = ReportPaginator::paginate(layout, data, measurer);
    QCOMPARE(result.error, error);
    QVERIFY(result.pages.isEmpty());
    // A paginator built directly on bad data is at its end from the start, so a loop on atEnd()
    // makes no page.
    ReportPaginator paginator(layout, data, measurer);
    QVERIFY(paginator.atEnd());
}

void tst_ReportPaginator::fieldsAreFoundWithoutRegardToCase()
{
    ReportData data;
    data.rows.append({{"name", "lower"}, {"AMOUNT", "$1.00"}});
    // The second row spells its keys differently from the first, so the lookup must hold for each
    // row and not only for the spelling met first.
    data.rows.append({{"NAME", "upper"}, {"amount", "$2.00"}});
    const FixedTextMeasurer measurer;
    const ReportPaginator::Result result = ReportPaginator::paginate(listLayout(), data, measurer);
    QVERIFY2(result.ok(), qPrintable(result.error));
    for (const char* text : {"lower", "upper", "$1.00", "$2.00"})
        QVERIFY2(textEqual(result.pages.first(), text), text);
}

void tst_ReportPaginator::markedPageIsLaidOutAgainTheSame()
{
    // Every page from where it started, on another paginator and out of
    // order: rows whose texts run over a page's end, and page numbers.
    ReportLayout layout = listLayout();
    layout.section("Detail")->control("txtName")->growing();
    ReportData data = rows(300);
    for (int i = 0; i < data.rows.size(); i += 7)
        data.rows[i]["Name"] = QString(30, 'a') + " " + QString(30, 'b') + " " + QString(30, 'c') + " "
            + QString(30, 'd') + QStringLiteral(" %1").arg(i);
    const FixedTextMeasurer measurer;
    ReportPaginator paginator(layout, data, measurer);
    QList<ReportPaginator::Mark> marks;
    QList<Page> pages;
    while (!paginator.atEnd()) {
        // The mark is taken before the page is made, because it records where the coming page
        // starts. That way marks.at(p) belongs to pages.at(p).
        marks.append(paginator.mark());
        pages.append(paginator.nextPage());
    }
    QVERIFY(pages.size() > 5);
    // Turns each text into a line with its rectangle, so one QCOMPARE covers both position and
    // content. The text goes in last, since a later arg() would replace any place marker inside
    // it.
    const auto describe = [](const Page& page) {
        QStringList out;
        for (const PageText& t : page.texts())
            out.append(QStringLiteral("%1,%2,%3,%4 %5")
                           .arg(t.rect.left())
                           .arg(t.rect.top())
                           .arg(t.rect.width())
                           .arg(t.rect.height())
                           .arg(t.text));
        return out;
    };
    ReportPaginator again(layout, data, measurer);
    // Going backwards, the state left by the previous page is of no use, so the mark must bring
    // back all that is needed, including a row begun on the page before.
    for (int p = int(pages.size()) - 1; p >= 0; --p) {
        again.resumeAt(marks.at(p));
        const Page page = again.nextPage();
        // The page count comes from the mark: resumed at the third page (p = 2), a single
        // nextPage() gives 3, although this paginator has made other pages before.
        QCOMPARE(again.pagesMade(), p + 1);
        // describe() covers texts only; the item count also notices a line or box that is missing.
        QCOMPARE(page.items().size(), pages.at(p).items().size());
        QCOMPARE(describe(page), describe(pages.at(p)));
    }
    // From the last mark, the report ends with its last page.
    again.resumeAt(marks.last());
    // Marks were taken only while pages remained, so even the last one has a page to give.
    QVERIFY(!again.atEnd());
    again.nextPage();
    QVERIFY(again.atEnd());
}

void tst_ReportPaginator::pagesOneAtATimeEqualAllAtOnce()
{
    const ReportLayout layout = listLayout();
    const ReportData data = rows(250);
    const FixedTextMeasurer measurer;
    const ReportPaginator::Result all = ReportPaginator::paginate(layout, data, measurer);
    ReportPaginator paginator(layout, data, measurer);
    int n = 0;
    while (!paginator.atEnd()) {
        const Page page = paginator.nextPage();
        QVERIFY(n < all.pages.size());
        QCOMPARE(page.items().size(), all.pages.at(n).items().size());
        // n is still the index of this page in the two checks above; raising it here turns it into
        // the number of pages made, 1 after the first.
        QCOMPARE(paginator.pagesMade(), ++n);
    }
    QCOMPARE(n, all.pages.size());
    // Asking past the end is allowed and gives an empty page.
    QVERIFY(paginator.nextPage().isEmpty());
}

void tst_ReportPaginator::sideMarginsCentreTheReportWidth()
{
    ReportLayout layout("rptClientDetail", 11270);
    layout.setTopBottomMargins(1440, 1440);
    // 12240 - 11270 leaves 970, so each side gets 485 although only the top and bottom margins
    // were set.
    QCOMPARE(layout.leftMargin(), (12240 - 11270) / 2);
    QVERIFY(layout.leftMargin() + layout.reportWidth() + layout.rightMargin() <= 12240);
    // The arguments run left, top, right, bottom. Unequal sides would show a swap, and they are
    // kept as given even though 500 + 11270 + 600 is wider than 12240.
    layout.setMargins(500, 1440, 600, 1440);
    QCOMPARE(layout.leftMargin(), 500);
    QCOMPARE(layout.rightMargin(), 600);
}

// Starts a QCoreApplication, so the tests need no display. The moc output is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(tst_ReportPaginator)
#include "tst_ReportPaginator.moc"
