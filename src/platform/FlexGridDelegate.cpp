/*
 * Paints one grid cell at a time, by a quick route for plain text and through the widget's style
 * for the rest. The paint method fills a style option from the model index, takes the picture out
 * of it, and offers picture-less cells to the plain-text routine. When that routine declines, the
 * style draws the cell; when there is a picture, the style draws the text first and the pixmap
 * goes on top. Measured widths and the last coloured palette are carried from cell to cell.
 */
#include "platform/FlexGridDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>

bool FlexGridDelegate::paintPlainText(QPainter* painter, const QStyleOptionViewItem& opt, TextWidths* known)
{
    constexpr auto Unusual = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration
        | QStyleOptionViewItem::WrapText;
    // Centred text is placed by the text layout's own rounding: the style draws it.
    if ((opt.features & Unusual) || (opt.state & (QStyle::State_HasFocus | QStyle::State_Editing))
        || opt.direction != Qt::LeftToRight || (opt.displayAlignment & Qt::AlignHCenter))
        return false;
    // Every refusal happens before the first drawing call, so after false the caller can draw the
    // whole cell without painting anything twice.
    for (const QChar c : opt.text)
        if (c == QLatin1Char('\n') || c == QChar::LineSeparator || c == QLatin1Char('\t') || c.isHighSurrogate()
            || c.unicode() >= 0x0590)
            return false;   // lines, tabs and scripts other than the Latin-like ones: the style's own layout

    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    if (opt.text.isEmpty())
        return true;

    QPalette::ColorGroup cg = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    // Inactive replaces only Normal, so a disabled cell keeps its disabled colours in an inactive
    // window too.
    if (cg == QPalette::Normal && !(opt.state & QStyle::State_Active))
        cg = QPalette::Inactive;
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
    const QFontMetrics& fm = opt.fontMetrics;
    QString text = opt.text;
    qreal width = 0;
    if (known) {
        width = known->of(opt.font, text, 4096, [&] { return QFontMetricsF(opt.font).horizontalAdvance(text); });
    } else {
        width = QFontMetricsF(opt.font).horizontalAdvance(text);
    }
    // The shortened text is measured again because right alignment below subtracts the width of
    // what is really drawn.
    if (width > textRect.width()) {
        text = fm.elidedText(text, opt.textElideMode, textRect.width());
        width = QFontMetricsF(opt.font).horizontalAdvance(text);
    }

    painter->save();
    painter->setClipRect(opt.rect);
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(cg, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                              : QPalette::Text));
    // The line's height is the font's ascent and descent; the style centres
    // that box (rounding down) and sets the text on its baseline.
    const int lineHeight = fm.ascent() + fm.descent();
    // For a 20 pixel high cell with ascent 12 and descent 3, vertical centring adds (20 - 15) / 2
    // = 2, which puts the baseline 14 below the top.
    int top = textRect.top();
    if (opt.displayAlignment & Qt::AlignVCenter)
        top += (textRect.height() - lineHeight) / 2;
    else if (opt.displayAlignment & Qt::AlignBottom)
        top += textRect.height() - lineHeight;
    qreal left = textRect.left();
    const Qt::Alignment across = QStyle::visualAlignment(opt.direction, opt.displayAlignment) & Qt::AlignHorizontal_Mask;
    if (across & Qt::AlignRight)
        left = textRect.left() + textRect.width() - width;
    painter->drawText(QPointF(left, top + fm.ascent()), text);
    painter->restore();
    return true;
}

void FlexGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    const bool coloured = index.data(Qt::ForegroundRole).canConvert<QBrush>();
    const bool sameView = coloured && m_viewPalette.isCopyOf(option.palette);
    if (sameView) {
        opt.palette = m_cellPalette;
        // The current colour group belongs to the cell being drawn, while the kept palette may
        // come from a cell in another state.
        opt.palette.setCurrentColorGroup(option.palette.currentColorGroup());
    }
    // Must follow the palette swap: this call puts the cell's foreground brush into whichever
    // palette opt holds by then.
    initStyleOption(&opt, index);
    if (coloured && !(sameView && opt.palette.isCopyOf(m_cellPalette))) {
        m_viewPalette = option.palette;
        m_cellPalette = opt.palette;
    }
    const QVariant decoration = index.data(Qt::DecorationRole);
    // The picture is drawn by hand below; left in the option, it would make the style shift the
    // text and paintPlainText refuse the cell.
    opt.features &= ~QStyleOptionViewItem::HasDecoration;
    opt.icon = QIcon();
    opt.decorationSize = QSize();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const QPixmap picture = decoration.value<QPixmap>();
    if (picture.isNull()) {
        if (!paintPlainText(painter, opt, &m_widths))
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        return;
    }

    // With a picture: the text keeps its own place while both fit; in a cell
    // too narrow for both it gives way to the picture (and is shortened).
    const QRect cell = option.rect;
    // Size in logical pixels: a 32 pixel pixmap with device pixel ratio 2 counts as 16.
    const QSizeF size = picture.deviceIndependentSize();
    const int pictureRoom = int(size.width()) + 4;
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const int textWidth = opt.text.isEmpty() ? 0 : opt.fontMetrics.horizontalAdvance(opt.text) + 2 * margin;
    // A 16 wide picture needs 20; with text 50 wide and margin 3 the sum is 20 + 56 = 76, so a 70
    // wide cell moves its text right by 20.
    if (pictureRoom + textWidth > cell.width()) {
        // The panel is painted before the rectangle shrinks, otherwise the background behind the
        // picture would be missing.
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
        opt.rect.setLeft(cell.left() + pictureRoom);
    }
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    // A picture taller than the cell starts at the cell's top and is clipped at the bottom.
    const int top = cell.top() + std::max(0, (cell.height() - int(size.height())) / 2);
    painter->save();
    painter->setClipRect(cell);
    painter->drawPixmap(QPoint(cell.left() + 2, top), picture);
    painter->restore();
}

#include "moc_FlexGridDelegate.cpp"
