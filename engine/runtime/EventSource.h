#pragma once

#include "engine/runtime/RefCounter.h"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace zyn {

// The engine's observer mechanism. Sinks are raw pointers carrying no reference; a sink
// removes itself before it dies. A delivery holds the shared list alive, so a handler may
// add or remove sinks or destroy the publisher while the event is being delivered.
template <class Sink>
class EventSourceT {
public:
    EventSourceT() : m_pData(new EventSourceImplData) {}
    // A copy shares the sink list of its original: a copied publisher reaches the same
    // listeners.
    EventSourceT(const EventSourceT & other) : m_pData(other.m_pData) {}
    EventSourceT & operator=(const EventSourceT &) = delete;

    void AddSink(Sink & sink) const
    {
        if (!m_pData->firing) {
            auto & sinks = m_pData->sinks;
            sinks.erase(std::remove(sinks.begin(), sinks.end(), nullptr), sinks.end());
        }
        m_pData->sinks.push_back(&sink);
    }

    void RemoveSink(Sink & sink) const
    {
        auto & sinks = m_pData->sinks;
        auto found = std::find(sinks.begin(), sinks.end(), &sink);
        if (found != sinks.end()) {
            *found = nullptr;
        }
    }

    void BlockEvents(bool block) { m_pData->blocked = block; }
    bool IsBlocked() const { return m_pData->blocked; }

    void SetEventsTrap(Sink & sink) { m_pData->trap = &sink; }
    void ReleaseEventsTrap(Sink & sink)
    {
        if (m_pData->trap == &sink) {
            m_pData->trap = nullptr;
        }
    }

    // The handler may be declared in a base of the sink: each sink is converted to that base
    // before the call, so that a handler of a second base is called on its own subobject.
    template <class Base, class... Params, class... Args>
    void Signal(void (Base::*handler)(Params...), Args &&... args) const
    {
        static_assert(std::is_base_of<Base, Sink>::value, "the handler belongs to the sink");
        Deliver([&](Sink & sink) { (static_cast<Base &>(sink).*handler)(args...); });
    }

    // Hands each sink to deliver as Signal does its handler: the trap alone while one is set,
    // none while the events are blocked.
    template <class Visit>
    void Deliver(Visit deliver) const
    {
        if (m_pData->blocked) {
            return;
        }
        if (m_pData->trap) {
            deliver(*m_pData->trap);
            return;
        }
        RefCounterPtr<EventSourceImplData> data(m_pData.Get());
        const bool wasFiring = data->firing;
        data->firing = true;
        const size_t count = data->sinks.size();
        for (size_t i = 0; i < count; ++i) {
            Sink * sink = data->sinks[i];
            if (sink) {
                deliver(*sink);
            }
        }
        data->firing = wasFiring;
    }

private:
    struct EventSourceImplData : RefCounter {
        std::vector<Sink *> sinks;
        bool blocked = false;
        Sink * trap = nullptr;
        bool firing = false;
    };

    RefCounterPtr<EventSourceImplData> m_pData;
};

} // namespace zyn
