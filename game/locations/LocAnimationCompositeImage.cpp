/*
 * Presents every case of an animation as one graphic for effects and placement. Setters go to each
 * case's current frame, and getters read the first case's current frame. Only the frames current
 * at the time of the call take a value; a melting case copies the current frame's values onto the
 * frames it blends. Visibility maps to the cases' hidden flags, and the pivot offset maps to their
 * sprites.
 */
#include "game/locations/LocAnimationCompositeImage.h"

#include "game/locations/LocAnimationCase.h"
#include "game/locations/LocAnimationSprite.h"
#include "game/locations/LocImage.h"

#include <algorithm>

namespace TarnelCore {

LocAnimationCompositeImage::LocAnimationCompositeImage(const Cases & cases) : m_Cases(cases) {}

LocAnimationCompositeImage::~LocAnimationCompositeImage() = default;

LocImage & LocAnimationCompositeImage::GetFirstFrame() const
{
    // Every getter reads this frame, so the case list must not be empty.
    return m_Cases.front()->GetSprite().GetCurrentImage();
}

template <class Function>
void LocAnimationCompositeImage::ForEachFrame(Function function) const
{
    for (const auto & animationCase : m_Cases) {
        function(animationCase->GetSprite().GetCurrentImage());
    }
}

zyn::ObjectZPosition LocAnimationCompositeImage::GetZPosition() const
{
    return GetFirstFrame().GetZPosition();
}

zyn::RectT<float> LocAnimationCompositeImage::GetPlacementRect(bool full) const
{
    return GetFirstFrame().GetPlacementRect(full);
}

void LocAnimationCompositeImage::SetScaling(float x, float y, zyn::e_ValueTerm /*term*/)
{
    // The term is ignored: setters write each frame's Term0 while getters read Combined, so a get
    // can return something other than what was set.
    ForEachFrame([x, y](LocImage & frame) { frame.SetScaling(x, y, zyn::e_ValueTerm::Term0); });
}

zyn::PointT<float> LocAnimationCompositeImage::GetScaling(zyn::e_ValueTerm /*term*/) const
{
    return GetFirstFrame().GetScaling(zyn::e_ValueTerm::Combined);
}

void LocAnimationCompositeImage::SetRotationCenter(float x, float y)
{
    ForEachFrame([x, y](LocImage & frame) { frame.SetRotationCenter(x, y); });
}

zyn::PointT<float> LocAnimationCompositeImage::GetRotationCenter() const
{
    return GetFirstFrame().GetRotationCenter();
}

void LocAnimationCompositeImage::SetRotationAngle(float angle, zyn::e_ValueTerm /*term*/)
{
    ForEachFrame([angle](LocImage & frame) { frame.SetRotationAngle(angle, zyn::e_ValueTerm::Term0); });
}

float LocAnimationCompositeImage::GetRotationAngle(zyn::e_ValueTerm /*term*/) const
{
    return GetFirstFrame().GetRotationAngle(zyn::e_ValueTerm::Combined);
}

void LocAnimationCompositeImage::SetAlpha(float alpha, zyn::e_ValueTerm /*term*/)
{
    // LocAnimation::HitTest treats the object as not hit when the first frame's combined alpha is
    // 0.
    ForEachFrame([alpha](LocImage & frame) { frame.SetAlpha(alpha, zyn::e_ValueTerm::Term0); });
}

float LocAnimationCompositeImage::GetAlpha(zyn::e_ValueTerm /*term*/) const
{
    return GetFirstFrame().GetAlpha(zyn::e_ValueTerm::Combined);
}

void LocAnimationCompositeImage::SetColor(const zyn::Color & color, zyn::e_EnvColorMode mode)
{
    ForEachFrame([&color, mode](LocImage & frame) { frame.SetColor(color, mode); });
}

zyn::Color LocAnimationCompositeImage::GetColor() const
{
    return GetFirstFrame().GetColor();
}

zyn::e_EnvColorMode LocAnimationCompositeImage::GetColorMode() const
{
    return GetFirstFrame().GetColorMode();
}

void LocAnimationCompositeImage::SetDrawBlendMode(zyn::e_BlendOp op, zyn::e_Blend source, zyn::e_Blend destination)
{
    ForEachFrame([=](LocImage & frame) { frame.SetDrawBlendMode(op, source, destination); });
}

void LocAnimationCompositeImage::GetDrawBlendMode(zyn::e_BlendOp * op, zyn::e_Blend * source,
                                                  zyn::e_Blend * destination) const
{
    GetFirstFrame().GetDrawBlendMode(op, source, destination);
}

void LocAnimationCompositeImage::SetInterpolation(zyn::e_Interpolation interpolation)
{
    ForEachFrame([interpolation](LocImage & frame) { frame.SetInterpolation(interpolation); });
}

zyn::e_Interpolation LocAnimationCompositeImage::GetInterpolation() const
{
    return GetFirstFrame().GetInterpolation();
}

LocLayer & LocAnimationCompositeImage::GetLayer() const
{
    return GetFirstFrame().GetLayer();
}

void LocAnimationCompositeImage::SetVisible(bool visible)
{
    for (const auto & animationCase : m_Cases) {
        // Shows or hides every case at once, so SetVisible(true) also shows cases that were hidden
        // one by one.
        animationCase->SetCaseHidden(!visible);
    }
}

bool LocAnimationCompositeImage::IsVisible() const
{
    // Visible while any case is shown: with three cases and one of them hidden, the result is
    // true.
    return std::any_of(m_Cases.begin(), m_Cases.end(),
                       [](const zyn::RefCounterPtr<LocAnimationCase> & c) { return !c->IsCaseHidden(); });
}

void LocAnimationCompositeImage::SetPivotOffset(const zyn::PointT<float> & offset)
{
    for (const auto & animationCase : m_Cases) {
        // The pivot offset goes to each sprite rather than to its current frame only.
        animationCase->GetSprite().SetPivotOffset(offset);
    }
}

zyn::PointT<float> LocAnimationCompositeImage::GetPivotOffset() const
{
    return GetFirstFrame().GetPivotOffset();
}

void LocAnimationCompositeImage::SetRenderLayer(int renderLayer)
{
    // This is the value each case's OnLayerRender compares with the render layer being drawn.
    ForEachFrame([renderLayer](LocImage & frame) { frame.SetRenderLayer(renderLayer); });
}

int LocAnimationCompositeImage::GetRenderLayer() const
{
    return GetFirstFrame().GetRenderLayer();
}

} // namespace TarnelCore
