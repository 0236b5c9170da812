#pragma once

#include "engine/graphics/pictures/Image.h"
#include "engine/runtime/Rect.h"
#include "engine/runtime/RefCounter.h"

namespace zyn {

class Sprite;

// How a tiled sprite gets the size of its picture and one sprite per tile.
class ImageTilesLoader : public virtual RefCounter {
public:
    virtual int GetImageWidth() const = 0;
    virtual int GetImageHeight() const = 0;
    virtual void CreateTileSprite(const RectT<int> & area, int traits, RefCounterPtr<Sprite> & out) const = 0;
    // May be null.
    virtual RefCounterPtr<Image> GetSourceImage() = 0;
};

} // namespace zyn
