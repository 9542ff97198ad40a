/*
 * Polls the program's idle time from a child QTimer that already runs when the constructor
 * returns. Each timeout reaches tmrInactive_Timer, which reads the time through IdleMilliseconds
 * and compares it with the threshold; outside user mode the timer keeps running but its ticks end
 * early. Settings are read with the same defaults that writing leaves out.
 */
#include "core/InactiveTimer.h"

#include "platform/IdleInput.h"
#include "platform/RaisedError.h"

#include <QTimer>

InactiveTimer::InactiveTimer(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("InactiveTimer"));
    setFixedSize(SizePixels, SizePixels);
    // Nothing to see: the control stays hidden in its window.
    setAttribute(Qt::WA_DontShowOnScreen);
    hide();

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("tmrInactive"));
    m_timer->setInterval(TickMs);
    connect(m_timer, &QTimer::timeout, this, &InactiveTimer::tmrInactive_Timer);
    m_timer->start();
}

InactiveTimer::~InactiveTimer() = default;

void InactiveTimer::setInactiveInterval(qint32 ms)
{
    // The change is marked even when the value is the same. Reading stored settings assigns the
    // field directly and so leaves the mark alone.
    m_inactiveInterval = ms;
    m_propertyChanged = true;
}

bool InactiveTimer::Enabled() const
{
    return m_timer->isActive();
}

void InactiveTimer::setEnabled(bool on)
{
    if (on) {
        // Starting a running QTimer restarts its countdown, so repeated enabling could hold off
        // the tick.
        if (!m_timer->isActive())
            m_timer->start();
    } else {
        m_timer->stop();
    }
}

void InactiveTimer::UserControl_InitProperties()
{
    m_inactiveInterval = DefaultInactiveInterval;
}

void InactiveTimer::UserControl_ReadProperties(const PropertyBag& bag)
{
    setEnabled(bag.value(QStringLiteral("Enabled"), true).toBool());
    bool ok = false;
    const qint32 interval = bag.value(QStringLiteral("InactiveInterval"), DefaultInactiveInterval).toInt(&ok);
    // A stored value that does not convert to an integer falls back to the default.
    m_inactiveInterval = ok ? interval : DefaultInactiveInterval;
}

InactiveTimer::PropertyBag InactiveTimer::UserControl_WriteProperties() const
{
    PropertyBag bag;
    if (!Enabled())
        bag.insert(QStringLiteral("Enabled"), false);
    if (m_inactiveInterval != DefaultInactiveInterval)
        bag.insert(QStringLiteral("InactiveInterval"), m_inactiveInterval);
    return bag;
}

qint64 InactiveTimer::IdleMilliseconds() const
{
    if (!IdleInput::isInstalled())
        throw RaisedError(IdleTimeError, QStringLiteral("Error getting last input information"),
                          QStringLiteral("InactiveTimer"));
    return IdleInput::idleMs();
}

void InactiveTimer::tmrInactive_Timer()
{
    if (!m_userMode)
        return;
    qint64 idle = 0;
    try {
        idle = IdleMilliseconds();
    } catch (const RaisedError&) {
        // Nobody can act on it from a timer: the tick is skipped.
        return;
    }
    // At the default threshold an idle time of 300000 stays silent and 300001 raises the event.
    if (idle > m_inactiveInterval)
        Q_EMIT UserInactive();
}

void InactiveTimer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The test ends the recursion, as resize() can bring another resize event.
    if (width() != SizePixels || height() != SizePixels)
        resize(SizePixels, SizePixels);
}

#include "moc_InactiveTimer.cpp"
