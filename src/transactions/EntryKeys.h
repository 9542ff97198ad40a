#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

// The plain command keys of the entry dialogs (Esc, F2, F5). Such a key
// acts whatever else is held with it (Shift+F2 saves like F2), except when
// exactly Alt is held: that state belongs to the Alt keys of the toolbar
// buttons. The window sees the key before its controls; a key that acts is
// consumed.
//
//     auto* keys = new EntryKeys(this);
//     keys->addKey(Qt::Key_F2, [this] { tblClient_ButtonClick("Save"); });
class EntryKeys : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void()>;

    explicit EntryKeys(QWidget* window);
    ~EntryKeys() override;

    void addKey(int key, Handler handler);

    // Handles one key as the window would; true when it acted.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Binding {
        int key = 0;
        Handler handler;
    };
    const Binding* find(int key, Qt::KeyboardModifiers modifiers) const;

    QPointer<QWidget> m_window;
    QList<Binding> m_bindings;
};
