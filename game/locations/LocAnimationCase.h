#pragma once

#include "engine/runtime/RefCounter.h"
#include "game/locations/LocLayerEventSink.h"
#include "game/locations/LocObjectHitTest.h"
#include "game/locations/LocTimelinePlayer.h"
#include "game/locations/LocationEnums.h"

#include <string>

namespace zyn {
class XmlNode;
}

namespace TarnelCore {

class LocAnimation;
class LocAnimationEffect;
class LocAnimationSprite;
class LocLayer;
class LocObject;
class LocWarningList;

// One player of an animation object's frames: its own timeline sets the frame, moves and
// fades it and fires sounds and particles; it starts when its animation's start condition
// is met or a script asks, plays its sound event while it runs, and reports its end to the
// animation's sinks. It steps and draws as a sink of the animation layer.
class LocAnimationCase : public zyn::RefCounter,
                         public LocTimelinePlayer,
                         public LocLayerEventSink,
                         public LocObjectHitTest {
public:
    // warnings: null for the cases that settings add.
    LocAnimationCase(LocAnimation & owner, LocLayer & layer, LocWarningList * warnings);
    ~LocAnimationCase() override;
    LocAnimationCase(const LocAnimationCase &) = delete;
    LocAnimationCase & operator=(const LocAnimationCase &) = delete;

    // The settings: "CaseName" always, "Melting", "AlwaysRender" and "CadiEvent" when set,
    // and "TimelineAnimation", which a read without it leaves as it is.
    void Write(zyn::XmlNode & node) const;
    void Read(const zyn::XmlNode & node);
    void SetCaseName(const std::string & name) { m_CaseName = name; }
    const std::string & GetCaseName() const { return m_CaseName; }
    void SetMelting(bool melting);
    bool IsMelting() const;
    void SetAlwaysRender(bool alwaysRender) { m_AlwaysRender = alwaysRender; }
    bool IsAlwaysRender() const { return m_AlwaysRender; }
    void SetCadiEvent(const std::string & event) { m_CadiEvent = event; }
    const std::string & GetCadiEvent() const { return m_CadiEvent; }

    // The game state.
    void SetCaseHidden(bool hidden) { m_CaseHidden = hidden; }
    bool IsCaseHidden() const { return m_CaseHidden; }
    // Starts the case when the condition is the animation's, the object named (for clicks
    // and hovers) is the one the animation waits for, and the case is neither running nor,
    // without multi start, played before.
    void Trigger(e_AnimationStartCondition condition, const std::string & objectName);
    // From the start, after a fresh wait; a sound still playing stops.
    void Start();
    void Reset();
    // "CaseHidden", "WasStarted", "Started" and "Paused" when set, "StopFrame" when there is
    // one, and the timeline position always.
    void Save(zyn::XmlNode & node) const;
    void Load(const zyn::XmlNode & node);
    bool WasStarted() const { return m_WasStarted; }

    bool HitTest(const zyn::PointT<float> & point, e_HitTestReason reason) const override;

    LocAnimation & GetOwner() const { return m_Owner; }
    // The animation as a location object.
    LocObject & GetObject() const;
    LocAnimationSprite & GetSprite() const { return *m_pSprite; }

    void OnLayerCalc(LocLayer & layer, float frameTime) override;
    void OnLayerRender(LocLayer & layer, int renderLayer) override;

private:
    // Neither the case nor its animation is hidden, and the animation exists.
    bool IsShown() const;
    void StartSound();
    void StopSound();
    void PlaceCurrentFrame() const;
    void RenderMelting() const;

    zyn::RefCounterPtr<LocLayer> m_pLayer;
    LocAnimation & m_Owner;
    zyn::RefCounterPtr<LocAnimationSprite> m_pSprite;
    zyn::RefCounterPtr<LocAnimationEffect> m_pEffect;
    std::string m_CaseName;
    bool m_AlwaysRender = false;
    bool m_CaseHidden = false;
    bool m_WasStarted = false;
    bool m_SoundPlaying = false;
    std::string m_CadiEvent;
};

} // namespace TarnelCore
