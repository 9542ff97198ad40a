/*
 * Drives LayoutEditing through the calls a check editor would make and compares the layout and the
 * four coordinate boxes afterwards. The editing object works on a layout and a list of box texts
 * that the test owns, so a test types by writing into boxes and then calls validateBox or spin. An
 * accepted change is made to the check, and the stubs take the same place 3040 and 6170 twips
 * further down. Calls have an order: an item is pressed or chosen before it can be placed, and a
 * drop needs a press before it.
 */
#include <QtTest>

#include "checks/CheckLayout.h"
#include "checks/LayoutEditing.h"

// The placing rules of the check editor, driven without a window: presses,
// drops, the coordinate boxes and the spinner.
class tst_LayoutEditing : public QObject {
    Q_OBJECT

    struct Editing {
        CheckLayout layout;
        // The boxes hold left, top, height and width in this order. place() returns the same
        // order, so one box number serves for both.
        QStringList boxes{"0", "0", "0", "0"};
        // Declared after layout and boxes because it is built from them and goes on using them:
        // later changes to e.boxes are seen by it, and its own changes show up in both.
        LayoutEditing editing{layout, boxes};
        Editing()
        {
            layout.CreateItemLabels(CheckLayout::ItemLabels);
            layout.SetDefaultCoordinates();
        }
        QList<float> place(int copy, int element) const
        {
            const CheckLabel& l = layout.label(copy, element);
            return {l.Left, l.Top, l.Height, l.Width};
        }
    };

private slots:
    void dragMovesTheCheckAndItsStubs_data()
    {
        QTest::addColumn<int>("element");
        QTest::addColumn<float>("dx");
        QTest::addColumn<float>("dy");
        QTest::newRow("date +300 +150") << 1 << 300.0f << 150.0f;
        QTest::newRow("payee -45 +30") << 2 << -45.0f << 30.0f;
        QTest::newRow("memo +300 +150") << 5 << 300.0f << 150.0f;
        // The expected place is the plain sum, with no stop at an edge. A negative left that is
        // typed into a box is refused instead, see coordinateBoxes.
        QTest::newRow("words off the left edge") << 3 << -600.0f << 0.0f;
    }

    void dragMovesTheCheckAndItsStubs()
    {
        QFETCH(int, element);
        QFETCH(float, dx);
        QFETCH(float, dy);
        Editing e;
        const QList<float> before = e.place(1, element);
        // Pressed 40 twips in from its left, 30 down; dropped on the picture
        // where that point moved to.
        e.editing.pressCheckLabel(element, 40, 30);
        QCOMPARE(e.editing.SelectedItem(), element);
        QVERIFY(e.editing.isRed(element));
        // Compares with a label that was not pressed: the date, or the payee when the date itself
        // is dragged.
        QVERIFY(!e.editing.isRed(element == 1 ? 2 : 1));
        QVERIFY(e.editing.dropOnPicture(before[0] + 40 + dx, before[1] + 30 + dy));

        QCOMPARE(e.place(1, element), (QList<float>{before[0] + dx, before[1] + dy, before[2], before[3]}));
        // The stubs are set from the check's new place, at fixed distances below it. They are not
        // shifted by dx and dy from where they stood.
        QCOMPARE(e.place(2, element), (QList<float>{before[0] + dx, before[1] + dy + 3040, before[2], before[3]}));
        QCOMPARE(e.place(3, element), (QList<float>{before[0] + dx, before[1] + dy + 6170, before[2], before[3]}));
        QCOMPARE(e.boxes, (QStringList{LayoutEditing::boxText(before[0] + dx), LayoutEditing::boxText(before[1] + dy),
                                       LayoutEditing::boxText(before[2]), LayoutEditing::boxText(before[3])}));
        // 0 means that no drag is going on; the drop has ended it.
        QCOMPARE(e.editing.dragging(), 0);
    }

    void dropOnAnotherCheckLabelPlacesTheDraggedOne()
    {
        Editing e;
        const QList<float> amount = e.place(1, 4);
        e.editing.pressCheckLabel(1, 10, 10);
        // Over the amount label, 100 twips in and 20 down.
        QVERIFY(e.editing.dropOnCheckLabel(4, 100, 20));
        // The point given is relative to the label under the mouse, so its place is added first.
        // Then the 10 twips between the dragged label's corner and the point where it was pressed
        // are taken off.
        QCOMPARE(e.place(1, 1)[0], amount[0] + 100 - 10);
        QCOMPARE(e.place(1, 1)[1], amount[1] + 20 - 10);
        QCOMPARE(e.place(1, 4), amount); // the target stays
        QCOMPARE(e.place(3, 1)[1], amount[1] + 10 + 6170);
    }

    void dropElsewhereMovesNothing()
    {
        Editing e;
        // A full copy of the layout, so that later changes to e.layout cannot reach the values
        // compared with.
        const CheckLayout before = e.layout;
        e.editing.pressCheckLabel(2, 10, 10);
        e.editing.dropElsewhere(); // a stub's label, outside the picture
        for (int copy = 1; copy <= 3; ++copy)
            for (int element = 1; element <= 5; ++element)
                QCOMPARE(e.layout.label(copy, element), before.label(copy, element));
        // No drag left to drop.
        QVERIFY(!e.editing.dropOnPicture(100, 100));
        QCOMPARE(e.layout.label(1, 2), before.label(1, 2));
    }

    void pressingAStubShowsItOnly()
    {
        Editing e;
        // chooseItem counts from 0, while elements and SelectedItem() count from 1: item 2 is
        // element 3.
        e.editing.chooseItem(2); // amount in words
        e.editing.pressStubLabel(3, 5);
        // The boxes show the stub's own place. Its built-in top is 8120, not 1920 + 6170 = 8090,
        // so the fixed distance takes hold only once the item is placed.
        QCOMPARE(e.boxes, (QStringList{"660", "8120", "800", "2805"}));
        // The words chosen before remain the selected item although the boxes now show the memo of
        // a stub.
        QCOMPARE(e.editing.SelectedItem(), 3);
        QCOMPARE(e.editing.dragging(), 0);
    }

    // The coordinate boxes, each row typed into one box of the chosen memo
    // item (660, 1920, 800, 2805) and leaving it.
    void coordinateBoxes_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("message");
        QTest::addColumn<QList<float>>("check"); // copy 1 afterwards: left, top, height, width
        const QList<float> unchanged{660, 1920, 800, 2805};
        QTest::newRow("not a number") << 0 << "12abc" << 4005 << unchanged;
        // An empty box counts as text that is no number, not as zero.
        QTest::newRow("empty") << 1 << "" << 4005 << unchanged;
        QTest::newRow("negative left") << 0 << "-1" << 4006 << unchanged;
        QTest::newRow("negative top") << 1 << "-15" << 4006 << unchanged;
        QTest::newRow("negative height") << 2 << "-5" << 4006 << unchanged;
        QTest::newRow("negative width") << 3 << "-5" << 4006 << unchanged;
        // The largest height is allowed although the label starts at 1920: the height is held
        // against the outer height alone, not against top plus height. The width is treated the
        // same way.
        QTest::newRow("height = outer height") << 2 << "9750" << 0 << QList<float>{660, 1920, 9750, 2805};
        QTest::newRow("height = outer height + 1") << 2 << "9751" << 4007 << unchanged;
        QTest::newRow("width = outer width") << 3 << "7530" << 0 << QList<float>{660, 1920, 800, 7530};
        QTest::newRow("width = outer width + 1") << 3 << "7531" << 4008 << unchanged;
        QTest::newRow("valid left") << 0 << "1200" << 0 << QList<float>{1200, 1920, 800, 2805};
        QTest::newRow("valid top, blanks around") << 1 << " 2000 " << 0 << QList<float>{660, 2000, 800, 2805};
        // The limit itself is still accepted for a start position; only a value above 7530, or
        // above 9750 for the top, is refused.
        QTest::newRow("left = outer width") << 0 << "7530" << 0 << QList<float>{7530, 1920, 800, 2805};
        QTest::newRow("left beyond the sheet") << 0 << "90000" << int(LayoutEditing::StartsBeyondEdge) << unchanged;
        QTest::newRow("left 1e30") << 0 << "1e30" << int(LayoutEditing::StartsBeyondEdge) << unchanged;
        QTest::newRow("top = outer height") << 1 << "9750" << 0 << QList<float>{660, 9750, 800, 2805};
        QTest::newRow("top beyond the sheet") << 1 << "9751" << int(LayoutEditing::StartsBelowFoot) << unchanged;
        QTest::newRow("top 1e30") << 1 << "1e30" << int(LayoutEditing::StartsBelowFoot) << unchanged;
        // 1e39 is larger than a float can hold, about 3.4e38, so it is refused as not being a
        // number. 1e30 does fit and is refused for its place.
        QTest::newRow("top 1e39") << 1 << "1e39" << 4005 << unchanged;
    }

    void coordinateBoxes()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(int, message);
        QFETCH(QList<float>, check);
        Editing e;
        e.editing.chooseItem(4);
        // Taken before the edit, because the built-in place of a stub need not be the check's
        // place plus the fixed distance.
        const QList<float> stub1 = e.place(2, 5);
        e.boxes[box] = text;
        QCOMPARE(e.editing.validateBox(box), message);
        QCOMPARE(e.editing.boxRed(box), message != 0);
        // Checked after refusals too: the row then expects the values from before.
        QCOMPARE(e.place(1, 5), check);
        if (message != 0) {
            // A refusal changes nothing on any copy, and the box shows again
            // the value that stands; a change of text turns the box black.
            QCOMPARE(e.place(2, 5), stub1);
            QCOMPARE(e.boxes.at(box), LayoutEditing::boxText(check.at(box)));
            e.editing.boxChanged(box);
            QVERIFY(!e.editing.boxRed(box));
        } else {
            // All three copies: the stubs follow copy 1.
            QCOMPARE(e.place(2, 5), (QList<float>{check[0], check[1] + 3040, check[2], check[3]}));
            QCOMPARE(e.place(3, 5), (QList<float>{check[0], check[1] + 6170, check[2], check[3]}));
        }
    }

    // A refused text is never applied, whichever box is left or stepped
    // next: its box shows the value that stands.
    void refusedTextIsNeverApplied_data()
    {
        QTest::addColumn<int>("refused");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("message");
        QTest::newRow("height 99999") << 2 << "99999" << 4007;
        QTest::newRow("width 99999") << 3 << "99999" << 4008;
        QTest::newRow("left -5") << 0 << "-5" << 4006;
        QTest::newRow("top 12abc") << 1 << "12abc" << 4005;
    }

    void refusedTextIsNeverApplied()
    {
        QFETCH(int, refused);
        QFETCH(QString, text);
        QFETCH(int, message);
        Editing e;
        // Item 4 is the memo, element 5, whose values on the check are 660, 1920, 800 and 2805.
        e.editing.chooseItem(4);
        e.boxes[refused] = text;
        QCOMPARE(e.editing.validateBox(refused), message);
        // Another box changed and left.
        const int other = refused == 0 ? 1 : 0;
        e.boxes[other] = QStringLiteral("700");
        QCOMPARE(e.editing.validateBox(other), 0);
        // For the row "height 99999" the left becomes 700 while the height stays 800, and the step
        // then makes the width 2806: 700, 1920, 800, 2806. Had the refused text stayed in its box,
        // applying the boxes together could have carried it into the layout.
        QList<float> expected{660, 1920, 800, 2805};
        expected[other] = 700;
        QCOMPARE(e.place(1, 5), expected);
        QCOMPARE(e.boxes.at(refused), LayoutEditing::boxText(QList<float>{660, 1920, 800, 2805}.at(refused)));
        // A step of the spinner in a third box.
        const int third = refused == 2 ? 3 : 2;
        // The spinner steps the box that last had the focus, so the focus is moved before the
        // step.
        e.editing.focusBox(third);
        e.editing.spin(true);
        expected[third] += 1;
        QCOMPARE(e.place(1, 5), expected);
        QCOMPARE(e.place(2, 5), (QList<float>{expected[0], expected[1] + 3040, expected[2], expected[3]}));
    }

    void applyingWithNothingChosenDoesNothing()
    {
        Editing e;
        const CheckLayout before = e.layout;
        // Valid numbers, so it is the missing choice and not their values that keeps them from the
        // layout. The loop below starts at element 0 to catch a write to that label as well.
        e.boxes = QStringList{"1", "2", "3", "4"};
        QCOMPARE(e.editing.validateBox(0), 0);
        e.editing.spin(true);
        for (int copy = 1; copy <= 3; ++copy)
            for (int element = 0; element <= 5; ++element)
                QCOMPARE(e.layout.label(copy, element), before.label(copy, element));
    }

    void spinner_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");  // after the focus came
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("maximum");
        QTest::newRow("top up") << 1 << QString() << true << "1921" << 9750;
        QTest::newRow("top down") << 1 << QString() << false << "1919" << 9750;
        // The step starts from the text in the box, although that was neither left nor validated:
        // 2500 becomes 2501, not 1921.
        QTest::newRow("typed top, then up") << 1 << "2500" << true << "2501" << 9750;
        QTest::newRow("typed left, then down") << 0 << "100" << false << "99" << 7530;
        // At either end of its range the spinner stays put: 9750 does not go up and 0 does not go
        // below zero.
        QTest::newRow("height at the maximum") << 2 << "9750" << true << "9750" << 9750;
        QTest::newRow("width at zero") << 3 << "0" << false << "0" << 7530;
    }

    void spinner()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(bool, up);
        QFETCH(QString, shown);
        QFETCH(int, maximum);
        Editing e;
        e.editing.chooseItem(4);
        e.editing.focusBox(box);
        QCOMPARE(e.editing.spinnerBox(), box);
        QCOMPARE(e.editing.spinnerMaximum(), maximum);
        // A null string means that nothing is typed after the focus came, and the step starts from
        // the value shown by chooseItem.
        if (!typed.isNull())
            e.boxes[box] = typed;
        e.editing.spin(up);
        QCOMPARE(e.boxes.at(box), shown);
        const float value = shown.toFloat();
        QCOMPARE(e.place(1, 5).at(box), value);
        if (box == LayoutEditing::TopBox)
            QCOMPARE(e.place(2, 5).at(1), value + 3040);
    }

    void spinnerBeforeAnyFocusAppliesTheBoxes()
    {
        Editing e;
        e.editing.chooseItem(0);
        e.boxes = QStringList{"10", "20", "30", "40"};
        e.editing.spin(true);
        // -1 means that no box had the focus. The step then changes no number, but the four texts
        // are still applied to the chosen date, and the last copy gets 20 + 6170 = 6190 as its
        // top.
        QCOMPARE(e.editing.spinnerBox(), -1);
        QCOMPARE(e.boxes, (QStringList{"10", "20", "30", "40"}));
        QCOMPARE(e.place(1, 1), (QList<float>{10, 20, 30, 40}));
        QCOMPARE(e.place(3, 1), (QList<float>{10, 6190, 30, 40}));
    }
};

QTEST_GUILESS_MAIN(tst_LayoutEditing)
#include "tst_LayoutEditing.moc"
