#pragma once

#include <QHash>
#include <QStyle>
#include <QToolBar>
#include <functional>

class KeyPreview;

// The toolbar of the check and deposit dialogs ("tblClient"): text beside
// small pictures, fixed in place, one button a command. Each button is
// named by its key ("Save", "Close", ...); a click hands that key to the
// dialog's command handler, exactly as the dialog's own keys do.
//
//     auto* bar = new EntryToolbar(this, [this](const QString& key) { tblClient_ButtonClick(key); });
//     bar->addButton(QStringLiteral("Save"), QStringLiteral("&Save"), QStyle::SP_DialogSaveButton, Qt::Key_S);
//     bar->addAltKeys(*keys);                  // Alt+S presses Save
class EntryToolbar : public QToolBar {
    Q_OBJECT
public:
    using Command = std::function<void(const QString& key)>;

    EntryToolbar(QWidget* window, Command command);

    // Adds the button `key` at the end; `altKey` is the letter that presses
    // it with Alt.
    QAction* addButton(const QString& key, const QString& caption, QStyle::StandardPixmap icon, int altKey);
    // The button of that key (any case), or null.
    QAction* button(const QString& key) const;
    // Lets the Alt keys of the buttons press them, in the buttons' order.
    void addAltKeys(KeyPreview& keys) const;

private:
    Command m_command;
    QHash<QString, QAction*> m_buttons; // by upper-cased key
    QList<QPair<int, QAction*>> m_altKeys;
};
