#include <QtTest>

#include "support/PdfText.h"
#include "printing/FixedTextMeasurer.h"
#include "printing/Page.h"
#include "printing/PagePainter.h"

#include <QTemporaryDir>

class tst_PagePainter : public QObject {
    Q_OBJECT

private slots:
    void wrapBreaksAtSpacesThenInsideWords_data();
    void wrapBreaksAtSpacesThenInsideWords();
    void pdfHasTextsWhereThePagePutsThem();
    void pagesPrintInOrder();
    void renderDrawsBoxesAndFills();
};

void tst_PagePainter::wrapBreaksAtSpacesThenInsideWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxChars");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("fits") << "one two" << 10 << QStringList{"one two"};
    QTest::newRow("at a space") << "one two three" << 8 << QStringList{"one two", "three"};
    QTest::newRow("exactly full") << "abcd efgh" << 4 << QStringList{"abcd", "efgh"};
    QTest::newRow("long word") << "abcdefghij" << 4 << QStringList{"abcd", "efgh", "ij"};
    QTest::newRow("own breaks") << "first\r\nsecond\nthird" << 20 << QStringList{"first", "second", "third"};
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
    QCOMPARE(measurer.wrap(font, text, maxChars * 120), lines);
}

void tst_PagePainter::pdfHasTextsWhereThePagePutsThem()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("page.pdf");
    PageFont font;
    font.family = "DejaVu Sans";
    font.pointSize = 12;

    Page page;
    page.addText(1440, 2880, "Alpha", font);
    PageText right;
    right.rect = QRect(1440, 4320, 4320, 400);
    right.text = "Righted";
    right.font = font;
    right.alignment = Qt::AlignRight | Qt::AlignTop;
    page.addText(right);
    PageText wrapped = right;
    wrapped.rect = QRect(1440, 5760, 1800, 2000);
    wrapped.text = "one two three four five six";
    wrapped.alignment = Qt::AlignLeft | Qt::AlignTop;
    wrapped.wrap = true;
    page.addText(wrapped);
    page.addLine({QPoint(1440, 7200), QPoint(10800, 7200), 20});

    const PageOutput::Result result = PagePainter::print({page}, {QString(), path, 1, "page"});
    QVERIFY2(result.ok, qPrintable(result.error));

    const PdfText pdf = PdfText::read(path);
    QVERIFY2(pdf.pageCount() == 1, qPrintable(pdf.error()));
    QCOMPARE(pdf.pageSize(), QSizeF(612, 792));

    const auto* alpha = pdf.find("Alpha");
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
    QVERIFY(six->box.top() > one->box.top() + 10);
    for (const auto& word : pdf.words()) {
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
    QVERIFY(PagePainter::print(pages, {QString(), path, 1, "three"}).ok);
    const PdfText pdf = PdfText::read(path);
    QCOMPARE(pdf.pageCount(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(pdf.pageText(i), QStringLiteral("Page%1").arg(i + 1));
}

void tst_PagePainter::renderDrawsBoxesAndFills()
{
    Page page;
    page.addBox({QRect(1440, 1440, 1440, 1440), 0, QColor(192, 192, 192)});
    page.addBox({QRect(4320, 1440, 1440, 1440), 30, QColor()});
    const QImage image = PagePainter::render(page, 96);
    QCOMPARE(image.size(), QSize(816, 1056));
    QCOMPARE(QColor(image.pixel(144, 144)), QColor(192, 192, 192));   // inside the fill
    QCOMPARE(QColor(image.pixel(340, 144)), QColor(Qt::white));       // inside the empty box
    QVERIFY(qGray(image.pixel(288, 144)) < 128);                      // on its left border
    QCOMPARE(QColor(image.pixel(10, 10)), QColor(Qt::white));
}

QTEST_MAIN(tst_PagePainter)
#include "tst_PagePainter.moc"
