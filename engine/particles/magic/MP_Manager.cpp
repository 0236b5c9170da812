/*
 * Owns the library emitters, the atlases and the snapshots. LoadEmitter adds file templates, and
 * DuplicateEmitter makes the copies that run. UpdateAtlases, called with the picture folder,
 * builds atlases for emitters that lack them and then applies each pending library atlas change
 * through the factory. Snapshots are found by emitter id, and their files are deleted when the
 * manager is destroyed.
 */
#include "engine/particles/magic/MP_Manager.h"

#include "engine/particles/magic/MP_Atlas.h"
#include "engine/particles/magic/MP_Emitter.h"
#include "engine/particles/magic/MP_EmitterSnapshot.h"
#include "engine/particles/magic/MP_Factory.h"
#include "engine/particles/magic/MP_Platform.h"

#include <algorithm>

namespace zyn {

MP_Manager::MP_Manager(MP_Factory & factory, int atlasWidth, int atlasHeight)
    : m_Factory(factory), m_pPlatform(factory.CreatePlatform()), m_AtlasWidth(atlasWidth), m_AtlasHeight(atlasHeight)
{
    Magic_SetCleverModeForAtlas(true);
    Magic_SetStartingScaleForAtlas(1.0f);
}

MP_Manager::~MP_Manager()
{
    // Emitters are unloaded before the changes are drained and the atlases destroyed, so no
    // emitter is left using a destroyed atlas.
    for (const auto & emitter : m_Emitters) {
        Magic_UnloadEmitter(emitter->GetHandle());
    }
    m_Emitters.clear();
    // The library's changes for what was just unloaded concern atlases that go anyway.
    MAGIC_CHANGE_ATLAS change;
    while (Magic_GetNextAtlasChange(&change) == MAGIC_SUCCESS) {
    }
    for (MP_Atlas * atlas : m_Atlases) {
        m_Factory.DestroyAtlas(atlas);
    }
    for (const auto & snapshot : m_Snapshots) {
        // An empty path means no file was written, so there is nothing to remove.
        if (!snapshot->GetPath().empty()) {
            m_pPlatform->RemoveFile(snapshot->GetPath());
        }
    }
}

MP_Emitter * MP_Manager::LoadEmitter(HM_FILE file, const std::string & name)
{
    const HM_EMITTER handle = Magic_LoadEmitter(file, name.c_str());
    if (handle == 0) {
        return nullptr;
    }
    // An emitter with static atlases counts as built, and any other emitter marks the manager for
    // a build at the next UpdateAtlases.
    const bool atlasBuilt = Magic_GetStaticAtlasCount(handle) > 0;
    m_Emitters.push_back(std::make_unique<MP_Emitter>(*this, handle, atlasBuilt));
    m_AtlasesNeedBuilding = m_AtlasesNeedBuilding || !atlasBuilt;
    return m_Emitters.back().get();
}

MP_Emitter * MP_Manager::DuplicateEmitter(MP_Emitter & original)
{
    // Restarting the template first creates the snapshot, so the duplicate copies a valid snapshot
    // pointer.
    if (Magic_IsInterval1(original.GetHandle()) && !original.GetSnapshot()) {
        original.Restart();
    }
    m_Emitters.push_back(std::make_unique<MP_Emitter>(original, Magic_DuplicateEmitter(original.GetHandle())));
    return m_Emitters.back().get();
}

void MP_Manager::RemoveEmitter(MP_Emitter * emitter)
{
    const auto found = std::find_if(m_Emitters.begin(), m_Emitters.end(),
                                     [emitter](const std::unique_ptr<MP_Emitter> & held) { return held.get() == emitter; });
    // An emitter this manager does not hold is ignored.
    if (found == m_Emitters.end()) {
        return;
    }
    MP_EmitterSnapshot * snapshot = emitter->GetSnapshot();
    if (snapshot && !m_ShareSnapshots) {
        snapshot->DropUse();
    }
    Magic_UnloadEmitter(emitter->GetHandle());
    m_Emitters.erase(found);
}

void MP_Manager::UpdateAtlases(const std::string & folder)
{
    // The flag is cleared before building, and all emitters still lacking atlases go to the
    // library in one call.
    if (m_AtlasesNeedBuilding) {
        m_AtlasesNeedBuilding = false;
        std::vector<HM_EMITTER> handles;
        for (const auto & emitter : m_Emitters) {
            if (!emitter->IsAtlasBuilt()) {
                emitter->SetAtlasBuilt();
                handles.push_back(emitter->GetHandle());
            }
        }
        if (!handles.empty()) {
            Magic_CreateAtlasesForEmitters(m_AtlasWidth, m_AtlasHeight, static_cast<int>(handles.size()),
                                           handles.data(), m_FrameStep, m_ScaleStep);
        }
    }
    MAGIC_CHANGE_ATLAS change;
    // Changes are drained on every call, including when nothing was built.
    while (Magic_GetNextAtlasChange(&change) == MAGIC_SUCCESS) {
        ApplyChange(change, folder);
    }
}

void MP_Manager::ApplyChange(const MAGIC_CHANGE_ATLAS & change, const std::string & folder)
{
    // Create ignores the index and appends. Delete shifts the later atlases down, so with [A, B,
    // C] deleting index 1 leaves C at index 1, matching the library's indices.
    const bool known = change.index >= 0 && static_cast<std::size_t>(change.index) < m_Atlases.size();
    switch (change.type) {
    case MAGIC_CHANGE_ATLAS_CREATE:
        m_Atlases.push_back(
            m_Factory.CreateAtlas(change.width, change.height, change.file ? change.file : "", folder));
        break;
    case MAGIC_CHANGE_ATLAS_DELETE:
        if (known) {
            m_Factory.DestroyAtlas(m_Atlases[change.index]);
            m_Atlases.erase(m_Atlases.begin() + change.index);
        }
        break;
    case MAGIC_CHANGE_ATLAS_LOAD:
        // A factory may return null, so null atlases are skipped.
        if (known && m_Atlases[change.index]) {
            m_Atlases[change.index]->LoadFrame(change);
        }
        break;
    case MAGIC_CHANGE_ATLAS_CLEAN:
        if (known && m_Atlases[change.index]) {
            m_Atlases[change.index]->CleanRectangle(change.x, change.y, change.width, change.height);
        }
        break;
    default:
        break;
    }
}

MP_Atlas * MP_Manager::GetAtlas(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_Atlases.size() ? m_Atlases[index] : nullptr;
}

MP_EmitterSnapshot & MP_Manager::FindOrCreateSnapshot(HM_EMITTER handle)
{
    // Snapshots are keyed by the library's emitter id, so every emitter with the same id shares
    // one file.
    const unsigned id = Magic_GetEmitterID(handle);
    for (const auto & snapshot : m_Snapshots) {
        if (snapshot->GetEmitterId() == id) {
            if (!m_ShareSnapshots) {
                snapshot->AddUse();
            }
            return *snapshot;
        }
    }
    // Named by a counter in the manager's private folder: no name can be guessed or taken.
    const std::string folder = m_pPlatform->GetTempFolder();
    // The counter makes paths "T/mp0", then "T/mp1", under a temp folder T. With no temp folder
    // the path is empty, JumpToSnapshot passes null, and no file is removed later.
    const std::string path = folder.empty() ? std::string() : folder + "/mp" + std::to_string(m_SnapshotCounter++);
    m_Snapshots.push_back(std::make_unique<MP_EmitterSnapshot>(*this, id, path));
    return *m_Snapshots.back();
}

} // namespace zyn
