#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class QObject;
class QWidget;

// Small helpers the windows share for their text boxes, the report menu of
// the main window and scrolling a grid by one line.
//
// A "text box" is a QLineEdit (not the editor inside a combo box, spin box
// or date box), a QTextEdit or a QPlainTextEdit.
//
// Colours are given as the program has always written them, 0x00BBGGRR
// (255 is red, 0 black, 0xFFFFFF white); 0x80000000 + n is system colour n
// (0 is the scroll-bar grey used for locked boxes).
namespace Module1 {

inline constexpr quint32 ColorBlack = 0x000000;
inline constexpr quint32 ColorRed = 0x0000FF;
inline constexpr quint32 ColorWhite = 0xFFFFFF;
inline constexpr quint32 ColorScrollBars = 0x80000000;

// The QColor of a colour value; system colours come from the application's
// palette (the scroll-bar colour is the palette's window grey).
QColor OleColorToQColor(quint32 color);

// True for the widgets this file treats as text boxes.
bool IsTextBox(const QObject* widget);

// The text colour of a text box (255 marks an entry that failed its check,
// 0 a valid one). Anything that is not a text box is left alone; never
// reports.
void SetTextForeColor(QWidget* textBox, quint32 color);

// Selects the whole text of a text box (start 0, length the text's length),
// as entry boxes do when they get the focus. An editable combo box selects
// its edit text. Anything else is left alone; never reports.
void SelectAllText(QWidget* textBox);

// Every text box of `form`, in the window's own order, becomes read-only
// (Lock true) on the scroll-bar grey, or editable (false) on white. Other
// controls are not touched. A failure is reported (source
// "Module1.LockControls Error Line:") and the next box is handled.
void LockControls(QWidget* form, bool Lock);

// The main window's report items switched by DisableReportsMenu, in order.
QStringList ReportMenuItemNames();

// Sets the enabled state (true enables, despite the name) of the main
// window's report items: mnuRptAllAccountsSummary, mnuReports (the Reports
// menu itself), mnuRptAllClients, mnuRptTransList, mnuTranDebit and
// mnuTranCredit, found by object name (a QAction, or a QMenu whose menu
// action is switched with it). An item that cannot be found is reported
// (source "DisableReportsMenu Error Line:") and the next one is handled.
// Without a main window (Module1::MainWindow not set) nothing happens.
void DisableReportsMenu(bool enabled);
// The same on a given window.
void DisableReportsMenu(QObject* mainWindow, bool enabled);

// Scroll a grid or any scrolling view one line up or down, as the search
// window does after moving the workspace's client list to a found row.
// Anything that does not scroll is left alone.
void ScrollLineUp(QWidget* control);
void ScrollLineDown(QWidget* control);

} // namespace Module1
