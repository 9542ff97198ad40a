#include "core/GridColumnWidths.h"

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
#include <utility>
#include <vector>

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

bool isLatin1(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() > 0xff)
            return false;
    return true;
}

// The widest advance of a Latin-1 character in `font`, measured once per font.
int widestLatin1Character(const QFont& font)
{
    static QHash<QString, int> known;
    const QString key = font.key();
    auto it = known.constFind(key);
    if (it == known.cend()) {
        const QFontMetrics fm(font);
        int widest = 0;
        for (char16_t c = 0x20; c <= 0xff; ++c)
            if (c < 0x7f || c >= 0xa0)
                widest = std::max(widest, fm.horizontalAdvance(QChar(c)));
        it = known.insert(key, widest);
    }
    return *it;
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
    // The grids measure the same columns again at every resize and refill:
    // a text's width is kept per font, for a few thousand texts.
    static KeptTextWidths<int> known;
    const QFont font = grid.font();
    const QFontMetrics fm(font);
    const int latinBound = widestLatin1Character(font);
    // The longest texts first: the widest text is most likely among them,
    // and a text of Latin-1 characters alone is no wider than its length
    // times the widest such character (with a pixel a character to spare
    // for kerning); such a text is measured only when that bound could
    // exceed the widest width found. Any other text is measured: its
    // characters may come from another font.
    std::vector<std::pair<qsizetype, int>> byLength;
    byLength.reserve(size_t(std::max(grid.rows() - grid.fixedRows(), 0)));
    for (int r = grid.fixedRows(); r < grid.rows(); ++r)
        byLength.emplace_back(grid.textMatrix(r, col).size(), r);
    std::stable_sort(byLength.begin(), byLength.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    int widest = 0;
    for (const auto& [length, r] : byLength) {
        const QString& text = grid.textMatrix(r, col);
        if (length * qsizetype(latinBound + 1) <= widest && isLatin1(text))
            continue;
        widest = std::max(widest, known.of(font, text, 8192, [&] { return fm.horizontalAdvance(text); }));
    }
    return toTwips(grid, widest, pictureWidth);
}

} // namespace GridColumnWidths
