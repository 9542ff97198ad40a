#pragma once

#include "pages/PageFont.h"

#include <QString>

#include <optional>

class CheckLayout;
class TextMeasurer;
struct CheckData;

// The rules that put a check's data on its layout and its layout on paper.
// Pure functions of their arguments: the check editor (shown or hidden)
// calls them, and tests call them with a FixedTextMeasurer.
class CheckComposition {
public:
    // Paper (letter) in inches.
    static constexpr float PaperWidthInches = 8.5f;
    static constexpr float PaperHeightInches = 11.0f;
    // The print font size used when the setting is blank or not a number.
    static constexpr int FallbackFontSize = 8;

    // Hyphens after the amount in words on copies 1 and 2: with L
    // characters measuring T twips in a label W twips wide,
    // n = L x (W - T) / T / 3, rounded to the nearest whole number (halves
    // to the even one); 0 when negative or when the words measure nothing.
    static int DashCount(int characters, double textWidth, double labelWidth);
    // Copy 3 has the shorter run: n - 10 when n > 10, else n.
    static int StubDashCount(int dashes) { return dashes > 10 ? dashes - 10 : dashes; }

    // Writes the check into the labels of the three copies: the date in the
    // short date form, the payee, the amount in words followed by its
    // hyphens (measured with `measureFont`, the editor window's font), the
    // amount "#0.00" right-aligned, and the memo.
    static void UpdateLabels(CheckLayout& layout, const CheckData& check, const TextMeasurer& measurer,
                             const PageFont& measureFont);

    // A size in twips on the layout picture, in inches rounded to two
    // decimals (9720 -> 6.75, 7530 -> 5.23).
    static float LayoutInches(int twips);

    // The check print font size setting as a whole number of points, or
    // nothing when it is blank, not a number or not a usable size.
    static std::optional<int> PrintFontSize(const QString& setting);

    // Distance in layout twips between two memo lines: two thirds of a line
    // of the editor's font, but never less than one line of the print font
    // on paper (`verticalFactor` scales layout twips to paper twips), so the
    // lines never overlap.
    static double MemoLinePitch(const TextMeasurer& measurer, const PageFont& measureFont, const PageFont& printFont,
                                double verticalFactor);
};
