/*
 * Gives a strip with equal minimum and maximum thickness that size plus one default section, else
 * asks QHeaderView to measure.
 */
#include "platform/FlexGridHeader.h"

QSize FlexGridHeader::sizeHint() const
{
    if (orientation() == Qt::Vertical && minimumWidth() == maximumWidth())
        return QSize(minimumWidth(), defaultSectionSize());
    if (orientation() == Qt::Horizontal && minimumHeight() == maximumHeight())
        return QSize(defaultSectionSize(), minimumHeight());
    return QHeaderView::sizeHint();
}

#include "moc_FlexGridHeader.cpp"
