/*
 * Builds a chain of halving render targets and runs it one level per call. The constructor makes a
 * target, a sprite showing that target's texture and a projection for each level. RenderStep then
 * walks from the largest level down to level 0, and each level draws the next larger level's
 * sprite.
 */
#include "engine/graphics/sprites/Minificator.h"

#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/StringUtils.h"

namespace zyn {

Minificator::Minificator(MinificatedImage & image, const PointT<int> & sourceSize, const PointT<int> & resultSize,
                         int maxSteps)
    : m_pImage(&image)
{
    if (resultSize.x <= 0 || resultSize.y <= 0) {
        ExceptionStream() << "Minification result size must be positive (" << resultSize.x << ", " << resultSize.y
                          << ")." << ExceptionStreamEnd;
    }
    Renderer & renderer = image.GetRenderer();
    GraphicFactory & factory = renderer.GetGraphicFactory();
    const PointT<int> largest = factory.GetWindowSize();
    PointT<int> size = resultSize;
    // Example: a 1000x800 source, a 100x80 result and a 1920x1080 window give the levels 100x80,
    // 200x160, 400x320 and 800x640; 1600x1280 is not below the source, so the loop stops at four
    // levels.
    while (size.x < sourceSize.x && size.y < sourceSize.y && size.x <= largest.x && size.y <= largest.y) {
        m_Sizes.push_back(size);
        RefCounterPtr<TextureRenderTarget> target;
        factory.CreateTextureRenderTarget(false, size, target);
        m_Targets.push_back(target);
        RefCounterPtr<Sprite> sprite(new Sprite(renderer, target->GetTexture()));
        sprite->Placement().SetMaintainIntegerPosition(false);
        m_Sprites.push_back(sprite);
        // The size is doubled before the projection is made, so each level's projection spans the
        // next larger level; drawing that level's sprite through it into this target halves it.
        size = PointT<int>(size.x * 2, size.y * 2);
        const float o = 0.5f - target->GetTexelOffset();
        RefCounterPtr<WorldProjection> projection(
            new WorldProjection(RectT<float>(o, o, o + static_cast<float>(size.x), o + static_cast<float>(size.y))));
        projection->GetWorldView().SetMaintainIntegerPosition(false);
        m_Projections.push_back(projection);
        // The limit is checked after a level is added, so any maxSteps other than -1 still gives
        // at least the result level.
        if (maxSteps != -1 && static_cast<int>(m_Sizes.size()) >= maxSteps) {
            break;
        }
    }
    if (m_Sizes.empty()) {
        ExceptionStream() << "Minification result is too large, bigger than the available render target texture ("
                          << resultSize.x << ", " << resultSize.y << "." << ExceptionStreamEnd;
    }
    m_CurrentStep = static_cast<int>(m_Sizes.size()) - 1;
}

bool Minificator::RenderStep()
{
    if (m_CurrentStep < 0) {
        return true;
    }
    const auto level = static_cast<std::size_t>(m_CurrentStep);
    Renderer & renderer = m_pImage->GetRenderer();
    TextureRenderTarget & target = *m_Targets[level];
    const RefCounterPtr<RenderTarget> previousTarget = renderer.SetRenderTarget(&target);
    // The largest level draws the picture directly at its own size under the current projection;
    // every other level swaps in its own projection and restores the previous one afterwards.
    const bool largest = level + 1 == m_Sizes.size();
    RefCounterPtr<WorldProjection> previousProjection;
    if (!largest) {
        previousProjection = renderer.SetWorldProjection(m_Projections[level].Get());
    }
    if (renderer.BeginScene()) {
        if (largest) {
            m_pImage->Render(m_Sizes[level]);
        } else {
            m_Sprites[level + 1]->Render();
        }
        renderer.EndScene();
        renderer.Display();
    }
    if (!largest) {
        renderer.SetWorldProjection(previousProjection.Get());
    }
    renderer.SetRenderTarget(previousTarget.Get());
    m_Sprites[level]->SetTexture(target.GetTexture());
    // When the target is not ready the step count is not lowered, so the next call renders this
    // same level again.
    if (!target.IsTextureReady()) {
        WriteFrameworkRecord(e_LogRecord::Error,
                             "Minificator render step failed. Step count: " + ToString(m_Sizes.size()) +
                                 " Current step: " + ToString(m_CurrentStep) + " (" + ToString(m_Sizes[level].x) +
                                 ", " + ToString(m_Sizes[level].y) + ").");
        return false;
    }
    --m_CurrentStep;
    return true;
}

} // namespace zyn
