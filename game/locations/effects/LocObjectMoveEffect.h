#pragma once

#include "engine/runtime/Point.h"
#include "game/locations/LocObjectEffect.h"

namespace TarnelCore {

// Moves an object's translation (term 0) to a target in a time, or at once for a duration
// of 0 or less; left early, the object stands at the target.
class LocObjectMoveEffect : public LocObjectEffect {
public:
    LocObjectMoveEffect(LocObject & object, const zyn::PointT<float> & target, float duration);
    // Onto the other object: by the way from the object's anchor point to the other's.
    LocObjectMoveEffect(LocObject & object, const LocObject & other, float duration);
    ~LocObjectMoveEffect() override;

protected:
    void Step(float frameTime) override;

private:
    void Setup(float duration);
    void SetTranslation(const zyn::PointT<float> & translation) const;

    zyn::PointT<float> m_Target;
    zyn::PointT<float> m_Velocity;
    float m_TimeLeft = 0.0f;
};

} // namespace TarnelCore
