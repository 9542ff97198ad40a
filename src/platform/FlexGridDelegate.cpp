#include "platform/FlexGridDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>

void FlexGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QVariant decoration = index.data(Qt::DecorationRole);
    opt.features &= ~QStyleOptionViewItem::HasDecoration;
    opt.icon = QIcon();
    opt.decorationSize = QSize();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const QPixmap picture = decoration.value<QPixmap>();
    if (picture.isNull()) {
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        return;
    }

    // With a picture: the text keeps its own place while both fit; in a cell
    // too narrow for both it gives way to the picture (and is shortened).
    const QRect cell = option.rect;
    const QSizeF size = picture.deviceIndependentSize();
    const int pictureRoom = int(size.width()) + 4;
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const int textWidth = opt.text.isEmpty() ? 0 : opt.fontMetrics.horizontalAdvance(opt.text) + 2 * margin;
    if (pictureRoom + textWidth > cell.width()) {
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
        opt.rect.setLeft(cell.left() + pictureRoom);
    }
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const int top = cell.top() + std::max(0, (cell.height() - int(size.height())) / 2);
    painter->save();
    painter->setClipRect(cell);
    painter->drawPixmap(QPoint(cell.left() + 2, top), picture);
    painter->restore();
}
