#include "printing/report/ReportPageView.h"

#include "platform/Twips.h"
#include "printing/PagePainter.h"
#include "printing/report/ReportPageCache.h"

#include <QPainter>

#include <cmath>

ReportPageView::ReportPageView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pageView"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ReportPageView::setPages(ReportPageCache* pages)
{
    m_pages = pages;
    resize(sizeHint());
    update();
}

void ReportPageView::setPageNumber(int index)
{
    m_index = index;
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
    const QSize twips = m_pages ? m_pages->pageSize() : QSize(Page::LetterWidth, Page::LetterHeight);
    const double perTwip = logicalDpiX() / double(Twips::PerInch) * m_zoom;
    // Rounded down, so that a zoom chosen to fit a room fits it.
    return QSize(int(std::floor(twips.width() * perTwip)), int(std::floor(twips.height() * perTwip)));
}

QSize ReportPageView::sizeHint() const
{
    return pageSize() + QSize(2 * Border, 2 * Border);
}

void ReportPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    // Looked up now and used only here: laying out further pages may move it.
    const Page* page = m_pages ? m_pages->page(m_index) : nullptr;
    if (!page)
        return;
    const QSize size = pageSize();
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
    const double scaleX = double(size.width()) / page->width();
    const double scaleY = double(size.height()) / page->height();
    painter.scale(scaleX, scaleY);
    PagePainter::paint(painter, *page);
    painter.restore();
}

#include "moc_ReportPageView.cpp"
