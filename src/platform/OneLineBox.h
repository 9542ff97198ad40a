#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// A line box holds one line. A line break pasted, typed or filled into one
// (a name and address block copied from a letter, a value from an older
// book) becomes a blank there and then, each run of breaks one blank, so
// what the box shows is what is stored and printed. Other control
// characters (BEL, ESC, DEL and the like) are dropped the same way.
//
//     OneLineBox::keepAll(this);   // at the end of a window's construction
class OneLineBox {
public:
    // `text` on one line: each run of line breaks (CR, LF, vertical tab,
    // form feed, NEL, the Unicode line and paragraph separators) becomes
    // one blank, and every other control character is left out. Tabs stay.
    static QString text(const QString& text);
    static bool hasLineBreak(const QString& text);

    // Keeps `box` on one line from now on, before any of its signals tell
    // of a change (it becomes the box's validator; a validator the box had
    // still judges the text, breaks made blanks); the text it holds is made
    // one line at once. Calling it again for the same box does nothing.
    static void keep(QLineEdit* box);
    // keep() for every line box below `window` (the line boxes of its
    // editable combo boxes and date pickers too).
    static void keepAll(QWidget* window);
};
