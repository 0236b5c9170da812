#pragma once

#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/view/WorldView.h"
#include "engine/runtime/Rect.h"
#include "engine/runtime/RefCounter.h"

namespace zyn {

// What a SnapShoter captures: a view whose world rectangle covers the area, and drawing with
// the renderer's current projection.
class SnapShotObject {
public:
    virtual ~SnapShotObject() = default;
    virtual const WorldView & GetSnapShotView() = 0;
    virtual void RenderSnapShot() = 0;
};

// Renders an object into an image, tile by tile through one small texture render target.
class SnapShoter {
public:
    explicit SnapShoter(Renderer & renderer) : m_pRenderer(&renderer) {}

    // The view's world rectangle, its coordinates truncated to integers.
    RefCounterPtr<Image> CreateImage(SnapShotObject & object);
    // Throws "Failed to create snapshot." when a tile cannot be read back; the renderer's
    // target and projection are restored either way.
    RefCounterPtr<Image> CreateImage(SnapShotObject & object, const RectT<int> & rect);

private:
    RefCounterPtr<Renderer> m_pRenderer;
};

} // namespace zyn
