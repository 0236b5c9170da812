#pragma once

#include "engine/runtime/EventSource.h"
#include "engine/screens/Screen.h"
#include "game/ui/FadeShieldEventSink.h"

namespace TarnelCore {

class FadeAnimator;

// A full-window screen that the game screen keeps above the location to fade the picture to a
// colour and back. It only draws; it never takes input. Once fully covered it keeps the
// standard cursor, since whatever lay under the pointer is hidden.
class FadeShieldScreen : public zyn::Screen, public zyn::EventSourceT<FadeShieldEventSink> {
public:
    // Uses the owner's context and world projection; the owner outlives the shield. The fade
    // duration is "DefaultFadeDuration" of "project/Effects/LocationFade" (1 second).
    explicit FadeShieldScreen(zyn::Screen & owner);
    ~FadeShieldScreen() override;

    bool IsTransparent() const override { return true; }
    zyn::WorldProjection & GetWorldProjection() const override;
    void CalcScene() override;
    void RenderScene() override;

    FadeAnimator & GetAnimator() const { return *m_pAnimator; }

private:
    zyn::Screen & m_Owner;
    zyn::RefCounterPtr<FadeAnimator> m_pAnimator;
};

} // namespace TarnelCore
