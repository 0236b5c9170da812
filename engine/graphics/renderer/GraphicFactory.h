#pragma once

#include "engine/runtime/Point.h"
#include "engine/runtime/Rect.h"
#include "engine/runtime/RefCounter.h"

namespace zyn {

class Image;
class PrimitiveRenderer;
class Texture;
class TextureRenderTarget;
enum class e_PixelType : int;

// Creates the back end's device objects. Every creation writes its out pointer (releasing
// what it held); failures are exceptions.
class GraphicFactory {
public:
    virtual ~GraphicFactory() = default;

    virtual void CreatePrimitiveRenderer(unsigned vertexCount, unsigned vertexSize, unsigned vertexFormat,
                                         RefCounterPtr<PrimitiveRenderer> & out) = 0;
    // The largest texture side the device accepts.
    virtual unsigned GetMaxTextureSize() = 0;
    // Width and height of the window's current video mode.
    virtual PointT<int> GetWindowSize() = 0;
    // A texture of one rectangle of the image.
    virtual void CreateTexture(int traits, Image & image, const RectT<int> & rect, RefCounterPtr<Texture> & out) = 0;
    // A texture of the whole image as a strip of frameCount animation frames.
    virtual void CreateTexture(int traits, Image & image, unsigned frameCount, RefCounterPtr<Texture> & out) = 0;
    // An empty texture.
    virtual void CreateTexture(int traits, const PointT<int> & size, e_PixelType type,
                               RefCounterPtr<Texture> & out) = 0;
    // keep becomes texture trait 8 when the target creates its texture.
    virtual void CreateTextureRenderTarget(bool keep, const PointT<int> & size,
                                           RefCounterPtr<TextureRenderTarget> & out) = 0;
};

} // namespace zyn
