#pragma once

#include <QHeaderView>

// A FlexGrid heading strip. The grid fixes the heading row's height and the
// row-number column's width itself, so a strip whose size is fixed gives
// that size as its size hint without measuring its sections: measuring reads
// the texts of the first and last hundred rows, and on a list read on demand
// that would read the whole list (to its last rows) after every change.
class FlexGridHeader : public QHeaderView {
    Q_OBJECT
public:
    using QHeaderView::QHeaderView;

    QSize sizeHint() const override;
};
