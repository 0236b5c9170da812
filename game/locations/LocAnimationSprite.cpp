#include "game/locations/LocAnimationSprite.h"

#include "engine/graphics/view/CoordConv.h"
#include "engine/runtime/ExceptionStream.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocWarningList.h"

#include <cmath>

namespace TarnelCore {

void CopyLocGraphicValues(const LocGraphic & source, LocGraphic & image)
{
    image.Placement() = source.Placement();
    zyn::CopyParameters(source, image);
    image.SetPivotOffset(source.GetPivotOffset());
    image.SetRenderLayer(source.GetRenderLayer());
}

LocAnimationSprite::LocAnimationSprite(LocLayer & layer, LocWarningList * warnings)
{
    const LocLayer::Children & children = layer.GetChildren();
    if (children.empty()) {
        zyn::ExceptionStream() << "There are no frames in animation: " << layer.GetName(true) << "."
                               << zyn::ExceptionStreamEnd;
    }
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if ((*child)->GetSource().empty()) {
            zyn::ExceptionStream() << "Animation frame has no image: " << (*child)->GetName(true) << "."
                                   << zyn::ExceptionStreamEnd;
        }
        const int type = (*child)->GetType();
        if (warnings && type != LocLayerImage && type != LocLayerMask) {
            warnings->AddWarning("Animation frame layer type is incorrect.");
        }
    }
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if ((*child)->GetType() == LocLayerImage) {
            m_Frames.emplace_back(new LocImage(**child, 0, nullptr));
        }
    }
    // A layer of masks alone has nothing to show: without this every frame number would
    // index an empty list.
    if (m_Frames.empty()) {
        zyn::ExceptionStream() << "There are no frames in animation: " << layer.GetName(true) << "."
                               << zyn::ExceptionStreamEnd;
    }
}

LocAnimationSprite::~LocAnimationSprite() = default;

int LocAnimationSprite::GetFrameIndex(float value, float direction) const
{
    if (!std::isfinite(value)) {
        return 0;
    }
    const double whole = direction < 0.0f ? std::ceil(value) : std::floor(value);
    const double count = static_cast<double>(m_Frames.size());
    const double index = std::fmod(whole, count);
    return static_cast<int>(index < 0.0 ? index + count : index);
}

void LocAnimationSprite::SetSpriteFrame(float value, float direction)
{
    m_FrameValue = value;
    ShowFrame(GetFrameIndex(value, direction));
}

void LocAnimationSprite::ShowFrame(int index)
{
    if (index == m_Current) {
        return;
    }
    CopyLocGraphicValues(*m_Frames[m_Current], *m_Frames[index]);
    m_Current = index;
}

void LocAnimationSprite::SetPivotOffset(const zyn::PointT<float> & offset)
{
    GetCurrentImage().SetPivotOffset(offset);
}

zyn::PointT<float> LocAnimationSprite::GetPivotOffset() const
{
    return GetCurrentImage().GetPivotOffset();
}

bool LocAnimationSprite::MouseHitTest(zyn::PointT<int> mouse, int & distance, zyn::PointT<float> & position) const
{
    if (!m_Movable || !m_Screen) {
        return false;
    }
    const zyn::CoordConv conv = m_Screen->GetCoordConv();
    const zyn::RectT<float> rect = GetCurrentImage().GetPlacementRect(true);
    const zyn::PointT<int> center =
        conv.WorldToWindow(zyn::PointT<float>((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    position = GetCurrentImage().Placement().GetPosition(false);
    distance = static_cast<int>(std::hypot(static_cast<double>(mouse.x - center.x), mouse.y - center.y));
    return true;
}

void LocAnimationSprite::MouseMove(const zyn::PointT<float> & startPosition, const zyn::PointT<int> & startMouse,
                                   const zyn::PointT<int> & currentMouse)
{
    if (!m_Movable || !m_Screen) {
        return;
    }
    const zyn::CoordConv conv = m_Screen->GetCoordConv();
    const zyn::PointT<float> moved = conv.WindowToWorld(currentMouse) - conv.WindowToWorld(startMouse);
    GetCurrentImage().Placement().SetPosition(startPosition + moved, zyn::e_ValueTerm::Term0);
    OnMovableObjectPositionChanged();
}

void LocAnimationSprite::Activate(LocationInfoScreen & screen, const zyn::PointT<float> & pivot)
{
    m_Screen = &screen;
    for (const auto & frame : m_Frames) {
        frame->Activate(screen, pivot);
    }
}

void LocAnimationSprite::Deactivate()
{
    m_Screen = nullptr;
    for (const auto & frame : m_Frames) {
        frame->Deactivate();
    }
}

} // namespace TarnelCore
