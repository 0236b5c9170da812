/*
 * Fans capability changes and drawing out to a group of graphics. ForEach visits the primary, then
 * the others in vector order, and every setter and Render go through it. A duplicate in the list
 * is therefore set twice and drawn twice.
 */
#include "engine/graphics/drawables/CapableGraphicComposition.h"

namespace zyn {

CapableGraphicComposition::CapableGraphicComposition(CapableGraphic & primary, CapableGraphic & second)
    : m_pPrimary(&primary), m_Others{RefCounterPtr<CapableGraphic>(&second)}
{
}

CapableGraphicComposition::CapableGraphicComposition(CapableGraphic & primary,
                                                     const std::vector<RefCounterPtr<CapableGraphic>> & others)
    : m_pPrimary(&primary), m_Others(others)
{
}

template <class Call>
void CapableGraphicComposition::ForEach(Call call)
{
    // The primary always comes first, ahead of all the others.
    call(*m_pPrimary);
    for (const RefCounterPtr<CapableGraphic> & graphic : m_Others) {
        call(*graphic);
    }
}

void CapableGraphicComposition::SetScaling(float x, float y, e_ValueTerm term)
{
    ForEach([&](CapableGraphic & g) { g.SetScaling(x, y, term); });
}

void CapableGraphicComposition::SetRotationCenter(float x, float y)
{
    ForEach([&](CapableGraphic & g) { g.SetRotationCenter(x, y); });
}

void CapableGraphicComposition::SetRotationAngle(float angle, e_ValueTerm term)
{
    ForEach([&](CapableGraphic & g) { g.SetRotationAngle(angle, term); });
}

void CapableGraphicComposition::SetAlpha(float alpha, e_ValueTerm term)
{
    ForEach([&](CapableGraphic & g) { g.SetAlpha(alpha, term); });
}

void CapableGraphicComposition::SetColor(const Color & color, e_EnvColorMode mode)
{
    ForEach([&](CapableGraphic & g) { g.SetColor(color, mode); });
}

void CapableGraphicComposition::SetDrawBlendMode(e_BlendOp op, e_Blend source, e_Blend destination)
{
    ForEach([&](CapableGraphic & g) { g.SetDrawBlendMode(op, source, destination); });
}

void CapableGraphicComposition::SetInterpolation(e_Interpolation interpolation)
{
    ForEach([&](CapableGraphic & g) { g.SetInterpolation(interpolation); });
}

void CapableGraphicComposition::Render()
{
    // Drawing follows the same order: the primary is drawn first, then each other graphic in
    // sequence.
    ForEach([](CapableGraphic & g) { g.Render(); });
}

} // namespace zyn
