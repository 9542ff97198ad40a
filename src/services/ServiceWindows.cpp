/*
 * Keeps a process-wide list of reset functions, which resetAllFactories() runs in the order they
 * were remembered, and prints the warnings for a missing factory or one that made nothing.
 */
#include "services/ServiceWindows.h"

#include <QObject>
#include <QtGlobal>
#include <vector>

namespace ServiceWindows {

namespace {

std::vector<void (*)()>& slotResets()
{
    // Built on first use, so a slot remembered during static initialisation of another file finds
    // a ready list.
    static std::vector<void (*)()> resets;
    return resets;
}

} // namespace

namespace detail {

void rememberSlot(void (*reset)())
{
    slotResets().push_back(reset);
}

void nothingRegistered(const QMetaObject& api)
{
    qWarning("Quorvale: no factory is registered for %s", api.className());
}

void factoryMadeNothing(const QMetaObject& api)
{
    qWarning("Quorvale: the registered factory of %s made nothing", api.className());
}

} // namespace detail

void resetAllFactories()
{
    for (void (*reset)() : slotResets())
        reset();
}

} // namespace ServiceWindows
