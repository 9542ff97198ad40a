#pragma once

#include <QString>

class FlexGrid;

// Widths, in twips, that show a grid column's texts whole in the grid's own
// font: the text, the cell's margins on both sides, the grid line, and any
// picture drawn before the text (`pictureWidth`, in pixels).
namespace GridColumnWidths {

// The width `text` needs.
int forText(const FlexGrid& grid, const QString& text, int pictureWidth = 0);
// The width the dates of `dateFormat` need: the widest text the format
// makes of any day of a year (month and weekday names differ in width), so
// the width does not depend on how many dates a list holds.
int forDates(const FlexGrid& grid, const QString& dateFormat, int pictureWidth = 0);
// The width the texts column `col` holds below its heading need: every text
// that could be the widest is measured (a text of Latin-1 characters whose
// length bounds it below the widest found is not), so a long list costs one
// pass of lengths and a few measures.
int forColumn(const FlexGrid& grid, int col, int pictureWidth = 0);

} // namespace GridColumnWidths
