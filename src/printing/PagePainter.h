#pragma once

#include "pages/Page.h"
#include "pages/ShapedTexts.h"

#include <QImage>
#include <QList>

class QPainter;

// Draws pages. The same drawing serves the screen (an image), a PDF file and
// a printer, so what a preview shows is what is printed.
namespace PagePainter {

// What a page is drawn on. PagePainter works out where everything on a page
// goes (lines of text, their alignment, shaped glyphs, clipping) and hands it
// to a canvas: a QPainter (the screen, a printer), or a PDF file written
// directly (PdfPageWriter).
class Canvas {
public:
    virtual ~Canvas() = default;
    // One line of `text`, `line`, shaped into `shaped`, whose positions are
    // from `origin` (the line's top-left). Its boxes for characters no face
    // has (shaped.missing) are drawn apart, as boxes.
    virtual void drawGlyphs(const QPointF& origin, const ShapedTexts::Line& shaped, const PageText& text,
                            const QString& line) = 0;
    // Until the matching unclip(), nothing is drawn outside `rect`.
    virtual void clip(const QRect& rect) = 0;
    virtual void unclip() = 0;
    virtual void drawLine(const PageLine& line) = 0;
    virtual void drawBox(const PageBox& box) = 0;
};

// Draws `page` on `canvas`, in twips from the page's top-left.
void draw(Canvas& canvas, const Page& page);

// Draws `page` on a painter whose unit is the twip and whose origin is the
// page's top-left (as PageOutput hands it).
void paint(QPainter& painter, const Page& page);

// The page as a white image, `dotsPerInch` pixels to the inch.
QImage render(const Page& page, double dotsPerInch = 96);

} // namespace PagePainter
