#include <QtTest>

#include "checks/CheckComposition.h"
#include "checks/CheckLayout.h"
#include "checks/CheckSheet.h"
#include "core/CheckData.h"
#include "platform/Currency.h"
#include "pages/FixedTextMeasurer.h"

// The rules that put a check on its layout: the hyphens after the amount in
// words, the layout's size in inches, the print font size, the memo's line
// pitch.
class tst_CheckComposition : public QObject {
    Q_OBJECT

private slots:
    void dashCount_data()
    {
        QTest::addColumn<int>("characters");
        QTest::addColumn<double>("textWidth");
        QTest::addColumn<double>("labelWidth");
        QTest::addColumn<int>("dashes");       // copies 1 and 2
        QTest::addColumn<int>("stubDashes");   // copy 3

        // 46 x 3075 / 3450 / 3 = 13.67
        QTest::newRow("13.67") << 46 << 3450.0 << 6525.0 << 14 << 4;
        // 3 x (W - 100) / 100 / 3 = (W - 100) / 100
        QTest::newRow("12.5 to even") << 3 << 100.0 << 1350.0 << 12 << 2;
        QTest::newRow("13.5 to even") << 3 << 100.0 << 1450.0 << 14 << 4;
        QTest::newRow("0.5 to even") << 3 << 100.0 << 150.0 << 0 << 0;
        QTest::newRow("n = 10") << 3 << 100.0 << 1100.0 << 10 << 10;
        QTest::newRow("n = 11") << 3 << 100.0 << 1200.0 << 11 << 1;
        QTest::newRow("exactly the label's width") << 40 << 6525.0 << 6525.0 << 0 << 0;
        QTest::newRow("wider than the label") << 60 << 7000.0 << 6525.0 << 0 << 0;
        QTest::newRow("empty words") << 0 << 0.0 << 6525.0 << 0 << 0;
        QTest::newRow("words measuring nothing") << 5 << 0.0 << 6525.0 << 0 << 0;
    }

    void dashCount()
    {
        QFETCH(int, characters);
        QFETCH(double, textWidth);
        QFETCH(double, labelWidth);
        QFETCH(int, dashes);
        QFETCH(int, stubDashes);
        const int n = CheckComposition::DashCount(characters, textWidth, labelWidth);
        QCOMPARE(n, dashes);
        QCOMPARE(CheckComposition::StubDashCount(n), stubDashes);
    }

    // The labels of the three copies after UpdateLabels; with the fixed
    // measurer at 8.25 points a character is 99 twips.
    void updateLabelsWritesEveryCopy_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<float>("labelWidth");
        QTest::addColumn<int>("dashes");
        QTest::addColumn<int>("stubDashes");
        // 10 characters, 990 twips: n = 10 x (W - 990) / 990 / 3
        QTest::newRow("n = 10") << "Ten And 00" << float(990 + 297 * 10) << 10 << 10;
        QTest::newRow("n = 11") << "Ten And 00" << float(990 + 297 * 11) << 11 << 1;
        QTest::newRow("n = 14") << "Ten And 00" << float(990 + 297 * 14) << 14 << 4;
        QTest::newRow("wider than the label") << "Ten And 00" << 500.0f << 0 << 0;
        QTest::newRow("empty words") << "" << 6525.0f << 0 << 0;
    }

    void updateLabelsWritesEveryCopy()
    {
        QFETCH(QString, words);
        QFETCH(float, labelWidth);
        QFETCH(int, dashes);
        QFETCH(int, stubDashes);
        CheckLayout layout;
        layout.CreateItemLabels(5);
        layout.SetDefaultCoordinates();
        layout.label(1, CheckLayout::WordsLabel).Width = labelWidth;
        CheckData check;
        check.ChkDate = QDate(2024, 3, 5);
        check.OrderOf = QStringLiteral("John O'Brien");
        check.Amount = *Currency::parse(u"1234.5");
        check.AmountInWords = words;
        check.Memo = QStringLiteral("A\r\n\r\nB");
        const FixedTextMeasurer measurer;
        PageFont font;
        font.pointSize = 8.25;

        // Twice: every run rebuilds the captions, the hyphens never pile up.
        for (int run = 0; run < 2; ++run) {
            CheckComposition::UpdateLabels(layout, check, measurer, font);
            for (int copy = 1; copy <= 3; ++copy) {
                QCOMPARE(layout.label(copy, CheckLayout::DateLabel).Caption, QStringLiteral("3/5/2024"));
                QCOMPARE(layout.label(copy, CheckLayout::PayeeLabel).Caption, QStringLiteral("John O'Brien"));
                QCOMPARE(layout.label(copy, CheckLayout::AmountLabel).Caption, QStringLiteral("1234.50"));
                QVERIFY(layout.label(copy, CheckLayout::AmountLabel).RightAligned);
                QCOMPARE(layout.label(copy, CheckLayout::MemoLabel).Caption, QStringLiteral("A\r\n\r\nB"));
                QCOMPARE(layout.label(copy, CheckLayout::WordsLabel).Caption,
                         words + QString(copy == 3 ? stubDashes : dashes, QLatin1Char('-')));
            }
        }
    }

    // Texts with line breaks (a payee stored by an older book before line
    // boxes kept one line): a one-line item prints on one line, breaks as
    // blanks, one line high, never over the item below it; every break of
    // the memo starts a line of its own.
    void lineBreaksNeverAddLines_data()
    {
        QTest::addColumn<int>("element");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("printed"); // the texts of copy 1, top down
        QTest::newRow("payee over three lines") << int(CheckLayout::PayeeLabel) << "A\r\nB\r\nC"
                                                << QStringList{"A B C"};
        QTest::newRow("payee, a name and address block")
            << int(CheckLayout::PayeeLabel)
            << "Acme Holdings LLC\r\nAttn: Accounts Payable\r\n100 Main Street, Springfield"
            << QStringList{"Acme Holdings LLC Attn: Accounts Payable 100 Main Street, Springfield"};
        QTest::newRow("payee, lone line feeds and a trailing break") << int(CheckLayout::PayeeLabel) << "A\nB\rC\r\n"
                                                                     << QStringList{"A B C "};
        QTest::newRow("memo, every break a line") << int(CheckLayout::MemoLabel) << "Retainer\nFile 17\rRef\r\nEnd"
                                                  << QStringList{"Retainer", "File 17", "Ref", "End"};
    }

    void lineBreaksNeverAddLines()
    {
        QFETCH(int, element);
        QFETCH(QString, caption);
        QFETCH(QStringList, printed);
        CheckLayout layout;
        layout.CreateItemLabels(5);
        layout.SetDefaultCoordinates();
        CheckData check;
        check.ChkDate = QDate(2024, 3, 5);
        check.OrderOf = element == CheckLayout::PayeeLabel ? caption : QStringLiteral("John O'Brien");
        check.Amount = *Currency::parse(u"87.56");
        check.AmountInWords = QStringLiteral("Eighty-Seven And 56/100");
        check.Memo = element == CheckLayout::MemoLabel ? caption : QString();
        const FixedTextMeasurer measurer;
        PageFont editor;
        editor.pointSize = 8.25;
        PageFont print;
        print.family = QStringLiteral("Verdana");
        print.pointSize = 8;
        CheckComposition::UpdateLabels(layout, check, measurer, editor);
        if (element == CheckLayout::PayeeLabel) {
            // The picture shows what prints; a caption that still holds
            // breaks (written by other code) prints the same.
            QCOMPARE(layout.label(1, element).Caption, printed.constFirst());
            layout.label(2, element).Caption = caption;
        }

        const CheckSheet sheet = CheckSheet::compose(layout, measurer, editor, print);
        QVERIFY2(sheet.printable(), qPrintable(sheet.refusal(QStringLiteral("Office"))));
        for (int copy = 1; copy <= 3; ++copy) {
            QStringList texts;
            for (const CheckSheet::Text& text : sheet.texts()) {
                QVERIFY(!text.text.contains(QLatin1Char('\r')) && !text.text.contains(QLatin1Char('\n')));
                if (text.copy == copy && text.element == element) {
                    texts.append(text.text);
                    QCOMPARE(text.paper.height(), measurer.lineHeight([&] {
                        PageFont at = print;
                        at.pointSize = text.pointSize;
                        return at;
                    }()));
                }
            }
            QCOMPARE(texts, printed);
        }
    }

    void layoutSizeAndScaleFactors()
    {
        QCOMPARE(CheckComposition::LayoutInches(9720), 6.75f);
        QCOMPARE(CheckComposition::LayoutInches(7530), 5.23f);
        QCOMPARE(CheckComposition::LayoutInches(14400), 10.0f);
        const float fx = (8.5f * 1440.0f) / (5.23f * 1440.0f);
        const float fy = (11.0f * 1440.0f) / (6.75f * 1440.0f);
        QVERIFY(qAbs(fx - 1.625239f) < 1e-5f);
        QVERIFY(qAbs(fy - 1.629630f) < 1e-5f);
    }

    void printFontSize_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("size");   // 0: not usable
        QTest::newRow("8") << "8" << 8;
        QTest::newRow("12 with blanks") << " 12 " << 12;
        QTest::newRow("10.5 to even") << "10.5" << 10;
        QTest::newRow("11.5 to even") << "11.5" << 12;
        QTest::newRow("blank") << "" << 0;
        QTest::newRow("letters") << "large" << 0;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("negative") << "-4" << 0;
        QTest::newRow("beyond 16 bits") << "40000" << 0;
    }

    void printFontSize()
    {
        QFETCH(QString, setting);
        QFETCH(int, size);
        const std::optional<int> got = CheckComposition::PrintFontSize(setting);
        QCOMPARE(got.value_or(0), size);
    }

    // Two thirds of a line of the editor's font, but on paper never less
    // than one line of the print font.
    void memoLinePitch_data()
    {
        QTest::addColumn<double>("printPoints");
        QTest::addColumn<double>("pitch");   // layout twips
        // Editor font 8.25 pt: a line of 198 twips, two thirds 132.
        QTest::newRow("8 points fit") << 8.0 << 132.0;
        // 12 points: a line of 288 paper twips, 288 / 1.6 = 180 layout twips.
        QTest::newRow("12 points widen the pitch") << 12.0 << 180.0;
    }

    void memoLinePitch()
    {
        QFETCH(double, printPoints);
        QFETCH(double, pitch);
        const FixedTextMeasurer measurer;
        PageFont editor;
        editor.pointSize = 8.25;
        PageFont print;
        print.pointSize = printPoints;
        QCOMPARE(CheckComposition::MemoLinePitch(measurer, editor, print, 1.6), pitch);
    }
};

QTEST_MAIN(tst_CheckComposition)
#include "tst_CheckComposition.moc"
