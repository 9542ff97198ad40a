/*
 * Breaks text into lines by measuring candidate lines with the virtual width(), so the same
 * breaking serves whichever measurer is asked. wrap() cuts the text at its own line breaks, then
 * wrapParagraph() fills each line greedily and adds at least one line per paragraph to a shared
 * list. standard() hands out one measurer shared by its callers.
 */
#include "pages/TextMeasurer.h"

#include "pages/FontTextMeasurer.h"

namespace {

// Breaks one paragraph (no line breaks in it) into lines.
void wrapParagraph(const TextMeasurer& measurer, const PageFont& font, const QString& paragraph,
                   double maxWidth, QStringList& lines)
{
    if (paragraph.isEmpty() || measurer.width(font, paragraph) <= maxWidth) {
        lines.append(paragraph);
        return;
    }
    QString line;
    const QStringList words = paragraph.split(QLatin1Char(' '));
    for (int i = 0; i < words.size(); ++i) {
        QString word = words.at(i);
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (measurer.width(font, candidate) <= maxWidth) {
            line = candidate;
            continue;
        }
        if (!line.isEmpty()) {
            lines.append(line);
            line.clear();
        }
        // A word wider than the line is broken between characters.
        while (measurer.width(font, word) > maxWidth && word.size() > 1) {
            // One character is taken even when it alone is too wide, or the loop would never end.
            // With characters 10 wide and maxWidth 35, "abcdefgh" gives "abc" and "def", and "gh"
            // is left to begin the next line.
            int take = 1;
            while (take < word.size() && measurer.width(font, word.left(take + 1)) <= maxWidth)
                ++take;
            lines.append(word.left(take));
            word = word.mid(take);
        }
        line = word;
    }
    lines.append(line);
}

} // namespace

QStringList TextMeasurer::wrap(const PageFont& font, const QString& text, double maxWidth) const
{
    QStringList lines;
    // Most texts are one paragraph.
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        wrapParagraph(*this, font, text, maxWidth, lines);
        return lines;
    }
    QString normalised = text;
    // The pair goes first: replacing a lone \r before it would turn one \r\n into two breaks and
    // add an empty line.
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& paragraph : normalised.split(QLatin1Char('\n')))
        wrapParagraph(*this, font, paragraph, maxWidth, lines);
    return lines;
}

const TextMeasurer& TextMeasurer::standard()
{
    static const FontTextMeasurer measurer;
    return measurer;
}
