/*
 * Keeps a sprite's rendering params in step with its tint, alpha and blend mode, and measures its
 * rectangles from its placement and size through its value terms.
 */
#include "engine/graphics/sprites/CapableSprite.h"

namespace zyn {

void CapableSprite::CopyCapabilities(const CapableSprite & other)
{
    m_Params = other.m_Params;
    m_Terms = other.m_Terms;
    m_RotationCenter = other.m_RotationCenter;
    m_Tint = other.m_Tint;
}

void CapableSprite::SetAlpha(float alpha, e_ValueTerm term)
{
    m_Terms.SetAlpha(alpha, term);
    // The sent colour depends on the combined alpha, so it is rebuilt after every alpha change.
    UpdateSentColor();
}

void CapableSprite::SetColor(const Color & color, e_EnvColorMode mode)
{
    m_Tint = color;
    m_Params.colorMode = mode;
    UpdateSentColor();
}

void CapableSprite::UpdateSentColor()
{
    m_Params.color = m_Tint;
    // Example: a tint alpha of 200 and a combined alpha of 0.5 send 100; the cast truncates any
    // fraction.
    m_Params.color.a = static_cast<std::uint8_t>(m_Terms.GetAlpha(e_ValueTerm::Combined) * m_Tint.a);
}

void CapableSprite::SetDrawBlendMode(e_BlendOp op, e_Blend source, e_Blend destination)
{
    m_Params.blendOp = op;
    m_Params.srcBlend = source;
    m_Params.destBlend = destination;
}

RectT<float> CapableSprite::GetPlacementRect(bool full) const
{
    // Sizes are converted to float so that the terms can apply fractional scales.
    return m_Terms.GetPlacementRect(Placement(), static_cast<float>(GetWidth()), static_cast<float>(GetHeight()), full);
}

RectT<float> CapableSprite::GetScaledRect(bool full) const
{
    return m_Terms.GetScaledRect(Placement(), static_cast<float>(GetWidth()), static_cast<float>(GetHeight()), full);
}

} // namespace zyn
