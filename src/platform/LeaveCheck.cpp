/*
 * Runs a box's validator when the focus moves from it to another widget of the same window, and
 * gives the focus back when the validator refuses. QApplication::focusChanged starts the check
 * once the focus has moved; the event filter supplies the reason for the move and swallows the
 * click that led to a refusal. If the check passes or is not needed, the box's lostFocus handler
 * runs. While m_busy is set, focus changes start no further check.
 */
#include "platform/LeaveCheck.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

LeaveCheck::LeaveCheck(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    connect(qApp, &QApplication::focusChanged, this, &LeaveCheck::onFocusChanged);
    qApp->installEventFilter(this);
}

LeaveCheck::~LeaveCheck()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void LeaveCheck::watch(QWidget* box, Validator validate, Handler lostFocus)
{
    if (!box)
        return;
    m_boxes.insert(box, Entry{std::move(validate), std::move(lostFocus)});
    // The pointer serves only as a lookup key here, as the widget is already being destroyed.
    connect(box, &QObject::destroyed, this, [this, box] { m_boxes.remove(box); m_causes.remove(box); });
}

void LeaveCheck::unwatch(QWidget* box)
{
    m_boxes.remove(box);
}

void LeaveCheck::setCausesValidation(QWidget* target, bool causes)
{
    if (!target)
        return;
    m_causes.insert(target, causes);
    connect(target, &QObject::destroyed, this, [this, target] { m_causes.remove(target); });
}

bool LeaveCheck::causesValidation(QWidget* target) const
{
    // The nearest setting wins: a button without its own takes that of its panel. The search ends
    // at the window.
    for (const QWidget* w = target; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const auto it = m_causes.constFind(const_cast<QWidget*>(w));
        if (it != m_causes.constEnd())
            return it.value();
    }
    return true;
}

QWidget* LeaveCheck::watchedBoxOf(QWidget* widget) const
{
    for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (m_boxes.contains(w))
            return w;
    }
    return nullptr;
}

bool LeaveCheck::inWindow(const QWidget* widget) const
{
    return widget && m_window && (widget == m_window || m_window->isAncestorOf(widget));
}

bool LeaveCheck::validate(QWidget* box)
{
    const auto it = m_boxes.constFind(box);
    if (it == m_boxes.constEnd() || !it->validate)
        return true;
    // A copy, since the validator may unwatch its own box. Restoring the earlier m_busy keeps a
    // nested call from ending the outer check's protection.
    const Validator check = it->validate;
    const bool wasBusy = m_busy;
    m_busy = true;
    const bool ok = check();
    m_busy = wasBusy;
    if (!ok)
        emit refused(box);
    return ok;
}

bool LeaveCheck::validateFocused()
{
    QWidget* box = watchedBoxOf(QApplication::focusWidget());
    if (!box || !inWindow(box))
        return true;
    return validate(box);
}

void LeaveCheck::onFocusChanged(QWidget* old, QWidget* now)
{
    if (m_busy || !m_window || !old || !now)
        return;
    if (!inWindow(old) || !inWindow(now))
        return; // another window took or gave back the focus: no leave
    QWidget* box = watchedBoxOf(old);
    // Moving between parts of one box, such as a combo box and its line edit, is not leaving it.
    if (!box || watchedBoxOf(now) == box)
        return;

    const QPointer<QWidget> target = now;
    // The validator may delete the box or unwatch it, hence the guarded pointer and the copied
    // entry.
    const QPointer<QWidget> left = box;
    const Entry entry = m_boxes.value(box);
    const Qt::FocusReason reason = m_lastReason;

    if (causesValidation(now) && entry.validate) {
        m_busy = true;
        const bool ok = entry.validate();
        if (!ok) {
            // The press that moved the focus is still to be delivered, so it is marked to be
            // dropped.
            if (reason == Qt::MouseFocusReason)
                m_swallow = Swallow::Press;
            // m_busy is still set here; otherwise this return of the focus would count as leaving
            // the new widget.
            if (left && left->isVisible() && left->isEnabled())
                left->setFocus(Qt::OtherFocusReason);
            m_busy = false;
            if (left)
                emit refused(left);
            return;
        }
        m_busy = false;
    }
    if (left && entry.lostFocus)
        entry.lostFocus();
}

bool LeaveCheck::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        if (watched->isWidgetType() && inWindow(static_cast<QWidget*>(watched)))
            m_lastReason = static_cast<QFocusEvent*>(event)->reason();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (m_swallow == Swallow::Press && watched->isWidgetType() && inWindow(static_cast<QWidget*>(watched))) {
            // The matching release must go too, so the state moves from Press to Release and then
            // to None.
            m_swallow = Swallow::Release;
            return true;
        }
        if (m_swallow == Swallow::Release)
            m_swallow = Swallow::None; // a new click: the refused one is over
        break;
    case QEvent::MouseButtonRelease:
        if (m_swallow == Swallow::Release && watched->isWidgetType() && inWindow(static_cast<QWidget*>(watched))) {
            m_swallow = Swallow::None;
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

#include "moc_LeaveCheck.cpp"
