#pragma once

#include <QString>

class QLineEdit;

// The length limit of a line box holds for typing only: a stored or
// looked-up value longer than the limit is shown, and saved, whole. A box
// filled with such a value takes its limit back once the typing has brought
// the text within it.
//
//     TypingLimit::set(box, 25);           // when the window is built
//     TypingLimit::fill(box, stored);      // when a record fills the box
class TypingLimit {
public:
    // Sets the longest text the user may type into box.
    static void set(QLineEdit* box, int limit);
    // The limit given to set(); the box's present length limit before any.
    static int of(const QLineEdit* box);
    // Puts text into box whole, even when it is longer than the limit.
    static void fill(QLineEdit* box, const QString& text);
};
