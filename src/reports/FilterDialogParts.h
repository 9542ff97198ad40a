#pragma once

#include <QDate>
#include <QRect>
#include <QString>
#include <functional>

class DatePicker;
class QCheckBox;
class QDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolBar;
class QWidget;

// What the four report filter dialogs share: the toolbar with Report and
// Close, the thin band under it, the frame without caption, date pickers in
// the DateFormat setting, text boxes that select their text on entry, the
// amount check and the refusal of a date range.
namespace FilterDialogParts {

// A rectangle given in twips, in pixels.
QRect twips(int left, int top, int width, int height);

// The dialog's frame: fixed single border, no minimise or maximise button,
// modal, client area `width` x `height` twips, centred on the screen when
// shown; `name` is its design name.
void setUpWindow(QDialog& dialog, const QString& name, int width, int height);

// The toolbar tlbClient: "Report" (key "Report", tooltip "Show Report") and
// "&Close" (key "Close", tooltip "Close this Dialog"); a press calls
// `pressed` with the button's key. Esc anywhere in the dialog presses
// Close.
QToolBar* addToolbar(QDialog& dialog, const QRect& geometry, std::function<void(const QString&)> pressed);
// Makes every label, tick box, text box, list and date picker of `dialog`
// at least as large as its text needs (the positions are those of a
// smaller system font), keeping it centred on its row. Called once the
// controls are placed.
void fitControls(QDialog& dialog);
// Puts `label` just left of `control` on its row, its text right-aligned,
// so a label wider than laid out never runs under the control.
void placeBefore(QWidget* label, QWidget* control);
// The band Picture1 under the toolbar.
QFrame* addBand(QDialog& dialog, const QRect& geometry);
// The frame without caption that holds the criteria.
QGroupBox* addFrame(QDialog& dialog, const QString& name, const QRect& geometry);

// A date picker showing the DateFormat setting, on `date`.
DatePicker* addDatePicker(QWidget* parent, const QString& name, const QRect& geometry, const QDate& date);
// A text box that selects its whole text when entered.
QLineEdit* addTextBox(QWidget* parent, const QString& name, const QRect& geometry);
// A label named `name` with `caption`, in bold when asked.
QLabel* addLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry,
                 bool bold = false);
QCheckBox* addTickBox(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry);

// Every change of `box`'s text ticks `tick` (never unticks it).
void tickOnEdit(QLineEdit* box, QCheckBox* tick);
void tickOnEdit(DatePicker* picker, QCheckBox* tick);

// Whether an amount box's text reads as an amount; with the currency
// symbol in front or without.
bool isAmount(const QString& text);

// Message 106, "Please enter a Numeric value in this edit box", titled
// "Quorvale Validation", OK only, no icon.
void showNotNumeric();

// Shows the refusal of a range (the reconciliation's): information icon,
// OK, titled "Quorvale".
void showRangeRefusal(const QString& text);

// Takes a date typed into any of the pickers, given in the order From, To,
// Print Date; false when one is not a date: a box says so, naming the field
// and the expected form, and the picker keeps the focus, its text in red.
bool acceptTypedDates(std::initializer_list<DatePicker*> pickers);

} // namespace FilterDialogParts
