/*
 * Implements the helper calls that the back end makes around the software device. Texture requests
 * are fitted to the device's caps. Surface loads either copy DXT blocks as they are or decode to
 * 32-bit texels, point-sample them into the target size and encode them into the surface's format.
 * Pixel-program assembly is handed to PixelShaderProgram, and results are mapped to texts.
 */
#include "engine/platform/dx8/DeviceHelpers.h"

#include "engine/platform/dx8/PixelShaderProgram.h"
#include "engine/platform/dx8/SoftwareDevice.h"
#include "engine/platform/dx8/SoftwareSurface.h"
#include "engine/platform/dx8/Texels.h"
#include "engine/runtime/PowerOfTwo.h"

#include <algorithm>
#include <cstring>

namespace zyn::impl::dx8 {
namespace {

// Address of the rect's first byte in the source; for DXT, rows and columns count in 4x4 blocks.
// Example: DXT1 with pitch 64 and corner (8, 12) gives 12/4 = 3 block rows × 64, plus 8/4 = 2
// blocks × 8, which is 208 bytes. The caller has already checked that the corner lies on a block
// boundary.
const std::uint8_t * SourceStart(const void * source, e_Format format, unsigned pitch, const RectT<int> & rect)
{
    const unsigned side = FormatBlockSide(format);
    return static_cast<const std::uint8_t *>(source) + static_cast<std::size_t>(rect.top / side) * pitch +
           static_cast<std::size_t>(rect.left / side) * FormatBlockBytes(format);
}

} // namespace

// Only format, width, height and levels are touched; usage and pool are ignored. A request for 0
// levels becomes 1 level.
Result CheckTextureRequirements(const SoftwareDevice & device, unsigned * width, unsigned * height,
                                unsigned * levels, unsigned, e_Format * format, e_Pool)
{
    Caps caps;
    device.GetDeviceCaps(caps);
    if (format && *format == e_Format::R8G8B8) {
        *format = e_Format::X8R8G8B8;
    }
    const bool dxt = format && IsDxtFormat(*format);
    const bool pow2 = (caps.textureCaps & c_TextureCapsPow2) != 0;
    // A zero side becomes 1 first. Example: a DXT side of 6 on a device without the power-of-two
    // cap becomes 8. With the cap, 300 becomes 512 and is then limited to the device maximum.
    auto adjust = [&](unsigned * side, unsigned maximum) {
        if (!side) {
            return;
        }
        unsigned value = std::max(1u, *side);
        if (pow2) {
            value = static_cast<unsigned>(PowerOfTwoAtLeast(value));
        }
        if (dxt) {
            value = (value + 3) / 4 * 4;
        }
        *side = std::min(value, maximum);
    };
    adjust(width, caps.maxTextureWidth);
    adjust(height, caps.maxTextureHeight);
    if (levels && *levels == 0) {
        *levels = 1;
    }
    return c_Ok;
}

Result LoadSurfaceFromMemory(SoftwareSurface & destination, const RectT<int> * destinationRect, const void * source,
                             e_Format sourceFormat, unsigned sourcePitch, const RectT<int> & sourceRect)
{
    const RectT<int> whole(0, 0, static_cast<int>(destination.GetWidth()), static_cast<int>(destination.GetHeight()));
    const RectT<int> target = destinationRect ? *destinationRect : whole;
    const int sourceSide = static_cast<int>(FormatBlockSide(sourceFormat));
    RectT<int> inside;
    // Refuses the call for a null source, empty rectangles, or a target reaching outside the
    // surface (its intersection with the whole surface must equal it). It also refuses a source
    // format with no known block size, or a DXT source rect whose corner is not on a block
    // boundary.
    if (!source || sourceRect.IsEmpty() || target.IsEmpty() || !target.Intersect(whole, inside) || inside != target ||
        FormatBlockBytes(sourceFormat) == 0 || sourceRect.left % sourceSide != 0 || sourceRect.top % sourceSide != 0) {
        return c_InvalidCall;
    }
    const std::uint8_t * start = SourceStart(source, sourceFormat, sourcePitch, sourceRect);
    LockedRect locked;
    const Result lock = destination.LockRect(locked, &target, 0);
    if (Failed(lock)) {
        return lock;
    }
    const unsigned width = static_cast<unsigned>(target.GetWidth());
    const unsigned height = static_cast<unsigned>(target.GetHeight());
    const e_Format format = destination.GetFormat();
    // The raw copy needs the same DXT format and an equal size. Rows here are rows of blocks: a
    // 10x6 DXT1 target copies (6+3)/4 = 2 block rows of (10+3)/4 = 3 blocks, 24 bytes each.
    if (sourceFormat == format && IsDxtFormat(format) && sourceRect.GetSize() == target.GetSize()) {
        // Blocks of the same kind are taken as they are: no second lossy compression.
        const unsigned rowBytes = (width + 3) / 4 * FormatBlockBytes(format);
        for (unsigned row = 0; row < (height + 3) / 4; ++row) {
            std::memcpy(static_cast<std::uint8_t *>(locked.bits) + static_cast<std::size_t>(row) * locked.pitch,
                        start + static_cast<std::size_t>(row) * sourcePitch, rowBytes);
        }
        return destination.UnlockRect();
    }
    const unsigned sourceWidth = static_cast<unsigned>(sourceRect.GetWidth());
    const unsigned sourceHeight = static_cast<unsigned>(sourceRect.GetHeight());
    // Every other case goes through one 32-bit texel per source pixel, so any readable format can
    // feed any surface format.
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(sourceWidth) * sourceHeight);
    DecodeTexels(sourceFormat, start, static_cast<int>(sourcePitch), sourceWidth, sourceHeight, texels.data());
    std::vector<std::uint32_t> placed(static_cast<std::size_t>(width) * height);
    // Point sampling: target pixel (x, y) takes source texel (x*sw/w, y*sh/h). A 4-wide source
    // stretched to 8 reads columns 0,0,1,1,2,2,3,3.
    for (unsigned y = 0; y < height; ++y) {
        const unsigned sy = y * sourceHeight / height;
        for (unsigned x = 0; x < width; ++x) {
            placed[static_cast<std::size_t>(y) * width + x] = texels[static_cast<std::size_t>(sy) * sourceWidth +
                                                                     x * sourceWidth / width];
        }
    }
    // Writes into the locked area in the surface's own format, using the lock's pitch.
    EncodeTexels(format, placed.data(), width, height, static_cast<std::uint8_t *>(locked.bits), locked.pitch);
    return destination.UnlockRect();
}

// Flags are ignored. The assembler's text is passed on even on success, and the result is returned
// unchanged.
Result AssembleShader(const std::string & source, unsigned, std::vector<std::uint32_t> & tokens, std::string * errors)
{
    std::string text;
    const Result result = PixelShaderProgram::Assemble(source, tokens, text);
    if (errors) {
        *errors = text;
    }
    return result;
}

// Row-vector form, so the offsets sit in the bottom row. Example: left 0 and right 640 give m00 =
// 2/640 and m30 = 640/-640 = -1, so x 0 maps to -1 and x 640 to 1.
Matrix MatrixOrthoOffCenterLH(float left, float right, float bottom, float top, float zNear, float zFar)
{
    Matrix m;
    m.m[0][0] = 2.0f / (right - left);
    m.m[1][1] = 2.0f / (top - bottom);
    m.m[2][2] = 1.0f / (zFar - zNear);
    m.m[3][0] = (left + right) / (left - right);
    m.m[3][1] = (top + bottom) / (bottom - top);
    m.m[3][2] = zNear / (zNear - zFar);
    return m;
}

// Any result not listed here reads as unknown.
std::u16string GetErrorText(Result result)
{
    switch (result) {
    case c_Ok:
        return u"No error";
    case c_DeviceLost:
        return u"The device is lost";
    case c_DeviceNotReset:
        return u"The device is lost and can be reset";
    case c_InvalidCall:
        return u"Invalid call";
    case c_OutOfVideoMemory:
        return u"Out of video memory";
    case c_NotAvailable:
        return u"Not available";
    case c_ShaderSyntaxError:
        return u"Syntax error in the pixel program";
    case c_DriverInternalError:
        return u"Internal driver error";
    default:
        return u"Unknown error";
    }
}

} // namespace zyn::impl::dx8
