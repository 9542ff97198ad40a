#pragma once

#include <QString>

#include <functional>

class QAction;
class QLineEdit;
class QWidget;

// A line box holds one line. A line break pasted, typed or filled into one
// (a name and address block copied from a letter, a value from an older
// book) becomes a blank there and then, each run of breaks one blank, so
// what the box shows is what is stored and printed. Other control
// characters (BEL, ESC, DEL and the like) are dropped the same way.
//
// Every text put into a box whole passes one guard: Ctrl+V, Shift+Insert,
// the box's menu (an editable combo box's too), a middle click (the X
// selection), a drop and an input method's commit. A text that would not
// fit the box's column (TypingLimit::of, not the box's present length
// limit, which may be longer while it shows a longer stored value) is
// refused whole with a message saying how long it is and how much the box
// takes: a box never cuts a text silently.
//
//     OneLineBox::keepAll(this);   // at the end of a window's construction
class OneLineBox {
public:
    // How a box takes a text put into it whole (keep()).
    struct Rules {
        // The box reads such a text itself (a date box reads a whole date):
        // every way a text arrives hands it here and never to the box.
        std::function<void(const QString& text)> reader;
        // Blanks around the text are left out (an amount).
        bool trimmed = false;
        // The message refusing `text` (made one line) that does not fit:
        // at most `limit` characters, `room` where it would go. Empty:
        // tooLongPasteText().
        std::function<QString(const QString& text, int limit, qsizetype room)> refusal;
    };

    // `text` on one line: each run of line breaks (CR, LF, vertical tab,
    // form feed, NEL, the Unicode line and paragraph separators) becomes
    // one blank, and every other control character is left out. Tabs stay.
    static QString text(const QString& text);
    static bool hasLineBreak(const QString& text);
    // Whether `action` is the Paste of a line box's standard menu.
    static bool isPasteAction(const QAction* action);
    // The message for a paste of `pastedLength` characters (made one line)
    // refused by a box that takes at most `maxLength` characters, `room`
    // of them where the paste would go.
    static QString tooLongPasteText(qsizetype pastedLength, int maxLength, qsizetype room);

    // Keeps `box` on one line from now on, before any of its signals tell
    // of a change (it becomes the box's validator; a validator the box had
    // still judges the text, breaks made blanks); the text it holds is made
    // one line at once. Calling it again for the same box does nothing.
    // Every text put into it whole is measured from then on (the combo box
    // it edits for, if any, is watched too: the combo box takes the keys
    // and shows the menu of its line box).
    static void keep(QLineEdit* box);
    static void keep(QLineEdit* box, Rules rules);
    // keep() for every line box below `window` (the line boxes of its
    // editable combo boxes and date pickers too).
    static void keepAll(QWidget* window);
};
