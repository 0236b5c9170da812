/*
 * Holds effects by reference in a vector of slots and listens to each effect while it sits in a
 * slot. When an effect reports its end, the list passes the event on to its own sinks and then
 * frees the slot. Steps and draws walk the slots by index.
 */
#include "game/locations/LocEffectList.h"

#include <algorithm>

namespace TarnelCore {

LocEffectList::~LocEffectList()
{
    Clear();
}

LocEffectList::Slots::iterator LocEffectList::FindSlot(const LocEffect * effect)
{
    return std::find_if(m_Slots.begin(), m_Slots.end(),
                        [effect](const zyn::RefCounterPtr<LocEffect> & slot) { return slot.Get() == effect; });
}

void LocEffectList::Add(LocEffect & effect)
{
    effect.GetEffectEvents().AddSink(*this);
    const auto empty = FindSlot(nullptr);
    if (empty != m_Slots.end()) {
        *empty = &effect;
        return;
    }
    m_Slots.emplace_back(&effect);
}

void LocEffectList::Remove(LocEffect & effect)
{
    effect.GetEffectEvents().RemoveSink(*this);
    const auto slot = FindSlot(&effect);
    if (slot != m_Slots.end()) {
        *slot = nullptr;
    }
}

void LocEffectList::Clear()
{
    Slots slots;
    // Swapping first leaves the list empty before any sink is removed.
    slots.swap(m_Slots);
    for (const auto & effect : slots) {
        if (effect) {
            effect->GetEffectEvents().RemoveSink(*this);
        }
    }
}

void LocEffectList::Calc(float frameTime)
{
    // By index: an effect may end, or the list be cleared, during its own step.
    for (std::size_t i = 0; i < m_Slots.size(); ++i) {
        // The local reference keeps the effect alive through its step even if its slot is emptied
        // meanwhile.
        if (const zyn::RefCounterPtr<LocEffect> effect = m_Slots[i]) {
            effect->Calc(frameTime);
        }
    }
}

void LocEffectList::Render(int renderLayer)
{
    for (std::size_t i = 0; i < m_Slots.size(); ++i) {
        if (const zyn::RefCounterPtr<LocEffect> effect = m_Slots[i]) {
            effect->Render(renderLayer);
        }
    }
}

void LocEffectList::OnEffectOver(LocEffect & effect)
{
    // This reference keeps the effect alive through the relay and Remove, since emptying its slot
    // may drop the last reference to it.
    const zyn::RefCounterPtr<LocEffect> keep(&effect);
    Signal(&LocEffectEventSink::OnEffectOver, effect);
    Remove(effect);
}

void LocEffectList::OnEffectVanished(LocEffect & effect)
{
    Signal(&LocEffectEventSink::OnEffectVanished, effect);
}

} // namespace TarnelCore
