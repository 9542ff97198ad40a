/*
 * Catches key events for the whole application before the focused widget gets them and runs the
 * handler bound to the key. The filter passes on whatever is not a ShortcutOverride or KeyPress
 * for a widget of the window, then looks the key up in the bindings. A match accepts the
 * ShortcutOverride, so that the key comes back as a KeyPress, which goes through handleKey.
 */
#include "platform/KeyPreview.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

KeyPreview::KeyPreview(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    // At shutdown the application object may be gone before this one, and qApp is then null.
    if (qApp)
        qApp->removeEventFilter(this);
}

void KeyPreview::addAltKey(int key, QAction* action)
{
    // The guarded pointer turns null when the action is destroyed; the condition then answers
    // false, and the key is consumed without effect.
    const QPointer<QAction> a = action;
    addAltKey(
        key, [a] { if (a) a->trigger(); },
        [a] { return a && a->isEnabled() && a->isVisible(); });
}

void KeyPreview::addAltKey(int key, QAbstractButton* button)
{
    const QPointer<QAbstractButton> b = button;
    addAltKey(
        key, [b] { if (b) b->click(); },
        [b] { return b && b->isEnabled() && b->isVisible(); });
}

void KeyPreview::addAltKey(int key, Handler handler, Condition enabled)
{
    m_bindings.append(Binding{key, true, std::move(handler), std::move(enabled)});
}

void KeyPreview::addKey(int key, Handler handler)
{
    m_bindings.append(Binding{key, false, std::move(handler), Condition()});
}

const KeyPreview::Binding* KeyPreview::find(int key, Qt::KeyboardModifiers modifiers) const
{
    // A key of the numeric keypad carries KeypadModifier, so Alt with keypad Enter would equal
    // neither state below if that bit stayed.
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    for (const Binding& b : m_bindings) {
        if (b.key != key)
            continue;
        if (b.alt ? held == Qt::AltModifier : held == Qt::NoModifier)
            return &b;
    }
    return nullptr;
}

bool KeyPreview::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    const Binding* b = find(key, modifiers);
    if (!b)
        return false;
    if (b->enabled && !b->enabled())
        return true; // the key belongs to a button that is off: consumed, nothing happens
    const Handler run = b->handler; // the handler may change the bindings
    if (run)
        run();
    return true;
}

bool KeyPreview::inWindow(QObject* watched) const
{
    if (!m_window || !watched->isWidgetType())
        return false;
    const QWidget* w = static_cast<QWidget*>(watched);
    // isAncestorOf stops at window borders, so a dialog that has this window as parent does not
    // count.
    return w == m_window || m_window->isAncestorOf(w);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    if (!inWindow(watched))
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (!find(key->key(), key->modifiers()))
        return QObject::eventFilter(watched, event);
    if (type == QEvent::ShortcutOverride) {
        // Ours: no shortcut of the window may take it, the key press follows.
        event->accept();
        return true;
    }
    handleKey(key->key(), key->modifiers());
    event->accept();
    return true;
}

#include "moc_KeyPreview.cpp"
