#pragma once

#include "engine/graphics/drawables/CapableGraphic.h"
#include "engine/runtime/Rect.h"
#include "engine/runtime/RefCounter.h"

namespace zyn {

class ImageMask;

// A sprite-like drawable: a frame of pixels with a clip rectangle and a hit mask.
class SpriteBase : public CapableGraphic {
public:
    // Size of the current frame in pixels.
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // The part of the frame that is drawn, in frame pixels.
    virtual void SetClipRect(const RectT<int> & rect) = 0;
    virtual const RectT<int> & GetClipRect() const = 0;
    // The hit mask of the current frame; false when there is none.
    virtual bool GetOpaqueMask(RefCounterPtr<ImageMask> & mask) const = 0;
};

} // namespace zyn
