#pragma once

#include "engine/animation/TimelineAnimation.h"
#include "engine/runtime/RefCounter.h"
#include "game/locations/LocLayerEventSink.h"

namespace zyn {
class XmlNode;
}

namespace TarnelCore {

class LocAnimationEffect;
class LocLayer;
class LocMotionSprite;
class LocObject;
class Location;

// The movement that an object's settings give it ("Motion"): a timeline of its own over the
// object's picture, which moves, turns, scales and fades it and fires sounds and particles.
// It starts when the location's loop begins (OnEnter) or when a script asks (ByScript), halts
// while the object is hidden, and reports its end to the object's sinks.
class LocMotion : public zyn::RefCounter, public LocLayerEventSink {
public:
    enum e_StartCondition : int {
        StartOnEnter = 0,
        StartByScript = 1,
    };

    explicit LocMotion(LocObject & owner);
    ~LocMotion() override;
    LocMotion(const LocMotion &) = delete;
    LocMotion & operator=(const LocMotion &) = delete;

    // "StartCondition" ("OnEnter" only when so) and "TimelineAnimation", which a read
    // without it leaves as it is; any other word or none is ByScript.
    void Write(zyn::XmlNode & node) const;
    void Read(const zyn::XmlNode & node);
    void SetStartCondition(int condition) { m_StartCondition = condition; }
    int GetStartCondition() const { return m_StartCondition; }

    // The game state.
    void Start();
    void SetPaused(bool paused) { m_Paused = paused; }
    bool IsPaused() const { return m_Paused; }
    void SetReversed(bool reversed);
    // Values of 0 and below are ignored.
    void SetSpeed(float speed);
    // A negative frame means none.
    void SetStopFrame(float frame) { m_StopFrame = frame; }
    float GetStopFrame() const { return m_StopFrame; }
    // Shows the frame and stays there.
    void ShowFrame(float frame);
    void Reset();
    // "AnimationStarted" and "Paused" when set, "StopFrame" when 0 or more, and the timeline
    // position always.
    void Save(zyn::XmlNode & node) const;
    // node is null when the saved state has no "Motion": the motion is reset.
    void Load(const zyn::XmlNode * node);
    bool IsStarted() const { return m_Started; }

    void SetLocation(Location * location) { m_pLocation = location; }
    Location * GetLocation() const { return m_pLocation; }
    zyn::TimelineAnimation & GetTimeline() const { return *m_Timeline; }

    void OnLayerPreCalc(LocLayer & layer, float frameTime) override;

private:
    LocObject & m_Owner;
    zyn::RefCounterPtr<LocLayer> m_Layer;
    zyn::RefCounterPtr<LocMotionSprite> m_Sprite;
    zyn::RefCounterPtr<LocAnimationEffect> m_Effect;
    zyn::RefCounterPtr<zyn::TimelineAnimation> m_Timeline;
    Location * m_pLocation = nullptr;
    bool m_Paused = false;
    float m_StopFrame = -1.0f;
    int m_StartCondition = StartByScript;
    bool m_Started = false;
};

} // namespace TarnelCore
