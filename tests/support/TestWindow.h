#pragma once

#include <QString>

class QWidget;

// Showing a window under test as a user would see it.
class TestWindow {
public:
    // Shows `w`, makes it the active window and waits until it is.
    static bool showActive(QWidget& w);
    // Saves a picture of `w` as `name`.png in the folder QUORVALE_GRAB_DIR
    // names, when it names one.
    static void grab(QWidget& w, const QString& name);
};
