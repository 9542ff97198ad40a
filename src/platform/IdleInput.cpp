#include "platform/IdleInput.h"

#include "platform/Clock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace {

qint64& lastInputTick()
{
    static qint64 tick = Clock::tickCountMs();
    return tick;
}

QPointer<IdleInput>& instance()
{
    static QPointer<IdleInput> filter;
    return filter;
}

} // namespace

void IdleInput::install(QCoreApplication& app)
{
    uninstall();
    auto* filter = new IdleInput;
    filter->setParent(&app);
    instance() = filter;
    app.installEventFilter(filter);
    noteInput();
}

void IdleInput::uninstall()
{
    if (IdleInput* filter = instance()) {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeEventFilter(filter);
        delete filter;
    }
}

bool IdleInput::isInstalled()
{
    return !instance().isNull();
}

qint64 IdleInput::idleMs()
{
    const qint64 idle = Clock::tickCountMs() - lastInputTick();
    return idle > 0 ? idle : 0;
}

void IdleInput::noteInput()
{
    lastInputTick() = Clock::tickCountMs();
}

void IdleInput::setIdleMs(qint64 ms)
{
    lastInputTick() = Clock::tickCountMs() - ms;
}

IdleInput::ScopedIdle::ScopedIdle(qint64 ms) : m_previousTick(lastInputTick())
{
    setIdleMs(ms);
}

IdleInput::ScopedIdle::~ScopedIdle()
{
    lastInputTick() = m_previousTick;
}

bool IdleInput::isUserInput(int eventType)
{
    switch (eventType) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::HoverMove:
    case QEvent::Wheel:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

bool IdleInput::eventFilter(QObject* watched, QEvent* event)
{
    if (isUserInput(event->type()))
        noteInput();
    return QObject::eventFilter(watched, event);
}

#include "moc_IdleInput.cpp"
