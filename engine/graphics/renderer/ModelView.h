#pragma once

#include "engine/runtime/Point.h"

namespace zyn {

// Scaling about a fixed point and rotation about a centre, for one draw.
class ModelView {
public:
    ModelView();
    ModelView(const PointT<float> & scaling, const PointT<float> & scalingPosition, float angle,
              const PointT<float> & rotationCenter);

    // Components within 0.001 of 1 are stored as exactly 1.
    void SetScaling(const PointT<float> & scaling);
    const PointT<float> & GetScaling() const { return m_Scaling; }
    void SetScalingPosition(const PointT<float> & position) { m_ScalingPosition = position; }
    const PointT<float> & GetScalingPosition() const { return m_ScalingPosition; }
    // Degrees; an angle within 0.001 of 0 is stored as 0.
    void SetRotationAngle(float angle);
    float GetRotationAngle() const { return m_Angle; }
    void SetRotationCenter(const PointT<float> & center) { m_RotationCenter = center; }
    const PointT<float> & GetRotationCenter() const { return m_RotationCenter; }

    bool IsUnity() const { return m_Angle == 0.0f && !IsWithScaling(); }
    bool IsWithScaling() const { return m_Scaling.x != 1.0f || m_Scaling.y != 1.0f; }

private:
    PointT<float> m_Scaling;
    PointT<float> m_ScalingPosition;
    float m_Angle = 0.0f;
    PointT<float> m_RotationCenter;
};

} // namespace zyn
