#pragma once

#include "engine/graphics/pictures/Image.h"
#include "engine/runtime/Point.h"
#include "engine/runtime/Rect.h"
#include "engine/runtime/RefCounter.h"

#include <vector>

namespace zyn {

// One device texture: the image it is uploaded from (null for an empty texture) and the
// area of that image; the area's size is the device texture's size.
struct TextureSheet {
    RefCounterPtr<Image> image;
    RectT<int> area;
};

// One drawable area: its sheet, its area inside the sheet (always from (0, 0)), and the
// requested frame relative to that area's top-left corner (left and top are 0 or negative).
struct TexturePiece {
    unsigned sheet = 0;
    RectT<int> area;
    RectT<int> frameRect;
};

// What a back end allows.
struct TextureLayoutCaps {
    int maxTextureSize = 0;
    bool anySize = false;
    int traits = 0;
};

// The sheet area for an image area: powers of two when the back end needs them, then
// multiples of 4 (compression) or 2.
RectT<int> GetSheetRect(const RectT<int> & area, const TextureLayoutCaps & caps);

void LayoutEmptyTexture(const PointT<int> & size, const TextureLayoutCaps & caps, std::vector<TextureSheet> & sheets,
                        std::vector<TexturePiece> & pieces);
// The image must be held through a RefCounterPtr: the sheets keep counted references to it.
// One rectangle of an image, trimmed to its visible pixels unless the traits leave blank
// areas. When the sheet would reach beyond the image, a copy of the sheet's size is made;
// a compressed image cannot be copied and throws instead.
void LayoutImageRect(Image & image, const RectT<int> & rect, const TextureLayoutCaps & caps,
                     std::vector<TextureSheet> & sheets, std::vector<TexturePiece> & pieces);
// Whether a picture of the width holds frameCount frames side by side, each at least a pixel
// wide. A count of 0 counts as 1.
bool FramesFitWidth(int width, unsigned frameCount);
// An image holding frameCount frames side by side, one sheet per frame (a narrower extra
// piece takes the remainder of a width that is not a multiple). A count of 0 counts as 1.
void LayoutImageFrames(Image & image, unsigned frameCount, const TextureLayoutCaps & caps,
                       std::vector<TextureSheet> & sheets, std::vector<TexturePiece> & pieces);

} // namespace zyn
