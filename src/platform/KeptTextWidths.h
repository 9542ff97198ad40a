#pragma once

#include <QFont>
#include <QHash>
#include <QString>

// Widths of texts already measured in one font, kept while the font stays:
// a text that recurs (down a column, at every refill of a grid) is measured
// once. Another font, or more than `limit` texts, start it afresh.
//
//     static KeptTextWidths<int> known;
//     const int w = known.of(font, text, 8192, [&] { return metrics.horizontalAdvance(text); });
template <class Width>
struct KeptTextWidths {
    QFont font;
    QHash<QString, Width> widths;

    template <class Measure>
    Width of(const QFont& in, const QString& text, qsizetype limit, Measure measure)
    {
        if (font != in || widths.size() >= limit) {
            font = in;
            widths.clear();
        }
        auto it = widths.constFind(text);
        if (it == widths.cend())
            it = widths.insert(text, measure());
        return *it;
    }
};
