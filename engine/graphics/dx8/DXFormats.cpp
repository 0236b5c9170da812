/*
 * Maps engine pixel types to device texture formats and back. The forward map picks a compressed
 * format when one is asked for and the type has one. The two reverse maps share one switch and
 * differ only in the fallback for formats without a case.
 */
#include "engine/graphics/dx8/DXFormats.h"

namespace zyn::impl {
namespace {

using dx8::e_Format;

// e_PixelType::RGBA8 stands for "no pixel type of its own".
e_PixelType PixelTypeOf(e_Format format, e_PixelType fallback)
{
    switch (format) {
    case e_Format::R8G8B8:
        return e_PixelType::RGB8;
    case e_Format::X8R8G8B8:
        return e_PixelType::RGBX8;
    case e_Format::R5G6B5:
        return e_PixelType::RGB565;
    case e_Format::L8:
        return e_PixelType::Luminance;
    case e_Format::A8L8:
        return e_PixelType::LuminanceAlpha;
    case e_Format::A8R8G8B8:
        return e_PixelType::RGBA8;
    case e_Format::DXT1:
        return e_PixelType::DXT1;
    case e_Format::DXT3:
        return e_PixelType::DXT3;
    case e_Format::DXT5:
        return e_PixelType::DXT5;
    default:
        // Formats without a case, such as A4R4G4B4 or A4L4, get the caller's fallback, so these
        // maps do not exactly invert TextureFormatOf.
        return fallback;
    }
}

} // namespace

e_Format TextureFormatOf(e_PixelType type, bool compressed)
{
    switch (type) {
    case e_PixelType::RGBX8:
        return compressed ? e_Format::DXT3 : e_Format::X8R8G8B8;
    case e_PixelType::RGBA4:
        return e_Format::A4R4G4B4;
    case e_PixelType::RGB8:
        return compressed ? e_Format::DXT1 : e_Format::R8G8B8;
    case e_PixelType::RGB565:
        return compressed ? e_Format::DXT1 : e_Format::R5G6B5;
    case e_PixelType::LuminanceAlpha:
        return compressed ? e_Format::A4L4 : e_Format::A8L8;
    case e_PixelType::Luminance:
        // Luminance, RGBA4 and the DXT types ignore the compressed flag.
        return e_Format::L8;
    case e_PixelType::DXT1:
        return e_Format::DXT1;
    case e_PixelType::DXT3:
        return e_Format::DXT3;
    case e_PixelType::DXT5:
        return e_Format::DXT5;
    default:
        // RGBA8 and any other type without a case: DXT3 when compressed, else A8R8G8B8.
        return compressed ? e_Format::DXT3 : e_Format::A8R8G8B8;
    }
}

e_PixelType RenderTargetPixelTypeOf(e_Format format)
{
    // Formats without a pixel type of their own answer RGBX8 here.
    return PixelTypeOf(format, e_PixelType::RGBX8);
}

e_PixelType ReadBackPixelTypeOf(e_Format format)
{
    return PixelTypeOf(format, e_PixelType::RGBA8);
}

} // namespace zyn::impl
