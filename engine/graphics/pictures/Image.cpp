/*
 * Holds an image's pixel bytes with its width, height and pixel type; sizes and block shapes come
 * from a table indexed by the pixel type's enum value. Accessors answer pointers to pixels or
 * compressed blocks, or null when a position falls outside the image or the buffer. Compressed
 * data (DXT through squish, PVRTC through PvrtcDecompressor, BW1 bit rows) is checked and
 * decompressed on demand into an RGBA8 or Luminance copy, cached in m_pDecompressed until Realloc
 * drops it. Further helpers trim transparent borders, flip rows, reorder channels, copy
 * rectangles, convert pixel types and translate pixel type names.
 */
#include "engine/graphics/pictures/Image.h"

#include "engine/graphics/pictures/PvrtcDecompressor.h"
#include "engine/runtime/CharConv.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/Random.h"

#include <squish.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace zyn {

namespace {

// pixelSize is 0 for block-compressed types; blockSize is the byte count of one blockWidth by
// blockHeight block.
struct PixelTypeInfo {
    const char * name;
    int pixelSize;
    int blockWidth;
    int blockHeight;
    int blockSize;
};

// The order follows the enum: InfoOf indexes by enum value and StringToPixelType turns an index
// back into a type. Compressed types form the range from DXT1 to BW1.
constexpr std::array<PixelTypeInfo, 15> c_PixelTypes = {{
    {"RGBA8", 4, 1, 1, 4},
    {"RGBX8", 4, 1, 1, 4},
    {"RGBA4", 2, 1, 1, 2},
    {"RGB8", 3, 1, 1, 3},
    {"RGB565", 2, 1, 1, 2},
    {"LuminanceAlpha", 2, 1, 1, 2},
    {"Luminance", 1, 1, 1, 1},
    {"DXT1", 0, 4, 4, 8},
    {"DXT3", 0, 4, 4, 16},
    {"DXT5", 0, 4, 4, 16},
    {"PVR2_RGB", 0, 8, 4, 8},
    {"PVR2_RGBA", 0, 8, 4, 8},
    {"PVR4_RGB", 0, 4, 4, 8},
    {"PVR4_RGBA", 0, 4, 4, 8},
    {"BW1", 0, 8, 1, 1},
}};

// What a type outside the table answers: no name, no bytes, blocks of one pixel.
constexpr PixelTypeInfo c_UnknownPixelType = {"", 0, 1, 1, 0};

// Values outside the table, negative ones included, get the unknown record instead of reading past
// the array.
const PixelTypeInfo & InfoOf(e_PixelType type)
{
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(c_PixelTypes.size())) {
        return c_UnknownPixelType;
    }
    return c_PixelTypes[index];
}

// Little-endian: byte 0 is the low byte.
std::uint16_t ReadU16(const std::uint8_t * p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint8_t Average(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    // The sum is at most 765 as an int, so it cannot overflow before dividing; (10, 20, 31) gives
    // 20.
    return static_cast<std::uint8_t>((r + g + b) / 3);
}

bool IsInsideRect(const RectT<int> & inner, const RectT<int> & outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The part of rect inside the image; empty rectangles come back as they are.
RectT<int> ClipToImage(const RectT<int> & rect, const Image & image)
{
    RectT<int> clipped;
    rect.Intersect(image.GetRect(), clipped);
    return clipped;
}

std::size_t BlockCount(int size, int blockSize)
{
    // Rounds up so partial blocks count: a side of 10 in blocks of 4 needs 3.
    return (static_cast<std::size_t>(size) + blockSize - 1) / blockSize;
}

// Blocks (or bytes, for BW1) the decompression of an image of this size reads.
std::size_t RequiredCompressedSize(const Image & image)
{
    const e_PixelType type = image.GetPixelType();
    if (type == e_PixelType::PVR2_RGB || type == e_PixelType::PVR2_RGBA) {
        return impl::PvrtcDecompressor::GetDataSize(image.GetWidth(), image.GetHeight(), true);
    }
    if (type == e_PixelType::PVR4_RGB || type == e_PixelType::PVR4_RGBA) {
        return impl::PvrtcDecompressor::GetDataSize(image.GetWidth(), image.GetHeight(), false);
    }
    // For DXT1 at 10x6 this is 3 * 2 * 8 = 48 bytes; BW1, with one-byte blocks of 8x1 pixels,
    // needs 2 bytes per row at width 10.
    return BlockCount(image.GetWidth(), image.GetPixelBlockWidth()) *
           BlockCount(image.GetHeight(), image.GetPixelBlockHeight()) * image.GetPixelBlockSize();
}

[[noreturn]] void ThrowCorruptCompressed(const Image & image, const std::string & reason)
{
    ExceptionStream() << "Cannot decompress image \"" << image.GetImagePath() << "\" ("
                      << PixelTypeToString(image.GetPixelType()) << ", " << image.GetWidth() << "x"
                      << image.GetHeight() << "): " << reason << "." << ExceptionStreamEnd;
}

// PVRTC needs sides that are powers of two; every compressed type needs a buffer at least as large
// as its blocks, so Decompress never reads past the data.
void CheckCompressedData(const Image & image)
{
    const e_PixelType type = image.GetPixelType();
    const bool pvrtc = type >= e_PixelType::PVR2_RGB && type <= e_PixelType::PVR4_RGBA;
    if (pvrtc && !impl::PvrtcDecompressor::IsValidSize(image.GetWidth(), image.GetHeight())) {
        ThrowCorruptCompressed(image, "sides are not powers of two");
    }
    const std::size_t required = RequiredCompressedSize(image);
    if (image.GetPixelsBufferSize() < required) {
        ThrowCorruptCompressed(image, "it holds " + std::to_string(image.GetPixelsBufferSize()) + " bytes, " +
                                          std::to_string(required) + " needed");
    }
}

int SquishFlags(e_PixelType type)
{
    switch (type) {
    case e_PixelType::DXT1:
        return squish::kDxt1;
    case e_PixelType::DXT3:
        return squish::kDxt3;
    default:
        return squish::kDxt5;
    }
}

// Each row starts on a whole byte and the most significant bit is the leftmost pixel; a set bit
// becomes 255 and a clear bit 0 in the Luminance target.
void DecompressBW1(const Image & source, Image & target)
{
    const std::size_t rowBytes = BlockCount(source.GetWidth(), 8);
    const std::uint8_t * in = source.GetPixels();
    std::uint8_t * out = target.GetPixels();
    for (int y = 0; y < source.GetHeight(); ++y) {
        const std::uint8_t * row = in + rowBytes * y;
        for (int x = 0; x < source.GetWidth(); ++x) {
            *out++ = (row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
        }
    }
}

// Fills target (already sized) from a compressed source whose data has been checked.
void Decompress(const Image & source, Image & target)
{
    const e_PixelType type = source.GetPixelType();
    const int width = source.GetWidth();
    const int height = source.GetHeight();
    // The default case covers BW1, the only other compressed type reaching here.
    switch (type) {
    case e_PixelType::DXT1:
    case e_PixelType::DXT3:
    case e_PixelType::DXT5:
        squish::DecompressImage(target.GetPixels(), width, height, source.GetPixels(), SquishFlags(type));
        return;
    case e_PixelType::PVR2_RGB:
    case e_PixelType::PVR2_RGBA:
    case e_PixelType::PVR4_RGB:
    case e_PixelType::PVR4_RGBA: {
        const bool twoBpp = type == e_PixelType::PVR2_RGB || type == e_PixelType::PVR2_RGBA;
        impl::PvrtcDecompressor::Decompress(source.GetPixels(), width, height, twoBpp, target.GetPixels());
        return;
    }
    default:
        DecompressBW1(source, target);
        return;
    }
}

} // namespace

Image::Image(int width, int height, e_PixelType type)
{
    Realloc(width, height, type);
}

Image::Image(int width, int height, e_PixelType type, std::size_t size)
{
    Realloc(width, height, type, size);
}

void Image::Realloc(int width, int height, e_PixelType type)
{
    // Negative sides count as 0; compressed types have pixel size 0 and so get an empty buffer,
    // their data size going through the other overload.
    const std::size_t w = static_cast<std::size_t>(std::max(0, width));
    const std::size_t h = static_cast<std::size_t>(std::max(0, height));
    Realloc(width, height, type, w * h * GetPixelSize(type));
}

void Image::Realloc(int width, int height, e_PixelType type, std::size_t size)
{
    m_Width = std::max(0, width);
    m_Height = std::max(0, height);
    m_PixelType = type;
    // resize keeps the existing bytes up to the new size and zeroes only the added ones.
    m_Pixels.resize(size, 0);
    // New contents: a copy decompressed from the old ones would be stale.
    m_pDecompressed.Reset();
}

int Image::GetPixelSize(e_PixelType type)
{
    return InfoOf(type).pixelSize;
}

int Image::GetPixelBlockWidth(e_PixelType type)
{
    return InfoOf(type).blockWidth;
}

int Image::GetPixelBlockHeight(e_PixelType type)
{
    return InfoOf(type).blockHeight;
}

int Image::GetPixelBlockSize(e_PixelType type)
{
    return InfoOf(type).blockSize;
}

bool Image::IsCompressedPixelType(e_PixelType type)
{
    return type >= e_PixelType::DXT1 && type <= e_PixelType::BW1;
}

std::uint8_t * Image::GetPixels()
{
    return m_Pixels.empty() ? nullptr : m_Pixels.data();
}

const std::uint8_t * Image::GetPixels() const
{
    return m_Pixels.empty() ? nullptr : m_Pixels.data();
}

bool Image::IsInside(const PointT<int> & p) const
{
    return p.x >= 0 && p.y >= 0 && p.x < m_Width && p.y < m_Height;
}

std::size_t Image::BytesBefore(const PointT<int> & p) const
{
    // Row-major offset with no padding between rows; for compressed types the pixel size is 0, so
    // every point gives offset 0.
    return static_cast<std::size_t>(GetPixelSize()) * (static_cast<std::size_t>(p.y) * m_Width + p.x);
}

std::uint8_t * Image::GetPixels(const PointT<int> & p)
{
    return const_cast<std::uint8_t *>(static_cast<const Image &>(*this).GetPixels(p));
}

const std::uint8_t * Image::GetPixels(const PointT<int> & p) const
{
    // Besides the bounds, the offset must fall inside the buffer, which may be shorter than width
    // times height pixels.
    if (!IsInside(p) || BytesBefore(p) >= m_Pixels.size()) {
        return nullptr;
    }
    return m_Pixels.data() + BytesBefore(p);
}

std::uint8_t * Image::GetPixelBlock(const PointT<int> & block)
{
    return const_cast<std::uint8_t *>(static_cast<const Image &>(*this).GetPixelBlock(block));
}

const std::uint8_t * Image::GetPixelBlock(const PointT<int> & block) const
{
    const std::size_t blocksPerRow = BlockCount(m_Width, GetPixelBlockWidth());
    // The row index is not checked against the height; the buffer-size check below limits it.
    if (block.x < 0 || block.y < 0 || static_cast<std::size_t>(block.x) >= blocksPerRow) {
        return nullptr;
    }
    const std::size_t offset = GetPixelBlockSize() * (static_cast<std::size_t>(block.y) * blocksPerRow + block.x);
    if (offset >= m_Pixels.size()) {
        return nullptr;
    }
    return m_Pixels.data() + offset;
}

Color Image::GetPixelColor(const PointT<int> & p) const
{
    const std::uint8_t * pixel = GetPixels(p);
    // Compressed pixels are not decoded here: inside an image with data the answer is black,
    // otherwise NoColor.
    if (IsCompressedPixelType()) {
        return m_Pixels.empty() || !IsInside(p) ? Color::NoColor() : Color::Black();
    }
    if (!pixel) {
        return Color::NoColor();
    }
    switch (m_PixelType) {
    case e_PixelType::RGBA8:
        return Color(pixel[0], pixel[1], pixel[2], pixel[3]);
    case e_PixelType::RGBX8:
    case e_PixelType::RGB8:
        return Color(pixel[0], pixel[1], pixel[2], 255);
    case e_PixelType::RGBA4: {
        // Each four-bit field scaled to the full byte range (0xF -> 0xFF).
        const std::uint16_t v = ReadU16(pixel);
        // Each four-bit field is multiplied by 17, so 0xF0A5 gives red 255, green 0, blue 170,
        // alpha 85.
        return Color(((v >> 12) & 0xF) * 17, ((v >> 8) & 0xF) * 17, ((v >> 4) & 0xF) * 17, (v & 0xF) * 17);
    }
    case e_PixelType::RGB565: {
        const std::uint16_t v = ReadU16(pixel);
        // Fields are scaled by shifting, so full fields reach 248, 252 and 248 rather than 255.
        return Color(((v >> 11) & 0x1F) * 8, ((v >> 5) & 0x3F) * 4, (v & 0x1F) * 8, 255);
    }
    case e_PixelType::LuminanceAlpha:
        return Color(pixel[0], pixel[0], pixel[0], pixel[1]);
    case e_PixelType::Luminance:
        return Color(pixel[0], pixel[0], pixel[0], 255);
    default:
        return Color::NoColor();
    }
}

// Shrinks rect, clipped to the image, by removing border rows and then columns whose alpha is at
// most threshold. Types without an alpha byte in the last place get rect back unchanged, and when
// nothing is left the answer is the 1x1 rectangle at rect's top-left corner.
RectT<int> Image::FindNonEmptyPixels(const RectT<int> & rect, int threshold) const
{
    if (m_PixelType != e_PixelType::RGBA8 && m_PixelType != e_PixelType::LuminanceAlpha) {
        return rect;
    }
    const int alphaOffset = GetPixelSize() - 1;
    auto isEmpty = [&](int x, int y) { return GetPixels(PointT<int>(x, y))[alphaOffset] <= threshold; };
    auto isRowEmpty = [&](int y, int left, int right) {
        for (int x = left; x < right; ++x) {
            if (!isEmpty(x, y)) {
                return false;
            }
        }
        return true;
    };
    auto isColumnEmpty = [&](int x, int top, int bottom) {
        for (int y = top; y < bottom; ++y) {
            if (!isEmpty(x, y)) {
                return false;
            }
        }
        return true;
    };

    RectT<int> r = ClipToImage(rect, *this);
    if (!r.IsEmpty() && !m_Pixels.empty()) {
        // Rows are trimmed before columns, so column tests only look at the rows that remain.
        while (r.top < r.bottom && isRowEmpty(r.top, r.left, r.right)) {
            ++r.top;
        }
        while (r.bottom > r.top && isRowEmpty(r.bottom - 1, r.left, r.right)) {
            --r.bottom;
        }
        while (r.left < r.right && isColumnEmpty(r.left, r.top, r.bottom)) {
            ++r.left;
        }
        while (r.right > r.left && isColumnEmpty(r.right - 1, r.top, r.bottom)) {
            --r.right;
        }
    }
    if (r.IsEmpty() || m_Pixels.empty()) {
        return RectT<int>(rect.left, rect.top, rect.left + 1, rect.top + 1);
    }
    return r;
}

void Image::FillWithZeroes()
{
    std::fill(m_Pixels.begin(), m_Pixels.end(), 0);
}

void Image::FillRandom()
{
    for (std::uint8_t & byte : m_Pixels) {
        // One random byte per buffer byte, including any padding in compressed data.
        byte = static_cast<std::uint8_t>(Random::Next() & 0xFF);
    }
}

void Image::FlipVertical()
{
    FlipVertical(GetRect());
}

void Image::FlipVertical(const RectT<int> & rect)
{
    // Rows within the clipped rectangle are swapped pairwise; an odd middle row stays in place.
    const RectT<int> r = ClipToImage(rect, *this);
    const std::size_t sliceBytes = static_cast<std::size_t>(r.GetWidth()) * GetPixelSize();
    if (r.IsEmpty() || sliceBytes == 0 || m_Pixels.empty()) {
        return;
    }
    // Compressed types have pixel size 0, so sliceBytes is 0 and the early return above skips
    // them.
    for (int i = 0; i < r.GetHeight() / 2; ++i) {
        std::uint8_t * upper = GetPixels(PointT<int>(r.left, r.top + i));
        std::uint8_t * lower = GetPixels(PointT<int>(r.left, r.bottom - 1 - i));
        std::swap_ranges(upper, upper + sliceBytes, lower);
    }
}

void Image::ConvertRGBtoBGR(const RectT<int> & rect) const
{
    const RectT<int> r = ClipToImage(rect, *this);
    if (r.IsEmpty() || m_Pixels.empty()) {
        return;
    }
    // The pixel bytes are not part of the image's logical constness here: the caller
    // converts a buffer it is about to hand to the device.
    auto & pixels = const_cast<std::vector<std::uint8_t> &>(m_Pixels);
    const int size = GetPixelSize();
    for (int y = r.top; y < r.bottom; ++y) {
        std::uint8_t * p = pixels.data() + BytesBefore(PointT<int>(r.left, y));
        for (int x = r.left; x < r.right; ++x, p += size) {
            // Three- and four-byte types swap bytes 0 and 2; RGBA4 rotates its fields right by
            // one, so 0x1234 becomes 0x4123. Any other type returns at the first pixel and is left
            // unchanged.
            switch (m_PixelType) {
            case e_PixelType::RGBA8:
            case e_PixelType::RGBX8:
            case e_PixelType::RGB8:
                std::swap(p[0], p[2]);
                break;
            case e_PixelType::RGBA4: {
                const std::uint16_t v = ReadU16(p);
                const std::uint16_t rotated = static_cast<std::uint16_t>((v >> 4) | ((v & 0xF) << 12));
                p[0] = static_cast<std::uint8_t>(rotated & 0xFF);
                p[1] = static_cast<std::uint8_t>(rotated >> 8);
                break;
            }
            default:
                return;
            }
        }
    }
}

// A width or height of 0 succeeds with nothing copied; negative sizes, a source rectangle leaving
// the source image or a target area leaving this image fail before any byte is written.
bool Image::CopyPixels(const Image & source, const RectT<int> & sourceRect, const PointT<int> & target)
{
    if (IsCompressedPixelType() || source.GetPixelType() != m_PixelType) {
        return false;
    }
    const int width = sourceRect.GetWidth();
    const int height = sourceRect.GetHeight();
    if (width < 0 || height < 0) {
        return false;
    }
    if (width == 0 || height == 0) {
        return true;
    }
    if (target.x < 0 || target.y < 0 || !IsInsideRect(sourceRect, source.GetRect())) {
        return false;
    }
    // The sums are done in long long so large targets cannot overflow int.
    if (static_cast<long long>(target.x) + width > m_Width || static_cast<long long>(target.y) + height > m_Height) {
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * GetPixelSize();
    for (int i = 0; i < height; ++i) {
        const std::uint8_t * from = source.GetPixels(PointT<int>(sourceRect.left, sourceRect.top + i));
        std::uint8_t * to = GetPixels(PointT<int>(target.x, target.y + i));
        // Row by row with memmove, because source and target may be the same image.
        std::memmove(to, from, rowBytes);
    }
    return true;
}

void Image::GetDecompressedImage(RefCounterPtr<Image> & out)
{
    static_cast<const Image &>(*this).GetDecompressedImage(out);
}

void Image::GetDecompressedImage(RefCounterPtr<Image> & out) const
{
    // A cached copy is returned first; Realloc clears it whenever the contents change.
    if (m_pDecompressed) {
        out = m_pDecompressed;
        return;
    }
    // An uncompressed image is its own decompressed form.
    if (!IsCompressedPixelType()) {
        out = const_cast<Image *>(this);
        return;
    }
    // Throws with the image path, type and size when the data cannot be decompressed.
    CheckCompressedData(*this);
    const e_PixelType plainType = m_PixelType == e_PixelType::BW1 ? e_PixelType::Luminance : e_PixelType::RGBA8;
    RefCounterPtr<Image> plain(new Image(m_Width, m_Height, plainType));
    plain->SetImageName(m_Name);
    plain->SetImagePath(m_Path);
    // A zero-sized image has no target buffer, so decompression is skipped.
    if (plain->GetPixelsBufferSize() > 0) {
        Decompress(*this, *plain);
    }
    m_pDecompressed = plain;
    out = plain;
}

bool CreateSubImage(const Image & source, const RectT<int> & rect, RefCounterPtr<Image> & out)
{
    // out receives the new image even when the copy fails; the result reports the failure.
    out = new Image(rect.GetWidth(), rect.GetHeight(), source.GetPixelType());
    return out->CopyPixels(source, rect, PointT<int>(0, 0));
}

namespace {

// One converter per source layout: reads a pixel as red, green, blue, alpha.
Color ReadConvertible(const std::uint8_t * p, e_PixelType type)
{
    // Sources other than RGBA8 are read as three bytes with alpha 255.
    if (type == e_PixelType::RGBA8) {
        return Color(p[0], p[1], p[2], p[3]);
    }
    return Color(p[0], p[1], p[2], 255);
}

// RGBA8 and RGB8 copy the first four or three bytes of the Color; the luminance types store the
// integer average of red, green and blue, and LuminanceAlpha also keeps alpha.
void WriteConverted(const Color & c, e_PixelType type, std::uint8_t * out)
{
    switch (type) {
    case e_PixelType::RGBA8:
        std::memcpy(out, &c, 4);
        return;
    case e_PixelType::RGB8:
        std::memcpy(out, &c, 3);
        return;
    case e_PixelType::LuminanceAlpha:
        out[0] = Average(c.r, c.g, c.b);
        out[1] = c.a;
        return;
    default:
        out[0] = Average(c.r, c.g, c.b);
        return;
    }
}

// Any supported source can become RGBA8 or a luminance type; RGB8 can only be produced from RGB8.
bool CanConvert(e_PixelType from, e_PixelType to)
{
    switch (to) {
    case e_PixelType::RGBA8:
    case e_PixelType::LuminanceAlpha:
    case e_PixelType::Luminance:
        return true;
    case e_PixelType::RGB8:
        return from == e_PixelType::RGB8;
    default:
        return false;
    }
}

} // namespace

// Only RGBA8 and RGB8 sources are handled; other combinations throw a not-implemented exception.
// The result has rect's size, and an empty rect gives an empty image.
void ConvertPixelType(const Image & source, const RectT<int> & rect, e_PixelType type, RefCounterPtr<Image> & out)
{
    const e_PixelType from = source.GetPixelType();
    if (from != e_PixelType::RGBA8 && from != e_PixelType::RGB8) {
        Exception::ThrowNotImplementedException("ConvertPixelType");
    }
    if (!CanConvert(from, type)) {
        Exception::ThrowNotImplementedException("ConvertRGBA8");
    }
    // An empty rectangle skips the inside test, since it reads no pixels.
    if (rect.GetWidth() < 0 || rect.GetHeight() < 0 ||
        (!rect.IsEmpty() && !IsInsideRect(rect, source.GetRect()))) {
        ExceptionStream() << "Cannot convert image \"" << source.GetImagePath() << "\": the rectangle ("
                          << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom
                          << ") lies outside the image." << ExceptionStreamEnd;
    }
    RefCounterPtr<Image> converted(new Image(rect.GetWidth(), rect.GetHeight(), type));
    const int inSize = source.GetPixelSize();
    const int outSize = converted->GetPixelSize();
    for (int y = 0; y < converted->GetHeight(); ++y) {
        const std::uint8_t * in = source.GetPixels(PointT<int>(rect.left, rect.top + y));
        std::uint8_t * o = converted->GetPixels(PointT<int>(0, y));
        for (int x = 0; x < converted->GetWidth(); ++x, in += inSize, o += outSize) {
            WriteConverted(ReadConvertible(in, from), type, o);
        }
    }
    out = converted;
}

std::string PixelTypeToString(e_PixelType type)
{
    // Types outside the table answer the unknown record's name.
    return InfoOf(type).name;
}

bool StringToPixelType(const std::string & text, e_PixelType & type)
{
    // The comparison ignores case, so "dxt1" finds DXT1; on no match type is left as it was.
    const std::string upper = CharConv::ToUpper(text);
    for (std::size_t i = 0; i < c_PixelTypes.size(); ++i) {
        if (upper == CharConv::ToUpper(c_PixelTypes[i].name)) {
            type = static_cast<e_PixelType>(i);
            return true;
        }
    }
    return false;
}

} // namespace zyn
