/*
 * Holds one draw's scaling and rotation. The setters snap near-identity values to exact identity,
 * so IsUnity and IsWithScaling can compare with ==.
 */
#include "engine/graphics/renderer/ModelView.h"

#include "engine/runtime/StringUtils.h"

namespace zyn {
namespace {

constexpr double c_Tolerance = 0.001;

// For example, 1.0005 becomes 1, while 1.002 is kept.
float SnapToOne(float value)
{
    return IsInsideTolerance(value - 1.0f, c_Tolerance) ? 1.0f : value;
}

} // namespace

// Unit scaling and a zero angle make a default model view unity.
ModelView::ModelView() : m_Scaling(1.0f, 1.0f) {}

// This constructor stores the values as given, without the snapping the setters apply.
ModelView::ModelView(const PointT<float> & scaling, const PointT<float> & scalingPosition, float angle,
                     const PointT<float> & rotationCenter)
    : m_Scaling(scaling), m_ScalingPosition(scalingPosition), m_Angle(angle), m_RotationCenter(rotationCenter)
{
}

void ModelView::SetScaling(const PointT<float> & scaling)
{
    m_Scaling = PointT<float>(SnapToOne(scaling.x), SnapToOne(scaling.y));
}

void ModelView::SetRotationAngle(float angle)
{
    m_Angle = IsInsideTolerance(angle, c_Tolerance) ? 0.0f : angle;
}

} // namespace zyn
