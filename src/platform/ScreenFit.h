#pragma once

#include <QRect>
#include <QSize>

class QScrollArea;
class QWidget;

// Every window fits the screen it opens on. Windows are laid out at their
// design size; on a small screen (640 x 480, a laptop with a large font) a
// window that would reach past the edge of the screen is made to fit before
// it is shown:
//   - a window whose layout may shrink is sized to the screen;
//   - any other window keeps its controls at their design places inside a
//     scroll area that fills the window, and the window takes the room the
//     screen has, so that every control can be scrolled to.
// A window that fits is left exactly as it was, and so is a maximised one
// (the system gives it the screen). ModalRunner::exec fits
// every dialog it shows; a window shown another way calls fit() itself.
//
// "The screen it opens on" is the screen of the window's parent, else of
// the active window, else the primary screen; its available geometry
// (without task bars and docks) is what a window may use, less the room
// the window manager's title bar and borders take.
class ScreenFit {
public:
    // Fits `window` (a top-level widget) to its screen. True when the window
    // had to be changed (sized down or given a scroll area).
    static bool fit(QWidget* window);

    // The part of the screen `window` opens on that windows may use.
    static QRect availableArea(const QWidget* window);
    // What the title bar and the borders add to the window's size: measured
    // once the window is shown with a frame, else a safe estimate.
    static QSize frameAllowance(const QWidget* window);
    // The width a window needs for its title bar to show its title whole:
    // the title in a bold face of the window's font, beside the icon, the
    // close button and their margins.
    static int titleWidth(const QWidget* window);
    // The largest size the window itself may take on its screen.
    static QSize room(const QWidget* window);

    // The scroll area fit() put into `window`, or nullptr.
    static QScrollArea* scrollArea(const QWidget* window);

    // A screen of a given available geometry for the object's lifetime,
    // whatever screen the machine has (a test's 640 x 480):
    //     ScreenFit::ScopedFake small(QRect(0, 0, 640, 480));
    class ScopedFake {
    public:
        explicit ScopedFake(const QRect& available);
        ~ScopedFake();
        ScopedFake(const ScopedFake&) = delete;
        ScopedFake& operator=(const ScopedFake&) = delete;

    private:
        QRect m_previous;
    };
};
