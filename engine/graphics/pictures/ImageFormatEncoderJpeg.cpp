/*
 * Encodes an image as JPEG with libjpeg into a malloc'd block that doubles as it fills, then
 * writes that block to the target stream in one call. One libjpeg compression object lives as long
 * as the encoder: CreateCompressor sets it up once, and each Encode runs Compress against a fresh
 * MemoryDestination. Every libjpeg error reaches ErrorExit, which stores the message and longjmps
 * to the setjmp in Compress or CreateCompressor. Those functions hold no objects with destructors,
 * so the jump skips no cleanup. The caller then frees the buffer and throws with the stored
 * message.
 */
#include "engine/graphics/pictures/ImageFormatEncoderJpeg.h"

#include "engine/graphics/pictures/Image.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/OutputStream.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace zyn {
namespace impl {

namespace {

// Start size of the output block; a larger image doubles it as often as needed.
constexpr std::size_t c_InitialBufferSize = 64 * 1024;

// A libjpeg destination growing a malloc'd block. Failing to grow is a libjpeg error, so
// it leaves through the error exit like every other libjpeg failure.
struct MemoryDestination {
    // Must stay the first member: DestinationOf turns libjpeg's dest pointer back into the whole
    // struct with a reinterpret_cast.
    jpeg_destination_mgr manager;
    unsigned char * data;
    std::size_t capacity;
    std::size_t used;
};

MemoryDestination * DestinationOf(j_compress_ptr info)
{
    return reinterpret_cast<MemoryDestination *>(info->dest);
}

void InitDestination(j_compress_ptr info)
{
    MemoryDestination * d = DestinationOf(info);
    // libjpeg calls this from jpeg_start_compress, so every compression starts with a new block
    // and the caller frees it afterwards.
    d->data = static_cast<unsigned char *>(std::malloc(c_InitialBufferSize));
    if (!d->data) {
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    }
    d->capacity = c_InitialBufferSize;
    d->manager.next_output_byte = d->data;
    d->manager.free_in_buffer = d->capacity;
}

boolean EmptyOutputBuffer(j_compress_ptr info)
{
    MemoryDestination * d = DestinationOf(info);
    // libjpeg calls this only when the buffer is full, so all of the old capacity is used.
    // Example: a full 64 KiB block becomes 128 KiB, writing resumes at byte 65536, and 65536 bytes
    // are free. On failure realloc leaves the old block in d->data, and the caller still frees it.
    auto * grown = static_cast<unsigned char *>(std::realloc(d->data, d->capacity * 2));
    if (!grown) {
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 1);
    }
    d->data = grown;
    d->manager.next_output_byte = d->data + d->capacity;
    d->manager.free_in_buffer = d->capacity;
    // Doubled last, because the two lines above need the old capacity.
    d->capacity *= 2;
    return TRUE;
}

void TermDestination(j_compress_ptr info)
{
    MemoryDestination * d = DestinationOf(info);
    // Bytes actually written, for example 131072 − 1000 = 130072 when 1000 bytes of a 128 KiB
    // block are still unused.
    d->used = d->capacity - d->manager.free_in_buffer;
}

// One row of the image as libjpeg's input: grey, or red, green and blue.
void ConvertRow(const Image & source, int y, int components, std::uint8_t * row)
{
    // The loop steps through raw bytes by the pixel size, so p[0] is each pixel's first channel.
    // That is red for the RGB layouts and grey for the luminance layouts, where any alpha byte is
    // skipped.
    const std::uint8_t * p = source.GetPixels(PointT<int>(0, y));
    const int width = source.GetWidth();
    for (int x = 0; x < width; ++x) {
        switch (source.GetPixelType()) {
        case e_PixelType::RGBA8:
        case e_PixelType::RGBX8:
        case e_PixelType::RGB8:
            row[0] = p[0];
            row[1] = p[1];
            row[2] = p[2];
            break;
        case e_PixelType::LuminanceAlpha:
        case e_PixelType::Luminance:
            row[0] = p[0];
            break;
        default: {
            // Any other layout is read one pixel at a time through GetPixelColor and always gives
            // three components.
            const Color c = source.GetPixelColor(PointT<int>(x, y));
            row[0] = c.r;
            row[1] = c.g;
            row[2] = c.b;
            break;
        }
        }
        p += source.GetPixelSize();
        row += components;
    }
}

} // namespace

// libjpeg's compression object with the state of its error exit.
struct JpegCompressor {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

namespace {

using Compressor = JpegCompressor;

// libjpeg's error exit: the message is kept and control goes back to the setjmp of the
// call that ran libjpeg. No C++ exception passes through libjpeg's frames.
void ErrorExit(j_common_ptr info)
{
    // client_data was set to the owning JpegCompressor in CreateCompressor.
    auto * compressor = static_cast<Compressor *>(info->client_data);
    (*info->err->format_message)(info, compressor->message);
    std::longjmp(compressor->jump, 1);
}

// libjpeg sends warnings and trace messages here; they are logged rather than treated as failures.
void OutputMessage(j_common_ptr info)
{
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    try {
        WriteFrameworkRecord(e_LogRecord::Warning, std::string("JPEG encoder: ") + text);
    } catch (...) {
        // A warning that cannot be logged is dropped; it must not unwind through libjpeg.
    }
}

// Runs one compression. Everything with a destructor lives in the caller, so the jump
// back from the error exit skips nothing.
bool Compress(Compressor & c, const Image & source, int components, int quality, std::uint8_t * row,
              MemoryDestination & destination)
{
    // A longjmp from ErrorExit lands here. jpeg_abort_compress resets the kept object so the next
    // Encode can use it again.
    if (setjmp(c.jump)) {
        jpeg_abort_compress(&c.info);
        return false;
    }
    c.info.image_width = static_cast<JDIMENSION>(source.GetWidth());
    c.info.image_height = static_cast<JDIMENSION>(source.GetHeight());
    c.info.input_components = components;
    c.info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // Each call starts from the defaults, so a quality given in an earlier call does not carry
    // over; a negative quality keeps the default.
    jpeg_set_defaults(&c.info);
    if (quality >= 0) {
        jpeg_set_quality(&c.info, quality, TRUE);
    }
    c.info.dest = &destination.manager;
    jpeg_start_compress(&c.info, TRUE);
    for (int y = 0; y < source.GetHeight(); ++y) {
        ConvertRow(source, y, components, row);
        JSAMPROW rows[1] = {row};
        // Each row is converted into the one shared row buffer just before libjpeg takes it.
        jpeg_write_scanlines(&c.info, rows, 1);
    }
    jpeg_finish_compress(&c.info);
    return true;
}

bool CreateCompressor(Compressor & c)
{
    // The error handlers and client_data have to be in place before jpeg_create_compress, because
    // that call can already fail through ErrorExit.
    c.info.err = jpeg_std_error(&c.errors);
    c.errors.error_exit = &ErrorExit;
    c.errors.output_message = &OutputMessage;
    c.info.client_data = &c;
    if (setjmp(c.jump)) {
        jpeg_destroy_compress(&c.info);
        return false;
    }
    jpeg_create_compress(&c.info);
    // jpeg_set_defaults reads in_color_space, so it is given a value first.
    c.info.in_color_space = JCS_RGB;
    c.info.input_components = 3;
    jpeg_set_defaults(&c.info);
    return true;
}

} // namespace

ImageFormatEncoderJpeg & ImageFormatEncoderJpeg::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<ImageFormatEncoderJpeg>();
}

ImageFormatEncoderJpeg::ImageFormatEncoderJpeg() : m_pCompressor(new JpegCompressor())
{
    // The stored message becomes the exception text. When the constructor throws, the destructor
    // does not run, so the object is never destroyed twice.
    if (!CreateCompressor(*m_pCompressor)) {
        ExceptionStream() << m_pCompressor->message << zyn::ExceptionStreamEnd;
    }
}

ImageFormatEncoderJpeg::~ImageFormatEncoderJpeg()
{
    // Releases the memory libjpeg holds for the kept compression object.
    jpeg_destroy_compress(&m_pCompressor->info);
}

void ImageFormatEncoderJpeg::Encode(OutputStream & target, const Image & source, int quality)
{
    if (source.IsCompressedPixelType()) {
        ExceptionStream() << "Image format not supported." << zyn::ExceptionStreamEnd;
    }
    const e_PixelType type = source.GetPixelType();
    // Luminance layouts become one-component grey JPEGs; every other uncompressed layout becomes
    // three-component RGB.
    const int components = (type == e_PixelType::LuminanceAlpha || type == e_PixelType::Luminance) ? 1 : 3;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(source.GetWidth()) * components + 1);
    MemoryDestination destination{};
    destination.manager.init_destination = &InitDestination;
    destination.manager.empty_output_buffer = &EmptyOutputBuffer;
    destination.manager.term_destination = &TermDestination;
    // On failure Compress has already called jpeg_abort_compress, and the destination's block may
    // be partly filled or still null.
    const bool done = Compress(*m_pCompressor, source, components, quality, row.data(), destination);
    // destination is a local, so the kept compressor must not point at it after this call returns.
    m_pCompressor->info.dest = nullptr;
    // Frees the block on every path, including the throw below; free of a null pointer does
    // nothing.
    std::unique_ptr<unsigned char, decltype(&std::free)> data(destination.data, &std::free);
    if (!done) {
        ExceptionStream() << "Failed to save image \"" << source.GetImageName()
                          << "\" as JPEG: " << m_pCompressor->message << zyn::ExceptionStreamEnd;
    }
    // Runs only after a complete compression, so the target never receives a partial file.
    target.Write(data.get(), static_cast<unsigned>(destination.used));
}

} // namespace impl
} // namespace zyn
