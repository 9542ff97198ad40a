#pragma once

#include <functional>

class QCloseEvent;
class QWidget;

// The question the check and deposit dialogs ask when the close box, the
// system menu or Alt+F4 closes them while their entry is open: message 101
// (Yes/No/Cancel, exclamation). Yes runs `save`, and the close goes through
// only when the save has closed the dialog; No closes without saving;
// Cancel stays.
class CloseQuestion {
public:
    // True when the answer was No: the dialog's base closes it as usual.
    // Otherwise `event` has been accepted or ignored here.
    static bool ask(QWidget& dialog, QCloseEvent* event, const std::function<void()>& save);
};
