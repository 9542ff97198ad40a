#pragma once

#include "platform/KeptTextWidths.h"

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

    // A cell of one line of text, without picture, tick box or focus frame,
    // drawn as the style draws it: its panel by the style, its text placed
    // and shortened as the style places and shortens it, in one step instead
    // of the style's three text layouts. False (nothing drawn) for any other
    // cell, which the style draws itself.
    // Widths of texts already measured in one font: a text that recurs
    // down a column (an amount, a status, a name) is measured once.
    using TextWidths = KeptTextWidths<qreal>;
    static bool paintPlainText(QPainter* painter, const QStyleOptionViewItem& opt, TextWidths* known = nullptr);

private:
    mutable TextWidths m_widths;
    // The view's palette as the last coloured cell had it, and that cell's
    // palette with its text colour set: the next cell of the same colour
    // starts from it and sets nothing, instead of copying the whole palette.
    mutable QPalette m_viewPalette;
    mutable QPalette m_cellPalette;
};
