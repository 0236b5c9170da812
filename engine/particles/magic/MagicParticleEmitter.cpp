/*
 * Drives one library emitter per engine emitter, duplicated from its file's template. A cut watch
 * covers both creation and restarting emission. Emitting on and off is tracked here and turned
 * into the emitter's Updating or Interrupted state, and Stopped means the emitter is no longer
 * alive. Each frame it is simulated at the placement's plain position, then drawn through the
 * atlas the library names for this renderer, with each vertex shifted by the difference between
 * the full position and the plain position.
 */
#include "engine/particles/magic/MagicParticleEmitter.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/particles/magic/MP_Atlas.h"
#include "engine/particles/magic/MP_Emitter.h"
#include "engine/particles/magic/MP_Manager.h"
#include "engine/particles/magic/MP_ManagerSentry.h"
#include "engine/particles/magic/MagicParticleEffectsFile.h"
#include "engine/resources/SettingsNode.h"
#include "engine/runtime/ExceptionStream.h"

#include <cstring>

namespace zyn {

bool MagicParticleEmitter::s_MultiRenderers = false;

// Matching is exact and case-sensitive, so an empty or misspelled value gives None.
e_MagicLoopMode StringToMagicLoopMode(const std::string & text)
{
    if (text == "loop") {
        return e_MagicLoopMode::Loop;
    }
    return text == "forever" ? e_MagicLoopMode::Forever : e_MagicLoopMode::None;
}

MagicParticleEmitter::MagicParticleEmitter(MagicParticleEffectsFile & file, const std::string & name)
    : ParticleEmitter(file, name), m_pEmitter(Instantiate(file, name))
{
}

MP_Emitter * MagicParticleEmitter::Instantiate(const MagicParticleEffectsFile & file, const std::string & name) const
{
    // The first emitter of a name that starts far into its life steps its template there.
    const ParticleCutWatch watch = WatchCuts();
    MP_Emitter * emitter = file.CreateMagicEmitter(name);
    if (!emitter) {
        // The exception comes out of the constructor's initialiser, so no emitter object exists
        // and the destructor never runs.
        ExceptionStream() << "Invalid particle emitter: " << name << "." << ExceptionStreamEnd;
    }
    return emitter;
}

MagicParticleEmitter::~MagicParticleEmitter()
{
    // The duplicate is handed back to the file, which also updates the shared atlases.
    GetMagicFile().DestroyMagicEmitter(m_pEmitter);
}

MagicParticleEffectsFile & MagicParticleEmitter::GetMagicFile() const
{
    return static_cast<MagicParticleEffectsFile &>(GetEffectsFile());
}

void MagicParticleEmitter::SetSpecialParameters(const SettingsNode & node)
{
    SetLoopMode(StringToMagicLoopMode(node.GetString("LoopMode", std::string())));
    bool missing = false;
    // Only the missing flag is read here, so a Direction that is absent leaves the library's own
    // direction untouched.
    node.GetString("Direction", std::string(), &missing);
    if (!missing) {
        SetDirection(node.GetValue<float>("Direction", 0.0f));
    }
}

void MagicParticleEmitter::SetScaling(float scale)
{
    Magic_SetScale(m_pEmitter->GetHandle(), scale);
}

float MagicParticleEmitter::GetScaling() const
{
    return Magic_GetScale(m_pEmitter->GetHandle());
}

void MagicParticleEmitter::SetEmitting(bool emitting)
{
    // Repeating the current value does nothing, so the cut watch and the state change happen only
    // on a real switch.
    if (emitting == m_Emitting) {
        return;
    }
    m_Emitting = emitting;
    // Emitting again may jump back to where the emitter is first shown, stepping it there.
    const ParticleCutWatch watch = WatchCuts();
    ApplyEmitting(emitting);
}

void MagicParticleEmitter::ApplyEmitting(bool emitting)
{
    if (!emitting) {
        // Only an Updating emitter becomes Interrupted, so one that is already Stopped stays
        // stopped and is not revived.
        if (m_pEmitter->GetState() == MP_Emitter::e_State::Updating) {
            m_pEmitter->SetState(MP_Emitter::e_State::Interrupted);
        }
        return;
    }
    m_pEmitter->SetState(MP_Emitter::e_State::Updating);
}

bool MagicParticleEmitter::IsAlive() const
{
    return m_pEmitter->GetState() != MP_Emitter::e_State::Stopped;
}

bool MagicParticleEmitter::IsEndless() const
{
    // A nonzero loop mode ("loop" or "forever") counts as endless, whatever the base class says.
    return Magic_GetLoopMode(m_pEmitter->GetHandle()) != 0 || ParticleEmitter::IsEndless();
}

void MagicParticleEmitter::SetLoopMode(e_MagicLoopMode mode)
{
    Magic_SetLoopMode(m_pEmitter->GetHandle(), static_cast<int>(mode));
}

e_MagicLoopMode MagicParticleEmitter::GetLoopMode() const
{
    return static_cast<e_MagicLoopMode>(Magic_GetLoopMode(m_pEmitter->GetHandle()));
}

void MagicParticleEmitter::SetDirection(float degrees)
{
    // The direction mode is set before the angle.
    Magic_SetEmitterDirectionMode(m_pEmitter->GetHandle(), 0);
    Magic_SetEmitterDirection(m_pEmitter->GetHandle(), degrees);
}

float MagicParticleEmitter::GetDirection() const
{
    return Magic_GetEmitterDirection(m_pEmitter->GetHandle());
}

void MagicParticleEmitter::ResetImpl()
{
    m_pEmitter->Restart();
    // Restarting resets the library's emitter, so the emission state is set again from m_Emitting.
    m_pEmitter->SetState(m_Emitting ? MP_Emitter::e_State::Updating : MP_Emitter::e_State::Interrupted);
}

void MagicParticleEmitter::AnimateImpl(float, float dt)
{
    // Simulation uses the plain anchor; the remaining offset is added only when drawing.
    const PointT<float> anchor = Placement().GetPosition(false);
    MAGIC_POSITION position;
    position.x = anchor.x;
    position.y = anchor.y;
    m_pEmitter->Update(position, dt);
}

void MagicParticleEmitter::RenderImpl()
{
    const HM_EMITTER handle = m_pEmitter->GetHandle();
    // Stopped emitters, and those outside their visible interval, draw nothing.
    if (m_pEmitter->GetState() == MP_Emitter::e_State::Stopped || !Magic_InInterval(handle)) {
        return;
    }
    MAGIC_RENDERING list;
    Magic_CreateFirstRenderedParticlesList(handle, &list);
    if (list.count == 0) {
        return;
    }
    // The library's texture_id selects the shared atlas, and then the version of it for this
    // file's renderer; if either is missing, nothing is drawn.
    MP_Atlas * atlas = MagicParticleEffectsFile::s_pSentry->GetManager().GetAtlas(list.texture_id);
    atlas = atlas ? atlas->GetAtlasFor(GetMagicFile().GetRenderer()) : nullptr;
    if (!atlas) {
        return;
    }
    // For example, a full position of (110, 50) and a plain one of (100, 50) shift every vertex by
    // (10, 0).
    const PointT<float> offset = Placement().GetPosition(true) - Placement().GetPosition(false);
    atlas->BeginDrawing(*m_pEmitter);
    // Each list is a batch with its own intensity, and it is flushed before the next list is
    // requested.
    for (; list.count != 0; Magic_CreateNextRenderedParticlesList(&list)) {
        atlas->SetIntense(list.intense);
        for (int i = 0; i < list.count; ++i) {
            MAGIC_PARTICLE_VERTEXES vertexes;
            if (Magic_GetNextParticleVertexes(&vertexes) != MAGIC_SUCCESS) {
                // A failed vertex fetch ends the current batch early, but the batch is still
                // flushed.
                break;
            }
            MP_Atlas::ParticleVertices particle;
            for (int corner = 0; corner < 4; ++corner) {
                const MAGIC_VERTEX & vertex = vertexes.vertex[corner];
                const float values[4] = {vertex.x + offset.x, vertex.y + offset.y, vertex.u, vertex.v};
                std::memcpy(particle.corners[corner], values, sizeof(values));
            }
            std::memcpy(particle.color, vertexes.color, 4);
            atlas->DrawParticle(particle);
        }
        atlas->Flush();
    }
    atlas->EndDrawing(*m_pEmitter);
}

} // namespace zyn
