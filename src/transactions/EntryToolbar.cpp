/*
 * Turns each button press into a call of the one command handler with the button's key.
 * addButton() files every action twice: by upper-cased key for button(), and in a list that keeps
 * the order for addAltKeys(), which therefore has to run after the buttons are added.
 */
#include "transactions/EntryToolbar.h"

#include "platform/KeyPreview.h"
#include "platform/StandardIcon.h"

#include <QAction>

EntryToolbar::EntryToolbar(QWidget* window, Command command) : QToolBar(window), m_command(std::move(command))
{
    setObjectName(QStringLiteral("tblClient"));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(16, 16));
    setMovable(false);
    setFloatable(false);
}

QAction* EntryToolbar::addButton(const QString& key, const QString& caption, QStyle::StandardPixmap icon, int altKey)
{
    QAction* action = addAction(StandardIcon::get(icon), caption);
    action->setObjectName(key);
    action->setData(key);
    // Looked up without regard to case: "Save" is filed as "SAVE", and button("save") finds it.
    m_buttons.insert(key.toUpper(), action);
    m_altKeys.append({altKey, action});
    // The command runs in the window's context, as a handler of the window would.
    connect(action, &QAction::triggered, parentWidget(), [command = m_command, key] { command(key); });
    return action;
}

QAction* EntryToolbar::button(const QString& key) const
{
    return m_buttons.value(key.toUpper());
}

void EntryToolbar::addAltKeys(KeyPreview& keys) const
{
    for (const auto& [key, action] : m_altKeys)
        keys.addAltKey(key, action);
}

#include "moc_EntryToolbar.cpp"
