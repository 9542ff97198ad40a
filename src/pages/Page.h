#pragma once

#include "pages/PageFont.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <variant>

// Positioned text: with a width of 0 the text is drawn once, its top-left at
// rect's top-left, and nothing bounds it; with a width it is aligned in the
// rectangle, wrapped at word breaks when `wrap` is set, and clipped to it.
struct PageText {
    QRect rect;
    QString text;
    PageFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wrap = false;
    QColor color = Qt::black;
};

// A straight line from `from` to `to`, `width` twips wide.
struct PageLine {
    QPoint from;
    QPoint to;
    int width = 15;
};

// A rectangle with a border `penWidth` twips wide (0: none) and a fill
// (an invalid colour: none).
struct PageBox {
    QRect rect;
    int penWidth = 15;
    QColor fill;
};

using PageItem = std::variant<PageText, PageLine, PageBox>;

// One page of positioned texts, lines and boxes, in twips from the page's
// top-left. Pages are plain values: made by check composition and report
// pagination, drawn by PagePainter on the screen, into a PDF or on a printer.
class Page {
public:
    static constexpr int LetterWidth = 12240;    // 8.5 in
    static constexpr int LetterHeight = 15840;   // 11 in

    explicit Page(int widthTwips = LetterWidth, int heightTwips = LetterHeight);

    int width() const { return m_width; }
    int height() const { return m_height; }

    void addText(const PageText& text);
    // Unbounded text with its top-left at (x, y).
    void addText(int x, int y, const QString& text, const PageFont& font);
    void addLine(const PageLine& line);
    void addBox(const PageBox& box);
    void add(PageItem&& item);
    // Room for `items` items, so that a page filled item by item is not
    // moved as it grows.
    void reserve(qsizetype items);
    void clear();

    const QList<PageItem>& items() const { return m_items; }
    bool isEmpty() const { return m_items.isEmpty(); }

    // The texts alone, in the order added (tests and text search).
    QList<PageText> texts() const;

private:
    int m_width;
    int m_height;
    QList<PageItem> m_items;
};
