#pragma once

#include <QPoint>
#include <QStringList>
#include <Qt>

class FlexGrid;
class QWidget;

// What the tests read from a grid and how they point at its cells, as a
// user would with the mouse.
class GridProbe {
public:
    // The texts of column `col` below the fixed rows.
    static QStringList columnTexts(const FlexGrid& g, int col);
    // The texts of the heading row, every column.
    static QStringList headings(const FlexGrid& g);

    // Where a mouse event over a cell goes (the data area, a heading, or the
    // corner button over the fixed column), and the point in that widget.
    static QPoint pointIn(FlexGrid& g, int row, int col, QWidget** target);
    // A click at the centre of a cell, as it stands (no scrolling).
    static void click(FlexGrid& g, int row, int col, Qt::MouseButton button = Qt::LeftButton);
    // Press, release, double-click and release at the centre of a cell.
    static void doubleClickCell(FlexGrid& g, int row, int col);
};
