#pragma once

#include "game/locations/LocObjectGameState.h"

namespace TarnelCore {

// The game state of a background: whether it exists and is hidden, which together decide
// whether its image shows, and whether scripts let the player drag it ("DragEnabled",
// saved only when true).
class LocBackgroundGameState : public LocObjectGameState {
public:
    explicit LocBackgroundGameState(LocObject & owner) : LocObjectGameState(owner) {}

    void SetExisting(bool existing) override;
    bool IsExisting() const override { return m_Existing; }
    void SetHidden(bool hidden) override;
    bool IsHidden() const override { return m_Hidden; }
    void Reset() override;
    void Save(zyn::XmlNode & node) const override;
    void Load(const zyn::XmlNode & node) override;

    void SetDragEnabled(bool enabled) { m_DragEnabled = enabled; }
    bool IsDragEnabled() const { return m_DragEnabled; }

private:
    void UpdateVisibility();

    bool m_Existing = false;
    bool m_Hidden = false;
    bool m_DragEnabled = false;
};

} // namespace TarnelCore
