/*
 * Turns an animation layer into a list of frame images and switches between them as a timeline
 * sets a frame value. The constructor checks all children before building any frame, then keeps
 * only the Image children. SetSpriteFrame maps the value to an index, and ShowFrame carries the
 * shown frame's placement and parameters over before switching, so the timeline's changes survive
 * the change of frame. Activate and Deactivate reach every frame, not only the current one.
 */
#include "game/locations/LocAnimationSprite.h"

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
    // Masks pass this check but are not kept as frames in the loop below.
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
    // fmod gives no usable index for NaN or infinity, so such values show frame 0.
    if (!std::isfinite(value)) {
        return 0;
    }
    // Example with 4 frames: a forward value of -1.5 floors to -2, fmod gives -2, and adding the
    // count gives frame 2. A backward value of 2.3 ceils to 3, which gives frame 3.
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
    // Copying a frame's values onto itself would change nothing, so the same index returns early.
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

void LocAnimationSprite::Activate(LocationInfoScreen & screen, const zyn::PointT<float> & pivot)
{
    // Kept for GetShowingScreen until Deactivate clears it.
    m_pScreen = &screen;
    for (const auto & frame : m_Frames) {
        frame->Activate(screen, pivot);
    }
}

void LocAnimationSprite::Deactivate()
{
    m_pScreen = nullptr;
    for (const auto & frame : m_Frames) {
        frame->Deactivate();
    }
}

} // namespace TarnelCore
