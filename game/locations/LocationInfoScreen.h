#pragma once

#include "engine/runtime/RefCounter.h"
#include "engine/screens/Screen.h"
#include "game/locations/LocEffect.h"

namespace TarnelCore {

class LocObject;

// The screen that shows a location, as far as the location and its objects call it: whether
// a location loop runs, the effects it makes and plays, and the mouse-over update.
class LocationInfoScreen : public zyn::Screen {
public:
    explicit LocationInfoScreen(zyn::GameContext & context);

    // Set while a location loop runs: found objects vanish through an effect then.
    virtual bool IsActivationAllowed() const = 0;
    // Null when no vanish effect can be made; special is the effect's trail flag.
    virtual zyn::RefCounterPtr<LocEffect> CreateVanishEffect(LocObject & object, bool special,
                                                            const std::string & burstName) = 0;
    // Null when the screen cannot make the advice of that kind.
    virtual zyn::RefCounterPtr<LocStoppableEffect> CreateAdviceEffect(LocObject & object, int adviceKind) = 0;
    // Looks again which object lies under the mouse pointer.
    virtual void UpdateMouseOver() = 0;

    LocEffectList & GetEffects() { return *m_Effects; }

private:
    zyn::RefCounterPtr<LocEffectList> m_Effects;
};

} // namespace TarnelCore
