#pragma once

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLocator.h"
#include "engine/runtime/RefCounter.h"

#include <map>

namespace zyn {

class ParticleEffectsFile;
class Renderer;
class SettingsNode;

namespace impl {

// The effect files of one renderer, shared by locator while anyone holds them. Kept in the
// renderer's named data; the same cache serves both particle back ends.
class ParticleEffectCache : public virtual RefCounter, private ResourceLoaderEventSink {
public:
    static constexpr const char * c_DataKey = "PyroParticleEffectCache";

    // The renderer's cache with one more reference; made on first use.
    static ParticleEffectCache & Acquire(Renderer & renderer);
    // Gives one reference back; the last one clears the renderer's entry.
    static void ReleaseFor(Renderer & renderer, ParticleEffectCache & cache);

    // The shared file of the locator, loaded when nobody holds it; then drops unused entries.
    // A file that failed to load fails again with the same Exception, unread and unsaid, until
    // the data is read anew.
    void GetEffectsFile(const ResourceLocator & locator, RefCounterPtr<ParticleEffectsFile> & out);
    // The same for the file that the key "Source" of an object's settings names. A file that
    // is missing, does not load or has no emitters is named with that key's file and line,
    // and out is a stand-in whose emitters show nothing and are never alive: false then.
    bool GetEffectsFile(const SettingsNode & node, const std::string & source, RefCounterPtr<ParticleEffectsFile> & out);
    // Names the key of an object's settings ("Source{os}", "EmitterName") whose effect cannot
    // be had, with that key's file and line, the name it holds and the fault ("which ..."), and
    // makes out the stand-in of an effect that does not load: false, for the caller to return.
    bool LeaveOut(const SettingsNode & node, const std::string & key, const std::string & named,
                  const std::string & fault, RefCounterPtr<ParticleEffectsFile> & out) const;
    // Drops the entries that nobody but the cache holds.
    void Purge();
    std::size_t GetEntryCount() const { return m_Files.size(); }
    Renderer & GetRenderer() const { return *m_pRenderer; }

private:
    explicit ParticleEffectCache(Renderer & renderer);
    ~ParticleEffectCache() override;

    void OnResourceLoaderCacheCleared(ResourceLoader &) override { m_Files.clear(); }

    RefCounterPtr<Renderer> m_pRenderer;
    std::map<ResourceLocator, RefCounterPtr<ParticleEffectsFile>> m_Files;
};

} // namespace impl
} // namespace zyn
