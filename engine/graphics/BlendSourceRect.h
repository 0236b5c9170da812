#pragma once

#include "engine/graphics/Rect.h"
#include "engine/graphics/Texture.h"
#include "engine/runtime/RefCounter.h"

namespace zyn {

// One textured rectangle of a multi-texture sprite, as cross-fades consume it: where it is
// drawn (whole pixels of the sprite), what part of which texture piece it shows.
struct BlendSourceRect {
    RectT<int> rect;
    RectT<float> textureCoords;
    RefCounterPtr<Texture> texture;
    unsigned piece = 0;
};

} // namespace zyn
