#include "printing/report/ReportPageView.h"

#include "platform/Twips.h"
#include "printing/PagePainter.h"
#include "pages/ReportPageCache.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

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

namespace {

// What a letter may reach past the box of its text (accents above capitals,
// antialiased edges), in twips.
constexpr int Slack = 60;

// Whether `item` may put ink inside the band of the page from `top` to
// `bottom` (twips). A text is drawn down from its top and, when its box has
// a height, never below it (a text that would cross its box is clipped to
// it); a box or line reaches as far as its pen.
bool mayReach(const PageItem& item, int top, int bottom)
{
    if (const auto* text = std::get_if<PageText>(&item)) {
        if (text->rect.top() > bottom)
            return false;
        return text->rect.width() <= 0 || text->rect.height() <= 0 || text->rect.top() + text->rect.height() >= top;
    }
    if (const auto* line = std::get_if<PageLine>(&item)) {
        const int pen = qMax(1, line->width);
        return qMin(line->from.y(), line->to.y()) - pen <= bottom && qMax(line->from.y(), line->to.y()) + pen >= top;
    }
    const auto& box = std::get<PageBox>(item);
    const int pen = qMax(0, box.penWidth);
    return box.rect.top() - pen <= bottom && box.rect.top() + box.rect.height() + pen >= top;
}

} // namespace

void ReportPageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Looked up now and used only here: laying out further pages may move it.
    const Page* page = m_pages ? m_pages->page(m_index) : nullptr;
    const QSize size = pageSize();
    const int x = qMax(Border, (width() - size.width()) / 2);
    const QRect paper(x, Border, size.width(), size.height());
    // The background around the page, its shadow and the page: each pixel
    // is painted once (a shadow blended under the whole page would cost as
    // much as the page).
    const QRegion background = QRegion(rect()) - QRegion(paper);
    for (const QRect& r : background)
        painter.fillRect(r, palette().color(QPalette::Dark));
    if (!page)
        return;
    // The shadow: black at 90/255 over the background, worked out here so
    // that it is painted as one solid colour.
    const QColor dark = palette().color(QPalette::Dark);
    const auto shade = [](int c) { return c * (255 - 90) / 255; };
    const QColor shadow(shade(dark.red()), shade(dark.green()), shade(dark.blue()));
    painter.fillRect(QRect(paper.right() + 1, paper.top() + 3, 3, paper.height()), shadow);
    painter.fillRect(QRect(paper.left() + 3, paper.bottom() + 1, paper.width() - 3, 3), shadow);
    painter.fillRect(paper, Qt::white);
    // A thin black frame just outside the page, as four fills: drawn as a
    // rectangle, each of its pixels went through the pen's stroker.
    painter.fillRect(QRect(paper.left() - 1, paper.top() - 1, paper.width() + 2, 1), Qt::black);
    painter.fillRect(QRect(paper.left() - 1, paper.bottom() + 1, paper.width() + 2, 1), Qt::black);
    painter.fillRect(QRect(paper.left() - 1, paper.top(), 1, paper.height()), Qt::black);
    painter.fillRect(QRect(paper.right() + 1, paper.top(), 1, paper.height()), Qt::black);

    painter.save();
    painter.setClipRect(paper);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(paper.topLeft());
    const double scaleX = double(size.width()) / page->width();
    const double scaleY = double(size.height()) / page->height();
    painter.scale(scaleX, scaleY);
    // Only what reaches the part of the page being painted is drawn: a
    // page taller than the window shows its top first.
    const QRect exposed = event->rect().intersected(paper);
    const int top = int(std::floor((exposed.top() - paper.top()) / scaleY)) - Slack;
    const int bottom = int(std::ceil((exposed.bottom() + 1 - paper.top()) / scaleY)) + Slack;
    const Page* shown = page;
    Page part(page->width(), page->height());
    if (top > 0 || bottom < page->height()) {
        for (const PageItem& item : page->items()) {
            if (mayReach(item, top, bottom))
                part.add(PageItem(item));
        }
        shown = &part;
    }
    PagePainter::paint(painter, *shown);
    painter.restore();
}

#include "moc_ReportPageView.cpp"
