#pragma once

#include "engine/runtime/RefCounter.h"

namespace zyn {

class GameContext;
class ParticleEffectsFile;
class SettingsNode;

namespace impl {
class ParticleEffectCache;
}

// Keeps the effect file an object's node names loaded in its renderer's cache while it
// lives, so that emitters of that file are made later without loading.
class CachedParticleEmitter : public virtual RefCounter {
public:
    // Throws the invalid-child exception for an empty or missing "Source{os}"; loads nothing
    // for an "Optional" effect in low-performance mode.
    CachedParticleEmitter(GameContext & context, SettingsNode & node);
    ~CachedParticleEmitter() override;

    ParticleEffectsFile * GetEffectsFile() const { return m_pFile.Get(); }

private:
    RefCounterPtr<ParticleEffectsFile> m_pFile;
    impl::ParticleEffectCache * m_pCache;
};

} // namespace zyn
