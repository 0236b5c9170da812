/*
 * Drives one library emitter through Stopped, Updating and Interrupted. Restart returns it to its
 * start, jumping to a shared snapshot file when the emitter has a visible interval. SetState and
 * Update both honour a pending restart, which is set on construction and cleared by Restart, so
 * the first Update always restarts.
 */
#include "engine/particles/magic/MP_Emitter.h"

#include "engine/particles/magic/MP_EmitterSnapshot.h"
#include "engine/particles/magic/MP_Manager.h"

namespace zyn {

MP_Emitter::MP_Emitter(MP_Manager & manager, HM_EMITTER handle, bool atlasBuilt)
    : m_pManager(&manager), m_Handle(handle), m_AtlasBuilt(atlasBuilt)
{
}

// A duplicate starts with a pending restart of its own but shares the original's snapshot.
MP_Emitter::MP_Emitter(const MP_Emitter & original, HM_EMITTER handle)
    : m_pManager(original.m_pManager), m_Handle(handle), m_AtlasBuilt(original.m_AtlasBuilt),
      m_State(original.m_State), m_pSnapshot(original.m_pSnapshot)
{
}

void MP_Emitter::Restart()
{
    if (Magic_IsInterval1(m_Handle)) {
        if (!m_pSnapshot) {
            // The manager owns the snapshot, and the emitter only keeps its pointer.
            m_pSnapshot = &m_pManager->FindOrCreateSnapshot(m_Handle);
        }
        JumpToSnapshot();
    } else {
        Magic_Restart(m_Handle);
    }
    m_RestartNeeded = false;
}

void MP_Emitter::JumpToSnapshot()
{
    const std::string & path = m_pSnapshot->GetPath();
    Magic_EmitterToInterval1(m_Handle, 1.0f, path.empty() ? nullptr : path.c_str());
}

void MP_Emitter::SetState(e_State state)
{
    if (state == m_State) {
        return;
    }
    // Leaving Interrupted skips Magic_Stop, so particles already alive are not cut off by the
    // library stop call.
    if (state == e_State::Stopped) {
        if (m_State != e_State::Interrupted) {
            Magic_Stop(m_Handle);
        }
        m_State = state;
        return;
    }
    if (state == e_State::Updating && Magic_IsInterrupt(m_Handle)) {
        Magic_SetInterrupt(m_Handle, false);
    }
    // Resuming after a stop, or from outside the interval, jumps back to the snapshot. With a
    // restart pending, Update's Restart does that instead.
    if (!m_RestartNeeded && m_pSnapshot && (m_State == e_State::Stopped || !Magic_InInterval(m_Handle))) {
        JumpToSnapshot();
    }
    if (state == e_State::Interrupted) {
        // An emitter that has not yet started has nothing to play out, so interrupting it simply
        // stops it.
        if (m_RestartNeeded) {
            m_State = e_State::Stopped;
            return;
        }
        Magic_SetInterrupt(m_Handle, true);
    }
    m_State = state;
}

void MP_Emitter::Update(const MAGIC_POSITION & anchor, float dt)
{
    // The position is set even while stopped, so a later restart begins at the current anchor.
    Magic_SetEmitterPosition(m_Handle, &anchor);
    if (m_State == e_State::Stopped) {
        return;
    }
    if (m_RestartNeeded) {
        Restart();
    }
    if (m_State == e_State::Interrupted && !Magic_IsInterrupt(m_Handle)) {
        Magic_SetInterrupt(m_Handle, true);
    }
    // dt arrives in seconds and the library takes milliseconds: 0.016 becomes 16. A false return
    // means the emission is over.
    if (!Magic_Update(m_Handle, dt * 1000.0)) {
        if (m_State != e_State::Interrupted) {
            Magic_Stop(m_Handle);
        }
        m_State = e_State::Stopped;
    }
}

} // namespace zyn
