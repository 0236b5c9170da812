#pragma once

#include "engine/graphics/Point.h"
#include "engine/graphics/Rect.h"
#include "engine/runtime/RefCounter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zyn {

class Image;
enum class e_PixelType : int;

// Texture traits: a bit set passed to every texture creation.
constexpr int c_TextureUseCompression = 1;
constexpr int c_TextureLeaveBlankAreas = 2;
constexpr int c_TextureWithOpaqueMask = 4;
// The texture keeps the source image of each sheet so its pixels can be read back.
constexpr int c_TextureKeepImages = 8;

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

// An image (or an empty area) uploaded to the device, cut into pieces that the device can
// hold. Back-end textures report their construction and destruction to their renderer.
class Texture : public virtual RefCounter {
public:
    int GetTraits() const { return m_Traits; }

    virtual unsigned GetPieceCount() const = 0;
    // Size of the piece's (trimmed) area inside its sheet.
    virtual PointT<int> GetPieceSize(unsigned piece) const = 0;
    // The rectangle the creator asked for, relative to the trimmed area's top-left corner.
    virtual RectT<int> GetPieceRect(unsigned piece) const = 0;
    // The source image's name.
    virtual std::string GetName() const = 0;
    virtual void GetMemoryInfo(TextureMemoryInfo & info) const = 0;
    virtual bool UpdatePiece(unsigned piece, const Image & source, const PointT<int> & position) = 0;
    // The empty area (0, 0, 0, 0) means the whole piece.
    virtual bool GetTextureImage(unsigned piece, RefCounterPtr<Image> & image, const RectT<int> & area) = 0;
    virtual bool GetPixelType(e_PixelType & type) const = 0;
    // Size of the piece's sheet (the device texture).
    virtual PointT<int> GetPieceTextureSize(unsigned piece) const = 0;

    int GetUserWidth() const { return GetPieceRect(0).GetWidth(); }
    int GetUserHeight() const { return GetPieceRect(0).GetHeight(); }

protected:
    explicit Texture(int traits) : m_Traits(traits) {}

private:
    int m_Traits;
};

} // namespace zyn
