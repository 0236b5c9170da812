/*
 * Stores per-term scaling, alpha and rotation values and combines them. Scaling and alpha are
 * combined with MultiplyValueTerms and angles with SumValueTerms. Setters write only stored terms;
 * getters answer the combined value for any other term. PlaceModelView and the two rectangle
 * methods turn a placement, a size and the combined scaling into model-view settings or world
 * rectangles.
 */
#include "engine/graphics/drawables/SpriteTerms.h"

#include "engine/graphics/drawables/CapableGraphicStaticImpl.h"
#include "engine/graphics/renderer/ModelView.h"
#include "engine/graphics/view/RectPlacement.h"

#include <cmath>

namespace zyn {
namespace {

// Magnitudes within 0.00001 of zero count as 0: -0.5 gives -1, 0.000005 gives 0, 2 gives 1.
float ScaleSign(float scale)
{
    if (scale < -0.00001f) {
        return -1.0f;
    }
    return scale > 0.00001f ? 1.0f : 0.0f;
}

template <class T>
void Store(T (&terms)[c_ValueTermCount], const T & value, e_ValueTerm term)
{
    // A term that is not stored is dropped, so a setter called with it changes nothing.
    if (IsStoredValueTerm(term)) {
        terms[static_cast<int>(term)] = value;
    }
}

} // namespace

PointT<float> PlaceModelView(const RectPlacement & placement, float width, float height,
                             const PointT<float> & rotationCenter, ModelView & modelView)
{
    PointT<float> anchor;
    PointT<float> topLeft;
    placement.GetCensoredPlacement(width, height, anchor, topLeft);
    modelView.SetScalingPosition(anchor);
    // The rotation centre is a fraction of the size, measured from topLeft: topLeft (10,20), size
    // 100x50 and centre (0.5,0.5) give (60,45).
    modelView.SetRotationCenter(PointT<float>(topLeft.x + rotationCenter.x * width, topLeft.y + rotationCenter.y * height));
    return topLeft;
}

SpriteTerms::SpriteTerms()
{
    // Neutral values, so an unset term leaves the products and the sum unchanged.
    for (std::size_t i = 0; i < c_ValueTermCount; ++i) {
        m_Scaling[i] = PointT<float>(1.0f, 1.0f);
        m_Alpha[i] = 1.0f;
        m_Angle[i] = 0.0f;
    }
}

void SpriteTerms::SetScaling(float x, float y, e_ValueTerm term)
{
    Store(m_Scaling, PointT<float>(x, y), term);
}

PointT<float> SpriteTerms::GetScaling(e_ValueTerm term) const
{
    return IsStoredValueTerm(term) ? m_Scaling[static_cast<int>(term)] : MultiplyValueTerms(m_Scaling);
}

void SpriteTerms::SetRotationAngle(float angle, e_ValueTerm term)
{
    Store(m_Angle, angle, term);
}

float SpriteTerms::GetRotationAngle(e_ValueTerm term) const
{
    return IsStoredValueTerm(term) ? m_Angle[static_cast<int>(term)] : SumValueTerms(m_Angle);
}

float SpriteTerms::GetEffectiveAngle() const
{
    const float angle = SumValueTerms(m_Angle);
    // For example, -0.0005 becomes 0, while 0.001 stays as it is.
    return angle > -0.001f && angle < 0.001f ? 0.0f : angle;
}

void SpriteTerms::SetAlpha(float alpha, e_ValueTerm term)
{
    Store(m_Alpha, ClampAlphaTerm(alpha), term);
}

float SpriteTerms::GetAlpha(e_ValueTerm term) const
{
    return IsStoredValueTerm(term) ? m_Alpha[static_cast<int>(term)] : MultiplyValueTerms(m_Alpha);
}

RectT<float> SpriteTerms::GetPlacementRect(const RectPlacement & placement, float width, float height,
                                           bool full) const
{
    const PointT<float> scaling = MultiplyValueTerms(m_Scaling);
    // Combined scaling (-2, 0.5) with a 40x30 size gives a width of -40 and a height of 30.
    return placement.GetRect(ScaleSign(scaling.x) * width, ScaleSign(scaling.y) * height, full);
}

RectT<float> SpriteTerms::GetScaledRect(const RectPlacement & placement, float width, float height, bool full) const
{
    const PointT<float> scaling = MultiplyValueTerms(m_Scaling);
    // Uses the magnitude of the scaling: (-2, 0.5) with a 40x30 size covers 80x15.
    return placement.GetRect(std::fabs(scaling.x) * width, std::fabs(scaling.y) * height, full);
}

} // namespace zyn
