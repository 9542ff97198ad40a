#pragma once

#include "pages/PageFont.h"
#include "pages/TextsByFont.h"

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRect>
#include <QString>

#include <memory>

// Texts shaped once: shaping (finding each letter's glyph and place) is most
// of what measuring or drawing a text costs. Each distinct text of a font is
// shaped the first time it is measured or drawn, and its width and glyphs
// serve both after: a report measures an amount to fit it in its box and
// then draws it from the same glyphs. Kept once for the program (TextsByFont).
//
// Most texts of a long report are numbers: amounts, balances, dates, check
// numbers, each met once. A text of digits, punctuation and spaces only is
// set from its characters' glyphs and the advances of its pairs of
// characters, each shaped once, which is what shaping the whole text gives
// in a face that only kerns such characters (no ligature, no context). A
// face is checked for that the first time (texts shaped both ways must
// agree); in a face that does more, every text is shaped whole.
class ShapedTexts {
public:
    struct Pairs;

    // A font as texts are shaped in it, with the metrics drawing needs.
    struct Face {
        explicit Face(const QFont& qfont);
        QFont font;
        double ascent = 0;
        double descent = 0;
        double lineSpacing = 0;
        double widestCharacter = 0;
        // The glyphs and advances of its digits and punctuation, made when
        // the first such text comes.
        std::shared_ptr<Pairs> pairs;
    };

    // A line of text as it is drawn: its glyph runs (positions from the
    // line's top-left), where its characters that no installed face has go,
    // and its advance width. Qt sets those characters in a stand-in without
    // a face (its "box" engine), which no output can draw as text; every
    // output draws an empty box in their place instead, the same on the
    // screen, on paper and in a PDF file.
    //
    // Where a glyph is not simply its own character in the order typed (a
    // mark typed apart from its letter, right-to-left text, letters joined
    // into one glyph or one letter drawn as several, a character no face
    // has), the line says which characters each glyph stands for: the
    // line's clusters, each a piece of the text that one or more glyphs
    // draw together. A text of characters below U+0300 only, all with a
    // face, has none: each glyph stands for its own character, in order.
    struct Cluster {
        qsizetype from = 0;   // its first character in the line
        qsizetype length = 0; // its characters
    };
    struct Line {
        QList<QGlyphRun> runs;
        QList<QRect> missing; // from the line's top-left, in twips
        double width = 0;     // the advance of the whole line, in twips
        QList<Cluster> clusters;         // in the order of the text; empty: none needed
        QList<QList<int>> glyphClusters; // per run, per glyph: its cluster
        QList<int> missingClusters;      // per box of `missing`: its cluster
    };

    using Cache = TextsByFont<Face, Line>;
    using Font = Cache::Font;

    // This thread's entry for `font`: it stays for as long as the thread.
    static Font& font(const PageFont& font) { return Cache::kept().font(font); }
    // `text` (one line) shaped in `font`. A text set from its pairs is set
    // each time (that is cheaper than keeping it); any other is kept.
    static Line line(Font& font, const QString& text);
    // The width of line(font, text), without its glyphs where it can be.
    static double width(Font& font, const QString& text);

    // `text` shaped whole by Qt's text layout, as line() shapes a text it
    // does not set from its pairs; not kept.
    static Line shapeWhole(const Face& face, const QString& text);
    // Whether line() sets `text` in `face` from its pairs of characters.
    static bool setFromPairs(Face& face, const QString& text);
};
