/*
 * Encodes an Image as an 8-bit RGB PNG with libpng. Only RGB8, RGBA8 and RGBX8 pixels are
 * accepted, and each failure is reported through ExceptionStream.
 */
#include "PngWriter.h"

#include "engine/graphics/pictures/Image.h"
#include "engine/runtime/ExceptionStream.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace zyn::demo {

void WritePng(const std::string & path, const Image & image)
{
    const e_PixelType type = image.GetPixelType();
    const bool fourBytes = type == e_PixelType::RGBA8 || type == e_PixelType::RGBX8;
    if (!fourBytes && type != e_PixelType::RGB8) {
        ExceptionStream() << "Only RGB pictures are written as PNG: \"" << path << "\"." << zyn::ExceptionStreamEnd;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) {
        ExceptionStream() << "The screenshot \"" << path << "\" cannot be written." << zyn::ExceptionStreamEnd;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng jumps back to this setjmp on any later encoding error, so this branch also handles
    // failures in the calls below, freeing the structures first.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ExceptionStream() << "The screenshot \"" << path << "\" could not be encoded." << zyn::ExceptionStreamEnd;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.GetWidth()), static_cast<png_uint_32>(image.GetHeight()), 8,
        PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if (fourBytes) {
        // A screenshot is opaque: the fourth byte is dropped, whatever the target's alpha.
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    }
    // Rows are handed over top to bottom, one GetPixels row pointer each. With the filler set,
    // libpng reads four bytes a pixel and keeps three.
    for (int y = 0; y < image.GetHeight(); ++y) {
        png_write_row(png, image.GetPixels(PointT<int>(0, y)));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

} // namespace zyn::demo
