#pragma once

#include "game/locations/LocObjectEffect.h"

#include "engine/graphics/view/ValueTerm.h"

namespace TarnelCore {

// An effect that brings one value of an object's graphic to a target in a time: each frame
// advances it by the step that is left, and its end, like its destruction before the end,
// sets the target itself in term 0. A duration of 0 or less, or a value from which the steps
// cannot lead to the target, sets the target at once and ends without a signal.
class LocObjectTargetEffect : public LocObjectEffect {
public:
    // How the kind reaches the value: reading a term (or the combined value), writing term 0,
    // and, for a value that steps multiply (scaling), multiplying term 0; without that the
    // steps add, keeping the value within one turn (angles) or not.
    struct Channel {
        float (*read)(const LocGraphic & image, zyn::e_ValueTerm term);
        void (*write)(LocGraphic & image, float value);
        void (*multiply)(LocGraphic & image, float factor);
        bool wrap;
    };

    ~LocObjectTargetEffect() override;

protected:
    LocObjectTargetEffect(LocObject & object, float target, float duration, const Channel & channel);

    void Step(float frameTime) override;

private:
    // The change per second: a rate, or a factor for a channel that multiplies; false when
    // none leads to the target.
    bool Prepare(float duration);
    void SetTarget() const;

    float m_Target;
    const Channel & m_Channel;
    float m_Change = 0.0f;
    float m_TimeLeft = 0.0f;
};

} // namespace TarnelCore
