#pragma once

#include "engine/graphics/renderer/RenderTarget.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/view/WorldProjection.h"
#include "engine/runtime/Point.h"
#include "engine/runtime/RefCounter.h"

#include <vector>

namespace zyn {

class Renderer;

// A picture that a Minificator shrinks.
class MinificatedImage : public virtual RefCounter {
public:
    virtual Renderer & GetRenderer() = 0;
    // Draws the picture at the size, in pixels, into the current render target.
    virtual void Render(const PointT<int> & size) = 0;
};

// Shrinks a picture in halving steps through texture render targets, one pass a step, so
// that the result is filtered from every source pixel. Level 0 is the result size; each
// further level doubles it, while it stays below the source and within the window.
class Minificator : public virtual RefCounter {
public:
    // maxSteps -1: no limit. Throws when not even the result size can be made, or the result
    // size is not positive.
    Minificator(MinificatedImage & image, const PointT<int> & sourceSize, const PointT<int> & resultSize,
                int maxSteps);

    // Renders the current level; false (logged) when its target did not become ready.
    bool RenderStep();
    bool IsRenderNeeded() const { return m_CurrentStep >= 0; }
    // Renders again from the largest level.
    void Update() { m_CurrentStep = static_cast<int>(m_Sizes.size()) - 1; }
    Sprite & GetResult() const { return *m_Sprites.front(); }
    const std::vector<PointT<int>> & GetLevelSizes() const { return m_Sizes; }

private:
    RefCounterPtr<MinificatedImage> m_pImage;
    std::vector<PointT<int>> m_Sizes;
    std::vector<RefCounterPtr<TextureRenderTarget>> m_Targets;
    std::vector<RefCounterPtr<Sprite>> m_Sprites;
    std::vector<RefCounterPtr<WorldProjection>> m_Projections;
    int m_CurrentStep = -1;
};

} // namespace zyn
