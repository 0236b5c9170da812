/*
 * Captures a SnapShotObject into an Image by rendering it tile by tile into one texture render
 * target and copying each tile's pixels into place. CreateImage sizes the tiles to at most 512
 * pixels and to the window. ScopedTarget swaps the renderer's target and projection for the
 * capture. For each tile, the projection's view is moved over that tile; the object is rendered,
 * the texture is read back, and the part inside the rectangle is copied. The previous target and
 * projection come back when ScopedTarget ends, including when an exception leaves the loop.
 */
#include "engine/graphics/renderer/SnapShoter.h"

#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/renderer/RenderTarget.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/runtime/ExceptionStream.h"

#include <algorithm>

namespace zyn {

namespace {

constexpr int c_MaxTileSide = 512;

// Makes a target and projection current and puts the previous ones back when it ends.
class ScopedTarget {
public:
    // The values that SetRenderTarget and SetWorldProjection return are held as the previous ones
    // until the destructor puts them back.
    ScopedTarget(Renderer & renderer, RenderTarget & target, WorldProjection & projection)
        : m_Renderer(renderer),
          m_pPreviousTarget(renderer.SetRenderTarget(&target)),
          m_pPreviousProjection(renderer.SetWorldProjection(&projection))
    {
    }
    ~ScopedTarget()
    {
        // Restores in the reverse order of setting: the projection first, then the target.
        m_Renderer.SetWorldProjection(m_pPreviousProjection.Get());
        m_Renderer.SetRenderTarget(m_pPreviousTarget.Get());
    }
    ScopedTarget(const ScopedTarget &) = delete;
    ScopedTarget & operator=(const ScopedTarget &) = delete;

private:
    Renderer & m_Renderer;
    RefCounterPtr<RenderTarget> m_pPreviousTarget;
    RefCounterPtr<WorldProjection> m_pPreviousProjection;
};

} // namespace

RefCounterPtr<Image> SnapShoter::CreateImage(SnapShotObject & object)
{
    const RectT<float> & world = object.GetSnapShotView().GetWorldRect();
    return CreateImage(object, RectT<int>(static_cast<int>(world.left), static_cast<int>(world.top),
                                          static_cast<int>(world.right), static_cast<int>(world.bottom)));
}

RefCounterPtr<Image> SnapShoter::CreateImage(SnapShotObject & object, const RectT<int> & rect)
{
    // Tiles never exceed the window: a render target larger than the back buffer would be
    // cut by the device.
    const PointT<int> window = m_pRenderer->GetGraphicFactory().GetWindowSize();
    // Example: a 1000x300 rect in an 800x600 window gives 512x300 tiles. The max with 1 keeps an
    // empty or inverted rect from asking for a zero-sized target.
    const int tileWidth = std::max(1, std::min({rect.GetWidth(), c_MaxTileSide, window.x}));
    const int tileHeight = std::max(1, std::min({rect.GetHeight(), c_MaxTileSide, window.y}));
    RefCounterPtr<TextureRenderTarget> target;
    m_pRenderer->GetGraphicFactory().CreateTextureRenderTarget(true, PointT<int>(tileWidth, tileHeight), target);
    // Negative sizes from an inverted rect become an empty image.
    RefCounterPtr<Image> image(
        new Image(std::max(rect.GetWidth(), 0), std::max(rect.GetHeight(), 0), target->GetPixelType()));
    image->FillWithZeroes();
    // The projection starts at the object's whole world rectangle; each tile below narrows only
    // its view.
    RefCounterPtr<WorldProjection> projection(new WorldProjection(object.GetSnapShotView().GetWorldRect()));
    ScopedTarget scope(*m_pRenderer, *target, *projection);
    // Tiles run column by column, and the last tile in each direction may reach past the
    // rectangle.
    for (int x = rect.left; x < rect.right; x += tileWidth) {
        for (int y = rect.top; y < rect.bottom; y += tileHeight) {
            WorldView & view = projection->GetWorldView();
            view.SetViewRect(RectT<float>(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + tileWidth),
                                          static_cast<float>(y + tileHeight)));
            m_pRenderer->BeginScene();
            m_pRenderer->Clear(Color(0, 0, 0, 255));
            object.RenderSnapShot();
            m_pRenderer->EndScene();
            m_pRenderer->Display();
            RefCounterPtr<Image> tile;
            // Either a texture that is not ready or a failed read-back throws, and the throw
            // unwinds through ScopedTarget.
            if (!target->IsTextureReady() || !target->GetTexture().GetTextureImage(0, tile, RectT<int>())) {
                ExceptionStream() << "Failed to create snapshot." << ExceptionStreamEnd;
            }
            // Clips the last tile of a row or column: with x 512, tile width 512 and rect.right
            // 1000, the part is 488 wide.
            const RectT<int> part(0, 0, std::min(x + tileWidth, rect.right) - x, std::min(y + tileHeight, rect.bottom) - y);
            // The destination is relative to the rectangle's top-left corner, so the image's pixel
            // 0,0 is rect.left, rect.top.
            image->CopyPixels(*tile, part, PointT<int>(x - rect.left, y - rect.top));
        }
    }
    return image;
}

} // namespace zyn
