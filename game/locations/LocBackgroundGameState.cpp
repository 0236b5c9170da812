/*
 * Keeps a background's image shown exactly while the object exists and is not hidden, by pushing
 * that pair to the owner's image whenever either flag changes. It also carries the drag permission
 * through reset, save and load, on top of the base state.
 */
#include "game/locations/LocBackgroundGameState.h"

#include "engine/runtime/XmlNode.h"
#include "engine/runtime/XmlValue.h"
#include "game/locations/LocGraphic.h"
#include "game/locations/LocObject.h"

namespace TarnelCore {

void LocBackgroundGameState::SetExisting(bool existing)
{
    m_Existing = existing;
    UpdateVisibility();
    // The image is updated before the base class handles the change.
    LocObjectGameState::SetExisting(existing);
}

void LocBackgroundGameState::SetHidden(bool hidden)
{
    m_Hidden = hidden;
    UpdateVisibility();
}

void LocBackgroundGameState::Reset()
{
    LocObjectGameState::Reset();
    m_DragEnabled = false;
}

void LocBackgroundGameState::Save(zyn::XmlNode & node) const
{
    LocObjectGameState::Save(node);
    if (m_DragEnabled) {
        node.SetValue("DragEnabled", true);
    }
}

void LocBackgroundGameState::Load(const zyn::XmlNode & node)
{
    LocObjectGameState::Load(node);
    // A save without the value, which is what is written while dragging is off, loads as false.
    m_DragEnabled = node.GetValue("DragEnabled", false);
}

void LocBackgroundGameState::UpdateVisibility()
{
    GetOwner().GetImage().SetVisible(m_Existing && !m_Hidden);
}

} // namespace TarnelCore
