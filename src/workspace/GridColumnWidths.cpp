#include "workspace/GridColumnWidths.h"

#include "platform/DateText.h"
#include "platform/FlexGrid.h"
#include "platform/KeptTextWidths.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QDate>
#include <QFontMetrics>
#include <QHash>
#include <QStyle>
#include <algorithm>

namespace GridColumnWidths {

namespace {

// The room around a cell's text: the margins the cells draw with on both
// sides, the grid line, and a pixel to spare.
int cellRoom(const FlexGrid& grid)
{
    const QStyle* style = grid.style() ? grid.style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    return 2 * margin + 2;
}

int toTwips(const FlexGrid& grid, int textPixels, int pictureWidth)
{
    const int picture = pictureWidth > 0 ? pictureWidth + 4 : 0; // as the cells place a picture
    return Twips::fromPixels(textPixels + cellRoom(grid) + picture);
}

} // namespace

int forText(const FlexGrid& grid, const QString& text, int pictureWidth)
{
    return toTwips(grid, QFontMetrics(grid.font()).horizontalAdvance(text), pictureWidth);
}

int forDates(const FlexGrid& grid, const QString& dateFormat, int pictureWidth)
{
    // Every day of a leap year: each month and weekday name, each day of the
    // month, of the year and week number the format can write. A few hundred
    // short texts, however long the list the dates are shown in, measured
    // once per font and format: the grids ask again at every resize.
    static QHash<QString, int> known;
    const QString key = grid.font().key() + QLatin1Char('\n') + dateFormat;
    auto it = known.constFind(key);
    if (it == known.cend()) {
        const QFontMetrics fm(grid.font());
        int widest = 0;
        for (QDate day(2000, 1, 1); day.year() == 2000; day = day.addDays(1))
            widest = std::max(widest, fm.horizontalAdvance(DateText::format(day, dateFormat)));
        it = known.insert(key, widest);
    }
    return toTwips(grid, *it, pictureWidth);
}

int forColumn(const FlexGrid& grid, int col, int pictureWidth)
{
    qsizetype longest = 0;
    for (int r = grid.fixedRows(); r < grid.rows(); ++r)
        longest = std::max(longest, grid.textMatrix(r, col).size());
    // The grids measure the same columns again at every resize and refill:
    // a text's width is kept per font, for a few thousand texts.
    static KeptTextWidths<int> known;
    const QFont font = grid.font();
    const QFontMetrics fm(font);
    int widest = 0;
    // Texts one character shorter than the longest may still be wider.
    for (int r = grid.fixedRows(); r < grid.rows(); ++r) {
        const QString& text = grid.textMatrix(r, col);
        if (text.size() + 1 < longest)
            continue;
        widest = std::max(widest, known.of(font, text, 8192, [&] { return fm.horizontalAdvance(text); }));
    }
    return toTwips(grid, widest, pictureWidth);
}

} // namespace GridColumnWidths
