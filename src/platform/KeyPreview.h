#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QAbstractButton;
class QAction;
class QWidget;

// A window that sees key presses before its controls (the platform's key
// preview), for the keyboard commands of the entry windows:
//
//     KeyPreview* keys = new KeyPreview(this);
//     keys->addAltKey(Qt::Key_S, actSave);           // Alt+S presses Save
//     keys->addKey(Qt::Key_F2, [this] { saveKey(); });
//     keys->addKey(Qt::Key_Escape, [this] { escapeKey(); });
//
// An Alt key acts only when exactly Alt is held with the letter (not
// Ctrl+Alt, not Alt+Shift), and presses its action or button only while
// that is enabled and visible, so the keys follow the buttons' state. A
// plain key (F2, Esc) acts when no modifier is held. A key that acts is
// consumed: the control with the focus never sees it, nor does the dialog
// (Esc does not reject it) or any shortcut of the window.
//
// Keys typed into other windows (a message box, the drop-down of a combo
// box) are not seen.
class KeyPreview : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void()>;
    using Condition = std::function<bool()>;

    explicit KeyPreview(QWidget* window);
    ~KeyPreview() override;

    void addAltKey(int key, QAction* action);
    void addAltKey(int key, QAbstractButton* button);
    // Runs `handler` when `enabled` (empty: always) answers true.
    void addAltKey(int key, Handler handler, Condition enabled = Condition());
    // A key without modifiers.
    void addKey(int key, Handler handler);

    // Handles one key as the window would (for code that relays keys);
    // true when it acted.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Binding {
        int key = 0;
        bool alt = false;
        Handler handler;
        Condition enabled;
    };
    const Binding* find(int key, Qt::KeyboardModifiers modifiers) const;
    bool inWindow(QObject* watched) const;

    QPointer<QWidget> m_window;
    QList<Binding> m_bindings;
};
