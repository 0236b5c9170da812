#pragma once

#include "engine/graphics/pictures/PixelType.h"
#include "engine/runtime/Color.h"
#include "engine/runtime/Point.h"
#include "engine/runtime/Rect.h"
#include "engine/runtime/RefCounter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zyn {

// A pixel buffer in system memory. Uncompressed images hold their rows top to bottom,
// tightly packed; compressed ones hold whatever block data their creator sized them for.
class Image : public virtual RefCounter {
public:
    Image() = default;
    Image(int width, int height, e_PixelType type);
    Image(int width, int height, e_PixelType type, std::size_t size);
    // Copies share the decompressed copy.
    Image(const Image & other) = default;
    Image & operator=(const Image & other) = default;

    // Negative sizes are stored as 0; existing bytes are kept, new ones are 0.
    void Realloc(int width, int height, e_PixelType type);
    void Realloc(int width, int height, e_PixelType type, std::size_t size);

    void SetImageName(const std::string & name) { m_Name = name; }
    const std::string & GetImageName() const { return m_Name; }
    // Where the picture was read from, so that a message about it can name its folder too.
    void SetImagePath(const std::string & path) { m_Path = path; }
    // The path it was read from; its name when it was not read from a file.
    const std::string & GetImagePath() const { return m_Path.empty() ? m_Name : m_Path; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    e_PixelType GetPixelType() const { return m_PixelType; }
    PointT<int> GetSize() const { return PointT<int>(m_Width, m_Height); }
    RectT<int> GetRect() const { return RectT<int>(0, 0, m_Width, m_Height); }

    static int GetPixelSize(e_PixelType type);
    static int GetPixelBlockWidth(e_PixelType type);
    static int GetPixelBlockHeight(e_PixelType type);
    static int GetPixelBlockSize(e_PixelType type);
    static bool IsCompressedPixelType(e_PixelType type);
    int GetPixelSize() const { return GetPixelSize(m_PixelType); }
    int GetPixelBlockWidth() const { return GetPixelBlockWidth(m_PixelType); }
    int GetPixelBlockHeight() const { return GetPixelBlockHeight(m_PixelType); }
    int GetPixelBlockSize() const { return GetPixelBlockSize(m_PixelType); }
    bool IsCompressedPixelType() const { return IsCompressedPixelType(m_PixelType); }
    int GetPitch() const { return m_Width * GetPixelSize(); }

    // Null when the buffer is empty. The point forms answer null, too, for a point whose
    // pixel or block lies outside the buffer.
    std::uint8_t * GetPixels();
    const std::uint8_t * GetPixels() const;
    std::uint8_t * GetPixels(const PointT<int> & p);
    const std::uint8_t * GetPixels(const PointT<int> & p) const;
    std::uint8_t * GetPixelBlock(const PointT<int> & block);
    const std::uint8_t * GetPixelBlock(const PointT<int> & block) const;
    std::size_t GetPixelsBufferSize() const { return m_Pixels.size(); }

    // Color::NoColor for an empty buffer or a point outside the image.
    Color GetPixelColor(const PointT<int> & p) const;
    // The smallest part of rect (clipped to the image) outside which every pixel's alpha is
    // at most threshold; only RGBA8 and LuminanceAlpha images are examined.
    RectT<int> FindNonEmptyPixels(const RectT<int> & rect, int threshold) const;

    void FillWithZeroes();
    // Every byte from the engine's random generator.
    void FillRandom();
    void FlipVertical();
    void FlipVertical(const RectT<int> & rect);
    // Swaps to the Direct3D byte order in place: red and blue of the 8-bit layouts, and
    // RGBA4 rotated to ARGB4.
    void ConvertRGBtoBGR(const RectT<int> & rect) const;
    // Copies sourceRect of source to target in this image. False, with nothing copied, for
    // a compressed or different type, a rectangle outside the source, or a target that
    // does not fit; an empty rectangle copies nothing and answers true.
    bool CopyPixels(const Image & source, const RectT<int> & sourceRect, const PointT<int> & target);

    // The same pixels in an uncompressed layout: RGBA8 for the DXT and PVRTC types,
    // Luminance for BW1, the image itself otherwise. Computed once and kept. Throws when
    // the buffer is too small for the blocks it must hold.
    void GetDecompressedImage(RefCounterPtr<Image> & out);
    void GetDecompressedImage(RefCounterPtr<Image> & out) const;

private:
    std::size_t BytesBefore(const PointT<int> & p) const;
    bool IsInside(const PointT<int> & p) const;

    int m_Width = 0;
    int m_Height = 0;
    e_PixelType m_PixelType = e_PixelType::RGBA8;
    std::vector<std::uint8_t> m_Pixels;
    std::string m_Name;
    std::string m_Path;
    mutable RefCounterPtr<Image> m_pDecompressed;
};

// A new image of rect's size and the source's type holding that part of the source; false
// (the new image left blank) when CopyPixels refuses the copy.
bool CreateSubImage(const Image & source, const RectT<int> & rect, RefCounterPtr<Image> & out);
// A new image of rect's size in type, converted from the source row by row; throws the
// not-implemented exception for pairs of layouts it cannot convert.
void ConvertPixelType(const Image & source, const RectT<int> & rect, e_PixelType type, RefCounterPtr<Image> & out);
// The name of a pixel type, empty for an unknown value.
std::string PixelTypeToString(e_PixelType type);
// Case-insensitive; leaves type alone and answers false for an unknown name.
bool StringToPixelType(const std::string & text, e_PixelType & type);

} // namespace zyn
