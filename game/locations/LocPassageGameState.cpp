/*
 * Keeps a passage's runtime state (the open flag and two display swaps) and calls UpdatePictures
 * when a change affects what is shown. Reset and Load set the open flag with force, so the
 * pictures refresh even when the flag stays the same. Save writes PassageOpen only when it differs
 * from the settings' initial state, and each swap flag only when it is set.
 */
#include "game/locations/LocPassageGameState.h"

#include "engine/runtime/XmlNode.h"
#include "engine/runtime/XmlValue.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocPassageSettings.h"

namespace TarnelCore {

void LocPassageGameState::SetExisting(bool existing)
{
    m_Existing = existing;
    UpdatePictures();
    LocObjectGameState::SetExisting(existing);
}

void LocPassageGameState::SetHidden(bool hidden)
{
    m_Hidden = hidden;
    UpdatePictures();
}

void LocPassageGameState::Reset()
{
    LocObjectGameState::Reset();
    SetOpen(m_Settings.IsInitiallyOpen(), true);
    // Clears only ShowClosedAsOpen; ShowOpenAsClosed keeps its value.
    SetShowClosedAsOpen(false);
}

void LocPassageGameState::Save(zyn::XmlNode & node) const
{
    LocObjectGameState::Save(node);
    if (m_Open != m_Settings.IsInitiallyOpen()) {
        node.SetValue("PassageOpen", m_Open);
    }
    if (m_ShowClosedAsOpen) {
        node.SetValue("ShowClosedAsOpen", true);
    }
    if (m_ShowOpenAsClosed) {
        node.SetValue("ShowOpenAsClosed", true);
    }
}

void LocPassageGameState::Load(const zyn::XmlNode & node)
{
    LocObjectGameState::Load(node);
    SetOpen(node.GetValue("PassageOpen", m_Settings.IsInitiallyOpen()), true);
    SetShowClosedAsOpen(node.GetValue("ShowClosedAsOpen", false));
    SetShowOpenAsClosed(node.GetValue("ShowOpenAsClosed", false));
}

void LocPassageGameState::SetOpen(bool open, bool force)
{
    const bool changed = open != m_Open;
    m_Open = open;
    // Without force and without a swap, the pictures stay as they are and the passage's visual
    // state machine animates the change.
    if (force || m_ShowClosedAsOpen || m_ShowOpenAsClosed) {
        UpdatePictures();
    }
    // Listeners hear only of a real change, not of a forced refresh.
    if (changed) {
        LocObject & owner = GetOwner();
        owner.GetObjectEvents().Signal(&LocObjectEventSink::OnObjectChanged, owner);
    }
}

bool LocPassageGameState::CanEnter() const
{
    // Needs both the open flag and the owner's IsExitAllowed.
    return m_Open && IsExitAllowed();
}

void LocPassageGameState::SetShowClosedAsOpen(bool show)
{
    if (show != m_ShowClosedAsOpen) {
        m_ShowClosedAsOpen = show;
        UpdatePictures();
    }
}

void LocPassageGameState::SetShowOpenAsClosed(bool show)
{
    if (show != m_ShowOpenAsClosed) {
        m_ShowOpenAsClosed = show;
        UpdatePictures();
    }
}

} // namespace TarnelCore
