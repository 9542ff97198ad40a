#pragma once

#include <QObject>

class QCoreApplication;

// How long ago the program last saw keyboard or mouse input, measured on
// Clock::tickCountMs (so a fake clock drives it). An application-wide event
// filter notes every key, mouse button, wheel and mouse move that reaches
// any of the program's windows. Input to other programs on the desktop is
// not seen: the idle time is the program's own.
class IdleInput : public QObject {
    Q_OBJECT
public:
    // Starts watching `app`'s input; the idle time counts from now.
    static void install(QCoreApplication& app);
    static void uninstall();
    static bool isInstalled();

    // Milliseconds since the last input (since install() or the start of the
    // program when none came yet); never negative.
    static qint64 idleMs();

    // Notes input now (the event filter calls it).
    static void noteInput();
    // For tests: pretends the last input came `ms` milliseconds ago.
    static void setIdleMs(qint64 ms);

    // For tests: until the object goes, the last input came `ms`
    // milliseconds before it was made (as setIdleMs); then the time of the
    // last input that was there before is put back.
    class ScopedIdle {
    public:
        explicit ScopedIdle(qint64 ms);
        ~ScopedIdle();
        ScopedIdle(const ScopedIdle&) = delete;
        ScopedIdle& operator=(const ScopedIdle&) = delete;

    private:
        qint64 m_previousTick;
    };

    // True for the events that count as the user's input.
    static bool isUserInput(int eventType);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    IdleInput() = default;
};
