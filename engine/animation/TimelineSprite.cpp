/*
 * Lists the sprite-style key-frame kinds and draws an editor mark at a graphic's rotation centre
 * with two filled squares.
 */
#include "engine/animation/TimelineSprite.h"

#include "engine/graphics/drawables/CapableGraphic.h"
#include "engine/graphics/drawables/FillRect.h"

namespace zyn {

namespace {

void RenderCenteredSquare(Renderer & renderer, const PointT<float> & center, float size, const Color & color)
{
    FillRect square(renderer, size, size, color);
    // Centring at (0.5, 0.5) makes the given position the square's middle rather than its corner.
    square.Placement().SetCenter(0.5f, 0.5f);
    square.Placement().SetPosition(center, e_ValueTerm::Term0);
    square.Render();
}

} // namespace

void TimelineSprite::GetSupportedKeyFrameTypes(std::vector<e_KeyFrameType> & out) const
{
    out.insert(out.end(), {e_KeyFrameType::Position, e_KeyFrameType::Pivot, e_KeyFrameType::Rotation,
                           e_KeyFrameType::Scale, e_KeyFrameType::Alpha});
    // Sprite frames are offered only when there is more than one to switch between.
    if (GetSpriteFrameCount() > 1) {
        out.push_back(e_KeyFrameType::SpriteFrame);
    }
}

void TimelineSprite::EditorModeRenderOverlays(Renderer & renderer, const CapableGraphic & graphic) const
{
    const RectT<float> rect = graphic.GetPlacementRect(true);
    const PointT<float> scaling = graphic.GetScaling(e_ValueTerm::Combined);
    const float width = rect.GetWidth() * scaling.x;
    const float height = rect.GetHeight() * scaling.y;
    const PointT<float> topLeft = graphic.Placement().GetTopLeft(width, height, true);
    const PointT<float> center = graphic.GetRotationCenter();
    // The rotation centre is read as a fraction of the scaled size: a 40 by 20 rect scaled by 2
    // and 1 with centre (0.5, 0.5) marks topLeft plus (80 × 0.5, 20 × 0.5) = (40, 10).
    const PointT<float> mark(topLeft.x + center.x * width, topLeft.y + center.y * height);
    RenderCenteredSquare(renderer, mark, 10.0f, Color::Red());
    // Drawn after the red square, so the green one shows on top of it.
    RenderCenteredSquare(renderer, mark, 4.0f, Color::Green());
}

} // namespace zyn
