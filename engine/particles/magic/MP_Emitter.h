#pragma once

#include "engine/platform/magic/MagicParticles.h"

namespace zyn {

class MP_EmitterSnapshot;
class MP_Manager;

// One library emitter, a file's template or an emitter object's own duplicate.
class MP_Emitter {
public:
    enum class e_State : int {
        Stopped = 0,
        Updating = 1,
        // No new particles; those alive play out.
        Interrupted = 2,
    };

    MP_Emitter(MP_Manager & manager, HM_EMITTER handle, bool atlasBuilt);
    // A duplicate of the template, with a library duplicate of its own.
    MP_Emitter(const MP_Emitter & original, HM_EMITTER handle);
    MP_Emitter & operator=(const MP_Emitter &) = delete;

    HM_EMITTER GetHandle() const { return m_Handle; }
    bool IsAtlasBuilt() const { return m_AtlasBuilt; }
    void SetAtlasBuilt() { m_AtlasBuilt = true; }
    e_State GetState() const { return m_State; }
    bool IsRestartNeeded() const { return m_RestartNeeded; }
    MP_EmitterSnapshot * GetSnapshot() const { return m_pSnapshot; }

    // Back to the start: to the snapshot of the visible interval where there is one.
    void Restart();
    void SetState(e_State state);
    // Moves the library emitter to anchor and simulates dt seconds.
    void Update(const MAGIC_POSITION & anchor, float dt);

private:
    void JumpToSnapshot();

    MP_Manager * m_pManager;
    HM_EMITTER m_Handle;
    bool m_AtlasBuilt;
    e_State m_State = e_State::Updating;
    bool m_RestartNeeded = true;
    MP_EmitterSnapshot * m_pSnapshot = nullptr;
};

} // namespace zyn
