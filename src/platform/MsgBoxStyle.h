#pragma once

#include <QList>

// Message box styles and answers with the numeric values of the classic
// Windows message box, because the program's windows are written against
// them. A style is the sum of one button set, one icon and one default
// button: Vb::YesNo | Vb::Question | Vb::DefaultButton2.
namespace Vb {

enum MsgBoxStyle : int {
    // Button sets (the low nibble).
    OKOnly = 0,
    OKCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    // Icons.
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
    // Default button: first, second, third (fourth accepted, treated as first).
    DefaultButton1 = 0,
    DefaultButton2 = 256,
    DefaultButton3 = 512,
    DefaultButton4 = 768,
    // Modality flags: accepted and ignored (every box is application modal).
    ApplicationModal = 0,
    SystemModal = 4096,
};

enum MsgBoxResult : int {
    OK = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7,
};

constexpr int ButtonsMask = 0x0F;
constexpr int IconMask = 0xF0;
constexpr int DefaultButtonMask = 0xF00;

constexpr int buttonSet(int style) { return style & ButtonsMask; }
constexpr int icon(int style) { return style & IconMask; }

// The answers a style offers, left to right as the box shows them. An unknown
// button set counts as OKOnly.
QList<int> buttonsOf(int style);

// Index into buttonsOf() of the default button; 0 when the style asks for a
// button the box does not have.
int defaultButtonIndex(int style);

// The answer the Esc key (and the close box) gives: Cancel where the box has
// one, else No, else OK for a box with only OK; 0 for Abort/Retry/Ignore,
// which cannot be escaped.
int escapeResult(int style);

// The answer a box gives when nobody can answer it: Cancel, else No, else
// Abort (never Retry or Ignore, which could loop or go on), else OK.
int safeAnswer(int style);

// "OK", "Cancel", "Yes", ... for messages in tests and logs.
const char* resultName(int result);

} // namespace Vb
