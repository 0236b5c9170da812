/*
 * Turns images into DX8 device textures for the back end. Build hands the image to the shared
 * layout functions, which split it into sheets and pieces. CreateSheetTexture then makes one
 * managed-pool texture per sheet, decompressing types the device cannot take and swapping channels
 * to blue-green-red order on upload. After upload the sheet images are dropped unless the traits
 * keep them, the memory figures are read from the device textures, and the renderer is told of the
 * new texture, which the destructor balances. The other methods map a piece index to its sheet's
 * texture to report sizes, write into a piece or read pixels back.
 */
#include "engine/graphics/dx8/DXTexture.h"

#include "engine/graphics/dx8/DXFormats.h"
#include "engine/graphics/dx8/DXRenderer.h"
#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/textures/TextureTraits.h"
#include "engine/platform/dx8/DeviceHelpers.h"
#include "engine/platform/dx8/Texels.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/PowerOfTwo.h"

#include <cstring>

namespace zyn::impl {
namespace {

using namespace dx8;

// Pixel types the device takes as they are; the others are decompressed first.
bool IsDeviceType(e_PixelType type)
{
    // Any type not listed here, RGBA4 among them, takes the decompression route in
    // CreateSheetTexture.
    switch (type) {
    case e_PixelType::RGBA8:
    case e_PixelType::RGBX8:
    case e_PixelType::RGB8:
    case e_PixelType::RGB565:
    case e_PixelType::LuminanceAlpha:
    case e_PixelType::Luminance:
    case e_PixelType::DXT1:
    case e_PixelType::DXT3:
    case e_PixelType::DXT5:
        return true;
    default:
        return false;
    }
}

// Bytes per pixel of the source image, used for the memory figures; block-compressed and unlisted
// types count as 0.
int ImagePixelSize(e_PixelType type)
{
    switch (type) {
    case e_PixelType::RGBA8:
    case e_PixelType::RGBX8:
        return 4;
    case e_PixelType::RGB8:
        return 3;
    case e_PixelType::RGBA4:
    case e_PixelType::RGB565:
    case e_PixelType::LuminanceAlpha:
        return 2;
    case e_PixelType::Luminance:
        return 1;
    default:
        return 0;
    }
}

} // namespace

// One texture from a rectangle of the image; the layout and upload happen in Build.
DXTexture::DXTexture(DXRenderer & renderer, int traits, Image & image, const RectT<int> & rect)
    : SheetTexture(traits, image, rect), m_pRenderer(&renderer)
{
    Build(image, &rect, 0);
}

// A texture of frameCount frames of the image, laid out by LayoutImageFrames.
DXTexture::DXTexture(DXRenderer & renderer, int traits, Image & image, unsigned frameCount)
    : SheetTexture(traits, image, frameCount), m_pRenderer(&renderer)
{
    Build(image, nullptr, frameCount);
}

DXTexture::DXTexture(DXRenderer & renderer, int traits, const PointT<int> & size, e_PixelType type)
    : SheetTexture(traits, size, type), m_pRenderer(&renderer)
{
    // BW1 counts as uncompressed here even though the image type reports it as compressed, so it
    // gets the conditional size rule and an uncompressed format.
    const bool compressed = Image::IsCompressedPixelType(type) && type != e_PixelType::BW1;
    // m_AnySize must be set before CreateSheetTexture, because its size check reads it.
    m_AnySize = compressed ? renderer.IsFullNonPow2() : renderer.IsConditionalNonPow2();
    const TextureLayoutCaps caps{static_cast<int>(renderer.GetGraphicFactory().GetMaxTextureSize()), m_AnySize,
                                 GetTraits()};
    // The layout is made without an image, and only the first sheet gets a device texture, so
    // pieces on any other sheet fail IsPieceValid.
    LayoutEmptyTexture(size, caps, m_Sheets, m_Pieces);
    // With no image there is no upload and no OnTextureCreate call, so m_Accounted stays false.
    m_Textures.push_back(CreateSheetTexture(nullptr, m_Sheets.front().area, type, compressed));
}

DXTexture::~DXTexture()
{
    // Only a texture that Build reported to the renderer is reported as destroyed, which keeps the
    // renderer's counts balanced.
    if (m_Accounted) {
        m_pRenderer->OnTextureDestroy(*this);
    }
}

void DXTexture::Build(Image & image, const RectT<int> * rect, unsigned frameCount)
{
    // The compression trait picks both the size rule and, through CreateSheetTexture, the device
    // format of every sheet.
    const bool compress = (GetTraits() & c_TextureUseCompression) != 0;
    // m_AnySize is set before the sheets are created, because CheckSheetSize reads it for each
    // one.
    m_AnySize = compress ? m_pRenderer->IsFullNonPow2() : m_pRenderer->IsConditionalNonPow2();
    const TextureLayoutCaps caps{static_cast<int>(m_pRenderer->GetGraphicFactory().GetMaxTextureSize()), m_AnySize,
                                 GetTraits()};
    if (rect) {
        LayoutImageRect(image, *rect, caps, m_Sheets, m_Pieces);
    } else {
        LayoutImageFrames(image, frameCount, caps, m_Sheets, m_Pieces);
    }
    // Each sheet's texture is created from its own image; a failed size check or device call
    // throws out of the constructor before the renderer is told.
    for (const TextureSheet & sheet : m_Sheets) {
        m_Textures.push_back(CreateSheetTexture(sheet.image.Get(), sheet.area, sheet.image->GetPixelType(), compress));
    }
    // Images are released only after every sheet has been uploaded; with c_TextureKeepImages they
    // stay.
    if ((GetTraits() & c_TextureKeepImages) == 0) {
        for (TextureSheet & sheet : m_Sheets) {
            sheet.image.Reset();
        }
    }
    m_Name = image.GetImageName();
    // The memory figures are read from the device textures, so they must come after upload; the
    // image type only sets the source pixel size.
    ComputeMemoryInfo(image.GetPixelType());
    // Registration comes last, and m_Accounted is set after it so the destructor reports only what
    // was registered.
    m_pRenderer->OnTextureCreate(*this);
    m_Accounted = true;
}

void DXTexture::CheckSheetSize(const std::string & name, const PointT<int> & size, bool anySize, bool compress)
{
    // For example, 100x64 throws when any size is not allowed, since 100 is not a power of two.
    if (!anySize && (!IsPowerOfTwo(size.x) || !IsPowerOfTwo(size.y))) {
        ExceptionStream() << "Failed to create DX8 texture: " << name << ". It is not power of two (" << size.x << "x"
                          << size.y << ")." << zyn::ExceptionStreamEnd;
    }
    // For example, 64x30 throws when compressing, since 30 % 4 is 2.
    if (compress && (size.x % 4 != 0 || size.y % 4 != 0)) {
        ExceptionStream() << "Failed to create compressed DX8 texture: " << name
                          << ". Its width or height is not divisible by 4 (" << size.x << "x" << size.y << ")."
                          << zyn::ExceptionStreamEnd;
    }
}

RefCounterPtr<SoftwareTexture> DXTexture::CreateSheetTexture(const Image * image, const RectT<int> & area,
                                                            e_PixelType type, bool compress)
{
    // An empty texture has no image, so its messages carry no name.
    const std::string name = image ? image->GetImageName() : std::string();
    CheckSheetSize(name, area.GetSize(), m_AnySize, compress);
    // source holds the pixels to upload; it starts as the caller's image and may be replaced by a
    // decompressed copy.
    RefCounterPtr<Image> source(const_cast<Image *>(image));
    if (image && !IsDeviceType(type)) {
        WriteFrameworkRecord(e_LogRecord::Info,
                             "Compressed textures are not supported by the hardware. Decompression route is used: " +
                                 name + ".");
        // The decompressed image replaces source, and its type then decides the format; the
        // original image is used only for its name.
        image->GetDecompressedImage(source);
        type = source->GetPixelType();
    }
    SoftwareDevice & device = m_pRenderer->GetDevice();
    const std::string failure = image ? "Failed to create DX8 texture: " + name + "." : "Failed to create DX8 texture.";
    unsigned width = static_cast<unsigned>(area.GetWidth());
    unsigned height = static_cast<unsigned>(area.GetHeight());
    unsigned levels = 1;
    // compress asks for a DXT format where TextureFormatOf gives one.
    e_Format format = TextureFormatOf(type, compress);
    unsigned adjustedWidth = width;
    unsigned adjustedHeight = height;
    // The device's adjusted size is used only when the check succeeds and compression is on;
    // otherwise the area's own size goes to CreateTexture unchanged, and that call reports any
    // problem.
    if (!Failed(CheckTextureRequirements(device, &adjustedWidth, &adjustedHeight, &levels, 0, &format,
                                         e_Pool::Managed)) &&
        compress) {
        width = adjustedWidth;
        height = adjustedHeight;
    }
    RefCounterPtr<SoftwareTexture> texture;
    // One mip level, no usage flags, managed pool: this is the pool that lets the texture survive
    // a reset.
    DXRenderer::ThrowIfFailed(device.CreateTexture(width, height, 1, 0, format, e_Pool::Managed, texture), failure);
    RefCounterPtr<SoftwareSurface> surface;
    // Level 0 is fetched only so a failure throws with the texture's message; Upload fetches it
    // again.
    DXRenderer::ThrowIfFailed(texture->GetSurfaceLevel(0, surface), failure);
    // Without an image, the texture keeps whatever contents the device created it with.
    if (source) {
        Upload(*texture, *source, area);
    }
    return texture;
}

void DXTexture::Upload(SoftwareTexture & texture, const Image & image, const RectT<int> & area)
{
    RefCounterPtr<SoftwareSurface> surface;
    texture.GetSurfaceLevel(0, surface);
    const e_PixelType type = image.GetPixelType();
    const e_Format sourceFormat = TextureFormatOf(type, false);
    // The destination is all of level 0, so the area's pixels fill the whole texture.
    const RectT<int> whole(0, 0, static_cast<int>(surface->GetWidth()), static_cast<int>(surface->GetHeight()));
    const std::string failure = "Failed to load image into the DX8 texture: " + image.GetImagePath() + ".";
    if (image.IsCompressedPixelType()) {
        // Block data needs no reordering.
        const unsigned pitch =
            static_cast<unsigned>(image.GetPixelBlockSize() * (image.GetWidth() / image.GetPixelBlockWidth()));
        DXRenderer::ThrowIfFailed(
            LoadSurfaceFromMemory(*surface, &whole, image.GetPixels(), sourceFormat, pitch, area), failure);
        return;
    }
    // A converted copy: the caller's image, which the texture may keep, never changes order.
    RefCounterPtr<Image> copy;
    // The copy holds only the area, which is why its own rectangle is the source rectangle below.
    if (!CreateSubImage(image, area, copy)) {
        // A failed copy is reported through the same path as a device error, so the caller sees
        // one kind of failure.
        DXRenderer::ThrowIfFailed(c_InvalidCall, failure);
    }
    // The device formats keep channels in blue-green-red order.
    copy->ConvertRGBtoBGR(copy->GetRect());
    DXRenderer::ThrowIfFailed(LoadSurfaceFromMemory(*surface, &whole, copy->GetPixels(), sourceFormat,
                                                    static_cast<unsigned>(copy->GetPitch()), copy->GetRect()),
                              failure);
}

void DXTexture::ComputeMemoryInfo(e_PixelType imageType)
{
    // The figures are reset first so that a second call does not add to old totals.
    m_MemoryInfo = TextureMemoryInfo();
    m_MemoryInfo.imagePixelSize = ImagePixelSize(imageType);
    for (const RefCounterPtr<SoftwareTexture> & texture : m_Textures) {
        SurfaceDesc desc;
        texture->GetLevelDesc(0, desc);
        // Bytes and sizes add up over all sheets.
        m_MemoryInfo.memoryBytes += static_cast<std::int32_t>(desc.size);
        m_MemoryInfo.textureSizes.emplace_back(static_cast<int>(desc.width), static_cast<int>(desc.height));
        // The compressed flag and texel size are overwritten on each pass, so they describe the
        // last sheet.
        m_MemoryInfo.compressed = IsDxtFormat(desc.format);
        // For example, a 256x256 level of 262144 bytes gives 4; compressed or zero-sized levels
        // give 0.
        m_MemoryInfo.texelSize = !m_MemoryInfo.compressed && desc.width != 0 && desc.height != 0
                                     ? static_cast<std::int32_t>(desc.size / desc.width / desc.height)
                                     : 0;
    }
}

bool DXTexture::IsPieceValid(unsigned piece) const
{
    // A piece is valid only when it exists and its sheet has a device texture.
    return piece < m_Pieces.size() && m_Pieces[piece].sheet < m_Textures.size();
}

PointT<int> DXTexture::GetPieceTextureSize(unsigned piece) const
{
    if (!IsPieceValid(piece)) {
        return PointT<int>();
    }
    SurfaceDesc desc;
    // This is the size of the whole sheet texture, not of the piece's area.
    m_Textures[m_Pieces[piece].sheet]->GetLevelDesc(0, desc);
    return PointT<int>(static_cast<int>(desc.width), static_cast<int>(desc.height));
}

SoftwareTexture * DXTexture::GetDeviceTexture(unsigned piece) const
{
    return IsPieceValid(piece) ? m_Textures[m_Pieces[piece].sheet].Get() : nullptr;
}

bool DXTexture::UpdatePiece(unsigned piece, const Image & source, const PointT<int> & position)
{
    if (!IsPieceValid(piece)) {
        return false;
    }
    const RectT<int> area = m_Pieces[piece].area;
    // position is relative to the piece, while target is in sheet coordinates. For a piece at
    // (64,0)-(128,64), a 16x16 source at (8,8) gives (72,8)-(88,24).
    const RectT<int> target(area.left + position.x, area.top + position.y, area.left + position.x + source.GetWidth(),
                            area.top + position.y + source.GetHeight());
    // Block-compressed pixels have no rows to copy.
    if (position.x < 0 || position.y < 0 || target.right > area.right || target.bottom > area.bottom ||
        target.IsEmpty() || source.IsCompressedPixelType()) {
        return false;
    }
    SoftwareTexture & texture = *m_Textures[m_Pieces[piece].sheet];
    SurfaceDesc desc;
    // The source must already be in the sheet's uncompressed device format; no conversion is done.
    if (Failed(texture.GetLevelDesc(0, desc)) || desc.format != TextureFormatOf(source.GetPixelType(), false)) {
        return false;
    }
    RefCounterPtr<Image> copy;
    // A copy is made so the channel swap leaves the caller's image unchanged.
    if (!CreateSubImage(source, source.GetRect(), copy)) {
        return false;
    }
    copy->ConvertRGBtoBGR(copy->GetRect());
    LockedRect locked;
    // No discard: the rest of the sheet keeps its pixels.
    if (Failed(texture.LockRect(0, locked, &target, 0))) {
        return false;
    }
    // Each row copies the copy's pitch in bytes, and the destination steps by the lock's pitch,
    // which may be wider.
    const std::size_t rowBytes = static_cast<std::size_t>(copy->GetPitch());
    for (int y = 0; y < copy->GetHeight(); ++y) {
        std::memcpy(static_cast<std::uint8_t *>(locked.bits) + static_cast<std::ptrdiff_t>(y) * locked.pitch,
                    copy->GetPixels(PointT<int>(0, y)), rowBytes);
    }
    texture.UnlockRect(0);
    return true;
}

bool DXTexture::GetTextureImage(unsigned piece, RefCounterPtr<Image> & out, const RectT<int> & area)
{
    if (!IsPieceValid(piece)) {
        return false;
    }
    try {
        SoftwareTexture & texture = *m_Textures[m_Pieces[piece].sheet];
        RefCounterPtr<SoftwareSurface> surface;
        DXRenderer::ThrowIfFailed(texture.GetSurfaceLevel(0, surface), "DXTexture::GetTextureImage, pSource->GetSurfaceLevel.");
        SurfaceDesc desc;
        DXRenderer::ThrowIfFailed(surface->GetDesc(desc), "DXTexture::GetTextureImage, pSourceSurface->GetDesc.");
        // Only managed-pool surfaces are read here; anything else takes the failure path below.
        if (desc.pool != e_Pool::Managed) {
            DXRenderer::ThrowIfFailed(c_InvalidCall, "DXTexture::GetTextureImage, Pool is not D3DPOOL_MANAGED.");
        }
        const RectT<int> pieceArea = m_Pieces[piece].area;
        RectT<int> rect = pieceArea;
        // area is relative to the piece, and all-zero means the whole piece. It is moved into
        // sheet coordinates and clipped to the piece: a piece at (64,0)-(128,64) with area
        // (0,0,16,16) gives (64,0)-(80,16). No overlap gives an empty rectangle.
        if (area != RectT<int>(0, 0, 0, 0) && !area.Offset(pieceArea.GetTopLeft()).Intersect(pieceArea, rect)) {
            rect = RectT<int>(0, 0, 0, 0);
        }
        if (rect.IsEmpty()) {
            // An empty rectangle ends in the catch below and a false result.
            throw Exception("DXTexture::GetTextureImage, CopySubRect is empty.");
        }
        // Block-compressed surfaces have no rows of pixels to hand back.
        if (IsDxtFormat(desc.format)) {
            return false;
        }
        // The image type used for reading back this device format.
        const e_PixelType type = ReadBackPixelTypeOf(desc.format);
        RefCounterPtr<Image> image(new Image(rect.GetWidth(), rect.GetHeight(), type));
        LockedRect locked;
        DXRenderer::ThrowIfFailed(surface->LockRect(locked, &rect, c_LockReadOnly),
                                  "DXTexture::GetTextureImage, pSourceSurface->LockRect.");
        const auto * bits = static_cast<const std::uint8_t *>(locked.bits);
        // When a device texel is as wide as an image pixel, rows are copied whole; otherwise each
        // texel is read as a 32-bit ARGB value.
        const bool sameLayout = static_cast<int>(FormatBlockBytes(desc.format)) == image->GetPixelSize();
        for (int y = 0; y < rect.GetHeight(); ++y) {
            // The source row steps by the lock's pitch, and the target by the image's own rows.
            const std::uint8_t * row = bits + static_cast<std::ptrdiff_t>(y) * locked.pitch;
            std::uint8_t * target = image->GetPixels(PointT<int>(0, y));
            if (sameLayout) {
                std::memcpy(target, row, static_cast<std::size_t>(image->GetPitch()));
                continue;
            }
            // Formats narrower than their read-back type are widened texel by texel.
            for (int x = 0; x < rect.GetWidth(); ++x) {
                const std::uint32_t argb = ReadTexel(desc.format, row + x * FormatBlockBytes(desc.format));
                // The ARGB value is stored low byte first as B, G, R, A, and the loop writes 4
                // bytes per image pixel.
                const std::uint8_t bgra[4] = {static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 8),
                                              static_cast<std::uint8_t>(argb >> 16),
                                              static_cast<std::uint8_t>(argb >> 24)};
                std::memcpy(target + 4 * x, bgra, 4);
            }
        }
        surface->UnlockRect();
        // Swaps back from the device's blue-green-red order to the image's order, the reverse of
        // Upload.
        image->ConvertRGBtoBGR(image->GetRect());
        out = image;
        return true;
    } catch (const Exception &) {
        return false;
    }
}

bool DXTexture::GetPixelType(e_PixelType & type) const
{
    if (m_Textures.empty()) {
        return false;
    }
    SurfaceDesc desc;
    if (Failed(m_Textures.front()->GetLevelDesc(0, desc))) {
        return false;
    }
    // The first sheet's format decides the type.
    type = ReadBackPixelTypeOf(desc.format);
    return true;
}

} // namespace zyn::impl
