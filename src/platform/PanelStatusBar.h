#pragma once

#include <QList>
#include <QStatusBar>

class QLabel;
class QTimer;

// A status bar of three panels, numbered from 1 as windows know them:
// panel 1 text written by the program ("Ready" at first), panel 2 the
// current date, panel 3 the current time (both from Clock, kept current
// by a timer).
class PanelStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit PanelStatusBar(QWidget* parent = nullptr);

    static constexpr int PanelCount = 3;

    // Panel `index` (1 to 3); out of range gives empty text / does nothing.
    QString panelText(int index) const;
    void setPanelText(int index, const QString& text);
    QLabel* panel(int index) const;

    // Puts the current date and time into panels 2 and 3.
    void refreshClock();

    // How panels 2 and 3 show the date and the time.
    static QString dateText();
    static QString timeText();

private:
    QList<QLabel*> m_panels;
    QTimer* m_clockTimer = nullptr;
};
