#pragma once

#include <QString>

#include <optional>

// The text selected with the mouse in any program (the X selection), which
// a middle click pastes on Linux. A test sets its own:
//     MouseSelection::ScopedFake selection(QStringLiteral("922337203685477.58"));
class MouseSelection {
public:
    // Whether the system keeps such a selection (a test's fake always does).
    static bool available();
    static QString text();

    class ScopedFake {
    public:
        explicit ScopedFake(const QString& text);
        ~ScopedFake();
        ScopedFake(const ScopedFake&) = delete;
        ScopedFake& operator=(const ScopedFake&) = delete;

    private:
        std::optional<QString> m_before;
    };
};
