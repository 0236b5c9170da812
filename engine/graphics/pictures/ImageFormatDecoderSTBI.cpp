#include "engine/graphics/pictures/ImageFormatDecoderSTBI.h"

#include "engine/graphics/pictures/Image.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/InputStream.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace zyn {
namespace impl {

namespace {

// No single block that libjpeg asks for is larger than a decoded picture of the largest
// accepted size at four bytes a pixel: broken data cannot make it grow without bound.
constexpr long c_MaxJpegMemory = static_cast<long>(ImageFormatDecoder::c_MaxPixels) * 4 + (1L << 20);
// A progressive picture may spread over many scans; so many that decoding would take minutes
// are a broken or hostile file.
constexpr int c_MaxJpegScans = 1000;

const unsigned char c_PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

[[noreturn]] void ThrowLoadError(const std::string & name, const std::string & reason)
{
    ExceptionStream() << "Failed to load image \"" << name << "\". Reason: " << reason << "."
                      << zyn::ExceptionStreamEnd;
}

e_PixelType ChannelsToType(int channels)
{
    switch (channels) {
    case 1:
        return e_PixelType::Luminance;
    case 2:
        return e_PixelType::LuminanceAlpha;
    case 3:
        return e_PixelType::RGB8;
    default:
        return e_PixelType::RGBA8;
    }
}

// Pictures beyond the decoder's limits are refused before their pixels are allocated.
void CheckSize(const std::string & name, unsigned width, unsigned height)
{
    if (!ImageFormatDecoder::IsWithinLimits(width, height)) {
        ThrowLoadError(name, "image too large (" + std::to_string(width) + "x" + std::to_string(height) + ")");
    }
}

// libpng leaves an error through its error function, which must not return: it jumps back
// to the setjmp of the stage that called libpng, as the JPEG reader below does.
struct PngErrors {
    std::jmp_buf stage;
    char message[256];
};

void LeavePngStage(png_structp png, png_const_charp message)
{
    auto * errors = static_cast<PngErrors *>(png_get_error_ptr(png));
    std::snprintf(errors->message, sizeof(errors->message), "%s", message);
    std::longjmp(errors->stage, 1);
}

// Warnings (an ancillary chunk with a wrong check value, which libpng skips) leave the picture
// readable.
void IgnorePngWarning(png_structp, png_const_charp)
{
}

struct PngSource {
    const ByteBlock * bytes;
    std::size_t offset;
};

void ReadPngBytes(png_structp png, png_bytep data, png_size_t size)
{
    auto * source = static_cast<PngSource *>(png_get_io_ptr(png));
    if (size > source->bytes->GetSize() - source->offset) {
        png_error(png, "unexpected end of file");
    }
    std::memcpy(data, source->bytes->GetData() + source->offset, size);
    source->offset += size;
}

// The samples come out as stored: no gamma or colour-space conversion, whatever the file's
// chunks say. Palettes, low bit depths and transparency chunks are expanded to 8-bit channels
// (grey stays grey), 16-bit samples keep their high byte. Chunk check values are verified.
// The ancillary chunks other than tRNS (text, palettes suggestions, calibrations, colour
// profiles...) change nothing in the samples: they are skipped unread, never allocated.
// Up to the pixels, what libpng calls a benign error is an error here: a chunk that declares
// more data than libpng holds for it refuses the file instead of being read into a buffer of
// that size. The image data keeps libpng's tolerance (extra compressed data, say), as before.
class PngReader {
public:
    explicit PngReader(const std::string & name) : m_Name(name) {}
    ~PngReader() { png_destroy_read_struct(&m_pPng, &m_pInfo, nullptr); }
    PngReader(const PngReader &) = delete;
    PngReader & operator=(const PngReader &) = delete;

    void Read(const ByteBlock & bytes, Image & target)
    {
        m_Source = PngSource{&bytes, 0};
        Check(ReadHeader());
        const png_uint_32 width = png_get_image_width(m_pPng, m_pInfo);
        const png_uint_32 height = png_get_image_height(m_pPng, m_pInfo);
        CheckSize(m_Name, width, height);
        Check(ChooseLayout());
        target.Realloc(static_cast<int>(width), static_cast<int>(height),
                       ChannelsToType(png_get_channels(m_pPng, m_pInfo)));
        if (png_get_rowbytes(m_pPng, m_pInfo) > static_cast<png_size_t>(target.GetPitch())) {
            ThrowLoadError(m_Name, "unexpected row size");
        }
        m_Rows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y) {
            m_Rows[y] = target.GetPixels() + static_cast<std::size_t>(y) * static_cast<std::size_t>(target.GetPitch());
        }
        Check(ReadPixels());
    }

private:
    bool ReadHeader()
    {
        m_pPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, &m_Errors, LeavePngStage, IgnorePngWarning);
        m_pInfo = m_pPng ? png_create_info_struct(m_pPng) : nullptr;
        if (!m_pInfo) {
            std::snprintf(m_Errors.message, sizeof(m_Errors.message), "out of memory");
            return false;
        }
        if (setjmp(m_Errors.stage)) {
            return false;
        }
        png_set_benign_errors(m_pPng, 0);
        png_set_keep_unknown_chunks(m_pPng, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
        png_set_read_fn(m_pPng, &m_Source, ReadPngBytes);
        png_read_info(m_pPng, m_pInfo);
        return true;
    }

    // After the size check: libpng allocates its row buffers here.
    bool ChooseLayout()
    {
        if (setjmp(m_Errors.stage)) {
            return false;
        }
        png_set_expand(m_pPng);
        png_set_strip_16(m_pPng);
        png_set_interlace_handling(m_pPng);
        png_read_update_info(m_pPng, m_pInfo);
        return true;
    }

    // The chunks after the pixels are not read: a file cut after its last image data (and
    // the check value of that chunk) still loads, as it always has.
    bool ReadPixels()
    {
        if (setjmp(m_Errors.stage)) {
            return false;
        }
        png_set_benign_errors(m_pPng, 1);
        png_read_image(m_pPng, m_Rows.data());
        return true;
    }

    void Check(bool result)
    {
        if (!result) {
            ThrowLoadError(m_Name, m_Errors.message);
        }
    }

    png_structp m_pPng = nullptr;
    png_infop m_pInfo = nullptr;
    PngErrors m_Errors{};
    PngSource m_Source{};
    std::vector<png_bytep> m_Rows;
    std::string m_Name;
};

// libjpeg leaves an error through its error_exit, which must not return: it jumps back to
// the setjmp of the stage that called libjpeg. No object with a destructor lives inside a
// stage, so the jump skips nothing; the stage answers false and the message is kept.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf stage;
    char message[JMSG_LENGTH_MAX];
};

void LeaveStage(j_common_ptr info)
{
    auto * errors = reinterpret_cast<JpegErrors *>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->stage, 1);
}

// Warnings (data that ends early, extra bytes) leave the picture as far as it could be read,
// as other decoders do; they are not printed.
void IgnoreMessage(j_common_ptr, int)
{
}

void LimitScans(j_common_ptr info)
{
    auto * decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > c_MaxJpegScans) {
        std::snprintf(reinterpret_cast<JpegErrors *>(info->err)->message, JMSG_LENGTH_MAX, "too many scans");
        std::longjmp(reinterpret_cast<JpegErrors *>(info->err)->stage, 1);
    }
}

// Adobe's inverted CMYK to RGB, in place over the row (three bytes out for every four in).
void CmykToRgb(unsigned char * row, unsigned width)
{
    for (unsigned x = 0; x < width; ++x) {
        const unsigned char * cmyk = row + 4 * x;
        const unsigned k = cmyk[3];
        const unsigned char rgb[3] = {static_cast<unsigned char>(cmyk[0] * k / 255),
                                      static_cast<unsigned char>(cmyk[1] * k / 255),
                                      static_cast<unsigned char>(cmyk[2] * k / 255)};
        std::memcpy(row + 3 * x, rgb, 3);
    }
}

class JpegReader {
public:
    explicit JpegReader(const std::string & name) : m_Name(name)
    {
        m_Info.err = jpeg_std_error(&m_Errors.manager);
        m_Errors.manager.error_exit = LeaveStage;
        m_Errors.manager.emit_message = IgnoreMessage;
        m_Progress.progress_monitor = LimitScans;
    }
    // Also right after a failed creation: libjpeg's destruction skips what was not made.
    ~JpegReader() { jpeg_destroy_decompress(&m_Info); }
    JpegReader(const JpegReader &) = delete;
    JpegReader & operator=(const JpegReader &) = delete;

    void Read(const ByteBlock & bytes, Image & target)
    {
        Check(ReadHeader(bytes));
        CheckSize(m_Name, m_Info.image_width, m_Info.image_height);
        const int channels = m_Info.out_color_space == JCS_GRAYSCALE ? 1 : 3;
        target.Realloc(static_cast<int>(m_Info.image_width), static_cast<int>(m_Info.image_height),
                       ChannelsToType(channels));
        Check(ReadPixels(target.GetPixels(), static_cast<std::size_t>(target.GetPitch())));
    }

private:
    bool ReadHeader(const ByteBlock & bytes)
    {
        if (setjmp(m_Errors.stage)) {
            return false;
        }
        jpeg_create_decompress(&m_Info);
        m_Info.mem->max_memory_to_use = c_MaxJpegMemory;
        m_Info.progress = &m_Progress;
        jpeg_mem_src(&m_Info, bytes.GetData(), static_cast<unsigned long>(bytes.GetSize()));
        jpeg_read_header(&m_Info, TRUE);
        const bool cmyk = m_Info.jpeg_color_space == JCS_CMYK || m_Info.jpeg_color_space == JCS_YCCK;
        m_Info.out_color_space = m_Info.num_components == 1 ? JCS_GRAYSCALE : (cmyk ? JCS_CMYK : JCS_RGB);
        return true;
    }

    bool ReadPixels(unsigned char * pixels, std::size_t pitch)
    {
        if (setjmp(m_Errors.stage)) {
            return false;
        }
        jpeg_start_decompress(&m_Info);
        const bool cmyk = m_Info.out_color_space == JCS_CMYK;
        // A CMYK row is wider than its RGB result: it is read into a row of libjpeg's pool.
        JSAMPARRAY wide = cmyk ? (*m_Info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&m_Info), JPOOL_IMAGE,
                                                               m_Info.output_width * 4, 1)
                               : nullptr;
        while (m_Info.output_scanline < m_Info.output_height) {
            unsigned char * row = pixels + pitch * m_Info.output_scanline;
            JSAMPROW rows[1] = {cmyk ? wide[0] : row};
            if (jpeg_read_scanlines(&m_Info, rows, 1) != 1) {
                break;
            }
            if (cmyk) {
                CmykToRgb(wide[0], m_Info.output_width);
                std::memcpy(row, wide[0], pitch);
            }
        }
        jpeg_abort_decompress(&m_Info);
        return true;
    }

    void Check(bool result)
    {
        if (!result) {
            ThrowLoadError(m_Name, m_Errors.message);
        }
    }

    jpeg_decompress_struct m_Info{};
    JpegErrors m_Errors{};
    jpeg_progress_mgr m_Progress{};
    std::string m_Name;
};

bool StartsWith(const ByteBlock & bytes, const unsigned char * prefix, std::size_t size)
{
    return bytes.GetSize() >= size && std::memcmp(bytes.GetData(), prefix, size) == 0;
}

} // namespace

ImageFormatDecoderSTBI & ImageFormatDecoderSTBI::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<ImageFormatDecoderSTBI>();
}

bool ImageFormatDecoderSTBI::IsAcceptable(const std::string & extension)
{
    return extension == "png" || extension == "jpg" || extension == "jpeg";
}

// The content decides between PNG and JPEG, whatever the name says, as names without an
// extension come here too.
void ImageFormatDecoderSTBI::Decode(InputStream & source, Image & target)
{
    const std::string name = source.GetName();
    ByteBlock bytes;
    source.ReadBlock(bytes);
    const unsigned char jpegStart[3] = {0xFF, 0xD8, 0xFF};
    if (StartsWith(bytes, c_PngSignature, sizeof(c_PngSignature))) {
        PngReader(name).Read(bytes, target);
    } else if (StartsWith(bytes, jpegStart, sizeof(jpegStart))) {
        JpegReader(name).Read(bytes, target);
    } else {
        ThrowLoadError(name, "unknown image type");
    }
}

} // namespace impl
} // namespace zyn
