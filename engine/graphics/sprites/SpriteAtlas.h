#pragma once

#include "engine/runtime/Rect.h"
#include "engine/runtime/RefCounter.h"

#include <string>
#include <vector>

namespace zyn {

class XmlNode;

// One named picture of an atlas: its pixels in the atlas image and the rectangle that the
// whole untrimmed picture would cover around them (which may reach outside the atlas).
struct AtlasSpriteDescriptor {
    std::string name;
    RectT<int> textureRect;
    RectT<int> untrimmedRect;
};

// The named sub-rectangles of an atlas image, from its "NAME_atlas.xml" description: every
// child element of the "TextureAtlas" node with the attributes n, x, y, w, h and, for trimmed
// pictures, oX, oY, oW, oH. Sorted by name (bytes, case-sensitive) for binary search.
class SpriteAtlas : public virtual RefCounter {
public:
    // A sprite with a negative size, or whose kept part lies outside the largest picture the
    // engine loads, is refused with an exception naming fileName (else the node) and the sprite.
    explicit SpriteAtlas(const XmlNode & atlasNode, const std::string & fileName = std::string());

    // False, with both outputs untouched, when no entry has that name.
    bool GetSpriteRects(const std::string & name, RectT<int> & textureRect, RectT<int> & untrimmedRect) const;
    const std::vector<AtlasSpriteDescriptor> & GetSprites() const { return m_Sprites; }

private:
    std::vector<AtlasSpriteDescriptor> m_Sprites;
};

} // namespace zyn
