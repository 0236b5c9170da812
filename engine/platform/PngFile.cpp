#include "engine/platform/PngFile.h"

#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/OutputStream.h"
#include "engine/runtime/SafeFileSaver.h"

#include <png.h>

#include <vector>

namespace zyn::impl {
namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t size)
{
    auto * bytes = static_cast<std::vector<unsigned char> *>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + size);
}

void FlushNothing(png_structp) {}

// The whole file in memory: libpng unwinds its errors with longjmp, which no C++ frame with
// destructors may be crossed by, so the file is written only after libpng has finished.
bool Encode(int width, int height, int bytesPerPixel, const PngFile::RowSource & rows,
    std::vector<unsigned char> & bytes)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &bytes, &AppendBytes, &FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A scripted run writes a picture of a whole frame at each of its shots, during the run:
    // libpng's defaults (every row filter tried, zlib's level 6) take several times as long as
    // one filter and zlib's fastest level, for files about a fifth smaller.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    if (bytesPerPixel == 4) {
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    }
    for (int y = 0; y < height; ++y) {
        png_write_row(png, rows(y));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

void PngFile::Save(const std::string & path, int width, int height, int bytesPerPixel, const RowSource & rows)
{
    if (width <= 0 || height <= 0 || (bytesPerPixel != 3 && bytesPerPixel != 4)) {
        ExceptionStream() << "The picture \"" << path << "\" has no pixels of red, green and blue to write."
                          << zyn::ExceptionStreamEnd;
    }
    std::vector<unsigned char> bytes;
    if (!Encode(width, height, bytesPerPixel, rows, bytes)) {
        ExceptionStream() << "The picture \"" << path << "\" could not be encoded as PNG." << zyn::ExceptionStreamEnd;
    }
    SafeFileSaver::Save(path, [&bytes](OutputStream & out) { out.WriteBytes(bytes); });
}

} // namespace zyn::impl
