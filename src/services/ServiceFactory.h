#pragma once

#include <QMetaObject>
#include <functional>
#include <memory>
#include <utility>

// How ServiceWindows makes the window or object behind one interface. Each
// interface header ends with QUORVALE_SERVICE_WINDOW(Name) for its class
// Name##Api, which gives the named forms ServiceWindows::createName() and
// ServiceWindows::setNameFactory(); ServiceWindows.h includes every
// interface header. See ServiceWindows.h for how the factories are used.
namespace ServiceWindows {

template <class Api>
using Factory = std::function<std::unique_ptr<Api>()>;

namespace detail {

// Remembers how to empty one factory slot, for resetAllFactories().
void rememberSlot(void (*reset)());

// Warn that nothing is registered for `api`, or that its factory made nothing.
void nothingRegistered(const QMetaObject& api);
void factoryMadeNothing(const QMetaObject& api);

template <class Api>
struct Slot {
    static Factory<Api>& get()
    {
        static Factory<Api> factory;
        static const bool remembered = (rememberSlot([] { get() = {}; }), true);
        (void)remembered;
        return factory;
    }
};

} // namespace detail

// The window or object for Api, made by the registered factory; nullptr,
// with a warning naming the interface, when none is registered or the
// factory made nothing: its opener reports that the window is not installed.
template <class Api>
std::unique_ptr<Api> create()
{
    // Copy: a factory may register another one while it runs.
    const Factory<Api> factory = detail::Slot<Api>::get();
    if (!factory) {
        detail::nothingRegistered(Api::staticMetaObject);
        return nullptr;
    }
    std::unique_ptr<Api> made = factory();
    if (!made)
        detail::factoryMadeNothing(Api::staticMetaObject);
    return made;
}

// Registers the factory for Api and gives back the one it replaces; an empty
// factory unregisters it.
template <class Api>
Factory<Api> setFactory(Factory<Api> factory)
{
    Factory<Api> previous = std::move(detail::Slot<Api>::get());
    detail::Slot<Api>::get() = std::move(factory);
    return previous;
}

// Unregisters every factory (tests).
void resetAllFactories();

// Registers a factory for its lifetime and puts the previous one back at
// its end (tests):
//     ServiceWindows::ScopedFactory<DepositApi> fake([] { return std::make_unique<FakeDeposit>(); });
template <class Api>
class ScopedFactory {
public:
    explicit ScopedFactory(Factory<Api> factory) : m_previous(setFactory<Api>(std::move(factory))) {}
    ~ScopedFactory() { setFactory<Api>(std::move(m_previous)); }
    ScopedFactory(const ScopedFactory&) = delete;
    ScopedFactory& operator=(const ScopedFactory&) = delete;

private:
    Factory<Api> m_previous;
};

} // namespace ServiceWindows

// Named forms of create<Name##Api>() and setFactory<Name##Api>(), written
// once at the end of each interface header.
#define QUORVALE_SERVICE_WINDOW(Name)                                                             \
    namespace ServiceWindows {                                                                    \
    inline std::unique_ptr<Name##Api> create##Name() { return create<Name##Api>(); }              \
    inline Factory<Name##Api> set##Name##Factory(Factory<Name##Api> factory)                      \
    {                                                                                             \
        return setFactory<Name##Api>(std::move(factory));                                         \
    }                                                                                             \
    }
