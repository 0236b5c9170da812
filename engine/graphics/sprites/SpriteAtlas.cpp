/*
 * Reads an atlas description into sprite descriptors and answers lookups by name. Each child
 * node's attributes are read as 64-bit integers with defaults and checked by FindFault, which
 * throws on the first faulty sprite. The values are then narrowed into the texture and untrimmed
 * rectangles. The list is stable-sorted by name once, so GetSpriteRects can binary-search it.
 */
#include "engine/graphics/sprites/SpriteAtlas.h"

#include "engine/graphics/pictures/ImageFormatDecoder.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/XmlNode.h"
#include "engine/runtime/XmlValue.h"

#include <algorithm>
#include <climits>

namespace zyn {

namespace {

// Read and summed in 64 bits, so that no description can overflow the arithmetic; what is
// kept must fit the 32-bit rectangles.
long long ReadInt(const XmlNodeAttributes & attributes, const char * name, long long defaultValue)
{
    long long value = 0;
    bool missing = false;
    const std::string text = attributes.GetString(name, std::string(), &missing);
    // An attribute that is missing, or whose text FromXml cannot parse, yields defaultValue.
    return !missing && FromXml(text, value) ? value : defaultValue;
}

bool FitsInt(long long value)
{
    return value >= INT_MIN && value <= INT_MAX;
}

// The kept part lies inside the largest picture the decoders accept; the untrimmed
// rectangle may reach outside the picture but must be a rectangle.
const char * FindFault(long long x, long long y, long long w, long long h, long long left, long long top,
                       long long ow, long long oh)
{
    // The sizes are checked first, so the bounds tests below can treat w and h as extents.
    if (w < 0 || h < 0 || ow < 0 || oh < 0) {
        return "a negative size";
    }
    const long long side = impl::ImageFormatDecoder::c_MaxSide;
    // The sums are taken in 64 bits, so huge attribute values cannot wrap around and slip past the
    // bound.
    if (x < 0 || y < 0 || x + w > side || y + h > side) {
        return "a rectangle outside the atlas picture";
    }
    if (!FitsInt(left) || !FitsInt(top) || !FitsInt(left + ow) || !FitsInt(top + oh)) {
        return "an untrimmed rectangle out of range";
    }
    return nullptr;
}

bool NameLess(const AtlasSpriteDescriptor & a, const AtlasSpriteDescriptor & b)
{
    return a.name < b.name;
}

} // namespace

SpriteAtlas::SpriteAtlas(const XmlNode & atlasNode, const std::string & fileName)
{
    for (RefCounterPtr<XmlNode> child = atlasNode.GetFirstChild(); child; child = child->GetNextSibling()) {
        const XmlNodeAttributes attributes = child->Attributes();
        const long long x = ReadInt(attributes, "x", 0);
        const long long y = ReadInt(attributes, "y", 0);
        const long long w = ReadInt(attributes, "w", 0);
        const long long h = ReadInt(attributes, "h", 0);
        // oX and oY give where the kept part sits inside the untrimmed picture, so the untrimmed
        // corner lies that far before x and y; with x 10 and oX 4, left is 6.
        const long long left = x - ReadInt(attributes, "oX", 0);
        const long long top = y - ReadInt(attributes, "oY", 0);
        // Without oW or oH the untrimmed size equals the kept size, so an untrimmed sprite gets
        // two matching rectangles.
        const long long ow = ReadInt(attributes, "oW", w);
        const long long oh = ReadInt(attributes, "oH", h);
        AtlasSpriteDescriptor sprite;
        // A sprite without n gets an empty name, and an empty name sorts first.
        sprite.name = attributes.GetString("n", std::string());
        if (const char * fault = FindFault(x, y, w, h, left, top, ow, oh)) {
            ExceptionStream() << "Invalid sprite \"" << sprite.name << "\" in atlas \""
                              << (fileName.empty() ? atlasNode.GetPath() : fileName) << "\": " << fault << "."
                              << ExceptionStreamEnd;
        }
        // FindFault has already bounded every value here, so the int casts take them as they are.
        sprite.textureRect = RectT<int>(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + w),
                                        static_cast<int>(y + h));
        sprite.untrimmedRect = RectT<int>(static_cast<int>(left), static_cast<int>(top),
                                          static_cast<int>(left + ow), static_cast<int>(top + oh));
        m_Sprites.push_back(std::move(sprite));
    }
    // Because the sort is stable, sprites with the same name keep their document order, and
    // lower_bound returns the first of them.
    std::stable_sort(m_Sprites.begin(), m_Sprites.end(), NameLess);
}

bool SpriteAtlas::GetSpriteRects(const std::string & name, RectT<int> & textureRect, RectT<int> & untrimmedRect) const
{
    AtlasSpriteDescriptor key;
    key.name = name;
    const auto found = std::lower_bound(m_Sprites.begin(), m_Sprites.end(), key, NameLess);
    // lower_bound stops at the first name not less than the key, so the equality test is what
    // rejects a larger neighbour.
    if (found == m_Sprites.end() || found->name != name) {
        return false;
    }
    textureRect = found->textureRect;
    untrimmedRect = found->untrimmedRect;
    return true;
}

} // namespace zyn
