#pragma once

#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/pictures/PixelType.h"
#include "engine/graphics/textures/TextureMask.h"
#include "engine/graphics/textures/TextureTraits.h"
#include "engine/runtime/Point.h"
#include "engine/runtime/Rect.h"
#include "engine/runtime/RefCounter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zyn {

// What a texture takes of the device, for the renderer's memory accounting.
struct TextureMemoryInfo {
    // Device bytes of all the texture's surfaces.
    std::int32_t memoryBytes = 0;
    // Device bytes per texel; 0 for compressed formats.
    std::int32_t texelSize = 0;
    bool compressed = false;
    // Device size of each piece's surface, in piece order.
    std::vector<PointT<int>> textureSizes;
    // Bytes per pixel of the source image's pixel type.
    std::int32_t imagePixelSize = 0;
};

// An image (or an empty area) on the graphics device, cut into sheets (device textures)
// and pieces (drawable areas). The back ends implement the queries.
class Texture : public virtual RefCounter {
public:
    virtual unsigned GetPieceCount() const = 0;
    // The trimmed size of the piece's area inside its sheet.
    virtual PointT<int> GetPieceSize(unsigned piece) const = 0;
    // The requested frame relative to the trimmed area: full frame size, left and top 0 or negative.
    virtual RectT<int> GetPieceRect(unsigned piece) const = 0;
    virtual std::string GetName() const = 0;
    virtual void GetMemoryInfo(TextureMemoryInfo & info) const = 0;
    virtual bool UpdatePiece(unsigned piece, const Image & source, const PointT<int> & position) = 0;
    // The empty rectangle (0, 0, 0, 0) reads the whole piece.
    virtual bool GetTextureImage(unsigned piece, RefCounterPtr<Image> & out, const RectT<int> & area) = 0;
    virtual bool GetPixelType(e_PixelType & type) const = 0;
    // The size of the piece's sheet.
    virtual PointT<int> GetPieceTextureSize(unsigned piece) const = 0;

    int GetTraits() const { return m_Traits; }
    // Null unless the traits asked for an opaque mask.
    TextureMask * GetOpaqueMask() const { return m_pOpaqueMask.Get(); }
    // Gives a texture made without a mask the one a later user asks for; the traits gain
    // WithOpaqueMask.
    void SetOpaqueMask(TextureMask & mask);

    // Counts the releases that left any texture with a single reference. A cache holds one
    // reference to each of its textures, so while this stands still none of them can have
    // lost its last user, and a cache may skip its sweep.
    static unsigned GetSingleHolderCount() { return s_SingleHolderCount; }
    int Release() const override;
    int GetUserWidth() const { return GetPieceRect(0).GetWidth(); }
    int GetUserHeight() const { return GetPieceRect(0).GetHeight(); }

    // From frame pixels of a piece to texture coordinates of its sheet.
    void ConvertCoordinates(unsigned piece, const RectT<float> & in, RectT<float> & out) const;
    void ConvertCoordinates(unsigned piece, const PointT<float> & in, PointT<float> & out) const;

protected:
    // An empty texture keeps only the keep-images trait and has no mask.
    Texture(int traits, const PointT<int> & size, e_PixelType type);
    Texture(int traits, Image & image, unsigned frameCount);
    Texture(int traits, Image & image, const RectT<int> & rect);

private:
    int m_Traits = 0;
    RefCounterPtr<TextureMask> m_pOpaqueMask;
    static unsigned s_SingleHolderCount;
};

} // namespace zyn
