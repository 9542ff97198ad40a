/*
 * Filters key events for the whole application and runs a bound handler when the key goes to the
 * window or a widget inside it. The filter and handleKey() share one lookup, so both follow the
 * same modifier rule.
 */
#include "transactions/EntryKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

EntryKeys::EntryKeys(QWidget* window) : QObject(window), m_window(window)
{
    qApp->installEventFilter(this);
}

EntryKeys::~EntryKeys()
{
    // qApp is null when the application object has gone first.
    if (qApp)
        qApp->removeEventFilter(this);
}

void EntryKeys::addKey(int key, Handler handler)
{
    m_bindings.append(Binding{key, std::move(handler)});
}

const EntryKeys::Binding* EntryKeys::find(int key, Qt::KeyboardModifiers modifiers) const
{
    // Other modifiers, such as the keypad one, are dropped before the comparison. Alt+F2 finds
    // nothing, while Alt+Shift+F2 still finds F2.
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held == Qt::AltModifier)
        return nullptr;
    for (const Binding& b : m_bindings)
        if (b.key == key)
            return &b;
    return nullptr;
}

bool EntryKeys::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    const Binding* b = find(key, modifiers);
    if (!b)
        return false;
    const Handler run = b->handler; // the handler may close the window
    if (run)
        run();
    return true;
}

bool EntryKeys::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    if (!m_window || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* w = static_cast<QWidget*>(watched);
    // Keys typed into other windows (a message box, a drop-down list, a
    // dialog opened from this one) are theirs.
    if (w != m_window && !m_window->isAncestorOf(w))
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (!find(key->key(), key->modifiers()))
        return QObject::eventFilter(watched, event);
    // Qt sends ShortcutOverride before KeyPress. Accepting it keeps the key from being taken as a
    // shortcut, and running the handler only on KeyPress makes one stroke act once.
    if (type == QEvent::KeyPress)
        handleKey(key->key(), key->modifiers());
    event->accept();
    return true;
}

#include "moc_EntryKeys.cpp"
