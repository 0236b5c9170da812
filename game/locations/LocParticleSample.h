#pragma once

#include "engine/runtime/Point.h"
#include "engine/runtime/RefCounter.h"

#include <string>

namespace zyn {
class Screen;
class TParticleEmitter;
class XmlNode;
} // namespace zyn

namespace TarnelCore {

class LocParticleEffect;
class Location;

// When a location starts a sample by itself.
enum e_ParticleStartCondition : int {
    // At the first showing of the location in a game.
    ParticleStartAuto = 0,
    // Only when a script or a timeline asks.
    ParticleStartOnExternalEvent = 1,
};

// One particle effect that a location's settings describe ("ParticleSample"): the effect
// file under "gfx/project/effects/locations", where and in which layer it plays, its timing,
// and whether it follows the object of its layer. While the location is shown the sample
// keeps an emitter template, and every start clones it into a running effect.
class LocParticleSample : public zyn::RefCounter {
public:
    explicit LocParticleSample(Location & location);
    ~LocParticleSample() override;
    LocParticleSample(const LocParticleSample &) = delete;
    LocParticleSample & operator=(const LocParticleSample &) = delete;

    // Only what differs from the defaults is written; name, file and position always.
    void Write(zyn::XmlNode & node) const;
    // Missing or unparsable keys take their defaults; "Binded" holds only with a "Layer".
    void Read(const zyn::XmlNode & node);

    // Builds the emitter template on the screen from the project's template node, whose own
    // keys win over the sample's; nothing for a sample without file. Throws the emitter's
    // exceptions.
    void InitializeRendering(zyn::Screen & screen);
    // The same, with a failure leaving the sample without template.
    static void TryInitializeRendering(zyn::Screen & screen, LocParticleSample & sample);
    // A template, built on the location's screen when there is none yet. Throws
    // "LocParticleSample::InitializeRendering() was not called." without screen.
    void EnsureRendering();
    void DropRendering();
    // A new running effect of a clone of the template in the sample's layer. Throws
    // "Invalid drawing layer: '...'." for a layer that the location does not have.
    zyn::RefCounterPtr<LocParticleEffect> CreateEffect();

    Location & GetLocation() const { return m_Location; }
    zyn::TParticleEmitter * GetTemplate() const { return m_pTemplate.Get(); }
    const std::string & GetName() const { return m_Name; }
    void SetName(const std::string & name) { m_Name = name; }
    const std::string & GetFile() const { return m_File; }
    void SetFile(const std::string & file)
    {
        m_File = file;
        m_FileWhere.clear();
    }
    const std::string & GetEmitter() const { return m_Emitter; }
    const std::string & GetLayer() const { return m_Layer; }
    void SetLayer(const std::string & layer) { m_Layer = layer; }
    const zyn::PointT<float> & GetPosition() const { return m_Position; }
    void SetPosition(const zyn::PointT<float> & position) { m_Position = position; }
    float GetRestartDelay() const { return m_RestartDelay; }
    void SetRestartDelay(float delay) { m_RestartDelay = delay; }
    bool IsInfinite() const { return m_Infinite; }
    void SetInfinite(bool infinite) { m_Infinite = infinite; }
    bool IsBound() const { return m_Bound; }
    // Holds only while a layer is named.
    void SetBound(bool bound) { m_Bound = bound && !m_Layer.empty(); }
    bool IsPersistent() const { return m_Persistent; }
    void SetPersistent(bool persistent) { m_Persistent = persistent; }
    int GetStartCondition() const { return m_StartCondition; }
    void SetStartCondition(int condition) { m_StartCondition = condition; }

private:
    void ApplyEmitterKind(zyn::TParticleEmitter & clone) const;

    Location & m_Location;
    std::string m_Name;
    std::string m_File;
    std::string m_Emitter;
    // Where the settings file holds "File" and "Emitter" ("" when it does not): the log names
    // these lines, not the project's template object, for an effect that cannot be shown.
    std::string m_FileWhere;
    std::string m_EmitterWhere;
    std::string m_Layer;
    zyn::PointT<float> m_Position;
    float m_Scaling = 1.0f;
    float m_Rotation = 0.0f;
    float m_StartDelay = 0.0f;
    float m_RestartDelay = -1.0f;
    bool m_Infinite = false;
    bool m_Optional = false;
    bool m_Bound = false;
    bool m_Persistent = false;
    int m_StartCondition = ParticleStartAuto;
    std::string m_Sound;
    zyn::RefCounterPtr<zyn::TParticleEmitter> m_pTemplate;
};

} // namespace TarnelCore
