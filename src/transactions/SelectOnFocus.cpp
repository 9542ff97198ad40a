/*
 * Watches boxes through an event filter and selects their text on FocusIn. The event is then
 * passed on, so the box still does its own focus handling.
 */
#include "transactions/SelectOnFocus.h"

#include "core/ErrorTrap.h"
#include "core/FormHelpers.h"

#include <QEvent>
#include <QWidget>

SelectOnFocus::SelectOnFocus(QObject* parent) : QObject(parent) {}

void SelectOnFocus::watch(QWidget* box)
{
    box->installEventFilter(this);
}

bool SelectOnFocus::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched->isWidgetType())
        ErrorTrap::ignore([&] { Module1::SelectAllText(static_cast<QWidget*>(watched)); });
    return QObject::eventFilter(watched, event);
}

#include "moc_SelectOnFocus.cpp"
