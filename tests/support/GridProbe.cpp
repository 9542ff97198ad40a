/*
 * Reads cell texts from a grid and sends mouse events to the widget that lies under a cell. That
 * may be the data viewport, one of the two headers or the corner button, so both click helpers
 * first ask pointIn for the widget and the point in it. Row and column numbers count the fixed
 * ones too.
 */
#include "support/GridProbe.h"

#include "platform/FlexGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QtTest>

QStringList GridProbe::columnTexts(const FlexGrid& g, int col)
{
    QStringList out;
    // With 1 fixed row and 4 rows in all, rows 1 to 3 are read; a grid with no data rows gives an
    // empty list.
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        out << g.textMatrix(r, col);
    return out;
}

QStringList GridProbe::headings(const FlexGrid& g)
{
    QStringList out;
    for (int c = 0; c < g.cols(); ++c)
        out << g.textMatrix(0, c);
    return out;
}

QPoint GridProbe::pointIn(FlexGrid& g, int row, int col, QWidget** target)
{
    const QRect r = g.cellRect(row, col);
    QWidget* w = g.viewport();
    // With one fixed row and one fixed column, cell (0, 2) is in the horizontal header, (2, 0) in
    // the vertical header, (0, 0) under the corner button, and (2, 2) stays with the viewport.
    if (row < g.fixedRows() && col >= g.fixedCols())
        w = g.horizontalHeader()->viewport();
    else if (col < g.fixedCols() && row >= g.fixedRows())
        w = g.verticalHeader()->viewport();
    else if (row < g.fixedRows() && col < g.fixedCols())
        w = g.findChild<QAbstractButton*>(); // the corner button over the serial column
    *target = w;
    // The cell's rectangle is in the grid's coordinates, so its centre must be mapped into the
    // chosen widget before an event can use it.
    return w->mapFrom(&g, r.center());
}

void GridProbe::click(FlexGrid& g, int row, int col, Qt::MouseButton button)
{
    QWidget* target = nullptr;
    const QPoint p = pointIn(g, row, col, &target);
    QTest::mouseClick(target, button, Qt::NoModifier, p);
}

void GridProbe::doubleClickCell(FlexGrid& g, int row, int col)
{
    QWidget* target = nullptr;
    const QPoint p = pointIn(g, row, col, &target);
    // The buttons argument tells what is still held after the event: the left button for a press,
    // none for a release.
    auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent e(type, p, target->mapToGlobal(p), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}
