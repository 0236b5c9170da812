#pragma once

#include "engine/animation/ScreenAnimationList.h"
#include "engine/runtime/EventJunction.h"
#include "engine/runtime/EventSource.h"
#include "engine/screens/ScreenEventSink.h"

#include <string>
#include <utility>
#include <vector>

namespace zyn {

class ScreenAnimationPlayer;
class TScreen;

class ScreenAnimationPlayerEventSink {
public:
    virtual ~ScreenAnimationPlayerEventSink() = default;
    virtual void OnScreenAnimationStarted(ScreenAnimationPlayer &, const ScreenAnimation &) {}
    virtual void OnScreenAnimationOver(ScreenAnimationPlayer &, const ScreenAnimation &) {}
};

// Plays the designed animations of one described screen: starts each when its condition
// occurs (after its delay, once only when asked, on its platform only), advances the playing
// ones with the combined speed multipliers and tells its sinks when one starts and ends.
// Animations that run while the screen is inactive advance by the frame time of the screen
// manager, the others by the screen's clock.
class ScreenAnimationPlayer : public EventSourceT<ScreenAnimationPlayerEventSink>,
                              public impl::EventJunctionEventSink,
                              public ScreenEventSink {
public:
    // Reads the screen's animations and builds the timelines bound early.
    explicit ScreenAnimationPlayer(TScreen & screen);
    ~ScreenAnimationPlayer() override;
    ScreenAnimationPlayer(const ScreenAnimationPlayer &) = delete;
    ScreenAnimationPlayer & operator=(const ScreenAnimationPlayer &) = delete;

    // As its start condition would; unknown names do nothing.
    void StartAnimation(const std::string & name);
    // Takes every playing entry of that name out, leaving its timeline where it is; a
    // pending delayed start stays pending.
    void StopAnimation(const std::string & name);
    void StopAllAnimations();
    void ExternalEvent(const std::string & event);

    void SetSpeedMultiplier(float multiplier) { m_SpeedMultiplier = multiplier; }
    float GetSpeedMultiplier() const { return m_SpeedMultiplier; }

    ScreenAnimationList & GetAnimations() const { return *m_pAnimations; }
    bool IsPlaying(const std::string & name) const;

    void OnSuperCalcScene(ScreenManager & manager, float dt) override;
    void OnScreenShow(Screen & screen) override;
    void OnScreenTransitionStarted(Screen & screen, RefCounterPtr<ScreenTransition> transition) override;
    void OnScreenCalcScene(Screen & screen, float dt) override;

    // Whether a name restricted to a platform ("_PC", "_iOS", "_Android" after its last "_")
    // plays on the current one.
    static bool IsPlatformEnabled(const std::string & name);

private:
    using DelayedStart = std::pair<float, RefCounterPtr<ScreenAnimation>>;

    void BindAnimations() const;
    void StartAnimations(e_ScreenAnimationStartCondition condition, const std::string & param);
    void StartAnimation(ScreenAnimation & animation);
    void StartAnimationNow(ScreenAnimation & animation);
    void CalcAnimations(float dt, bool alwaysActivePass);
    // Advances the playing animations of the pass; those that are over leave the list.
    std::vector<RefCounterPtr<ScreenAnimation>> AdvancePlaying(float step, bool alwaysActivePass);
    void CountDownDelayed(float step, bool alwaysActivePass);

    TScreen & m_Screen;
    RefCounterPtr<ScreenAnimationList> m_pAnimations;
    std::vector<RefCounterPtr<ScreenAnimation>> m_Playing;
    std::vector<RefCounterPtr<ScreenAnimation>> m_StartedOnce;
    float m_SpeedMultiplier = 1.0f;
    std::vector<DelayedStart> m_Delayed;
};

} // namespace zyn
