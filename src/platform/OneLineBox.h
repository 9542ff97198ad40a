#pragma once

#include <QString>

class QAction;
class QLineEdit;
class QWidget;

// A line box holds one line. A line break pasted, typed or filled into one
// (a name and address block copied from a letter, a value from an older
// book) becomes a blank there and then, each run of breaks one blank, so
// what the box shows is what is stored and printed. Other control
// characters (BEL, ESC, DEL and the like) are dropped the same way.
//
// A paste (Ctrl+V, Shift+Insert, the menu's Paste, a middle click, a drop)
// that would not fit the box's length limit (a column's length) is refused
// whole with a message saying how long it is and how much the box takes:
// a box never cuts a pasted text silently.
//
//     OneLineBox::keepAll(this);   // at the end of a window's construction
class OneLineBox {
public:
    // A box that reads its pastes itself (an amount, a date) has this
    // property set to true, and its pastes are left to it.
    static constexpr char ReadsOwnPastes[] = "readsOwnPastes";

    // `text` on one line: each run of line breaks (CR, LF, vertical tab,
    // form feed, NEL, the Unicode line and paragraph separators) becomes
    // one blank, and every other control character is left out. Tabs stay.
    static QString text(const QString& text);
    static bool hasLineBreak(const QString& text);
    // The message for a paste of `pastedLength` characters (made one line)
    // refused by a box that takes at most `maxLength` characters, `room`
    // of them where the paste would go.
    // Whether `action` is the Paste of a line box's standard menu.
    static bool isPasteAction(const QAction* action);
    static QString tooLongPasteText(qsizetype pastedLength, int maxLength, qsizetype room);

    // Keeps `box` on one line from now on, before any of its signals tell
    // of a change (it becomes the box's validator; a validator the box had
    // still judges the text, breaks made blanks); the text it holds is made
    // one line at once. Calling it again for the same box does nothing.
    // Its pastes are measured from then on (the combo box it edits for, if
    // any, is watched too: the combo box takes the keys of its line box).
    static void keep(QLineEdit* box);
    // keep() for every line box below `window` (the line boxes of its
    // editable combo boxes and date pickers too).
    static void keepAll(QWidget* window);
};
