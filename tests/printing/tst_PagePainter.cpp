/*
 * Checks that a page's texts, lines and boxes come out where the page puts them, by two routes.
 * One prints pages to a temporary PDF and reads the words and their boxes back; the other renders
 * a page to an image and looks at its pixels. Pages measure in twips, 1440 to the inch, while the
 * PDF is read in points, so 20 twips make a point. Line wrapping and the choice of font faces are
 * tested without drawing a page.
 */
#include <QtTest>

#include "pages/FixedTextMeasurer.h"
#include "pages/Page.h"
#include "printing/PageOutput.h"
#include "printing/PagePainter.h"
#include "support/PdfText.h"

#include <QTemporaryDir>

namespace {

// One copy of the pages written to the PDF file `path`.
PageOutput::Target pdfTarget(const QString& path, const QString& documentName)
{
    PageOutput::Target target;
    target.pdfPath = path;
    target.documentName = documentName;
    return target;
}

} // namespace

// Qt Test runs each private slot as a test; one whose name ends in _data fills the table of rows
// for the slot named without it, which then runs once for each row.
class tst_PagePainter : public QObject {
    Q_OBJECT

private slots:
    void wrapBreaksAtSpacesThenInsideWords_data();
    void wrapBreaksAtSpacesThenInsideWords();
    void pdfHasTextsWhereThePagePutsThem();
    void pagesPrintInOrder();
    void renderDrawsBoxesAndFills();
    void layoutFontsAreSetInFacesOfTheirMetrics_data();
    void layoutFontsAreSetInFacesOfTheirMetrics();
    void lineThatFitsItsBoxKeepsItsDescenders_data();
    void lineThatFitsItsBoxKeepsItsDescenders();
};

void tst_PagePainter::wrapBreaksAtSpacesThenInsideWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxChars");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("fits") << "one two" << 10 << QStringList{"one two"};
    QTest::newRow("at a space") << "one two three" << 8 << QStringList{"one two", "three"};
    // A word exactly as wide as the limit stays whole, and the space at the break goes to neither
    // line.
    QTest::newRow("exactly full") << "abcd efgh" << 4 << QStringList{"abcd", "efgh"};
    QTest::newRow("long word") << "abcdefghij" << 4 << QStringList{"abcd", "efgh", "ij"};
    // A carriage return with its line feed is one break; taken as two, it would put an empty line
    // after "first".
    QTest::newRow("own breaks") << "first\r\nsecond\nthird" << 20 << QStringList{"first", "second", "third"};
    // Empty text still gives one line, an empty one, not an empty list.
    QTest::newRow("empty") << "" << 5 << QStringList{""};
}

void tst_PagePainter::wrapBreaksAtSpacesThenInsideWords()
{
    QFETCH(QString, text);
    QFETCH(int, maxChars);
    QFETCH(QStringList, lines);
    const FixedTextMeasurer measurer;   // 10 points: 120 twips a character
    PageFont font;
    font.pointSize = 10;
    // With 8 characters the limit is 960 twips: "one two" takes 840 and fits, "one two three"
    // would take 1560 and is broken.
    QCOMPARE(measurer.wrap(font, text, maxChars * 120), lines);
}

void tst_PagePainter::pdfHasTextsWhereThePagePutsThem()
{
    // The folder and the PDF in it are deleted when this goes out of scope, so the file has to be
    // read back within the test.
    QTemporaryDir dir;
    const QString path = dir.filePath("page.pdf");
    PageFont font;
    font.family = "DejaVu Sans";
    font.pointSize = 12;

    Page page;
    page.addText(1440, 2880, "Alpha", font);
    PageText right;
    // The right edge is at 1440 + 4320 = 5760 twips, which is 288 points in the PDF.
    right.rect = QRect(1440, 4320, 4320, 400);
    right.text = "Righted";
    right.font = font;
    right.alignment = Qt::AlignRight | Qt::AlignTop;
    page.addText(right);
    PageText wrapped = right;
    // 1800 twips are 90 points, too narrow for the whole text at 12 points, so it has to wrap
    // between 72 and 162 points across.
    wrapped.rect = QRect(1440, 5760, 1800, 2000);
    wrapped.text = "one two three four five six";
    wrapped.alignment = Qt::AlignLeft | Qt::AlignTop;
    wrapped.wrap = true;
    page.addText(wrapped);
    page.addLine({QPoint(1440, 7200), QPoint(10800, 7200), 20});

    const PageOutput::Result result = PageOutput::printPages({page}, pdfTarget(path, QStringLiteral("page")));
    QVERIFY2(result.ok, qPrintable(result.error));

    const PdfText pdf = PdfText::read(path);
    QVERIFY2(pdf.pageCount() == 1, qPrintable(pdf.error()));
    // US Letter, 8.5 by 11 inches at 72 points each: the size of a Page made without one.
    QCOMPARE(pdf.pageSize(), QSizeF(612, 792));

    const auto* alpha = pdf.find("Alpha");
    // A failed check returns from the test here, before the null pointer is used below.
    QVERIFY(alpha);
    QVERIFY2(qAbs(alpha->box.left() - 72.0) <= 1.0, qPrintable(QString::number(alpha->box.left())));
    QVERIFY2(qAbs(alpha->box.top() - 144.0) <= 1.0, qPrintable(QString::number(alpha->box.top())));

    const auto* righted = pdf.find("Righted");
    QVERIFY(righted);
    QVERIFY2(qAbs(righted->box.right() - 288.0) <= 1.0, qPrintable(QString::number(righted->box.right())));

    // The wrapped words go down in lines that start at the box's left.
    const auto* one = pdf.find("one");
    const auto* six = pdf.find("six");
    QVERIFY(one && six);
    QVERIFY(qAbs(one->box.left() - 72.0) <= 1.0);
    // Two words on one line have about the same top; more than 10 points apart, "six" must stand
    // on a later line of this 12-point text.
    QVERIFY(six->box.top() > one->box.top() + 10);
    for (const auto& word : pdf.words()) {
        // The box starts at 5760 twips, or 288 points, and the ruled line lies at 360. This range
        // leaves out "Alpha" at 144 and "Righted" at 216, which keep to other edges.
        if (word.box.top() >= 288 && word.box.top() < 360)
            QVERIFY2(word.box.right() <= 72 + 90 + 1, qPrintable(word.text));
    }
}

void tst_PagePainter::pagesPrintInOrder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("three.pdf");
    QList<Page> pages;
    for (int i = 1; i <= 3; ++i) {
        Page page;
        page.addText(720, 720, QStringLiteral("Page%1").arg(i), PageFont());
        pages << page;
    }
    QVERIFY(PageOutput::printPages(pages, pdfTarget(path, QStringLiteral("three"))).ok);
    const PdfText pdf = PdfText::read(path);
    QCOMPARE(pdf.pageCount(), 3);
    // The whole text of a page is compared, so a page out of order fails, and so does one that
    // carries another's text as well.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(pdf.pageText(i), QStringLiteral("Page%1").arg(i + 1));
}

void tst_PagePainter::renderDrawsBoxesAndFills()
{
    Page page;
    page.addBox({QRect(1440, 1440, 1440, 1440), 0, QColor(192, 192, 192)});
    // The default QColor is invalid and stands for no fill, so the page's white must show inside
    // the border.
    page.addBox({QRect(4320, 1440, 1440, 1440), 30, QColor()});
    // At 96 dots to the inch a dot is 15 twips: the filled box covers 96 to 192 each way, the
    // empty one starts at 4320 / 15 = 288 across, and its 30-twip border is two dots wide.
    const QImage image = PagePainter::render(page, 96);
    QCOMPARE(image.size(), QSize(816, 1056));
    QCOMPARE(QColor(image.pixel(144, 144)), QColor(192, 192, 192));   // inside the fill
    QCOMPARE(QColor(image.pixel(340, 144)), QColor(Qt::white));       // inside the empty box
    // Dark rather than exactly black, which leaves room for smoothing where the border's edge
    // falls between dots.
    QVERIFY(qGray(image.pixel(288, 144)) < 128);                      // on its left border
    QCOMPARE(QColor(image.pixel(10, 10)), QColor(Qt::white));
}

void tst_PagePainter::layoutFontsAreSetInFacesOfTheirMetrics_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("face");
    QTest::newRow("Arial") << "Arial" << false << "Liberation Sans";
    QTest::newRow("Arial bold") << "Arial" << true << "Liberation Sans";
    QTest::newRow("Times New Roman") << "Times New Roman" << false << "Liberation Serif";
    QTest::newRow("Courier New") << "Courier New" << false << "Liberation Mono";
    QTest::newRow("Verdana") << "Verdana" << false << "DejaVu Sans";
    // A family that needs no replacement keeps its own name.
    QTest::newRow("a face of its own") << "DejaVu Sans" << false << "DejaVu Sans";
}

void tst_PagePainter::layoutFontsAreSetInFacesOfTheirMetrics()
{
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QFETCH(QString, face);
    PageFont font;
    font.family = family;
    font.pointSize = 12;
    font.bold = bold;
    QCOMPARE(PageFont::faceFor(family), face);
    // QFontInfo tells which font Qt really found, where QFont would repeat the family asked for; a
    // face that is not installed shows up here as its substitute.
    const QFontInfo shown(font.toQFont());
    QVERIFY2(shown.family() == face, qPrintable(shown.family() + " is installed in place of " + face));
    QCOMPARE(shown.bold(), bold);
    QCOMPARE(QFontInfo(PageOutput::pageFont(family, 12)).family(), face);
}

void tst_PagePainter::lineThatFitsItsBoxKeepsItsDescenders_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    // Box height in twips, close to the height of the line itself: 285 is 14.25 points for
    // 12-point text, 210 is 10.5 points for 8.25.
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("align");
    const int centre = Qt::AlignHCenter;
    const int left = Qt::AlignLeft;
    const int right = Qt::AlignRight;
    QTest::newRow("summary title") << "All Clients Summary"
                                   << "Arial" << 12.0 << true << 285 << centre;
    QTest::newRow("debit list title") << "Transaction List (Debit) Report"
                                      << "Arial" << 12.0 << true << 285 << centre;
    QTest::newRow("deposits title") << "All Cleared & Non Cleared Checks/ Deposits Detail"
                                    << "Arial" << 12.0 << true << 285 << centre;
    QTest::newRow("a bold heading") << "Pay To"
                                    << "Arial" << 8.25 << true << 210 << left;
    QTest::newRow("a Verdana row") << "Bank of Springfield, Repayment"
                                   << "Verdana" << 8.25 << false << 216 << left;
    // The dollar sign reaches below the baseline here, as the letters y and p do in other rows.
    QTest::newRow("a right-aligned amount") << "$-1234.50"
                                            << "Verdana" << 8.25 << false << 240 << right;
}

void tst_PagePainter::lineThatFitsItsBoxKeepsItsDescenders()
{
    // Drawn in a box of the layouts' height, a line prints exactly as it
    // does with no box at all: nothing of it is cut off.
    QFETCH(QString, text);
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(int, height);
    QFETCH(int, align);
    PageFont font;
    font.family = family;
    font.pointSize = points;
    font.bold = bold;

    PageText boxed;
    boxed.rect = QRect(1440, 1440, 6000, height);
    boxed.text = text;
    boxed.font = font;
    boxed.alignment = Qt::Alignment(align) | Qt::AlignTop;
    // A small page: the box and room below it.
    Page inBox(8000, 2 * 1440 + 3 * height);
    inBox.addText(boxed);
    PageText free = boxed;
    // Both texts are aligned to the top, so a taller box leaves the line where it was and changes
    // just where it may be cut off.
    free.rect.setHeight(3 * height);
    // Both pages must be of one size, as images of different sizes never compare equal.
    Page unbounded(inBox.width(), inBox.height());
    unbounded.addText(free);

    // Searches rows from the bottom up and gives the first with a pixel darker than 160, or -1 for
    // a blank image. Reading a row as QRgb needs an image of 32 bits a pixel.
    const auto lowestInk = [](const QImage& image) {
        for (int y = image.height() - 1; y >= 0; --y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(line[x]) < 160)
                    return y;
            }
        }
        return -1;
    };
    const QImage boxedImage = PagePainter::render(inBox, 600);
    const QImage freeImage = PagePainter::render(unbounded, 600);
    const int bottom = lowestInk(freeImage);
    // Also stops at -1: two blank images would otherwise pass as equal.
    QVERIFY(bottom > 0);
    QCOMPARE(lowestInk(boxedImage), bottom);
    // The box's bottom in dots at 600 to the inch: for a height of 285, 1725 * 600 / 1440 gives
    // 718 in whole numbers.
    QVERIFY2(bottom <= (1440 + height) * 600 / 1440, "the line reaches below its box");
    // The lowest row alone would miss a cut at the sides or top, so every pixel is compared too.
    QCOMPARE(boxedImage, freeImage);
}

// Makes a main function with the Qt application object that fonts and painting need.
QTEST_MAIN(tst_PagePainter)
#include "tst_PagePainter.moc"
