#pragma once

#include <QString>

// One item label of a check layout: where the item stands on the layout
// picture (twips inside it) and the text it shows. The check editor window
// shows each label as a label control; printing reads the same values.
struct CheckLabel {
    float Left = 0;
    float Top = 0;
    float Height = 0;
    float Width = 0;
    QString Caption;
    bool Visible = false;
    // Shown right-aligned in its rectangle (the amount); on paper every text
    // starts at its label's left edge all the same.
    bool RightAligned = false;
    // The label has a place from a layout (the built-in one, a stored row,
    // a drag or the coordinate boxes); a label only created stands at the
    // pattern's place, which is no place to print at.
    bool Placed = false;

    bool operator==(const CheckLabel&) const = default;
};
