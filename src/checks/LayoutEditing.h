#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class CheckLayout;

// The rules by which the user places the items of a check layout, without
// the window: choosing an item, dragging the check's label (copy 1) over the
// page picture with the two stubs following, the four coordinate boxes with
// their checks, and the up-down spinner beside the box that has the focus.
// The check editor window turns mouse presses, drops, focus changes and
// spinner clicks into these calls and mirrors the results (the labels'
// places and colours, the boxes' texts and colours).
//
// Positions are twips inside the page picture; items are the label elements
// 1-5 (date, payee, amount in words, amount, memo).
class LayoutEditing {
public:
    enum Box : int { LeftBox = 0, TopBox = 1, HeightBox = 2, WidthBox = 3 };
    static constexpr int Boxes = 4;

    // Message numbers of the box checks.
    static constexpr int NotANumber = 4005;
    static constexpr int BelowZero = 4006;
    static constexpr int TooHigh = 4007;
    static constexpr int TooWide = 4008;
    // A Top below the sheet's foot, a Left beyond its right edge: no message
    // of the catalogue says that (see message()).
    static constexpr int StartsBelowFoot = -4007;
    static constexpr int StartsBeyondEdge = -4008;

    // The message that refuses a box's text with `refusal`.
    static QString message(int refusal);

    // `boxes` are the texts of the four coordinate boxes (Left, Top, Height,
    // width), kept by the owner and written here.
    LayoutEditing(CheckLayout& layout, QStringList& boxes);

    // The chosen item (1-5), 0 until one is chosen.
    int SelectedItem() const { return m_selected; }
    float GrabX() const { return m_grabX; }
    float GrabY() const { return m_grabY; }
    // The item whose copy-1 label is being dragged, 0 when no drag is on.
    int dragging() const { return m_dragging; }
    // The three labels of the chosen item show red, every other black.
    bool isRed(int element) const { return element != 0 && element == m_selected; }

    // A press on the check's label of `element`, at (x, y) inside it: the
    // boxes show it, it becomes the chosen item and a drag starts.
    void pressCheckLabel(int element, float x, float y);
    // A press on a stub's label: the boxes show it; nothing else changes.
    void pressStubLabel(int copy, int element);
    // The item list's entry `index` (0-4) chosen: that item is chosen and
    // the boxes show its check label. No drag starts.
    void chooseItem(int index);

    // The drag ends over the page picture at (x, y) in the picture: the
    // dragged label's top-left goes to (x - GrabX, y - GrabY), its stubs
    // follow, the boxes show it. False when no drag was on.
    bool dropOnPicture(float x, float y);
    // The drag ends over the check's label of `element`, at (x, y) inside
    // that label: handled as a drop on the picture at that point.
    bool dropOnCheckLabel(int element, float x, float y);
    // The drag ends anywhere else (a stub's label, outside the picture):
    // nothing moves.
    void dropElsewhere() { m_dragging = 0; }

    // The boxes' texts show the label's position.
    void UpdateFields(int copy, int element);

    // The focus leaves box `index`: checks its text and, when it passes,
    // applies the four boxes to the chosen item. Gives 0 when the text was
    // accepted, else the refusal (the box turns red, shows again the value
    // it last showed or passed with, and keeps the focus; nothing changes on
    // the layout). The checks: a number (4005), not below 0 (4006), Height
    // not beyond the picture's outer height (4007) and width not beyond its
    // outer width (4008), Top not below its foot (StartsBelowFoot) and Left
    // not beyond its right edge (StartsBeyondEdge).
    int validateBox(int index);
    // The four boxes applied to the chosen item's check label and its stubs
    // by the follow rule; nothing when no item is chosen. A box whose text
    // does not pass its checks gives the value it last showed or passed
    // with: refused text is never applied, whichever box is left next.
    void applyBoxes();
    // Red after a refused text until the box's text changes.
    bool boxRed(int index) const { return m_red.at(index); }
    void boxChanged(int index) { m_red.at(index) = false; }

    // The spinner moves beside box `index` when it gets the focus: its
    // maximum is the picture's outer height for Top and Height, its outer
    // width for Left and width.
    void focusBox(int index);
    // The box the spinner serves, or -1 before any box had the focus.
    int spinnerBox() const { return m_spinBox; }
    int spinnerMaximum() const { return m_spinMax; }
    int spinnerValue() const { return m_spinValue; }
    // An up or down click: the value the box holds now (as typed) moves by
    // one within 0..maximum, is written to the box, and the boxes are applied.
    void spin(bool up);

    // A number as the boxes show it.
    static QString boxText(float value);
    // The number a box holds, or nothing for a text that is no number.
    static std::optional<float> boxValue(const QString& text);

private:
    // The message number refusing `value` in box `index`, 0 when it passes.
    int refusalOf(int index, const std::optional<float>& value) const;

    CheckLayout& m_layout;
    QStringList& m_boxes;
    int m_selected = 0;
    int m_dragging = 0;
    float m_grabX = 0;
    float m_grabY = 0;
    std::array<bool, Boxes> m_red{};
    std::array<float, Boxes> m_accepted{}; // what each box last showed or passed with
    int m_spinBox = -1;
    int m_spinMax = 0;
    int m_spinValue = 0;
};
