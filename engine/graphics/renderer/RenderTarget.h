#pragma once

#include "engine/runtime/Point.h"
#include "engine/runtime/RefCounter.h"

namespace zyn {

class Texture;
enum class e_PixelType : int;

// Where drawing goes: the window or a texture.
class RenderTarget : public virtual RefCounter {
public:
    virtual PointT<int> GetSize() const = 0;
};

// A target whose image ends up in a texture.
class TextureRenderTarget : public RenderTarget {
public:
    // True once a rendered frame was copied into the texture.
    virtual bool IsTextureReady() const = 0;
    virtual e_PixelType GetPixelType() const = 0;
    virtual Texture & GetTexture() = 0;
    // Added to texel coordinates when the texture is sampled.
    virtual float GetTexelOffset() const = 0;
};

} // namespace zyn
