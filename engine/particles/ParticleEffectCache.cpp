#include "engine/particles/ParticleEffectCache.h"

#include "engine/graphics/renderer/Renderer.h"
#include "engine/particles/DisabledParticleEffectsFile.h"
#include "engine/particles/ParticleEffectsFile.h"
#include "engine/particles/ParticleFactory.h"
#include "engine/resources/SettingsNode.h"
#include "engine/runtime/DataMistakes.h"
#include "engine/runtime/Exception.h"

#include <cstdint>

namespace zyn::impl {

namespace {

// The number of references a counted object has, without changing it.
int HolderCount(const RefCounter & object)
{
    const int count = object.AddRef() - 1;
    object.Release();
    return count;
}

// A sentence that goes on after a semicolon.
std::string WithoutFullStop(const std::string & text)
{
    return !text.empty() && text.back() == '.' ? text.substr(0, text.size() - 1) : text;
}

// The effect files refused since the data was last read anew, with the failure of each: a
// refused file is said once, as it is refused, and not read and said again at every use (an
// effect that every found object plays). Kept beside the caches, which come and go with the
// effects that hold them.
std::map<ResourceLocator, Exception> & Refused()
{
    static std::map<ResourceLocator, Exception> s_Refused;
    static std::uint64_t s_Readings = 0;
    if (s_Readings != DataMistakes::GetReadings()) {
        s_Readings = DataMistakes::GetReadings();
        s_Refused.clear();
    }
    return s_Refused;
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
    const auto refused = Refused().find(locator);
    if (refused != Refused().end()) {
        // A copy: thrown again, it logs nothing.
        throw refused->second;
    }
    RefCounterPtr<ParticleEffectsFile> & entry = m_Files[locator];
    if (!entry) {
        try {
            ParticleFactory::Instance().CreateParticleEffectsFile(*m_pRenderer, locator, entry);
        } catch (const Exception & failure) {
            Refused().emplace(locator, failure);
            throw;
        }
    }
    out = entry;
    Purge();
}

bool ParticleEffectCache::GetEffectsFile(const SettingsNode & node, const std::string & source,
                                         RefCounterPtr<ParticleEffectsFile> & out)
{
    std::string fault;
    try {
        GetEffectsFile(ResourceLocator(source), out);
        if (out->GetEmitterCount() > 0) {
            return true;
        }
        fault = "which has no emitters";
    } catch (const Exception & failure) {
        fault = "which does not load: " + WithoutFullStop(failure.GetErrorMessage());
    }
    return LeaveOut(node, "Source{os}", source, fault, out);
}

bool ParticleEffectCache::LeaveOut(const SettingsNode & node, const std::string & key, const std::string & named,
                                   const std::string & fault, RefCounterPtr<ParticleEffectsFile> & out) const
{
    // One broken effect costs that effect, not the screens that show it.
    const std::string shownKey = key.substr(0, key.find('{'));
    DataMistakes::Report(node.Where(key) + ": the " + shownKey + " of " + node.GetName() + " names '" + named +
                         "', " + fault + "; the effect is left out.");
    out = new DisabledParticleEffectsFile(*m_pRenderer, DisabledParticleEffectsFile::e_Life::Never);
    return false;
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
