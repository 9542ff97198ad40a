/*
 * Draws one page on a paper rectangle with a border around it. The page and the zoom determine the
 * widget's size, so both setters resize it before asking for a repaint. Painting then derives the
 * paper from the same pageSize().
 */
#include "printing/ReportPageView.h"

#include "platform/Twips.h"
#include "printing/PagePainter.h"

#include <QPainter>

#include <cmath>

namespace {
constexpr int Border = 12;
}

ReportPageView::ReportPageView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pageView"));
    // Qt does not clear the background for such a widget, so paintEvent() must fill all of it,
    // even without a page.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ReportPageView::setPage(const Page* page)
{
    // Read again at each paint, so the page must outlive its time here.
    m_page = page;
    resize(sizeHint());
    update();
}

void ReportPageView::setZoom(double zoom)
{
    m_zoom = qBound(0.1, zoom, 8.0);
    resize(sizeHint());
    update();
}

QSize ReportPageView::pageSize() const
{
    const int w = m_page ? m_page->width() : Page::LetterWidth;
    const int h = m_page ? m_page->height() : Page::LetterHeight;
    // Pixels per twip: at 96 dpi and zoom 1.0, a width of 12240 twips gives 816 pixels.
    const double perTwip = logicalDpiX() / double(Twips::PerInch) * m_zoom;
    return QSize(int(std::lround(w * perTwip)), int(std::lround(h * perTwip)));
}

QSize ReportPageView::sizeHint() const
{
    return pageSize() + QSize(2 * Border, 2 * Border);
}

void ReportPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    if (!m_page)
        return;
    const QSize size = pageSize();
    // Centres the paper, but never closer to the left than Border: 816 pixels in a width of 1000
    // start at 92.
    const int x = qMax(Border, (width() - size.width()) / 2);
    const QRect paper(x, Border, size.width(), size.height());
    painter.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 90));
    painter.fillRect(paper, Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(paper.adjusted(-1, -1, 0, 0));

    painter.save();
    painter.setClipRect(paper);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(paper.topLeft());
    // Taken from the rounded pixel size, not from the zoom, so that the page's edges fall exactly
    // on the paper's. From here on the painter works in the page's own units.
    const double scaleX = double(size.width()) / m_page->width();
    const double scaleY = double(size.height()) / m_page->height();
    painter.scale(scaleX, scaleY);
    PagePainter::paint(painter, *m_page);
    painter.restore();
}
