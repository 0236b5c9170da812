/*
 * Stores capability values for a graphic with no animation of its own. There is one scaling, angle
 * and alpha per value term. Asking for a non-stored term combines them: a product for scaling and
 * alpha, a sum for angle. The blend mode always reads back as the default.
 */
#include "engine/graphics/drawables/CapableGraphicStaticImpl.h"

namespace zyn {

// Stored alpha terms stay in [0, 1]: 1.5 gives 1, -0.2 gives 0, and 0.4 stays 0.4.
float ClampAlphaTerm(float alpha)
{
    if (alpha > 1.0f) {
        return 1.0f;
    }
    if (alpha <= 0.0f) {
        return 0.0f;
    }
    return alpha;
}

float MultiplyValueTerms(const float (&terms)[c_ValueTermCount])
{
    // The product starts from term 0, so no identity value is needed: terms 0.5 and 0.8 give 0.4.
    float product = terms[0];
    for (std::size_t i = 1; i < c_ValueTermCount; ++i) {
        product *= terms[i];
    }
    return product;
}

PointT<float> MultiplyValueTerms(const PointT<float> (&terms)[c_ValueTermCount])
{
    // Each axis is multiplied separately: (2, 1) times (0.5, 3) gives (1, 3).
    PointT<float> product = terms[0];
    for (std::size_t i = 1; i < c_ValueTermCount; ++i) {
        product.x *= terms[i].x;
        product.y *= terms[i].y;
    }
    return product;
}

CapableGraphicStaticImpl::CapableGraphicStaticImpl()
    : m_RotationCenter(0.5f, 0.5f), m_Color(Color::White())
{
    // Neutral starting terms give a combined scale of (1, 1), an angle of 0 and an alpha of 1.
    for (std::size_t i = 0; i < c_ValueTermCount; ++i) {
        m_Scaling[i] = PointT<float>(1.0f, 1.0f);
        m_RotationAngle[i] = 0.0f;
        m_Alpha[i] = 1.0f;
    }
}

void CapableGraphicStaticImpl::SetScaling(float x, float y, e_ValueTerm term)
{
    // Only a stored term is written; setting any other term is ignored, while getting it answers
    // the combined value.
    if (IsStoredValueTerm(term)) {
        m_Scaling[static_cast<int>(term)] = PointT<float>(x, y);
    }
}

PointT<float> CapableGraphicStaticImpl::GetScaling(e_ValueTerm term) const
{
    return IsStoredValueTerm(term) ? m_Scaling[static_cast<int>(term)] : MultiplyValueTerms(m_Scaling);
}

void CapableGraphicStaticImpl::SetRotationAngle(float angle, e_ValueTerm term)
{
    if (IsStoredValueTerm(term)) {
        m_RotationAngle[static_cast<int>(term)] = angle;
    }
}

float CapableGraphicStaticImpl::GetRotationAngle(e_ValueTerm term) const
{
    return IsStoredValueTerm(term) ? m_RotationAngle[static_cast<int>(term)] : SumValueTerms(m_RotationAngle);
}

void CapableGraphicStaticImpl::SetAlpha(float alpha, e_ValueTerm term)
{
    if (IsStoredValueTerm(term)) {
        m_Alpha[static_cast<int>(term)] = ClampAlphaTerm(alpha);
    }
}

float CapableGraphicStaticImpl::GetAlpha(e_ValueTerm term) const
{
    return IsStoredValueTerm(term) ? m_Alpha[static_cast<int>(term)] : MultiplyValueTerms(m_Alpha);
}

void CapableGraphicStaticImpl::SetColor(const Color & color, e_EnvColorMode mode)
{
    m_Color = color;
    m_ColorMode = mode;
}

// Whatever mode was set, the reply is always the default blend mode.
void CapableGraphicStaticImpl::GetDrawBlendMode(e_BlendOp * op, e_Blend * source, e_Blend * destination) const
{
    GetDefaultDrawBlendMode(op, source, destination);
}

} // namespace zyn
