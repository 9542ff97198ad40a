#include "printing/PagePainter.h"

#include "platform/Twips.h"
#include "printing/TextMeasurer.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

void paintText(QPainter& painter, const PageText& text)
{
    if (text.text.isEmpty())
        return;
    const QFont font = text.font.toQFont();
    const QFontMetricsF metrics(font);
    const TextMeasurer& measurer = TextMeasurer::standard();
    const bool bounded = text.rect.width() > 0;

    QStringList lines;
    if (bounded && text.wrap)
        lines = measurer.wrap(text.font, text.text, text.rect.width());
    else
        lines = QString(text.text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));

    const double lineHeight = measurer.lineHeight(text.font);
    double top = text.rect.top();
    if (bounded && text.rect.height() > 0) {
        const double used = lineHeight * lines.size();
        if (text.alignment & Qt::AlignBottom)
            top = text.rect.bottom() + 1 - used;
        else if (text.alignment & Qt::AlignVCenter)
            top = text.rect.top() + (text.rect.height() - used) / 2;
    }

    painter.save();
    painter.setFont(font);
    painter.setPen(text.color);
    if (bounded && text.rect.height() > 0)
        painter.setClipRect(text.rect, Qt::IntersectClip);
    for (const QString& line : lines) {
        double x = text.rect.left();
        if (bounded) {
            const double width = measurer.width(text.font, line);
            if (text.alignment & Qt::AlignRight)
                x = text.rect.left() + text.rect.width() - width;
            else if (text.alignment & Qt::AlignHCenter)
                x = text.rect.left() + (text.rect.width() - width) / 2;
        }
        painter.drawText(QPointF(x, top + metrics.ascent()), line);
        top += lineHeight;
    }
    painter.restore();
}

void paintLine(QPainter& painter, const PageLine& line)
{
    painter.save();
    QPen pen(Qt::black);
    pen.setWidthF(qMax(1, line.width));
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(line.from, line.to);
    painter.restore();
}

void paintBox(QPainter& painter, const PageBox& box)
{
    painter.save();
    if (box.fill.isValid())
        painter.fillRect(box.rect, box.fill);
    if (box.penWidth > 0) {
        QPen pen(Qt::black);
        pen.setWidthF(box.penWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.rect);
    }
    painter.restore();
}

} // namespace

void PagePainter::paint(QPainter& painter, const Page& page)
{
    for (const PageItem& item : page.items()) {
        if (const auto* text = std::get_if<PageText>(&item))
            paintText(painter, *text);
        else if (const auto* line = std::get_if<PageLine>(&item))
            paintLine(painter, *line);
        else if (const auto* box = std::get_if<PageBox>(&item))
            paintBox(painter, *box);
    }
}

QImage PagePainter::render(const Page& page, double dotsPerInch)
{
    const double scale = dotsPerInch / Twips::PerInch;
    QImage image(qMax(1, int(std::lround(page.width() * scale))), qMax(1, int(std::lround(page.height() * scale))),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    paint(painter, page);
    painter.end();
    return image;
}

PageOutput::Result PagePainter::print(const QList<Page>& pages, const PageOutput::Target& target)
{
    return PageOutput::print(
        [&pages](QPainter& painter, int pageIndex) {
            if (pageIndex < pages.size())
                paint(painter, pages.at(pageIndex));
            return pageIndex + 1 < pages.size();
        },
        target);
}
