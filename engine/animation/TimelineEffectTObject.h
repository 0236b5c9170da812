#pragma once

#include "engine/animation/TimelineEffect.h"
#include "engine/graphics/drawables/GraphicPosPositionCensor.h"
#include "engine/screens/ScreenEventSink.h"

#include <string>
#include <vector>

namespace zyn {

class Graphic;
class TObjectList;
class TParticleEmitter;

// Carries out the effect key frames of a screen animation on its screen: "cadi" effects
// start a sound cue (a leading "~" stops the cue's event), "particle" effects spawn a copy of
// the named particle object that follows the animated graphic until its emitter dies. A
// looping timeline spawns a copy on every pass while copies of endless effects never die, so
// at most c_MaxParticleCopies of those live at once: a new endless copy beyond that takes the
// oldest endless one's place. Copies of finite effects die by themselves and may overlap freely.
class TimelineEffectTObject : public TimelineEffect, public ScreenEventSink {
public:
    static const size_t c_MaxParticleCopies = 16;

    // list: the objects of the animated object's screen; host: the animated graphic.
    TimelineEffectTObject(TObjectList & list, Graphic & host);
    // Removes every particle copy from the list, living or not.
    ~TimelineEffectTObject() override;

    void ExecuteEffect(const std::vector<TimelineEffectInfo> & effects) override;
    // The names of every particle object of the list, panels included, in list order.
    void GetParticleEffectStrings(std::vector<std::string> & out) const override;

    // Removes the copies whose emitter has died.
    void OnScreenCalcScene(Screen & screen, float dt) override;

    const std::vector<RefCounterPtr<TParticleEmitter>> & GetParticleCopies() const { return m_Copies; }

private:
    void ExecuteCadi(const std::string & text) const;
    void ExecuteParticle(const std::string & name);
    // Releases the oldest endless copy when c_MaxParticleCopies of them live.
    void MakeRoomForEndlessCopy();
    void ReleaseCopy(TParticleEmitter & copy) const;

    RefCounterPtr<TObjectList> m_pList;
    RefCounterPtr<Graphic> m_pHost;
    GraphicPosPositionCensor m_Censor;
    std::vector<RefCounterPtr<TParticleEmitter>> m_Copies;
};

} // namespace zyn
