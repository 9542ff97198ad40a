/*
 * Works out the texts and measures of a printed check: the captions for every copy, the dashes
 * that fill the line after the amount in words, the print font size from a setting, and the memo's
 * line spacing. Widths and heights come from the TextMeasurer passed in, and nothing is kept
 * between calls.
 */
#include "checks/CheckComposition.h"

#include "checks/CheckLayout.h"
#include "core/CheckData.h"
#include "platform/DateText.h"
#include "platform/OneLineBox.h"
#include "pages/TextMeasurer.h"

#include <cmath>

namespace {

// Nearest whole number, halves to the even one.
double roundHalfEven(double x)
{
    const double lower = std::floor(x);
    const double fraction = x - lower;
    if (fraction > 0.5)
        return lower + 1;
    if (fraction < 0.5)
        return lower;
    // 2.5 gives 2 and 3.5 gives 4. For -2.5, lower is -3, whose remainder is not 0, so the result
    // is -2.
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

} // namespace

int CheckComposition::DashCount(int characters, double textWidth, double labelWidth)
{
    if (textWidth <= 0 || characters <= 0)
        return 0;
    // The free width divided by the average character width, then by 3. Forty characters 2000 wide
    // in a label of 5000 give 40 * 3000 / 2000 / 3 = 20 dashes; text wider than the label gives a
    // negative number, returned as 0.
    const double n = roundHalfEven(characters * (labelWidth - textWidth) / textWidth / 3.0);
    return n < 0 ? 0 : int(n);
}

void CheckComposition::UpdateLabels(CheckLayout& layout, const CheckData& check, const TextMeasurer& measurer,
                                    const PageFont& measureFont)
{
    const QString date = DateText::shortDate(check.ChkDate);
    const QString amount = check.Amount.format(u"#0.00");
    const QString& words = check.AmountInWords;
    // Measured once against the first copy's label; the third copy derives its own count from this
    // one.
    const int dashes =
        DashCount(int(words.size()), measurer.width(measureFont, words), layout.label(1, CheckLayout::WordsLabel).Width);

    for (int copy = 1; copy <= CheckLayout::Copies; ++copy) {
        const int run = copy == 3 ? StubDashCount(dashes) : dashes;
        layout.label(copy, CheckLayout::DateLabel).Caption = date;
        layout.label(copy, CheckLayout::PayeeLabel).Caption = OneLineBox::text(check.OrderOf);
        layout.label(copy, CheckLayout::WordsLabel).Caption = words + QString(run, QLatin1Char('-'));
        CheckLabel& amountLabel = layout.label(copy, CheckLayout::AmountLabel);
        amountLabel.Caption = amount;
        amountLabel.RightAligned = true;
        layout.label(copy, CheckLayout::MemoLabel).Caption = check.Memo;
    }
}

float CheckComposition::LayoutInches(int twips)
{
    // Twips are 1/1440 inch, rounded here to hundredths: 1000 twips are 0.694 inch and give 0.69.
    return float(std::round(twips / 1440.0 * 100.0) / 100.0);
}

std::optional<int> CheckComposition::PrintFontSize(const QString& setting)
{
    bool ok = false;
    const double value = setting.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // Rounded before the range check, so 0.5 becomes 0 and is refused while 0.6 becomes 1 and is
    // accepted.
    const double whole = roundHalfEven(value);
    if (whole < 1 || whole > 32767)
        return std::nullopt;
    return int(whole);
}

double CheckComposition::MemoLinePitch(const TextMeasurer& measurer, const PageFont& measureFont,
                                       const PageFont& printFont, double verticalFactor)
{
    const double pitch = measurer.lineHeight(measureFont) / 1.5;
    if (verticalFactor <= 0)
        return pitch;
    // The larger spacing wins, so printed lines do not overlap. With a measured height of 300 the
    // pitch is 200; a print height of 240 at factor 1 raises it to 240, at factor 1.5 it needs
    // only 160 and 200 stays.
    return std::max(pitch, measurer.lineHeight(printFont) / verticalFactor);
}
