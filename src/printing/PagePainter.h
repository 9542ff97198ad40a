#pragma once

#include "printing/Page.h"
#include "printing/PageOutput.h"

#include <QImage>
#include <QList>

class QPainter;

// Draws pages. The same drawing serves the screen (an image), a PDF file and
// a printer, so what a preview shows is what is printed.
namespace PagePainter {

// Draws `page` on a painter whose unit is the twip and whose origin is the
// page's top-left (as PageOutput hands it).
void paint(QPainter& painter, const Page& page);

// The page as a white image, `dotsPerInch` pixels to the inch.
QImage render(const Page& page, double dotsPerInch = 96);

// Prints `pages` through PageOutput (a printer, or a PDF file when
// target.pdfPath is set). No pages prints one blank page.
PageOutput::Result print(const QList<Page>& pages, const PageOutput::Target& target);

} // namespace PagePainter
