#pragma once

#include <QPixmap>
#include <QPoint>
#include <QSize>

// The pictures the list grids draw over their cells: the tick boxes of a
// ticked column and the sort arrows shown over a sorted heading.
//
// The tick boxes are made once per run, so every window and every cell hands
// out the very same pictures (a cell's picture tells ticked from unticked by
// its cacheKey()).
class GridPictures {
public:
    // A 16 x 16 sunken white box with a black tick.
    static QPixmap checked();
    // The same box without the tick.
    static QPixmap unchecked();
    // A dark triangle on a transparent picture of size, pointing up for
    // ascending and down for descending; its corners reach span (the tip is
    // in the middle of the picture's width).
    static QPixmap sortArrow(bool up, QSize size, QPoint span);
};
