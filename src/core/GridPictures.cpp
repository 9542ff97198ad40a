/*
 * Paints the grid pictures with QPainter instead of loading image files. Both tick boxes come from
 * one drawing routine and are cached in function-local statics on first use, while each sort arrow
 * is painted anew, so two arrows of the same shape are still separate pictures.
 */
#include "core/GridPictures.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPolygon>

namespace {

QPixmap tickBox(bool ticked)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.fillRect(QRect(2, 2, 12, 12), Qt::white);
    p.setPen(QColor(128, 128, 128));
    p.drawLine(1, 1, 14, 1);
    p.drawLine(1, 1, 1, 14);
    p.setPen(QColor(64, 64, 64));
    p.drawLine(2, 2, 13, 2);
    p.drawLine(2, 2, 2, 13);
    p.setPen(QColor(224, 224, 224));
    p.drawLine(1, 15, 15, 15);
    p.drawLine(15, 1, 15, 15);
    if (ticked) {
        QPen pen(Qt::black);
        pen.setWidth(2);
        p.setPen(pen);
        p.drawLine(4, 8, 7, 11);
        p.drawLine(7, 11, 12, 4);
    }
    p.end();
    return pm;
}

} // namespace

QPixmap GridPictures::checked()
{
    static const QPixmap box = tickBox(true);
    return box;
}

QPixmap GridPictures::unchecked()
{
    static const QPixmap box = tickBox(false);
    return box;
}

QPixmap GridPictures::sortArrow(bool up, QSize size, QPoint span)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(64, 64, 64));
    // For a 9 x 5 picture and a span of (8, 4) the middle is 4, so the upward triangle has its
    // corners at (4, 0), (8, 4) and (0, 4).
    const int middle = size.width() / 2;
    QPolygon tri;
    if (up)
        tri << QPoint(middle, 0) << QPoint(span.x(), span.y()) << QPoint(0, span.y());
    else
        tri << QPoint(0, 0) << QPoint(span.x(), 0) << QPoint(middle, span.y());
    p.drawPolygon(tri);
    p.end();
    return pm;
}
