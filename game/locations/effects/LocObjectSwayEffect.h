#pragma once

#include "game/locations/LocObjectEffect.h"

namespace TarnelCore {

// Sways an object about its rest angle (rotation term 0): from the rest towards the
// amplitude, back through the rest to the other side and so on, one full swing a period.
// With a duration above 0 it signals its end every frame from then on, but goes on swaying
// until its owner lets it go; otherwise it never ends.
class LocObjectSwayEffect : public LocObjectEffect {
public:
    // amplitude: degrees; period and duration: seconds.
    LocObjectSwayEffect(LocObject & object, float amplitude, float period, float duration);

    bool IsOver() const override { return m_Duration > 0.0f && m_Elapsed > m_Duration; }

protected:
    void Step(float frameTime) override;

private:
    float m_AngularSpeed;
    int m_Direction;
    float m_Bound;
    float m_Duration;
    float m_Elapsed = 0.0f;
};

} // namespace TarnelCore
