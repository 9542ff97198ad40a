/*
 * Checks how CheckSheet::compose turns a layout with captions into sized texts, or into problems
 * that make the page unprintable. Each compose test prepares a layout, changes captions or places,
 * composes it, and reads the outcome back through texts(), problemsOf() and refusal(). The search
 * for a size is also tried alone through fittedPointSize, with plain numbers in place of a font.
 * The expected sizes follow from the fixed character width, the built-in positions and the paper
 * scale, so a change to one of these moves the limits in the data rows.
 */
#include <QtTest>

#include <cmath>
#include <limits>

#include "checks/CheckLayout.h"
#include "checks/CheckSheet.h"
#include "pages/FixedTextMeasurer.h"

// The printed page of a check before it is printed: each text in the size
// it fits its place in, and the reasons a page is refused. With the fixed
// measurer a character is 12 twips a point wide and a line 24 twips a point
// high; the built-in payee label is 5085 x 1.625239 = 8264 paper twips wide.
class tst_CheckSheet : public QObject {
    Q_OBJECT

    FixedTextMeasurer m_measurer;

    static PageFont font(double points)
    {
        PageFont f;
        f.family = QStringLiteral("Verdana");
        f.pointSize = points;
        return f;
    }

    // The built-in layout with a check on it.
    static CheckLayout builtIn(const QString& payee, const QString& words = QStringLiteral("One Hundred And 00/100"),
                               const QString& memo = QString())
    {
        // Labels are created before they are given places and captions. The captions are the same
        // on the check and both stubs, so a caption that does not fit is reported three times,
        // once for each copy.
        CheckLayout layout;
        layout.CreateItemLabels(CheckLayout::ItemLabels);
        layout.SetDefaultCoordinates();
        for (int copy = 1; copy <= CheckLayout::Copies; ++copy) {
            layout.label(copy, CheckLayout::DateLabel).Caption = QStringLiteral("3/5/2024");
            layout.label(copy, CheckLayout::PayeeLabel).Caption = payee;
            layout.label(copy, CheckLayout::WordsLabel).Caption = words;
            layout.label(copy, CheckLayout::AmountLabel).Caption = QStringLiteral("100.00");
            layout.label(copy, CheckLayout::MemoLabel).Caption = memo;
        }
        return layout;
    }

    // The pointers lead into the sheet's own texts, so the sheet must outlive the returned list.
    // They keep the sheet's order, in which the check's text comes before those of the stubs.
    static QList<const CheckSheet::Text*> textsOf(const CheckSheet& sheet, int element)
    {
        QList<const CheckSheet::Text*> found;
        for (const CheckSheet::Text& t : sheet.texts())
            if (t.element == element)
                found.append(&t);
        return found;
    }

private slots:
    void fittedPointSize_data()
    {
        QTest::addColumn<double>("preferred");
        QTest::addColumn<double>("available");
        QTest::addColumn<double>("fitted"); // 0: none
        // 10 characters, 12 twips a point each: 120 twips a point.
        QTest::newRow("fits as it is") << 8.0 << 960.0 << 8.0;
        // At 8 points the text needs 960 twips, one more than there is; at 7 points it needs 840
        // and fits.
        QTest::newRow("one point smaller") << 8.0 << 959.0 << 7.0;
        QTest::newRow("down to the floor") << 8.0 << 720.0 << 6.0;
        // The floor itself may still be used: 6 points need 720 twips, which the row above just
        // has and this one misses by one.
        QTest::newRow("not even at the floor") << 8.0 << 719.0 << 0.0;
        // 8.25 points need 990 twips. The next size tried is 8, not 7.25, and its 960 twips fit
        // into 980.
        QTest::newRow("a fraction first, then whole points") << 8.25 << 980.0 << 8.0;
        // The floor stops the shrinking but does not refuse or enlarge a smaller preferred size: 5
        // points need 600 twips and stay 5.
        QTest::newRow("smaller than the floor to begin with") << 5.0 << 600.0 << 5.0;
        QTest::newRow("no room") << 8.0 << 0.0 << 0.0;
        // A comparison with NaN is false, so a test for "wider than the room" alone would take any
        // text as fitting. The answer must be no size.
        QTest::newRow("no number") << 8.0 << std::numeric_limits<double>::quiet_NaN() << 0.0;
    }

    void fittedPointSize()
    {
        QFETCH(double, preferred);
        QFETCH(double, available);
        QFETCH(double, fitted);
        // The callback stands for the measuring of ten characters at a given size. An empty result
        // becomes 0 for the comparison, which cannot be mistaken for a size in these rows.
        const std::optional<double> size = CheckSheet::fittedPointSize(
            preferred, CheckSheet::ReadableFloorPoints, available, [](double points) { return 10 * 12 * points; });
        QCOMPARE(size.value_or(0), fitted);
    }

    // A payee shrinks a point at a time down to 6 points to fit its label.
    void payeeShrinksToItsLabel_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("points"); // 0: refused
        // 86 characters at 8 points take 86 x 96 = 8256 of the 8264 twips. One more makes 8352, so
        // the next row drops to 7 points, where 87 x 84 = 7308.
        QTest::newRow("86 characters at 8 points") << 86 << 8;
        QTest::newRow("87 characters at 7 points") << 87 << 7;
        // The last length that fits at the floor: 114 x 72 = 8208 twips, while 115 x 72 = 8280 is
        // too wide.
        QTest::newRow("114 characters at 6 points") << 114 << 6;
        QTest::newRow("115 characters refused") << 115 << 0;
        QTest::newRow("255 characters refused") << 255 << 0;
    }

    void payeeShrinksToItsLabel()
    {
        QFETCH(int, length);
        QFETCH(int, points);
        // The size of the second font is the one the captions start from; the 8 points expected
        // below come from it.
        const CheckSheet sheet =
            CheckSheet::compose(builtIn(QString(length, QLatin1Char('W'))), m_measurer, font(8.25), font(8));
        const QList<const CheckSheet::Text*> payees = textsOf(sheet, CheckLayout::PayeeLabel);
        if (points == 0) {
            QVERIFY(!sheet.printable());
            QVERIFY(payees.isEmpty());
            // Each copy has a problem of its own, and problemsOf() picks those of one copy and
            // element. The refusal message merges the three equal ones into a single line that
            // names the copies.
            QCOMPARE(sheet.problems().size(), 3);
            QCOMPARE(sheet.problemsOf(2, CheckLayout::PayeeLabel),
                     QStringList{"The Pay To is too long for its place, even in 6-point type."});
            QCOMPARE(sheet.refusal(QStringLiteral("Office")),
                     QStringLiteral("The check was not printed with the layout \"Office\":\r\n"
                                    "- The Pay To is too long for its place, even in 6-point type on the check and "
                                    "both stubs.\r\n"
                                    "Shorten the text, or place the items apart and on the page in the Check Editor."));
            return;
        }
        QVERIFY(sheet.printable());
        QCOMPARE(payees.size(), 3);
        for (const CheckSheet::Text* t : payees) {
            QCOMPARE(t->pointSize, points);
            // The label's left edge and width are scaled from layout twips to paper twips; 0.01
            // allows for rounding.
            QVERIFY(t->paper.right() <= 900 * 1.625239 + 5085 * 1.625239 + 0.01);
        }
        // Only the payee shrank.
        QCOMPARE(textsOf(sheet, CheckLayout::AmountLabel).at(0)->pointSize, 8);
    }

    // The amount in words gives up hyphens of its tail before it shrinks.
    void wordsGiveUpHyphensFirst()
    {
        // Labels 6525 wide: 10604 paper twips; at 20 points 240 a character:
        // 44 fit, at 18 points 49.
        const QString words = QStringLiteral("One Thousand Two Hundred Thirty-Four And 50/100"); // 47
        // With its six hyphens the text has 53 characters. Even without them its 47 need 11280
        // twips at 20 points and 10716 at 19, both over 10604. At 18 points 49 characters take
        // 10584, so two hyphens stay and four go.
        const CheckSheet sheet = CheckSheet::compose(builtIn(QStringLiteral("John"), words + QStringLiteral("------")),
                                                     m_measurer, font(8.25), font(20));
        QVERIFY(sheet.printable());
        const QList<const CheckSheet::Text*> lines = textsOf(sheet, CheckLayout::WordsLabel);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0)->pointSize, 18);
        QCOMPARE(lines.at(0)->text, words + QStringLiteral("--"));
        // The size is found for each text by itself: the shorter date keeps the full 20 points.
        QCOMPARE(textsOf(sheet, CheckLayout::DateLabel).at(0)->pointSize, 20);
    }

    void faults_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("problems"); // of copy 2's date, or of the label named
        QTest::addColumn<QString>("refusal");      // a part of the message
        // 1e30 is still a finite float, so these rows try a position that is a valid number but
        // far outside a page.
        QTest::newRow("left 1e30") << "date left 1e30" << QStringList{"The Date lies off the page."}
                                   << "The Date lies off the page on the check and both stubs.";
        QTest::newRow("top 1e30") << "date top 1e30" << QStringList{"The Date lies off the page."}
                                  << "The Date lies off the page on the check and both stubs.";
        QTest::newRow("left -1e30") << "date left -1e30" << QStringList{"The Date lies off the page."}
                                    << "off the page";
        QTest::newRow("left not a number")
            << "date left nan" << QStringList{"The Date lies off the page."} << "off the page";
        QTest::newRow("top at the foot of the page")
            << "date top 9700" << QStringList{"The Date lies off the page."} << "off the page";
        // The date still starts on the page, so the fault is its length and not its place: its 8
        // characters need 8 x 72 = 576 twips even at 6 points.
        QTest::newRow("right edge of the page")
            << "date left 7400" << QStringList{"The Date is too long for its place, even in 6-point type."}
            << "too long";
        // Only one copy is at fault here, so the message names that stub instead of the check and
        // both stubs.
        QTest::newRow("no place on one stub")
            << "date of stub 1 unplaced" << QStringList{"The Date has no place in the layout."}
            << "- The Date has no place in the layout on the first stub.";
        // The payee's 60 characters at 8 points take 5760 paper twips, about 3544 in the layout.
        // From its left edge at 900 it ends near 4444, past the amount that was moved to 3000.
        QTest::newRow("payee runs into the amount")
            << "payee under the amount" << QStringList{"The Pay To runs into the Amount."}
            << "- The Pay To runs into the Amount on the check and both stubs.";
        // When the two texts belong to different copies, the problem names the copy of each;
        // within one copy it names only the items.
        QTest::newRow("memo of the check runs into the stub")
            << "memo down into the stub" << QStringList{"The Memo of the check runs into the Date of the first stub."}
            << "- The Memo of the check runs into the Date of the first stub.";
    }

    void faults()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, problems);
        QFETCH(QString, refusal);
        // 60 characters fit the payee label without shrinking, so the payee fails only by running
        // into the amount. The memo has two lines because its second one is needed for the last
        // row.
        CheckLayout layout = builtIn(QString(60, QLatin1Char('W')), QStringLiteral("One Hundred And 00/100"),
                                     QStringLiteral("line one\r\nline two"));
        int copy = 2;
        int element = CheckLayout::DateLabel;
        // These changes are made on all three copies, which is why their messages can speak of the
        // check and both stubs. Two further changes, after the loop, touch one copy only.
        for (int c = 1; c <= 3; ++c) {
            CheckLabel& date = layout.label(c, CheckLayout::DateLabel);
            if (change == "date left 1e30")
                date.Left = 1e30f;
            else if (change == "date top 1e30")
                date.Top = 1e30f;
            else if (change == "date left -1e30")
                date.Left = -1e30f;
            else if (change == "date left nan")
                date.Left = std::numeric_limits<float>::quiet_NaN();
            else if (change == "date top 9700")
                date.Top = 9700;
            else if (change == "date left 7400")
                date.Left = 7400;
            else if (change == "payee under the amount")
                layout.label(c, CheckLayout::AmountLabel).Left = 3000;
        }
        if (change == "date of stub 1 unplaced")
            layout.label(2, CheckLayout::DateLabel).Placed = false;
        if (change == "payee under the amount")
            element = CheckLayout::PayeeLabel;
        if (change == "memo down into the stub") {
            // Under the stub's date: the memo's second line lands on it.
            layout.label(1, CheckLayout::MemoLabel).Left = 6120;
            // 3640 is the top of the first stub's date: 600 on the check plus the 3040 between the
            // check and that stub. The memo starts 160 above it.
            layout.label(1, CheckLayout::MemoLabel).Top = 3640 - 160;
            copy = 1;
            element = CheckLayout::MemoLabel;
        }
        const CheckSheet sheet = CheckSheet::compose(layout, m_measurer, font(8.25), font(8));
        QVERIFY(!sheet.printable());
        QCOMPARE(sheet.problemsOf(copy, element), problems);
        const QString message = sheet.refusal(QStringLiteral("Office"));
        QVERIFY2(message.contains(refusal), qPrintable(message));
        QVERIFY(message.startsWith(QStringLiteral("The check was not printed with the layout \"Office\":")));
        // Nothing is placed where it was refused (texts that run into each
        // other both have their place: the page as a whole is refused).
        if (!problems.first().contains(QLatin1String("runs into")))
            for (const CheckSheet::Text& t : sheet.texts())
                QVERIFY(!(t.copy == copy && t.element == element));
    }

    // A layout that loaded no positions: every label at the pattern's place.
    void layoutWithoutPositions()
    {
        // SetDefaultCoordinates is left out on purpose: labels exist and one has a caption, but
        // none was given a place.
        CheckLayout layout;
        layout.CreateItemLabels(CheckLayout::ItemLabels);
        for (int copy = 1; copy <= 3; ++copy)
            layout.label(copy, CheckLayout::PayeeLabel).Caption = QStringLiteral("John O'Brien");
        const CheckSheet sheet = CheckSheet::compose(layout, m_measurer, font(8.25), font(8));
        QVERIFY(sheet.nothingPlaced());
        QVERIFY(!sheet.printable());
        QVERIFY(sheet.texts().isEmpty());
        // A layout with no places at all gets a message of its own, in place of a list that
        // repeats "has no place" for the items.
        QCOMPARE(sheet.refusal(QStringLiteral("Office")),
                 QStringLiteral("The check was not printed: the layout \"Office\" holds no positions for the items of "
                                "a check.\r\nChoose another layout, or open this one with Edit, place its items and "
                                "save it."));
    }

    // Blank texts print nothing and need no place; the built-in layout with
    // a check on it prints as it always did.
    void builtInLayoutPrintsEverything()
    {
        CheckLayout layout = builtIn(QStringLiteral("John O'Brien"), QStringLiteral("One Hundred And 00/100---"),
                                     QStringLiteral("A\r\n\r\nB\r\n"));
        // The blank caption is what makes the missing place harmless; a date with text and no
        // place is refused in faults().
        layout.label(3, CheckLayout::PayeeLabel).Caption = QStringLiteral("  ");
        layout.label(3, CheckLayout::PayeeLabel).Placed = false;
        const CheckSheet sheet = CheckSheet::compose(layout, m_measurer, font(8.25), font(8));
        QVERIFY2(sheet.printable(), qPrintable(sheet.refusal(QString())));
        QStringList order;
        for (const CheckSheet::Text& t : sheet.texts()) {
            order.append(QStringLiteral("%1.%2 %3").arg(t.copy).arg(t.element).arg(t.text));
            QCOMPARE(t.pointSize, 8);
        }
        // Texts are ordered by element, then by line within the element, then by copy, so the
        // memo's A comes on all copies before its B. The empty memo lines and the third copy's
        // blank payee leave no entry.
        QCOMPARE(order,
                 (QStringList{"1.1 3/5/2024", "2.1 3/5/2024", "3.1 3/5/2024", "1.2 John O'Brien", "2.2 John O'Brien",
                              "1.3 One Hundred And 00/100---", "2.3 One Hundred And 00/100---",
                              "3.3 One Hundred And 00/100---", "1.4 100.00", "2.4 100.00", "3.4 100.00", "1.5 A",
                              "2.5 A", "3.5 A", "1.5 B", "2.5 B", "3.5 B"}));
        // Texts start at their labels' places, as given to the engine.
        QCOMPARE(sheet.texts().at(0).left, 6120.0f);
        // left and top stay in the unscaled twips of the layout, unlike the paper rectangle
        // checked in payeeShrinksToItsLabel.
        QCOMPARE(sheet.texts().at(0).top, 600.0f);
    }
};

QTEST_GUILESS_MAIN(tst_CheckSheet)
#include "tst_CheckSheet.moc"
