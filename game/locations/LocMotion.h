#pragma once

#include "engine/runtime/RefCounter.h"
#include "game/locations/LocLayerEventSink.h"
#include "game/locations/LocTimelinePlayer.h"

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
class LocMotion : public zyn::RefCounter, public LocTimelinePlayer, public LocLayerEventSink {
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
    void Reset() { ResetPlay(); }
    // "AnimationStarted" and "Paused" when set, "StopFrame" when 0 or more, and the timeline
    // position always.
    void Save(zyn::XmlNode & node) const;
    // node is null when the saved state has no "Motion": the motion is reset.
    void Load(const zyn::XmlNode * node);

    void SetLocation(Location * location) { m_pLocation = location; }
    Location * GetLocation() const { return m_pLocation; }

    void OnLayerPreCalc(LocLayer & layer, float frameTime) override;

private:
    LocObject & m_Owner;
    zyn::RefCounterPtr<LocLayer> m_pLayer;
    zyn::RefCounterPtr<LocMotionSprite> m_pSprite;
    zyn::RefCounterPtr<LocAnimationEffect> m_pEffect;
    Location * m_pLocation = nullptr;
    int m_StartCondition = StartByScript;
};

} // namespace TarnelCore
