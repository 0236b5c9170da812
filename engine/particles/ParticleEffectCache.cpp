#include "engine/particles/ParticleEffectCache.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/particles/ParticleEffectsFile.h"
#include "engine/particles/ParticleFactory.h"
#include "engine/resources/SettingsNode.h"
#include "engine/runtime/Exception.h"

namespace zyn::impl {

namespace {

// The number of references a counted object has, without changing it.
int HolderCount(const RefCounter & object)
{
    const int count = object.AddRef() - 1;
    object.Release();
    return count;
}

} // namespace

ParticleEffectCache & ParticleEffectCache::Acquire(Renderer & renderer)
{
    auto * cache = static_cast<ParticleEffectCache *>(renderer.GetData(c_DataKey));
    if (!cache) {
        cache = new ParticleEffectCache(renderer);
        renderer.SetData(c_DataKey, cache);
    }
    cache->AddRef();
    return *cache;
}

void ParticleEffectCache::ReleaseFor(Renderer & renderer, ParticleEffectCache & cache)
{
    if (cache.Release() == 0) {
        renderer.SetData(c_DataKey, nullptr);
    }
}

ParticleEffectCache::ParticleEffectCache(Renderer & renderer) : m_pRenderer(&renderer)
{
    ResourceLoader::Instance().AddSink(*this);
}

ParticleEffectCache::~ParticleEffectCache()
{
    ResourceLoader::Instance().RemoveSink(*this);
    m_Files.clear();
}

void ParticleEffectCache::GetEffectsFile(const ResourceLocator & locator, RefCounterPtr<ParticleEffectsFile> & out)
{
    RefCounterPtr<ParticleEffectsFile> & entry = m_Files[locator];
    if (!entry) {
        ParticleFactory::Instance().CreateParticleEffectsFile(*m_pRenderer, locator, entry);
    }
    out = entry;
    Purge();
}

void ParticleEffectCache::GetEffectsFile(const SettingsNode & node, const std::string & source,
                                         RefCounterPtr<ParticleEffectsFile> & out)
{
    try {
        GetEffectsFile(ResourceLocator(source), out);
    } catch (const Exception & failure) {
        throw Exception(node.Where("Source{os}") + ": the Source of " + node.GetName() + " names '" + source +
                            "', which does not load: " + failure.GetErrorMessage(),
                        failure.GetReason());
    }
}

void ParticleEffectCache::Purge()
{
    for (auto entry = m_Files.begin(); entry != m_Files.end();) {
        if (!entry->second || HolderCount(*entry->second) == 1) {
            entry = m_Files.erase(entry);
        } else {
            ++entry;
        }
    }
}

} // namespace zyn::impl
