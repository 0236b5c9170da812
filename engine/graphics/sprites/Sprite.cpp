/*
 * Draws one frame of a texture as a single quad, through drawing objects shared by all sprites of
 * a renderer. A sprite keeps source, frame and clip rectangles. Each change of texture, clip or
 * frame index recomputes a cached quad and texture-coordinate rectangle, so drawing only offsets
 * that quad. RendererEntry is a use-counted record per renderer in a static map: each sprite
 * acquires it on construction and releases it on destruction. RenderTwoSpritesBlend builds one
 * quad with both sprites' coordinates for the cross-fade renderer. The CreateSprite overloads make
 * a texture through the graphic factory, loading the image from a file first when given a path.
 */
#include "engine/graphics/sprites/Sprite.h"

#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/pictures/ImageLoader.h"
#include "engine/graphics/renderer/GraphicFactory.h"
#include "engine/graphics/renderer/PrimitiveBatcher.h"
#include "engine/graphics/renderer/PrimitiveRenderer.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/renderer/VertexFormat.h"
#include "engine/graphics/textures/TextureMask.h"

#include <cmath>
#include <cstring>
#include <map>
#include <memory>

namespace zyn {

// The objects all sprites of one renderer draw through: the quad batcher and the
// two-texture primitive renderer of cross-fades. An entry lives while sprites use it.
class Sprite::RendererEntry {
public:
    // The table is created on the first acquisition, and an entry on the first acquisition for
    // each renderer: operator[] inserts an empty pointer, which is filled here. Each Acquire must
    // be matched by one Release.
    static RendererEntry & Acquire(Renderer & renderer)
    {
        if (!s_pTable) {
            s_pTable = new Table();
        }
        std::unique_ptr<RendererEntry> & entry = (*s_pTable)[&renderer];
        if (!entry) {
            entry.reset(new RendererEntry(renderer));
        }
        ++entry->m_UseCount;
        return *entry;
    }

    void Release()
    {
        // When the last user releases, erase destroys this entry through its unique_ptr, so after
        // it only the static table may be touched.
        if (--m_UseCount != 0) {
            return;
        }
        s_pTable->erase(m_pRenderer);
        if (s_pTable->empty()) {
            delete s_pTable;
            s_pTable = nullptr;
        }
    }

    PrimitiveBatcher & GetBatcher() const { return *m_pBatcher; }
    PrimitiveRenderer & GetCrossFadeRenderer() const { return *m_pCrossFade; }

private:
    explicit RendererEntry(Renderer & renderer)
        : m_pRenderer(&renderer), m_pBatcher(new PrimitiveBatcher(renderer, sizeof(SpriteVertex), c_SpriteVertexFormat))
    {
        // Four vertices, one quad: RenderTwoSpritesBlend draws exactly one quad per call.
        renderer.GetGraphicFactory().CreatePrimitiveRenderer(4, sizeof(CrossFadeVertex), c_CrossFadeVertexFormat,
                                                             m_pCrossFade);
    }

    using Table = std::map<Renderer *, std::unique_ptr<RendererEntry>>;
    // Lives exactly while sprites exist, so that sprites held by static objects may die
    // after the other statics.
    static Table * s_pTable;

    Renderer * m_pRenderer;
    // Number of sprites currently holding this entry.
    unsigned m_UseCount = 0;
    RefCounterPtr<PrimitiveBatcher> m_pBatcher;
    RefCounterPtr<PrimitiveRenderer> m_pCrossFade;
};

Sprite::RendererEntry::Table * Sprite::RendererEntry::s_pTable = nullptr;

namespace {

// An all-zero rectangle stands for "use the default" in ApplyTexture.
bool IsEmptyRect(const RectT<int> & r)
{
    return r == RectT<int>();
}

RectT<int> Cut(const RectT<int> & r, const RectT<int> & by)
{
    RectT<int> out;
    r.Intersect(by, out);
    return out;
}

RectT<float> ToFloat(const RectT<int> & r)
{
    return RectT<float>(static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right),
                        static_cast<float>(r.bottom));
}

} // namespace

Sprite::Sprite(Renderer & renderer, Texture & texture, const RectT<int> & source, const RectT<int> & frame)
    : m_pRenderer(&renderer),
      m_pEntry(&RendererEntry::Acquire(renderer))
{
    // The clip starts as the whole first frame, in sprite pixels.
    const RectT<int> firstFrame = texture.GetPieceRect(0);
    m_ClipRect = RectT<int>(0, 0, firstFrame.GetWidth(), firstFrame.GetHeight());
    ApplyTexture(texture, source, frame);
}

// The copy takes its own use of the renderer entry and copies the cached quad and coordinates
// instead of recomputing them. The placement is assigned after the capabilities are copied.
Sprite::Sprite(const Sprite & other)
    : VirtualRefCounter(),
      CapableSprite(),
      m_pRenderer(other.m_pRenderer),
      m_SourceRect(other.m_SourceRect),
      m_FrameRect(other.m_FrameRect),
      m_ClipRect(other.m_ClipRect),
      m_FramePosition(other.m_FramePosition),
      m_FrameIndex(other.m_FrameIndex),
      m_pEntry(&RendererEntry::Acquire(*other.m_pRenderer)),
      m_QuadRect(other.m_QuadRect),
      m_CoordRect(other.m_CoordRect)
{
    CopyCapabilities(other);
    Placement() = other.Placement();
}

Sprite::~Sprite()
{
    // The texture reference is dropped before the entry is released; when this was the renderer's
    // last sprite, that release destroys the batcher and the cross-fade renderer.
    m_Params.texture1.Reset();
    m_pEntry->Release();
}

void Sprite::ApplyTexture(Texture & texture, const RectT<int> & source, const RectT<int> & frame)
{
    m_Params.texture1 = &texture;
    const RectT<int> firstFrame = texture.GetPieceRect(0);
    // For a first frame of 64x32 and empty source and frame rectangles, both become (0, 0, 64,
    // 32).
    m_SourceRect = IsEmptyRect(source) ? RectT<int>(0, 0, firstFrame.GetWidth(), firstFrame.GetHeight()) : source;
    m_FrameRect = IsEmptyRect(frame) ? m_SourceRect : frame;
    UpdateRects();
}

void Sprite::SetTexture(Texture & texture, const RectT<int> & source, const RectT<int> & frame)
{
    ApplyTexture(texture, source, frame);
}

void Sprite::SetClipRect(const RectT<int> & rect)
{
    m_ClipRect = rect;
    UpdateRects();
}

void Sprite::UpdateRects()
{
    // Tells the batcher which texture piece the coordinates refer to.
    m_Params.texture1Piece = m_FrameIndex;
    ComputeTextureRects(*m_Params.texture1, m_FrameIndex, m_QuadRect, m_CoordRect);
}

// The rectangle is cut in three stages. It starts as the frame size cut by the clip, is shifted by
// the frame's top-left into source space and cut by the source, then cut by the stored bounds
// placed at minus the piece offset. Example: frame and source (0, 0, 100, 50), clip (0, 0, 40,
// 50), piece at (10, 20), stored 128x96, sheet 256x128. r stays (0, 0, 40, 50), the coordinates
// are (10/256, 20/128, 50/256, 70/128), and the quad is (0, 0, 40, 50).
void Sprite::ComputeTextureRects(const Texture & texture, unsigned frame, RectT<float> & quad,
                                 RectT<float> & coords) const
{
    RectT<int> r = Cut(RectT<int>(0, 0, m_FrameRect.GetWidth(), m_FrameRect.GetHeight()), m_ClipRect);
    r = Cut(r.Offset(m_FrameRect.GetTopLeft()), m_SourceRect);
    const RectT<int> piece = texture.GetPieceRect(frame);
    const PointT<int> stored = texture.GetPieceSize(frame);
    r = Cut(r, RectT<int>(-piece.left, -piece.top, stored.x - piece.left, stored.y - piece.top));
    const PointT<int> sheet = texture.GetPieceTextureSize(frame);
    // A sheet size of zero divides by 1 instead of by zero.
    const float width = sheet.x > 0 ? static_cast<float>(sheet.x) : 1.0f;
    const float height = sheet.y > 0 ? static_cast<float>(sheet.y) : 1.0f;
    coords = RectT<float>((piece.left + r.left) / width, (piece.top + r.top) / height, (piece.left + r.right) / width,
                          (piece.top + r.bottom) / height);
    quad = ToFloat(r.Offset(PointT<int>(-m_FrameRect.left, -m_FrameRect.top)));
}

void Sprite::GetTextureRects(RectT<float> & quad, RectT<float> & coords) const
{
    quad = m_QuadRect;
    coords = m_CoordRect;
}

bool Sprite::GetOpaqueMask(RefCounterPtr<ImageMask> & mask) const
{
    const TextureMask * textureMask = m_Params.texture1->GetOpaqueMask();
    // No mask when the texture has none or when the current frame lies beyond the mask's frames.
    if (!textureMask || m_FrameIndex >= textureMask->GetFrameCount()) {
        return false;
    }
    // The mask is handed out through a non-const pointer, hence the const_cast.
    mask = const_cast<ImageBitMask *>(&textureMask->GetFrameMask(m_FrameIndex));
    return true;
}

void Sprite::SetFrame(float frame)
{
    // Equal positions return early; a texture with zero pieces leaves the frame unchanged.
    if (frame == m_FramePosition) {
        return;
    }
    const float count = static_cast<float>(GetFrameCount());
    if (count <= 0.0f) {
        return;
    }
    // Wraps into [0, count): with count 4, -1 becomes -1 - 4 x floor(-0.25) = 3, and 9.5 becomes
    // 1.5 with index 1. The rectangles are recomputed only when the whole index changes.
    m_FramePosition = frame - count * std::floor(frame / count);
    const auto index = static_cast<unsigned>(std::floor(m_FramePosition));
    if (index != m_FrameIndex) {
        m_FrameIndex = index;
        UpdateRects();
    }
}

bool Sprite::PrepareDraw(PointT<float> & topLeft)
{
    UpdateZPosition(*m_pRenderer);
    const PointT<float> scaling = m_Params.modelView.GetScaling();
    // Culling is tried only without rotation and with positive scaling, where the scaled rectangle
    // is axis-aligned. The overlap test is strict, so a sprite that only touches the world's edge
    // is culled.
    if (m_Params.modelView.GetRotationAngle() == 0.0f && scaling.x > 0.0f && scaling.y > 0.0f) {
        RectT<float> world;
        RectT<float> window;
        m_pRenderer->GetMapRects(&world, &window);
        const RectT<float> covered = GetScaledRect(true);
        if (!(covered.left < world.right && world.left < covered.right && covered.top < world.bottom &&
              world.top < covered.bottom)) {
            return false;
        }
    }
    // Writes the model-view matrix for the placement and returns the corner the cached quad is
    // offset from.
    topLeft = PlaceModelView(Placement(), static_cast<float>(GetWidth()), static_cast<float>(GetHeight()),
                             m_RotationCenter, m_Params.modelView);
    return true;
}

void Sprite::Render()
{
    PointT<float> topLeft;
    if (!PrepareDraw(topLeft)) {
        return;
    }
    const RectT<float> q = m_QuadRect.Offset(topLeft);
    const RectT<float> & t = m_CoordRect;
    // Order bottom-left, top-left, top-right, bottom-right: bottom edge first, then clockwise.
    SpriteVertex vertices[4] = {{q.left, q.bottom, 0.0f, t.left, t.bottom},
                                {q.left, q.top, 0.0f, t.left, t.top},
                                {q.right, q.top, 0.0f, t.right, t.top},
                                {q.right, q.bottom, 0.0f, t.right, t.bottom}};
    m_pEntry->GetBatcher().RenderQuads(vertices, 0, 4, m_Params);
}

void Sprite::RenderTwoSpritesBlend(const Sprite & other, float factor)
{
    PointT<float> topLeft;
    if (!PrepareDraw(topLeft)) {
        return;
    }
    RectT<float> otherQuad;
    RectT<float> o;
    // The other sprite's coordinates come from its texture and frame seen through this sprite's
    // source, frame and clip rectangles. Its quad is computed but not used.
    ComputeTextureRects(*other.m_Params.texture1, other.m_FrameIndex, otherQuad, o);
    const RectT<float> q = m_QuadRect.Offset(topLeft);
    const RectT<float> & t = m_CoordRect;
    // Each vertex carries opaque white and both coordinate sets, this sprite's first.
    CrossFadeVertex vertices[4] = {{q.left, q.bottom, 0.0f, {255, 255, 255, 255}, t.left, t.bottom, o.left, o.bottom},
                                   {q.left, q.top, 0.0f, {255, 255, 255, 255}, t.left, t.top, o.left, o.top},
                                   {q.right, q.top, 0.0f, {255, 255, 255, 255}, t.right, t.top, o.right, o.top},
                                   {q.right, q.bottom, 0.0f, {255, 255, 255, 255}, t.right, t.bottom, o.right,
                                    o.bottom}};
    // The second texture and blend factor are set only for this draw and reset afterwards, so
    // later batched Render calls carry only the first texture.
    m_Params.texture2 = other.m_Params.texture1;
    m_Params.texture2Piece = other.m_FrameIndex;
    m_Params.blendFactor = factor;
    PrimitiveRenderer & renderer = m_pEntry->GetCrossFadeRenderer();
    renderer.PrepareVertices(vertices, 4, m_Params, c_ColorOrderRGBA);
    // When locking fails, nothing is drawn.
    if (void * target = renderer.LockVertices(0, 4, false)) {
        std::memcpy(target, vertices, sizeof(vertices));
        renderer.UnlockVertices();
        renderer.RenderPrimitives(0, 4, m_Params);
    }
    m_Params.texture2.Reset();
}

namespace {

void MakeSprite(Renderer & renderer, RefCounterPtr<Texture> & texture, RefCounterPtr<Sprite> & out)
{
    // Uses the default rectangles: the whole first frame.
    out = new Sprite(renderer, *texture);
}

RefCounterPtr<Image> LoadImage(const std::string & path)
{
    // The image is returned through a RefCounterPtr, so it stays counted while the new texture
    // keeps references to it; loader errors propagate.
    RefCounterPtr<Image> image = new Image();
    ImageLoader::Instance().LoadImageFromFile(path, *image);
    return image;
}

} // namespace

void CreateSprite(Renderer & renderer, int traits, Image & image, RefCounterPtr<Sprite> & out)
{
    // A single frame.
    CreateSprite(renderer, traits, image, 1u, out);
}

void CreateSprite(Renderer & renderer, int traits, Image & image, unsigned frames, RefCounterPtr<Sprite> & out)
{
    RefCounterPtr<Texture> texture;
    renderer.GetGraphicFactory().CreateTexture(traits, image, frames, texture);
    MakeSprite(renderer, texture, out);
}

void CreateSprite(Renderer & renderer, int traits, Image & image, const RectT<int> & rect, RefCounterPtr<Sprite> & out)
{
    RefCounterPtr<Texture> texture;
    renderer.GetGraphicFactory().CreateTexture(traits, image, rect, texture);
    MakeSprite(renderer, texture, out);
}

void CreateSprite(Renderer & renderer, int traits, const std::string & path, RefCounterPtr<Sprite> & out)
{
    CreateSprite(renderer, traits, *LoadImage(path), 1u, out);
}

void CreateSprite(Renderer & renderer, int traits, const std::string & path, unsigned frames,
                  RefCounterPtr<Sprite> & out)
{
    CreateSprite(renderer, traits, *LoadImage(path), frames, out);
}

void CreateSprite(Renderer & renderer, int traits, const std::string & path, const RectT<int> & rect,
                  RefCounterPtr<Sprite> & out)
{
    CreateSprite(renderer, traits, *LoadImage(path), rect, out);
}

} // namespace zyn
