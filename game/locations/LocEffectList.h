#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/runtime/RefCounter.h"
#include "game/locations/LocEffect.h"

#include <vector>

namespace TarnelCore {

// The running effects of a location screen in slots: an effect that ends leaves its slot
// empty for the next one, so the list does not grow while effects come and go. It relays
// the events of its effects to its own sinks.
class LocEffectList : public LocEffectEventSink,
                      public zyn::EventSourceT<LocEffectEventSink>,
                      public zyn::RefCounter {
public:
    using Slots = std::vector<zyn::RefCounterPtr<LocEffect>>;

    ~LocEffectList() override;

    // Into the first empty slot, else a new one at the end.
    void Add(LocEffect & effect);
    // Empties the effect's slot; the slot stays for reuse.
    void Remove(LocEffect & effect);
    void Clear();

    // Every effect in slot order, empty slots skipped; safe while effects end meanwhile.
    void Calc(float frameTime);
    void Render(int renderLayer);

    const Slots & GetSlots() const { return m_Slots; }

    void OnEffectOver(LocEffect & effect) override;
    void OnEffectVanished(LocEffect & effect) override;

private:
    // Null finds the first empty slot.
    Slots::iterator FindSlot(const LocEffect * effect);

    Slots m_Slots;
};

} // namespace TarnelCore
