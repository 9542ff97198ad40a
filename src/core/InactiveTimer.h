#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QWidget>

class QTimer;

// The idle-timer control. Once a second it asks how long ago the last
// keyboard or mouse input reached the program (IdleInput, measured on the
// program's clock) and, while that time is strictly above InactiveInterval,
// raises UserInactive. It does not latch: every tick raises the event again
// for as long as no input arrives; an owner that acts on the first one
// switches the control off or ignores the rest.
//
// It has no user interface: it is a hidden 32 x 32 pixel widget that a
// window carries (the main window's itmrClose). Its stored settings are
// "Enabled" (default true) and "InactiveInterval" (default 300000 ms); a
// value equal to its default is not stored.
class InactiveTimer : public QWidget {
    Q_OBJECT
public:
    static constexpr qint32 DefaultInactiveInterval = 300000;
    static constexpr int TickMs = 1000;
    static constexpr int SizePixels = 32;
    // Raised when the idle time cannot be read.
    static constexpr qint32 IdleTimeError = -2147220503;   // object-error base + 1001

    using PropertyBag = QHash<QString, QVariant>;

    explicit InactiveTimer(QWidget* parent = nullptr);
    ~InactiveTimer() override;

    qint32 InactiveInterval() const { return m_inactiveInterval; }
    // Stores the threshold and marks the stored setting as changed.
    void setInactiveInterval(qint32 ms);

    // The inner timer's enabled state; switching it on starts counting the
    // next full second from now. Not marked as a changed setting.
    bool Enabled() const;
    void setEnabled(bool on);

    // Whether the control runs inside the program (true) or is hosted by a
    // form designer (false): only in the program does a tick look at the
    // idle time.
    bool userMode() const { return m_userMode; }
    void setUserMode(bool on) { m_userMode = on; }

    // True once setInactiveInterval changed the stored settings.
    bool propertyChanged() const { return m_propertyChanged; }

    // Stored settings: a new instance, reading and writing them.
    void UserControl_InitProperties();
    void UserControl_ReadProperties(const PropertyBag& bag);
    PropertyBag UserControl_WriteProperties() const;

    // Milliseconds since the program last saw keyboard or mouse input.
    // Throws RaisedError IdleTimeError ("Error getting last input
    // information", source "InactiveTimer") when the program does not watch
    // its input (IdleInput not installed).
    qint64 IdleMilliseconds() const;

    // One tick of the inner timer (the timer calls it every second; tests
    // call it directly). Raises UserInactive when the idle time is above the
    // threshold. When the idle time cannot be read, the tick does nothing.
    void tmrInactive_Timer();

Q_SIGNALS:
    void UserInactive();

protected:
    // Any resize snaps back to 32 x 32 pixels.
    void resizeEvent(QResizeEvent* event) override;

private:
    QTimer* m_timer = nullptr;
    qint32 m_inactiveInterval = DefaultInactiveInterval;
    bool m_userMode = true;
    bool m_propertyChanged = false;
};
