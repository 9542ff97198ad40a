#pragma once

#include <QString>

class QPlainTextEdit;

// A box of several lines (the client's Information) keeps its line breaks
// and tabs and no other control character (BEL, ESC, vertical tab, DEL and
// the like, which nothing shows, prints or exports): they are left out as
// they arrive, typed, pasted, dropped or filled, as a line box leaves them
// out (OneLineBox).
//
//     ManyLinesBox::keep(info);   // when the window is built
class ManyLinesBox {
public:
    // `text` without its control characters; tabs, CR and LF stay.
    static QString text(const QString& text);
    // Keeps `box` free of control characters from now on; what it holds is
    // mended at once. Calling it again for the same box does nothing.
    static void keep(QPlainTextEdit* box);
};
