#pragma once

#include "engine/graphics/sprites/CapableSprite.h"
#include "engine/graphics/textures/Texture.h"

#include <string>

namespace zyn {

class Image;
class Renderer;

// One frame of a texture drawn as a textured quad through the renderer's sprite batcher,
// with placement, scaling, rotation, alpha, tint and blending. The frames are the texture's
// pieces. The renderer must outlive its sprites.
class Sprite : public CapableSprite {
public:
    // An all-zero source rectangle means the whole first frame; an all-zero frame rectangle
    // means the source rectangle.
    Sprite(Renderer & renderer, Texture & texture, const RectT<int> & source = RectT<int>(),
           const RectT<int> & frame = RectT<int>());
    // The copy takes the source's effective placement as its own and a fresh draw stamp.
    Sprite(const Sprite & other);
    Sprite & operator=(const Sprite &) = delete;
    ~Sprite() override;

    // Keeps the clip rectangle and the frame position.
    void SetTexture(Texture & texture, const RectT<int> & source = RectT<int>(),
                    const RectT<int> & frame = RectT<int>());
    Texture & GetTexture() const { return *m_Params.texture1; }

    void SetClipRect(const RectT<int> & rect) override;
    const RectT<int> & GetClipRect() const override { return m_ClipRect; }
    int GetWidth() const override { return m_FrameRect.GetWidth(); }
    int GetHeight() const override { return m_FrameRect.GetHeight(); }
    bool GetOpaqueMask(RefCounterPtr<ImageMask> & mask) const override;

    unsigned GetFrameCount() const { return m_Params.texture1->GetPieceCount(); }
    // Wraps into [0, frame count).
    void SetFrame(float frame);
    float GetFrame() const { return m_FramePosition; }
    unsigned GetFrameIndex() const { return m_FrameIndex; }
    // The current frame's quad (sprite pixels) and texture coordinates.
    void GetTextureRects(RectT<float> & quad, RectT<float> & coords) const;

    // Culled when unrotated, unmirrored and outside the visible world.
    void Render() override;
    // One quad of this sprite's texel x (1 - factor) + the other's current frame x factor.
    void RenderTwoSpritesBlend(const Sprite & other, float factor);

    class RendererEntry;

private:
    void ApplyTexture(Texture & texture, const RectT<int> & source, const RectT<int> & frame);
    void UpdateRects();
    // The rectangles of frame of texture through this sprite's source, frame and clip.
    void ComputeTextureRects(const Texture & texture, unsigned frame, RectT<float> & quad,
                             RectT<float> & coords) const;
    // Stamps, culls and places; false when the sprite is culled. topLeft receives the
    // corner the quad is drawn from.
    bool PrepareDraw(PointT<float> & topLeft);

    Renderer * m_pRenderer;
    RectT<int> m_SourceRect;
    RectT<int> m_FrameRect;
    RectT<int> m_ClipRect;
    float m_FramePosition = 0.0f;
    unsigned m_FrameIndex = 0;
    RendererEntry * m_pEntry;
    RectT<float> m_QuadRect;
    RectT<float> m_CoordRect;
};

// Sprites of new textures made by the renderer's factory; the image must be held through a
// RefCounterPtr, since the texture's layout keeps references to it. Loading and texture
// failures propagate.
void CreateSprite(Renderer & renderer, int traits, Image & image, RefCounterPtr<Sprite> & out);
void CreateSprite(Renderer & renderer, int traits, Image & image, unsigned frames, RefCounterPtr<Sprite> & out);
void CreateSprite(Renderer & renderer, int traits, Image & image, const RectT<int> & rect, RefCounterPtr<Sprite> & out);
void CreateSprite(Renderer & renderer, int traits, const std::string & path, RefCounterPtr<Sprite> & out);
void CreateSprite(Renderer & renderer, int traits, const std::string & path, unsigned frames,
                  RefCounterPtr<Sprite> & out);
void CreateSprite(Renderer & renderer, int traits, const std::string & path, const RectT<int> & rect,
                  RefCounterPtr<Sprite> & out);

} // namespace zyn
