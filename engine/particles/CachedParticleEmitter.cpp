/*
 * Holds one reference to the renderer's effect cache for as long as this object lives and, unless
 * an optional effect is skipped on a slow machine, asks the cache for the file its node names.
 * Holding that file keeps the cache's purge from dropping it.
 */
#include "engine/particles/CachedParticleEmitter.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/particles/ParticleEffectCache.h"
#include "engine/particles/ParticleEffectsFile.h"
#include "engine/resources/SettingsNode.h"
#include "engine/runtime/RuntimeEnvironment.h"
#include "engine/screens/GameContext.h"

namespace zyn {

CachedParticleEmitter::CachedParticleEmitter(GameContext & context, SettingsNode & node)
    : m_pCache(&impl::ParticleEffectCache::Acquire(context.GetRenderer()))
{
    try {
        if (RuntimeEnvironment::IsLowPerformance() && node.GetValue<bool>("Optional", false)) {
            return;
        }
        const std::string source = node.GetString("Source{os}", std::string());
        if (source.empty()) {
            node.ThrowInvalidChildException("Source{os}");
        }
        m_pCache->GetEffectsFile(node, source, m_pFile);
    } catch (...) {
        // The reference taken in the initialiser list is given back here, because a constructor
        // that throws runs no destructor.
        impl::ParticleEffectCache::ReleaseFor(context.GetRenderer(), *m_pCache);
        throw;
    }
}

CachedParticleEmitter::~CachedParticleEmitter()
{
    // Keeps the renderer alive through ReleaseFor, which still uses it after giving back what may
    // be the cache's last reference.
    const RefCounterPtr<Renderer> renderer(&m_pCache->GetRenderer());
    impl::ParticleEffectCache::ReleaseFor(*renderer, *m_pCache);
    m_pFile.Reset();
}

} // namespace zyn
