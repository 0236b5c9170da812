#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/runtime/FrameworkSingleton.h"

namespace zyn {

class ScreenManager;

namespace impl {

// Screen-manager events for parts of the engine that do not hold the screen manager.
class EventJunctionEventSink {
public:
    virtual ~EventJunctionEventSink() = default;
    virtual void OnSuperCalcScene(ScreenManager &, float /*frameTime*/) {}
    virtual void OnContentsFirstReady(ScreenManager &) {}
};

class EventJunction : public FrameworkSingleton {
public:
    static EventJunction & Instance();

    const EventSourceT<EventJunctionEventSink> & GetEventSource() const { return m_Events; }
    EventSourceT<EventJunctionEventSink> & GetEventSource() { return m_Events; }

private:
    friend class zyn::FrameworkSingletonFactory;
    EventJunction() = default;

    EventSourceT<EventJunctionEventSink> m_Events;
};

} // namespace impl
} // namespace zyn
