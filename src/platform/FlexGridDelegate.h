#pragma once

#include <QStyledItemDelegate>

// Draws a FlexGrid cell the way the grid lays out its cells: the text over
// the whole cell by its alignment, and the cell's picture at the cell's left,
// vertically centred, on top. A picture does not push the text aside, so a
// right-aligned date keeps its place beside a tick box.
class FlexGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
