#pragma once

#include "game/locations/LocObjectEffect.h"

namespace TarnelCore {

// Fades an object in or out over "ObjectFadeDuration" of "project/Effects" (0.5 s when
// missing): alpha term 0 moves until the combined alpha reaches 1 or 0.
class LocObjectFadeEffect : public LocObjectEffect {
public:
    LocObjectFadeEffect(LocObject & object, bool fadeIn);

protected:
    void Step(float frameTime) override;

private:
    int m_Direction;
    float m_Rate;
};

} // namespace TarnelCore
