#pragma once

#include "engine/runtime/RefCounter.h"
#include "game/locations/LocEffect.h"
#include "game/locations/ViewScreen.h"

#include <string>

namespace zyn {
class TObjectList;
}

namespace TarnelCore {

class LocEffectList;
class LocObject;

// The screen that shows a location, as far as the location, its objects and their effects
// call it: whether a location loop runs, the effects it makes and plays, and the mouse-over
// update.
class LocationInfoScreen : public ViewScreen {
public:
    using ViewScreen::ViewScreen;

    // Set while a location loop runs: the screen can be activated and found objects vanish
    // through an effect.
    bool IsActivationAllowed() const { return m_ActivationAllowed; }

    // The objects of the "Effects" section of the screen's description.
    virtual void GetEffectObjects(zyn::RefCounterPtr<zyn::TObjectList> & out) const = 0;
    virtual LocEffectList & GetEffects() const = 0;
    // Null when no vanish effect can be made; withTrail sends particles to the panel.
    virtual zyn::RefCounterPtr<LocEffect> CreateVanishEffect(LocObject & object, bool withTrail,
                                                            const std::string & burstName) = 0;
    // Null when the screen cannot make the advice of that kind.
    virtual zyn::RefCounterPtr<LocStoppableEffect> CreateAdviceEffect(LocObject & object, int adviceKind) = 0;
    // Looks again which object lies under the mouse pointer.
    virtual void UpdateMouseOver() = 0;

protected:
    void SetActivationAllowed(bool allowed) { m_ActivationAllowed = allowed; }

private:
    bool m_ActivationAllowed = false;
};

} // namespace TarnelCore
