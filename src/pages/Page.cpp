/*
 * Collects texts, lines and boxes in one list, whatever their type, so their order is the order
 * they were added; the texts can be filtered back out as copies.
 */
#include "pages/Page.h"

Page::Page(int widthTwips, int heightTwips)
    : m_width(widthTwips)
    , m_height(heightTwips)
{
}

void Page::addText(const PageText& text)
{
    m_items.append(text);
}

void Page::addText(int x, int y, const QString& text, const PageFont& font)
{
    PageText item;
    item.rect = QRect(x, y, 0, 0);
    item.text = text;
    item.font = font;
    m_items.append(item);
}

void Page::addLine(const PageLine& line)
{
    m_items.append(line);
}

void Page::addBox(const PageBox& box)
{
    m_items.append(box);
}

void Page::add(PageItem&& item)
{
    m_items.append(std::move(item));
}

void Page::reserve(qsizetype items)
{
    m_items.reserve(items);
}

// Keeps the page's size, so the same page can be filled again.
void Page::clear()
{
    m_items.clear();
}

QList<PageText> Page::texts() const
{
    QList<PageText> result;
    for (const PageItem& item : m_items) {
        if (const auto* text = std::get_if<PageText>(&item))
            result.append(*text);
    }
    return result;
}
