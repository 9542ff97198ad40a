/*
 * Keeps the labels of the three copies in one table, creates them from a hidden pattern and gives
 * them positions and captions. CreateItemLabels must run before the placing methods, because
 * label() refuses elements beyond the created count. A created label is visible but not Placed;
 * the built-in layout and SetItemCoordinate set that flag, which printing requires.
 */
#include "checks/CheckLayout.h"

#include <stdexcept>

namespace {

struct DefaultPlace {
    float left;
    float tops[CheckLayout::Copies];
    float height;
    float width;
    const char* caption;
};

// The built-in layout, elements 1-5.
constexpr DefaultPlace DefaultPlaces[CheckLayout::ItemLabels] = {
    {6120, {600, 3640, 6770}, 205, 1195, "Date"},
    {900, {1080, 4120, 7250}, 205, 5085, "Order Of"},
    {240, {1380, 4420, 7550}, 205, 6525, "Amount in Words"},
    {6120, {1080, 4120, 7250}, 205, 1065, "Amount"},
    {660, {1920, 4990, 8120}, 800, 2805, "Memo"},
};

} // namespace

CheckLayout::CheckLayout()
{
    // The hidden pattern of each copy: where new labels start.
    for (auto& copy : m_labels) {
        // Left and Top stay 0 and Placed stays false, so labels copied from the pattern start in
        // the picture's corner and do not count as positioned.
        CheckLabel& pattern = copy[PatternLabel];
        pattern.Height = 205;
        pattern.Width = 1195;
    }
}

bool CheckLayout::fromItemID(int itemId, int& copy, int& element)
{
    // 36 gives copy 3 and element 5; 11 gives element 0 and is refused. The outputs are written
    // only on success.
    const int c = itemId / 10;
    const int e = itemId % 10 - 1;
    if (c < 1 || c > Copies || e < 1 || e > ItemLabels)
        return false;
    copy = c;
    element = e;
    return true;
}

QStringList CheckLayout::ItemNames()
{
    return {QStringLiteral("Date"), QStringLiteral("Pay To"), QStringLiteral("Amount In Words"),
            QStringLiteral("Amount"), QStringLiteral("Memo")};
}

void CheckLayout::CreateItemLabels(int count)
{
    // Both tests come before any change, so a refused call leaves the labels as they were. A count
    // of 0 is accepted and creates nothing.
    if (count < 0 || count > ItemLabels)
        throw std::out_of_range("Subscript out of range");
    if (m_count > 0 && count > 0)
        throw std::logic_error("Object already loaded");
    for (int i = 1; i <= count; ++i) {
        for (auto& copy : m_labels) {
            CheckLabel made = copy[PatternLabel];
            made.Visible = true;
            copy[i] = made;
        }
        m_count = i;
    }
}

CheckLabel& CheckLayout::label(int copy, int element)
{
    // The cast is valid because this object is not const; it lets both overloads share one range
    // check.
    return const_cast<CheckLabel&>(std::as_const(*this).label(copy, element));
}

const CheckLabel& CheckLayout::label(int copy, int element) const
{
    if (copy < 1 || copy > Copies || element < 0 || element > m_count)
        throw std::out_of_range("Subscript out of range");
    return m_labels[copy - 1][element];
}

// Needs all five elements created, otherwise label() throws at the first one lacking.
void CheckLayout::SetDefaultCoordinates()
{
    for (int element = 1; element <= ItemLabels; ++element) {
        const DefaultPlace& place = DefaultPlaces[element - 1];
        for (int copy = 1; copy <= Copies; ++copy) {
            CheckLabel& l = label(copy, element);
            l.Left = place.left;
            l.Top = place.tops[copy - 1];
            l.Height = place.height;
            l.Width = place.width;
            l.Caption = QString::fromLatin1(place.caption);
            l.Placed = true;
            // The stubs' captions carry their copy number: "Date", "Date2", "Date3".
            if (copy > 1)
                l.Caption += QString::number(copy);
        }
    }
}

void CheckLayout::SetItemCoordinate(CheckLabel& label, float Left, float Top, float Height, float Width,
                                    const QString& Text)
{
    label.Left = Left;
    label.Top = Top;
    label.Height = Height;
    label.Width = Width;
    if (!Text.isEmpty())
        label.Caption = Text;
    label.Visible = true;
    label.Placed = true;
}

void CheckLayout::setPicture(int innerWidth, int innerHeight, int border)
{
    m_innerWidth = innerWidth;
    m_innerHeight = innerHeight;
    m_border = border;
}

void CheckLayout::placeStubsFromCheck(int element)
{
    const CheckLabel& check = label(1, element);
    // With an inner height of 9720 a copy is 3240 high and the offsets are 3040 and 6170, so a
    // date at 600 goes to 3640 and 6770, as in the built-in layout. The empty text passed below
    // keeps each stub's own caption.
    const float offsets[] = {CheckHeight() - 200, 2 * CheckHeight() - 310};
    for (int copy = 2; copy <= Copies; ++copy)
        SetItemCoordinate(label(copy, element), check.Left, check.Top + offsets[copy - 2], check.Height, check.Width,
                          QString());
}
