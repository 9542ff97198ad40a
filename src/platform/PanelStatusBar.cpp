/*
 * Builds a status bar from three labels and runs a one-second timer that rewrites the date and
 * time in the last two. Text goes in through setPanelText, which finds its label with panel; the
 * clock takes the same path, so the labels must be in m_panels before the first call.
 */
#include "platform/PanelStatusBar.h"

#include "platform/Clock.h"

#include <QLabel>
#include <QLocale>
#include <QTimer>

PanelStatusBar::PanelStatusBar(QWidget* parent)
    : QStatusBar(parent)
{
    setSizeGripEnabled(true);
    for (int i = 1; i <= PanelCount; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Panel%1").arg(i));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setContentsMargins(4, 0, 4, 0);
        if (i == 1)
            addWidget(label, 1);          // the text panel takes the free width
        else
            addPermanentWidget(label, 0);
        m_panels.append(label);
    }
    setPanelText(1, QStringLiteral("Ready"));

    m_clockTimer = new QTimer(this);
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &QTimer::timeout, this, &PanelStatusBar::refreshClock);
    m_clockTimer->start();
    // The timer first fires after a second; without this call panels 2 and 3 would start empty.
    refreshClock();
}

QLabel* PanelStatusBar::panel(int index) const
{
    return index >= 1 && index <= m_panels.size() ? m_panels.at(index - 1) : nullptr;
}

QString PanelStatusBar::panelText(int index) const
{
    const QLabel* label = panel(index);
    return label ? label->text() : QString();
}

void PanelStatusBar::setPanelText(int index, const QString& text)
{
    if (QLabel* label = panel(index))
        label->setText(text);
}

void PanelStatusBar::refreshClock()
{
    setPanelText(2, dateText());
    setPanelText(3, timeText());
}

QString PanelStatusBar::dateText()
{
    return QLocale::c().toString(Clock::today(), QStringLiteral("M/d/yyyy"));
}

QString PanelStatusBar::timeText()
{
    // The C locale keeps AM and PM in English whatever the system language: 14:05 shows as "2:05
    // PM".
    return QLocale::c().toString(Clock::time(), QStringLiteral("h:mm AP"));
}

#include "moc_PanelStatusBar.cpp"
