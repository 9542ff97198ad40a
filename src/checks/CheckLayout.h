#pragma once

#include "checks/CheckLabel.h"

#include <QString>
#include <QStringList>

#include <array>

// The item labels of one check page: three copies (1 the check in the top
// third of the sheet, 2 and 3 the stubs below it), each with five labels
// (element 1 date, 2 payee, 3 amount in words, 4 amount, 5 memo; element k
// is item k + 1, item 1 being the check number, which is never shown).
// Element 0 of each copy is the hidden pattern the others start from.
//
// Positions are twips on the layout picture, a picture of one sheet of
// check stock (500 x 648 pixels at 15 twips a pixel, a one-pixel border):
// inner size 7500 x 9720, outer 7530 x 9750, one copy 3240 high.
//
// The check editor window mirrors this object: one label control per
// element, moved and captioned from label(copy, element).
class CheckLayout {
public:
    static constexpr int Copies = 3;
    static constexpr int ItemLabels = 5;

    enum Element : int { PatternLabel = 0, DateLabel = 1, PayeeLabel = 2, WordsLabel = 3, AmountLabel = 4, MemoLabel = 5 };

    // The stored id of an element of a copy: 10 x copy + item (12-16, 22-26, 32-36).
    static int ItemID(int copy, int element) { return 10 * copy + element + 1; }
    // The copy (1-3) and element (1-5) of a stored id; false for any other id
    // (the check number's 11, 21, 31 included).
    static bool fromItemID(int itemId, int& copy, int& element);

    // The entries of the editor's item list, in element order.
    static QStringList ItemNames();

    CheckLayout();

    // Creates elements 1..count of the three copies, each at the pattern's
    // place and size and visible. Creating elements that exist throws.
    void CreateItemLabels(int count);
    int labelCount() const { return m_count; }

    // Element `element` (0-5) of copy `copy` (1-3); throws std::out_of_range
    // for an element not created.
    CheckLabel& label(int copy, int element);
    const CheckLabel& label(int copy, int element) const;

    // The built-in layout "Default Template": positions and captions of the
    // five elements of the three copies.
    void SetDefaultCoordinates();

    // Places one label: Left, Top, Height, Width, then the caption when Text
    // is not empty; the label becomes visible and has its place (Placed).
    static void SetItemCoordinate(CheckLabel& label, float Left, float Top, float Height, float Width,
                                  const QString& Text);

    // The layout picture, read from the editor's picture box when it is
    // shown; these defaults are its size at 15 twips a pixel.
    int pictureInnerWidth() const { return m_innerWidth; }
    int pictureInnerHeight() const { return m_innerHeight; }
    int pictureOuterWidth() const { return m_innerWidth + 2 * m_border; }
    int pictureOuterHeight() const { return m_innerHeight + 2 * m_border; }
    void setPicture(int innerWidth, int innerHeight, int border);
    // One third of the sheet: the inner height / 3.
    float CheckHeight() const { return float(m_innerHeight) / 3.0f; }

    // The stubs follow the check: copies 2 and 3 of `element` take copy 1's
    // left, width and height, and its top plus CheckHeight - 200 and
    // 2 x CheckHeight - 310.
    void placeStubsFromCheck(int element);

private:
    std::array<std::array<CheckLabel, ItemLabels + 1>, Copies> m_labels;
    int m_count = 0;
    int m_innerWidth = 7500;
    int m_innerHeight = 9720;
    int m_border = 15;
};
