#pragma once

#include "engine/platform/magic/MagicParticles.h"

#include <memory>
#include <string>
#include <vector>

namespace zyn {

class MP_Atlas;
class MP_Emitter;
class MP_EmitterSnapshot;
class MP_Factory;
class MP_Platform;

// The engine's side of the particle library: every loaded emitter, the atlases as the
// library numbers them and the snapshots of visible intervals.
class MP_Manager {
public:
    MP_Manager(MP_Factory & factory, int atlasWidth, int atlasHeight);
    ~MP_Manager();
    MP_Manager(const MP_Manager &) = delete;
    MP_Manager & operator=(const MP_Manager &) = delete;

    // A template loaded from a file; null when the library refuses the name.
    MP_Emitter * LoadEmitter(HM_FILE file, const std::string & name);
    // A duplicate of a template, restarting the template first where it needs a snapshot.
    MP_Emitter * DuplicateEmitter(MP_Emitter & original);
    void RemoveEmitter(MP_Emitter * emitter);

    // Builds the atlases emitters still need and applies every change the library asks for;
    // folder is where static atlas pictures lie.
    void UpdateAtlases(const std::string & folder);
    // The atlas the library numbers index; null when there is none.
    MP_Atlas * GetAtlas(int index) const;

    MP_EmitterSnapshot & FindOrCreateSnapshot(HM_EMITTER handle);
    std::size_t GetSnapshotCount() const { return m_Snapshots.size(); }
    MP_Platform & GetPlatform() const { return *m_pPlatform; }

private:
    void ApplyChange(const MAGIC_CHANGE_ATLAS & change, const std::string & folder);

    MP_Factory & m_Factory;
    std::unique_ptr<MP_Platform> m_pPlatform;
    std::vector<std::unique_ptr<MP_Emitter>> m_Emitters;
    std::vector<MP_Atlas *> m_Atlases;
    std::vector<std::unique_ptr<MP_EmitterSnapshot>> m_Snapshots;
    int m_AtlasWidth;
    int m_AtlasHeight;
    int m_FrameStep = 1;
    float m_ScaleStep = 0.1f;
    bool m_ShareSnapshots = true;
    bool m_AtlasesNeedBuilding = false;
    unsigned m_SnapshotCounter = 0;
};

} // namespace zyn
