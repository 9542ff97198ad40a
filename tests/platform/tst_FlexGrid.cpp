/*
 * Puts a FlexGrid through clicks, keys, wheel, sorting, reshaping and painting, and checks its
 * cells, events and geometry. The grid counts fixed rows and columns, while the model and view
 * beneath leave them out: with one of each, grid cell (3, 2) is view cell (2, 1). The grid's own
 * measures are twips and those of the widgets pixels, at 15 twips to a pixel in the numbers used
 * here. makeShown() gives a visible grid with known texts, GridProbe finds and presses cells, and
 * EventLog is attached after the setup so that it holds just the events under test.
 */
#include <QtTest>

#include <QAbstractButton>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

#include <optional>

#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "support/GridProbe.h"

namespace {

// Records the grid's events by name, in the order they come.
struct EventLog {
    QStringList names;
    // Read from the grid while MouseDown is being raised, not afterwards, so they tell whether the
    // current cell had already moved. -1 means that no press came.
    int rowAtMouseDown = -1;
    int colAtMouseDown = -1;
    int downX = -1, downY = -1;

    // The lambdas hold the address of this log and are not disconnected when it goes. The log must
    // not be copied or moved, and the grid must raise no event after it is gone.
    explicit EventLog(FlexGrid& g)
    {
        QObject::connect(&g, &FlexGrid::LeaveCell, [this] { names << "LeaveCell"; });
        QObject::connect(&g, &FlexGrid::EnterCell, [this] { names << "EnterCell"; });
        QObject::connect(&g, &FlexGrid::RowColChange, [this] { names << "RowColChange"; });
        QObject::connect(&g, &FlexGrid::SelChange, [this] { names << "SelChange"; });
        QObject::connect(&g, &FlexGrid::MouseDown, [this, &g](int, int, int x, int y) {
            names << "MouseDown";
            rowAtMouseDown = g.row();
            colAtMouseDown = g.col();
            downX = x;
            downY = y;
        });
        QObject::connect(&g, &FlexGrid::MouseUp, [this](int, int, int, int) { names << "MouseUp"; });
        QObject::connect(&g, &FlexGrid::Click, [this] { names << "Click"; });
        QObject::connect(&g, &FlexGrid::DblClick, [this] { names << "DblClick"; });
    }
    // The mouse events only, without the cell events.
    QStringList mouse() const
    {
        // The order is kept, so a test can compare the whole press sequence without caring which
        // cell events came in between.
        QStringList out;
        for (const QString& n : names)
            if (n.startsWith("Mouse") || n == "Click" || n == "DblClick")
                out << n;
        return out;
    }
};

// A pixmap made here has its own cacheKey(), which its copies share. Tests compare keys to ask
// whether a cell holds this very picture and not one that looks the same.
QPixmap solid(const QColor& c)
{
    QPixmap p(16, 16);
    p.fill(c);
    return p;
}

// The grid is resized to fit the texts exactly: with one fixed row, five texts give six rows, and
// text i lands in row 1 + i. Rows beyond that are cut off.
void fillColumn(FlexGrid& g, int col, const QStringList& texts)
{
    g.setRows(g.fixedRows() + int(texts.size()));
    for (int i = 0; i < texts.size(); ++i)
        g.setTextMatrix(g.fixedRows() + i, col, texts.at(i));
}

} // namespace

class tst_FlexGrid : public QObject {
    Q_OBJECT

private:
    // The texts tell where a cell started: row 3, column 2 holds "3:2". Headings and row numbers
    // get theirs too, which headingsAndRowNumbersAreDrawnFixed() relies on.
    void makeShown(FlexGrid& g, int rows, int cols)
    {
        g.resize(500, 300);
        g.setCols(cols);
        g.setRows(rows);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                g.setTextMatrix(r, c, QString("%1:%2").arg(r).arg(c));
        g.show();
        // A failure here marks the test as failed but leaves just this helper, so the calling test
        // runs on.
        QVERIFY(QTest::qWaitForWindowExposed(&g));
    }

private Q_SLOTS:
    void defaults()
    {
        FlexGrid g;
        QCOMPARE(g.rows(), 2);
        QCOMPARE(g.cols(), 2);
        QCOMPARE(g.fixedRows(), 1);
        QCOMPARE(g.fixedCols(), 1);
        // The current cell starts at the first data cell, past the fixed row and column.
        QCOMPARE(g.row(), 1);
        QCOMPARE(g.col(), 1);
        QCOMPARE(g.tag(), QString());
        g.setTag("05,03");
        QCOMPARE(g.property("Tag").toString(), QString("05,03"));
    }

    void pressAndReleaseGiveDownUpClick()
    {
        FlexGrid g;
        makeShown(g, 10, 4);
        EventLog log(g);
        GridProbe::click(g, 3, 2);

        QCOMPARE(log.mouse(), (QStringList{"MouseDown", "MouseUp", "Click"}));
        // The pressed cell is current before MouseDown is raised.
        QVERIFY(log.names.indexOf("RowColChange") >= 0);
        // indexOf() gives -1 for a name that is absent, and -1 would pass as earlier. That is why
        // the presence of RowColChange is checked first.
        QVERIFY(log.names.indexOf("RowColChange") < log.names.indexOf("MouseDown"));
        QCOMPARE(log.rowAtMouseDown, 3);
        QCOMPARE(log.colAtMouseDown, 2);
        QCOMPARE(g.row(), 3);
        QCOMPARE(g.col(), 2);
        QCOMPARE(g.mouseRow(), 3);
        QCOMPARE(g.mouseCol(), 2);
        // Coordinates are twips inside the grid; the cell's own position
        // tells where it is.
        QVERIFY(log.downX >= g.colPos(2) && log.downX < g.colPos(2) + g.colWidth(2));
        QVERIFY(log.downY >= g.rowPos(3) && log.downY < g.rowPos(3) + g.rowHeight(3));
        QVERIFY(log.downY >= g.rowHeight(0)); // not a heading click
    }

    void rightButtonKeepsCurrentCell()
    {
        FlexGrid g;
        makeShown(g, 10, 4);
        g.setRow(2);
        EventLog log(g);
        GridProbe::click(g, 5, 3, Qt::RightButton);
        // The press landed on row 5, but a right button moves nothing and ends without a Click.
        QCOMPARE(log.mouse(), (QStringList{"MouseDown", "MouseUp"}));
        QCOMPARE(g.row(), 2);
    }

    void doubleClickGivesDblClick()
    {
        FlexGrid g;
        makeShown(g, 10, 4);
        EventLog log(g);
        // What the window system delivers for a double click.
        GridProbe::doubleClickCell(g, 4, 1);
        // The second press of a double click arrives as DblClick in place of MouseDown, and its
        // release gives a MouseUp without another Click.
        QCOMPARE(log.mouse(), (QStringList{"MouseDown", "MouseUp", "Click", "DblClick", "MouseUp"}));
        QCOMPARE(g.row(), 4);
    }

    void settingRowFromCodeRaisesRowColChangeAtOnce()
    {
        FlexGrid g;
        g.setCols(5);
        g.setRows(20);
        int changes = 0;
        int rowSeen = -1;
        // Connected after the grid has its size, so changes caused by the setup are not counted.
        connect(&g, &FlexGrid::RowColChange, this, [&] { ++changes; rowSeen = g.row(); });
        g.setRow(7);
        QCOMPARE(changes, 1); // synchronously, before setRow returns
        QCOMPARE(rowSeen, 7);
        g.setRow(7);
        QCOMPARE(changes, 1); // no change, no event
        g.setCol(3);
        QCOMPARE(changes, 2);
        // The row goes from 7 to 9 and the column from 3 to 4, yet one call raises one event.
        g.setCurrentCell(9, 4);
        QCOMPARE(changes, 3);

        // Row and Col collapse the selection; RowSel/ColSel widen it.
        g.setCol(1);
        g.setColSel(4);
        g.setRowSel(12);
        QCOMPARE(g.colSel(), 4);
        QCOMPARE(g.rowSel(), 12);
        // Setting the row pulls both ends of the selection back to the current cell: rowSel goes
        // from 12 to 3, and colSel from 4 to 1 although the column was not set.
        g.setRow(3);
        QCOMPARE(g.rowSel(), 3);
        QCOMPARE(g.colSel(), 1);

        // Shrinking the grid under the current row moves it, and says so.
        changes = 0;
        // This is the first counted change. The second comes when ten rows remain and the current
        // row has to fall back from 19 to 9, the last one left.
        g.setRow(19);
        g.setRows(10);
        QCOMPARE(g.row(), 9);
        QCOMPARE(changes, 2);

        // Out-of-range values are refused.
        g.setRow(50);
        QCOMPARE(g.row(), 9);
    }

    void headingPressMakesColumnCurrentAndKeepsRow()
    {
        FlexGrid g;
        makeShown(g, 12, 5);
        g.setRow(6);
        EventLog log(g);
        QWidget* target = nullptr;
        // A heading belongs to a widget of its own, so the point is useful just together with the
        // target that pointIn() hands back.
        const QPoint p = GridProbe::pointIn(g, 0, 3, &target);
        QCOMPARE(target, g.horizontalHeader()->viewport());
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, p);
        QCOMPARE(g.row(), 6);
        QCOMPARE(g.col(), 3);
        QCOMPARE(g.mouseRow(), 0);
        QCOMPARE(g.mouseCol(), 3);
        QCOMPARE(log.colAtMouseDown, 3);
        QCOMPARE(log.mouse(), (QStringList{"MouseDown", "MouseUp", "Click"}));
        QVERIFY(log.downY < g.rowHeight(0)); // the windows' heading test

        // The top-left heading makes the row-number column current.
        QWidget* corner = nullptr;
        // The table view has no accessor for its corner button, so it is looked up among the
        // grid's children as an abstract button.
        for (auto* b : g.findChildren<QAbstractButton*>())
            corner = b;
        QVERIFY(corner);
        QTest::mouseClick(corner, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        QCOMPARE(g.col(), 0);
        // A press on the corner behaves like one on any other heading: the column changes and the
        // row stays.
        QCOMPARE(g.row(), 6);
        QVERIFY(log.downX < g.colWidth(0));
    }

    void rowNumberPressSelectsWholeRow()
    {
        FlexGrid g;
        makeShown(g, 12, 5);
        GridProbe::click(g, 4, 0);
        QCOMPARE(g.row(), 4);
        QCOMPARE(g.rowSel(), 4);
        // The row-number column does not become current. The selection starts at the first data
        // column and reaches the last, column 4 of the five counted from 0.
        QCOMPARE(g.col(), 1);
        QCOMPARE(g.colSel(), 4);
    }

    void sortTable_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("expected");

        // The words show how code 7 treats case: letters are compared without it first, and then
        // the capital goes first. "Banana" ends up before "banana" although it came later in the
        // input. Code 8 is the exact reverse.
        const QStringList words{"pear", "Apple", "banana", "apple", "Banana"};
        QTest::newRow("text ascending (7)")
            << 7 << words << QStringList{"Apple", "apple", "Banana", "banana", "pear"};
        QTest::newRow("text descending (8)")
            << 8 << words << QStringList{"pear", "banana", "Banana", "apple", "Apple"};
        QTest::newRow("text with blanks (7)")
            << 7 << QStringList{"b", "", "a"} << QStringList{"", "a", "b"};

        // Texts that are no number count as lower than any number: they come first with code 3 and
        // last with code 4. Among themselves they keep their input order in both directions, so
        // the descending list is not a plain reversal.
        const QStringList numbers{"10", "9", "-2", "100", "", "1.5", "abc", "0.00"};
        QTest::newRow("numbers ascending (3)")
            << 3 << numbers << QStringList{"", "abc", "-2", "0.00", "1.5", "9", "10", "100"};
        QTest::newRow("numbers descending (4)")
            << 4 << numbers << QStringList{"100", "10", "9", "1.5", "0.00", "-2", "", "abc"};
        // 1234.50 and 1234.5 are equal as numbers and must keep the order in which they were
        // entered.
        QTest::newRow("amounts (3)")
            << 3 << QStringList{"1234.50", "999.99", "1234.5", "0.01", "-0.01", "12345678901234.99"}
            << QStringList{"-0.01", "0.01", "999.99", "1234.50", "1234.5", "12345678901234.99"};
        QTest::newRow("row numbers (3) not as text")
            << 3 << QStringList{"2", "11", "1", "10"} << QStringList{"1", "2", "10", "11"};
        QTest::newRow("row numbers (4)")
            << 4 << QStringList{"2", "11", "1", "10"} << QStringList{"11", "10", "2", "1"};
        // Code 5 lets "b" and "B" tie, so they stay in input order. Code 7 would put "B" first.
        QTest::newRow("case-insensitive (5)")
            << 5 << QStringList{"b", "B", "a"} << QStringList{"a", "b", "B"};
    }

    void sortTable()
    {
        QFETCH(int, code);
        QFETCH(QStringList, input);
        QFETCH(QStringList, expected);

        FlexGrid g;
        g.setCols(3);
        g.setTextMatrix(0, 2, "Key");
        fillColumn(g, 2, input);
        // A second column tells whether whole rows moved.
        for (int i = 0; i < input.size(); ++i)
            g.setTextMatrix(g.fixedRows() + i, 1, "row of " + input.at(i));
        g.setRow(2);   // the sort takes all data rows, wherever the current row is
        // The current column is the sort key, so it has to be set before setSort(), which sorts as
        // soon as it is called.
        g.setCol(2);
        g.setSort(code);

        QCOMPARE(GridProbe::columnTexts(g, 2), expected);
        // Column 1 was derived from the key, so a sort that moved the key column alone would break
        // this pairing.
        for (int r = 1; r < g.rows(); ++r)
            QCOMPARE(g.textMatrix(r, 1), "row of " + g.textMatrix(r, 2));
        QCOMPARE(g.textMatrix(0, 2), QString("Key")); // the heading stays put
        // The current cell keeps its position and does not travel with the row that was there.
        QCOMPARE(g.row(), 2);
        QCOMPARE(g.col(), 2);
    }

    void sortByRowNumberColumnRestoresLoadOrder()
    {
        FlexGrid g;
        g.setCols(3);
        g.setRows(13);
        for (int r = 1; r < 13; ++r) {
            g.setTextMatrix(r, 0, QString::number(r));
            // 7 and 12 have no common factor, so the twelve rows get twelve different letters,
            // starting with h for row 1 and c for row 2. No ties occur, and the loaded order is
            // not alphabetical.
            g.setTextMatrix(r, 1, QString(QChar('a' + (r * 7) % 12)));
        }
        const QStringList loaded = GridProbe::columnTexts(g, 1);
        g.setCol(1);
        g.setSort(FlexGrid::SortStringAscending);
        QVERIFY(GridProbe::columnTexts(g, 1) != loaded);
        g.setCol(0);
        g.setSort(FlexGrid::SortNumericAscending);
        QCOMPARE(GridProbe::columnTexts(g, 1), loaded);
        g.setSort(FlexGrid::SortNumericDescending);
        // As text the highest row number would be 9, so finding 12 proves a numeric sort.
        QCOMPARE(GridProbe::columnTexts(g, 0).first(), QString("12"));
    }

    void picturesColoursAndKeysMoveWithTheirRows()
    {
        FlexGrid g;
        g.setCols(4);
        const QStringList names{"delta", "alpha", "charlie", "bravo"};
        fillColumn(g, 2, names);
        const QPixmap ticked = solid(Qt::black);
        const QPixmap unticked = solid(Qt::white);
        for (int r = 1; r < g.rows(); ++r) {
            const bool odd = names.at(r - 1) == "alpha" || names.at(r - 1) == "charlie";
            // Picture, colour, key and alignment are derived from the name, so after the sort the
            // expected values can be worked out again from the text found in a row.
            g.setCellPictureAt(r, 3, odd ? ticked : unticked);
            if (odd)
                g.setCellForeColorAt(r, 2, Qt::red);
            g.setCellKeyAt(r, 1, "key " + names.at(r - 1));
            g.setCellAlignmentAt(r, 2, odd ? FlexGrid::AlignRightCenter : FlexGrid::AlignLeftCenter);
        }
        g.setCol(2);
        g.setSort(FlexGrid::SortStringAscending);
        QCOMPARE(GridProbe::columnTexts(g, 2), (QStringList{"alpha", "bravo", "charlie", "delta"}));
        for (int r = 1; r < g.rows(); ++r) {
            const QString name = g.textMatrix(r, 2);
            const bool odd = name == "alpha" || name == "charlie";
            QCOMPARE(g.cellPictureAt(r, 3).cacheKey(), (odd ? ticked : unticked).cacheKey());
            // Rows that were given no colour must answer with an invalid one, which shows that the
            // red did not stay behind at its old position.
            QCOMPARE(g.cellForeColorAt(r, 2), odd ? QColor(Qt::red) : QColor());
            QCOMPARE(g.cellKeyAt(r, 1), "key " + name);
            QCOMPARE(g.cellAlignmentAt(r, 2),
                     odd ? int(FlexGrid::AlignRightCenter) : int(FlexGrid::AlignLeftCenter));
        }
        // The current-cell forms read the same store.
        g.setRow(1);
        g.setCol(3);
        // After the sort row 1 is alpha, one of the two ticked names.
        QCOMPARE(g.cellPicture().cacheKey(), ticked.cacheKey());
        g.setCellPicture(unticked);
        QCOMPARE(g.cellPictureAt(1, 3).cacheKey(), unticked.cacheKey());
    }

    // Rows written and rows never written (which hold no texts of their own)
    // keep their cells, extras included, through a sort, a row put in and one
    // taken out, the columns widened and narrowed, and the rows grown and cut.
    void rowsKeepTheirCellsWhenReshaped()
    {
        FlexGrid g;
        g.setCols(3);
        g.setRows(6); // heading and rows 1..5; rows 2 and 4 are never written
        for (int r : {1, 3, 5}) {
            // The keys run against the row order, k5, k3 and k1 in rows 1, 3 and 5, so the sort
            // has to move the written rows past the unwritten ones.
            g.setTextMatrix(r, 1, QStringLiteral("k%1").arg(6 - r)); // k5, k3, k1
            g.setTextMatrix(r, 2, QStringLiteral("v%1").arg(r));
        }
        g.setCellForeColorAt(3, 2, Qt::red);
        g.setCol(1);
        g.setSort(FlexGrid::SortStringAscending); // blanks first: 2, 4, then k1 k3 k5
        QCOMPARE(GridProbe::columnTexts(g, 1), (QStringList{"", "", "k1", "k3", "k5"}));
        QCOMPARE(GridProbe::columnTexts(g, 2), (QStringList{"", "", "v5", "v3", "v1"}));
        // The red cell belongs to k3 and v3, which went from row 3 to row 4.
        QCOMPARE(g.cellForeColorAt(4, 2), QColor(Qt::red));
        // The text starts with a tab, so the row-number cell gets nothing, "new" goes to column 1
        // and "n" to column 2.
        g.addItem("\tnew\tn", 2);
        QCOMPARE(GridProbe::columnTexts(g, 1), (QStringList{"", "new", "", "k1", "k3", "k5"}));
        g.removeItem(1);
        QCOMPARE(GridProbe::columnTexts(g, 2), (QStringList{"n", "", "v5", "v3", "v1"}));
        // The new row pushed the red cell down to row 5 and the removal of row 1 brought it back
        // to 4.
        QCOMPARE(g.cellForeColorAt(4, 2), QColor(Qt::red));
        g.setCols(5);
        // Row 2 was never written, so this is its first text, in a column that was added
        // afterwards. The rows around it must not be affected.
        g.setTextMatrix(2, 4, "w");
        QCOMPARE(g.textMatrix(4, 2), QString("v3"));
        QCOMPARE(g.textMatrix(2, 4), QString("w"));
        QCOMPARE(g.textMatrix(3, 4), QString());
        g.setCols(2);
        QCOMPARE(GridProbe::columnTexts(g, 1), (QStringList{"new", "", "k1", "k3", "k5"}));
        // The colour sat in column 2, which has been cut off. It must not slide over to the column
        // that is now last.
        QVERIFY(!g.cellForeColorAt(4, 1).isValid());
        g.setRows(3);
        // Growing again must not bring back what was cut: rows 1 and 2 survive and the three
        // others come back blank.
        g.setRows(6);
        QCOMPARE(GridProbe::columnTexts(g, 1), (QStringList{"new", "", "", "", ""}));
    }

    void clearEmptiesCellsButKeepsShape()
    {
        FlexGrid g;
        g.setCols(3);
        g.setRows(4);
        g.setColWidth(2, 1500);
        g.setColAlignment(2, FlexGrid::AlignRightCenter);
        g.setTextMatrix(2, 2, "x");
        g.setCellForeColorAt(2, 2, Qt::red);
        g.setCellPictureAt(2, 1, solid(Qt::black));
        g.clear();
        QCOMPARE(g.rows(), 4);
        QCOMPARE(g.cols(), 3);
        QCOMPARE(g.textMatrix(2, 2), QString());
        QVERIFY(!g.cellForeColorAt(2, 2).isValid());
        QVERIFY(g.cellPictureAt(2, 1).isNull());
        // Width and alignment belong to the column and not to its cells, so clear() leaves them
        // alone.
        QCOMPARE(g.colWidth(2), 1500);
        QCOMPARE(g.colAlignment(2), int(FlexGrid::AlignRightCenter));
    }

    void columnWidthZeroHides()
    {
        FlexGrid g;
        makeShown(g, 5, 5);
        g.setColWidth(2, 1500);
        QCOMPARE(g.colWidth(2), 1500);
        // 1500 twips at 15 to a pixel.
        QCOMPARE(g.columnWidth(1), 100); // pixels of view column 1 = grid column 2
        QVERIFY(g.colIsVisible(2));

        g.setColWidth(2, 0);
        QCOMPARE(g.colWidth(2), 0);
        QVERIFY(g.isColumnHidden(1));
        QVERIFY(!g.colIsVisible(2));
        QVERIFY(g.cellRect(1, 2).isEmpty());
        // A hidden column takes no room, so both positions coincide until it gets a width again.
        QCOMPARE(g.colPos(3), g.colPos(2)); // the next column starts where it was

        g.setColWidth(2, 900);
        QVERIFY(!g.isColumnHidden(1));
        QCOMPARE(g.colPos(3), g.colPos(2) + 900);

        // The row-number column too.
        g.setColWidth(0, 300);
        // Grid column 0 is drawn by the vertical header, so its 300 twips show up there as 20
        // pixels, and a width of zero hides the header itself.
        QCOMPARE(g.verticalHeader()->width(), 20);
        QCOMPARE(g.colPos(1), 300);
        g.setColWidth(0, 0);
        QVERIFY(g.verticalHeader()->isHidden());
        QCOMPARE(g.colPos(1), 0);
        QVERIFY(!g.colIsVisible(0));

        // Widths survive a change of the column count.
        g.setColWidth(3, 0);
        // Adding columns must not reset the earlier ones: column 3, view column 2, stays hidden,
        // and just the new ones get the default width.
        g.setCols(8);
        QCOMPARE(g.colWidth(3), 0);
        QVERIFY(g.isColumnHidden(2));
        QCOMPARE(g.colWidth(7), int(FlexGrid::DefaultColWidth));
    }

    void cellGeometryForAChooserOverACell()
    {
        FlexGrid g;
        makeShown(g, 8, 4);
        g.setColWidth(0, 300);
        g.setColWidth(1, 1200);
        g.setColWidth(2, 1500);
        g.setRowHeightMin(330);
        g.setRow(3);
        g.setCol(2);
        // Column 2 starts after the row-number column and column 1, at 1500 twips.
        QCOMPARE(g.cellLeft(), 300 + 1200);
        QCOMPARE(g.cellWidth(), 1500);
        QCOMPARE(g.cellHeight(), 330);
        QCOMPARE(g.rowHeight(0), 330);
        // Above row 3 lie the heading and rows 1 and 2, which makes 990 twips.
        QCOMPARE(g.cellTop(), g.rowHeight(0) + 2 * 330);
        // Given in pixels and in the grid's own coordinates: 1500 by 330 twips become 100 by 22.
        // For the click it is mapped to the viewport, which starts below the heading and to the
        // right of the row numbers.
        const QRect r = g.cellRect(3, 2);
        QCOMPARE(r.width(), 100);
        QCOMPARE(r.height(), 22);
        // The rectangle is where a press lands on that cell.
        QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier,
                          g.viewport()->mapFrom(&g, r.topLeft() + QPoint(2, 2)));
        QCOMPARE(g.row(), 3);
        QCOMPARE(g.col(), 2);
    }

    void noFixedColumnGrid()
    {
        // A ledger-style grid: a heading row and no row-number column.
        FlexGrid g;
        g.setFixedCols(0);
        g.setCols(9);
        g.setRows(3);
        g.setTextMatrix(0, 0, "TransID");
        g.setTextMatrix(0, 1, "Date");
        g.setTextMatrix(1, 0, "17");
        QCOMPARE(g.fixedCols(), 0);
        // With no fixed column all nine columns go to the model, where the usual layout would
        // leave one out.
        QCOMPARE(g.model()->columnCount(), 9);
        QCOMPARE(g.model()->headerData(1, Qt::Horizontal).toString(), QString("Date"));
        // Model row 0 is grid row 1, as the heading row is not part of the model.
        QCOMPARE(g.model()->data(g.model()->index(0, 0)).toString(), QString("17"));
        g.setRows(1); // heading only
        QCOMPARE(g.rows(), 1);
        QCOMPARE(g.model()->rowCount(), 0);
    }

    void addAndRemoveItems()
    {
        FlexGrid g;
        g.setCols(3);
        // Takes away the blank data row a new grid starts with, so the first item added lands in
        // row 1.
        g.setRows(1);
        g.addItem("1\tone\tx");
        g.addItem("2\ttwo");
        // An index puts the item in front of the row now there; without one it goes to the end.
        // Zero becomes row 1 and moves one and two down.
        g.addItem("0\tzero\tz", 1);
        QCOMPARE(g.rows(), 4);
        QCOMPARE(GridProbe::columnTexts(g, 1), (QStringList{"zero", "one", "two"}));
        QCOMPARE(g.textMatrix(1, 2), QString("z"));
        g.removeItem(2);
        QCOMPARE(GridProbe::columnTexts(g, 1), (QStringList{"zero", "two"}));
        // The call is ignored, so the heading and two items remain.
        g.removeItem(0); // the heading row is not an item
        QCOMPARE(g.rows(), 3);
    }

    void hundredThousandRowsFill()
    {
        FlexGrid g;
        const int n = 100000;
        g.setCols(7);
        g.setRows(n + 1);
        for (int r = 1; r <= n; ++r) {
            g.setTextMatrix(r, 0, QString::number(r));
            // The values fall as the rows go down, so the ascending sort has to turn round all
            // 100000 rows: the last row, with 0, comes first.
            g.setTextMatrix(r, 1, QString::number(n - r));
            g.setTextMatrix(r, 2, QStringLiteral("Client %1").arg(r % 977));
            g.setTextMatrix(r, 3, QStringLiteral("%1.%2").arg(r / 100).arg(r % 100, 2, 10, QLatin1Char('0')));
        }
        QCOMPARE(g.rows(), n + 1);
        QCOMPARE(g.model()->rowCount(), n);
        QCOMPARE(g.textMatrix(1, 0), QString("1"));
        QCOMPARE(g.textMatrix(n, 0), QString::number(n));
        QCOMPARE(g.textMatrix(n, 1), QString("0"));
        // 54321 divided by 100 is 543 with 21 left over. The remainder is padded to two digits.
        QCOMPARE(g.textMatrix(54321, 3), QString("543.21"));
        QCOMPARE(g.textMatrix(54321, 2), QStringLiteral("Client %1").arg(54321 % 977));

        g.setCol(1);
        g.setSort(FlexGrid::SortNumericAscending);
        QCOMPARE(g.textMatrix(1, 1), QString("0"));
        QCOMPARE(g.textMatrix(1, 0), QString::number(n));
        QCOMPARE(g.textMatrix(n, 1), QString::number(n - 1));
        // One flag for the whole run, in place of a check per row. The values are all different,
        // so a strict comparison is right, and the loop stops at the first pair out of order.
        bool ordered = true;
        for (int r = 2; r <= n && ordered; ++r)
            ordered = g.textMatrix(r - 1, 1).toInt() < g.textMatrix(r, 1).toInt();
        QVERIFY(ordered);

        g.resize(600, 400);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.setTopRow(90000);
        QCOMPARE(g.topRow(), 90000);
        QVERIFY(g.rowIsVisible(90000));
        QVERIFY(!g.rowIsVisible(10));
    }

    // Scrolling straight after a change of rows, heights or widths (before
    // the event loop runs) reaches the last row: the scroll ranges follow.
    void scrollRangesFollowChangesAtOnce_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("rows added") << 0;
        QTest::newRow("rows removed") << 1;
        QTest::newRow("last rows taller") << 2;
        QTest::newRow("rows hidden") << 3;
        QTest::newRow("column wider") << 4;
        QTest::newRow("grid resized") << 5;
    }
    void scrollRangesFollowChangesAtOnce()
    {
        QFETCH(int, change);
        FlexGrid g;
        makeShown(g, 60, 3);
        // A visit to the end and back shows that scrolling works at the old size, before the
        // change is made.
        g.setTopRow(59);
        QVERIFY(g.rowIsVisible(59));
        g.setTopRow(1);
        switch (change) {
        case 0: g.setRows(200); break;
        case 1: g.setRows(30); break;
        case 2: for (int r = 40; r < 60; ++r) g.setRowHeight(r, 3 * g.rowHeight(r)); break;
        case 3: for (int r = 50; r < 60; ++r) g.setRowHeight(r, 0); break;
        // 20000 twips are over 1300 pixels in a grid 500 pixels wide, so the horizontal bar must
        // get a range.
        case 4: g.setColWidth(2, 20000); break;
        case 5: g.resize(500, 150); break;
        }
        const int last = g.rows() - 1;
        // In the hidden-rows case rows 50 to 59 have no height, so 49 is the last row that can be
        // seen.
        const int lastShown = change == 3 ? 49 : last;
        g.setTopRow(last);
        QVERIFY(g.rowIsVisible(lastShown));
        const int top = g.topRow();
        // Both values are taken before the event loop has run and compared again after it. A range
        // that was late would differ between the two.
        const int across = g.horizontalScrollBar()->maximum();
        // The same as once every delayed layout has run.
        QApplication::processEvents();
        g.setTopRow(1);
        g.setTopRow(last);
        QCOMPARE(g.topRow(), top);
        QCOMPARE(g.horizontalScrollBar()->maximum(), across);
        if (change == 4)
            QVERIFY(across > 0);
    }

    // A list reshaped in several steps under a Reshape (laid out once, at
    // the end) ends exactly as with each step laid out at once: widths,
    // headers, current cell, scroll ranges and the picture.
    void reshapeLaysOutOnceAlike()
    {
        auto shape = [](FlexGrid& g, bool batched) {
            // In the batched run this lives until the lambda returns, so the layout is finished
            // before any of the comparisons below.
            std::optional<FlexGrid::Reshape> reshape;
            if (batched)
                reshape.emplace(g);
            g.setFixedCols(1);
            g.setColWidth(0, 300);
            g.setCols(9);
            // The current row was 4 and no longer exists at this point. Both grids have to move it
            // in the same way, whether or not the layout is being held back.
            g.setRows(2);
            g.setFixedRows(1);
            g.setColWidth(3, 0);       // a hidden column
            g.setColWidth(5, 2400);
            g.setRowHeight(0, 400);    // a taller heading
            for (int c = 0; c < g.cols(); ++c)
                g.setTextMatrix(0, c, QStringLiteral("H%1").arg(c));
            g.setRows(300);
            for (int r = 1; r < g.rows(); ++r)
                g.setTextMatrix(r, 1, QString::number(r));
        };
        FlexGrid stepwise, batched;
        for (FlexGrid* g : {&stepwise, &batched}) {
            makeShown(*g, 5, 3);   // an earlier, different shape
            g->setRow(4);
            g->setCol(2);
        }
        shape(stepwise, false);
        shape(batched, true);
        for (FlexGrid* g : {&stepwise, &batched})
            g->setTopRow(250);
        QCOMPARE(batched.topRow(), stepwise.topRow());
        for (int c = 0; c < 9; ++c) {
            QCOMPARE(batched.colWidth(c), stepwise.colWidth(c));
            QCOMPARE(batched.colPos(c), stepwise.colPos(c));
        }
        QCOMPARE(batched.rowHeight(0), stepwise.rowHeight(0));
        // The headers count view rows and columns: 300 and 9 without the fixed one of each.
        QCOMPARE(batched.verticalHeader()->count(), 299);
        QCOMPARE(batched.horizontalHeader()->count(), 8);
        for (FlexGrid* g : {&stepwise, &batched}) {
            const QModelIndex current = g->selectionModel()->currentIndex();
            QVERIFY(current.isValid());
            // The view keeps its own current index beside the grid's row and column. With one
            // fixed row and column they must differ by exactly one, or drawing and keys would work
            // on another cell.
            QCOMPARE(current.row() + 1, g->row());
            QCOMPARE(current.column() + 1, g->col());
        }
        QCOMPARE(batched.row(), stepwise.row());
        QCOMPARE(batched.col(), stepwise.col());
        QCOMPARE(batched.verticalScrollBar()->maximum(), stepwise.verticalScrollBar()->maximum());
        QCOMPARE(batched.horizontalScrollBar()->maximum(), stepwise.horizontalScrollBar()->maximum());
        // Waiting events are handled first, so the two pictures are taken of settled grids.
        QApplication::processEvents();
        QCOMPARE(batched.grab().toImage(), stepwise.grab().toImage());
    }

    // The grid and its scroll bars fill their own backgrounds (they are then
    // repainted without what lies behind them); the fills show nowhere.
    void filledBackgroundsShowNowhere()
    {
        QWidget window;
        QPalette behind = window.palette();
        behind.setColor(QPalette::Window, QColor(0xd8, 0xe4, 0xf0));
        window.setPalette(behind);
        window.setAutoFillBackground(true);
        window.resize(540, 340);
        FlexGrid g(&window);
        g.setGeometry(20, 20, 500, 300);
        g.setCols(6);
        g.setRows(100);
        // 8000 twips are more than 530 pixels and wider than the grid. Together with the 100 rows
        // this brings up both scroll bars.
        g.setColWidth(5, 8000);
        // A fill of this colour would stand out against the window's.
        QPalette loud = g.palette();
        loud.setColor(QPalette::Window, Qt::magenta);
        g.setPalette(loud);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
        QVERIFY(g.autoFillBackground());
        // The grid and its two bars are tested one after the other, with the fill of the other two
        // left on.
        std::vector<QWidget*> filled{&g};
        for (QScrollBar* bar : {g.verticalScrollBar(), g.horizontalScrollBar()}) {
            QVERIFY(bar->isVisible());
            filled.push_back(bar);
        }
        for (QWidget* w : filled) {
            QVERIFY(w->autoFillBackground());
            // Converting to a format without transparency makes the comparison one of visible
            // colours alone.
            const QImage withFill = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
            w->setAutoFillBackground(false);
            const QImage without = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
            // Switched on again so that the next widget is tested alone.
            w->setAutoFillBackground(true);
            QCOMPARE(withFill, without);
        }
    }

    void wheelScrollsAPage()
    {
        FlexGrid g;
        makeShown(g, 101, 3);
        const int rh = g.rowHeight(0);
        QVERIFY(rh > 0);
        // The first guess counts the heading as room for data and is too high. It goes down until
        // row 1 + page can be seen with row 1 at the top, which makes a page the step that brings
        // the last visible row to the top.
        int page = Twips::fromPixels(g.height()) / rh;
        while (page > 1 && !g.rowIsVisible(1 + page))
            --page;
        // A very short page would make the half-notch and end-of-list checks below say little.
        QVERIFY(page > 2);

        QCOMPARE(g.topRow(), 1);
        // 120 is one full notch in Qt's units, and a negative value means towards the user.
        auto wheel = [&](int delta) {
            const QPoint at = g.viewport()->rect().center();
            QWheelEvent e(at, g.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(g.viewport(), &e);
        };
        int scrolls = 0;
        connect(&g, &FlexGrid::Scroll, this, [&] { ++scrolls; });
        wheel(-120); // towards the user: down
        QCOMPARE(g.topRow(), 1 + page);
        QVERIFY(scrolls > 0);
        wheel(120);
        QCOMPARE(g.topRow(), 1);
        wheel(120); // at the top it stays at row 1
        QCOMPARE(g.topRow(), 1);
        // Half notches gather into one page.
        wheel(-60);
        // The first half notch may not scroll yet. It is remembered, and the second one completes
        // the page.
        QCOMPARE(g.topRow(), 1);
        wheel(-60);
        QCOMPARE(g.topRow(), 1 + page);
        // Far down it stops at the end.
        for (int i = 0; i < 50; ++i)
            wheel(-120);
        // 50 pages are far more than 101 rows need, so the wheel has to stop with the last row in
        // view.
        QVERIFY(g.rowIsVisible(100));
        QVERIFY(g.topRow() > 80);
        // A sideways wheel does not move the rows.
        const int top = g.topRow();
        // The movement is in the horizontal part of the delta and the vertical part is zero.
        QWheelEvent side(QPointF(5, 5), g.viewport()->mapToGlobal(QPoint(5, 5)), QPoint(),
                         QPoint(-120, 0), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(g.viewport(), &side);
        QCOMPARE(g.topRow(), top);
    }

    void wheelLeavesAGridThatFits()
    {
        FlexGrid g;
        makeShown(g, 4, 3);
        // Four rows fit in the 300 pixels, so a notch down has nowhere to go.
        g.scrollByWheel(-1);
        QCOMPARE(g.topRow(), 1);
        // A grid too low to show one row still terminates.
        g.resize(200, 10);
        // At ten pixels high there is no room for a whole data row. Both directions have to
        // return, and the top row stays at 1.
        g.scrollByWheel(-1);
        g.scrollByWheel(1);
        QCOMPARE(g.topRow(), 1);
    }

    void keyboardMovesTheCurrentCell()
    {
        FlexGrid g;
        makeShown(g, 10, 4);
        g.setCurrentCell(2, 1);
        int downs = 0;
        int lastCode = 0;
        // Holding a modifier sends a key press of its own, which is left out so that downs counts
        // the four real keys: Down, Right, Shift with Up, and Ctrl with End.
        connect(&g, &FlexGrid::KeyDown, this, [&](int code, int) {
            if (code == 16 || code == 17) // the Shift and Ctrl keys themselves
                return;
            ++downs;
            lastCode = code;
        });
        QTest::keyClick(&g, Qt::Key_Down);
        QCOMPARE(g.row(), 3);
        QCOMPARE(lastCode, 40);
        QTest::keyClick(&g, Qt::Key_Right);
        QCOMPARE(g.col(), 2);
        QTest::keyClick(&g, Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(g.row(), 3);
        // With Shift held the current row stays where it was, and the far end of the selection
        // moves up from 3 to 2.
        QCOMPARE(g.rowSel(), 2);
        QTest::keyClick(&g, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(g.row(), 9);
        QCOMPARE(downs, 4);
        g.setColWidth(2, 0);
        g.setCurrentCell(5, 1);
        QTest::keyClick(&g, Qt::Key_Right); // hidden columns are skipped
        // Column 2 has no width, so a single press goes from column 1 to column 3.
        QCOMPARE(g.col(), 3);
    }

    void headingsAndRowNumbersAreDrawnFixed()
    {
        FlexGrid g;
        makeShown(g, 6, 4);
        g.setTextMatrix(0, 0, "Sr");
        g.setColAlignment(0, FlexGrid::AlignRightCenter);
        g.setTextMatrix(0, 2, "Name");
        QCOMPARE(g.model()->headerData(1, Qt::Horizontal).toString(), QString("Name"));
        // Vertical section 2 is grid row 3, and its text is the one makeShown() wrote into column
        // 0.
        QCOMPARE(g.model()->headerData(2, Qt::Vertical).toString(), QString("3:0"));
        QCOMPARE(g.model()->headerData(2, Qt::Vertical, Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::AlignRight | Qt::AlignVCenter);
        // The colour number holds blue in its highest byte and red in its lowest: 0x800000 is blue
        // 128, and pure red is 255.
        g.setForeColor(FlexGrid::fromOleColor(0x800000));
        QCOMPARE(g.foreColor(), QColor(0, 0, 128));
        QCOMPARE(FlexGrid::toOleColor(Qt::red), quint32(255));
        const QImage shot = g.grab().toImage();
        QVERIFY(!shot.isNull());
        // Optional: when the variable holds a path, the picture is saved there to be looked at.
        // Without it nothing is written.
        const QString out = qEnvironmentVariable("FLEXGRID_SHOT");
        if (!out.isEmpty())
            shot.save(out);
    }
};

// The tests need real widgets, so this main() creates a full QApplication. The moc output follows
// because the class is defined in this source file.
QTEST_MAIN(tst_FlexGrid)
#include "tst_FlexGrid.moc"
