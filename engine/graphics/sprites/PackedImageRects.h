#pragma once

#include "engine/runtime/RefCounter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zyn {

// One rectangle of a packed picture: where it lies in the picture (x, y) and in its atlas
// image (left, top, right, bottom); its size is the same in both.
struct PackedImageRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    // Carried through the text form only.
    bool flag = true;

    bool operator==(const PackedImageRect & other) const
    {
        return x == other.x && y == other.y && left == other.left && top == other.top && right == other.right &&
               bottom == other.bottom && flag == other.flag;
    }
};

// A picture of a given size cut into rectangles spread over numbered atlas images, with the
// compact text form that packing tools write:
//   width height count (index rectCount (x y left right top bottom flag)...)...
class PackedImageRects : public virtual RefCounter {
public:
    // Atlas indices above this are refused by the text form: they would only grow the
    // atlas vector without bound.
    static constexpr unsigned c_MaxAtlasIndex = 4095;

    PackedImageRects(int width, int height);
    // Throws "Invalid PackedImageRects string." for a text it cannot read.
    explicit PackedImageRects(const std::string & text);

    void AddRect(unsigned atlasIndex, const PackedImageRect & rect);
    // The index must be below the atlas count.
    const std::vector<PackedImageRect> & GetRects(unsigned atlasIndex) const { return m_Atlases[atlasIndex]; }
    unsigned GetAtlasCount() const { return static_cast<unsigned>(m_Atlases.size()); }
    // False when no atlas holds a rectangle; otherwise the lowest atlas that holds one and
    // the highest atlas number present.
    bool GetAtlases(unsigned & first, unsigned & last) const;
    void GetRectsString(std::string & out) const;
    int GetImageWidth() const { return m_Width; }
    int GetImageHeight() const { return m_Height; }

private:
    void SetRectsByString(const std::string & text);

    std::vector<std::vector<PackedImageRect>> m_Atlases;
    std::int32_t m_Width = 0;
    std::int32_t m_Height = 0;
};

} // namespace zyn
