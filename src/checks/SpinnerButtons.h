#pragma once

#include <QWidget>

class QToolButton;

// An up-down spinner: two small arrow buttons that never take the focus, so
// the box beside them keeps it while they are clicked.
class SpinnerButtons : public QWidget {
    Q_OBJECT
public:
    explicit SpinnerButtons(QWidget* parent = nullptr);

    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

Q_SIGNALS:
    void UpClick();
    void DownClick();

private:
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
};
