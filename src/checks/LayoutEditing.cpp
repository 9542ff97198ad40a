/*
 * Turns presses, drops, typed coordinates and spinner steps into label positions in the
 * CheckLayout. Edits run two ways: a drop moves the copy 1 label and then refreshes the boxes from
 * it, while a typed or spun value goes from the boxes to the label through applyBoxes. Both ways
 * call SetItemCoordinate on copy 1 and then placeStubsFromCheck, so the stubs follow. m_accepted
 * keeps the last good value of each box and stands in for text that refusalOf rejects.
 */
#include "checks/LayoutEditing.h"

#include "checks/CheckLayout.h"
#include "core/MessageCatalogue.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

// Pads the list to four entries so that indexing it by Box is valid; the owner must keep the list
// alive and not shorten it. Text that is no number counts as 0 in m_accepted.
LayoutEditing::LayoutEditing(CheckLayout& layout, QStringList& boxes) : m_layout(layout), m_boxes(boxes)
{
    while (m_boxes.size() < Boxes)
        m_boxes.append(QStringLiteral("0"));
    for (int i = 0; i < Boxes; ++i)
        m_accepted[i] = boxValue(m_boxes.at(i)).value_or(0);
}

QString LayoutEditing::boxText(float value)
{
    return QString::number(double(value), 'g', 7);
}

std::optional<float> LayoutEditing::boxValue(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    // The bound lies just under the largest float, so the cast below cannot overflow. Infinity and
    // NaN are turned away here too.
    if (!ok || !std::isfinite(value) || std::fabs(value) > 3.0e38)
        return std::nullopt;
    return float(value);
}

void LayoutEditing::UpdateFields(int copy, int element)
{
    const CheckLabel& l = m_layout.label(copy, element);
    m_boxes[LeftBox] = boxText(l.Left);
    m_boxes[TopBox] = boxText(l.Top);
    m_boxes[HeightBox] = boxText(l.Height);
    m_boxes[WidthBox] = boxText(l.Width);
    m_red.fill(false);
    // The order must match the Box enum. Without this refresh a later refused text would bring
    // back the value of the label shown before.
    m_accepted = {l.Left, l.Top, l.Height, l.Width};
}

void LayoutEditing::pressCheckLabel(int element, float x, float y)
{
    if (element < 1 || element > m_layout.labelCount())
        return;
    UpdateFields(1, element);
    m_selected = element;
    m_grabX = x;
    m_grabY = y;
    m_dragging = element;
}

void LayoutEditing::pressStubLabel(int copy, int element)
{
    if (copy < 2 || copy > CheckLayout::Copies || element < 1 || element > m_layout.labelCount())
        return;
    UpdateFields(copy, element);
}

void LayoutEditing::chooseItem(int index)
{
    const int element = index + 1;
    if (element < 1 || element > m_layout.labelCount())
        return;
    m_selected = element;
    UpdateFields(1, element);
}

bool LayoutEditing::dropOnPicture(float x, float y)
{
    const int element = m_dragging;
    // Cleared before the test, so a second drop without a new press moves nothing.
    m_dragging = 0;
    if (element == 0)
        return false;
    CheckLabel& check = m_layout.label(1, element);
    // Grabbed at (30, 10) and dropped at (500, 200), the label goes to (470, 190); its size stays.
    CheckLayout::SetItemCoordinate(check, x - m_grabX, y - m_grabY, check.Height, check.Width, QString());
    m_layout.placeStubsFromCheck(element);
    // applyBoxes reads the boxes, so stale texts would move the label back at the next edit.
    UpdateFields(1, element);
    return true;
}

bool LayoutEditing::dropOnCheckLabel(int element, float x, float y)
{
    if (element < 1 || element > m_layout.labelCount()) {
        dropElsewhere();
        return false;
    }
    const CheckLabel& target = m_layout.label(1, element);
    // Adding the target's corner turns a point inside the label into a picture point: (20, 5) in a
    // label at (1000, 400) is (1020, 405). After a short move the target can be the dragged label
    // itself.
    return dropOnPicture(target.Left + x, target.Top + y);
}

// The first failed check decides, and the limits themselves pass: with an outer height of 5000, a
// Top of 5000 is accepted, a Top of 5001 gives StartsBelowFoot and a Height of 5001 gives TooHigh.
int LayoutEditing::refusalOf(int index, const std::optional<float>& value) const
{
    if (!value)
        return NotANumber;
    if (*value < 0)
        return BelowZero; // also a height or width: a label has no negative size
    // A top below the sheet's foot or a left beyond its right edge is no
    // place on the page either.
    if ((index == HeightBox || index == TopBox) && *value > float(m_layout.pictureOuterHeight()))
        return index == TopBox ? StartsBelowFoot : TooHigh;
    if ((index == WidthBox || index == LeftBox) && *value > float(m_layout.pictureOuterWidth()))
        return index == LeftBox ? StartsBeyondEdge : TooWide;
    return 0;
}

QString LayoutEditing::message(int refusal)
{
    switch (refusal) {
    case StartsBelowFoot:
        return QStringLiteral("Item Top can not be below the foot of the Check sheet: the item would start beyond "
                              "the check's edge!");
    case StartsBeyondEdge:
        return QStringLiteral("Item Left can not be beyond the right edge of the Check sheet: the item would start "
                              "beyond the check's edge!");
    default:
        return Module1::LoadRES(refusal);
    }
}

int LayoutEditing::validateBox(int index)
{
    if (index < 0 || index >= Boxes)
        return 0;
    const int refusal = refusalOf(index, boxValue(m_boxes.at(index)));
    if (refusal != 0) {
        // The refused text is never applied, whichever box is left next: the
        // box shows again the value that stands, so what it shows is what a
        // save stores even when the focus could not be kept in it.
        m_boxes[index] = boxText(m_accepted.at(index));
        m_red.at(index) = true;
        return refusal;
    }
    applyBoxes();
    return 0;
}

void LayoutEditing::applyBoxes()
{
    if (m_selected < 1 || m_selected > m_layout.labelCount())
        return;
    // Each box gives its text when that passes the box's checks, else the
    // value it last showed or passed with.
    std::array<float, Boxes> v{};
    for (int i = 0; i < Boxes; ++i) {
        const std::optional<float> value = boxValue(m_boxes.at(i));
        if (refusalOf(i, value) == 0)
            m_accepted[i] = *value;
        v[i] = m_accepted[i];
    }
    CheckLayout::SetItemCoordinate(m_layout.label(1, m_selected), v[LeftBox], v[TopBox], v[HeightBox], v[WidthBox],
                                   QString());
    m_layout.placeStubsFromCheck(m_selected);
}

void LayoutEditing::focusBox(int index)
{
    if (index < 0 || index >= Boxes)
        return;
    m_spinBox = index;
    const bool isHeight = index == TopBox || index == HeightBox;
    m_spinMax = isHeight ? m_layout.pictureOuterHeight() : m_layout.pictureOuterWidth();
    if (const std::optional<float> value = boxValue(m_boxes.at(index)))
        m_spinValue = int(std::clamp<double>(std::round(*value), 0, m_spinMax));
}

void LayoutEditing::spin(bool up)
{
    if (m_spinBox >= 0) {
        // From the value the box holds now, typed or not.
        if (const std::optional<float> typed = boxValue(m_boxes.at(m_spinBox)))
            m_spinValue = int(std::clamp<double>(std::round(*typed), 0, m_spinMax));
        // A box holding 12.4 is rounded to 12 and an up click makes it 13; at the maximum an up
        // click leaves the value there.
        m_spinValue = std::clamp(m_spinValue + (up ? 1 : -1), 0, m_spinMax);
        m_boxes[m_spinBox] = QString::number(m_spinValue);
        m_red.at(m_spinBox) = false;
    }
    applyBoxes();
}
