/*
 * Tests the PGF loading path. Pictures are written losslessly in memory with libpgf and read back
 * through ImageLoader. Three plain formats must come back with the right pixel type, size, name
 * and exact bytes. A 48-bit file, a file cut in half and a header with an oversized width must
 * each fail with their given message.
 */
#include "engine/graphics/ImageTestSupport.h"
#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/pictures/ImageLoader.h"
#include "engine/runtime/MemoryInputStream.h"

#include "support/LogCapture.h"

#include <libpgf/PGFimage.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace zyn {
namespace {

using Bytes = std::vector<std::uint8_t>;

// libpgf leaves the plain channel buffers of a picture too small for transform levels to
// nobody, when writing as when reading.
class PgfWriter : public CPGFImage {
public:
    ~PgfWriter()
    {
        // The channel buffers are freed here only when the header has no transform levels.
        if (m_header.nLevels != 0) {
            return;
        }
        for (int i = 0; i < m_header.channels; ++i) {
            delete[] m_channel[i];
        }
    }
};

// A lossless PGF written by libpgf from interleaved pixels.
Bytes WritePgf(int width, int height, int bitsPerPixel, int channels, int mode, Bytes pixels, int * channelMap)
{
    PgfWriter pgf;
    PGFHeader header;
    header.width = static_cast<UINT32>(width);
    header.height = static_cast<UINT32>(height);
    // Zero levels lets the writer's destructor free the channel buffers. Zero quality keeps the
    // file lossless.
    header.nLevels = 0;
    header.quality = 0;
    header.bpp = static_cast<UINT8>(bitsPerPixel);
    header.channels = static_cast<UINT8>(channels);
    header.mode = static_cast<UINT8>(mode);
    pgf.SetHeader(header);
    // The row stride is width * bpp / 8 bytes. The channel map tells libpgf where each channel
    // sits in an interleaved pixel.
    pgf.ImportBitmap(width * bitsPerPixel / 8, pixels.data(), static_cast<BYTE>(bitsPerPixel), channelMap);
    CPGFMemoryStream stream(1 << 20);
    pgf.Write(&stream);
    const UINT8 * data = stream.GetBuffer();
    // Only the bytes written so far, up to the stream position, are kept, not the whole 1 MiB
    // buffer.
    return Bytes(data, data + stream.GetPos());
}

RefCounterPtr<Image> Load(const Bytes & bytes, const std::string & name)
{
    RefCounterPtr<MemoryInputStream> stream(
        new MemoryInputStream(bytes.data(), static_cast<unsigned>(bytes.size()), name));
    RefCounterPtr<Image> image(new Image());
    // Decoding goes through the engine's ImageLoader, the path under test.
    ImageLoader::Instance().LoadImageFromStream(*stream, *image);
    return image;
}

Bytes Pattern(std::size_t size)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        // i * 37 + 11 wraps modulo 256, so neighbouring bytes and channels differ.
        bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    return bytes;
}

TEST(PgfDecoderTest, RoundTripsThroughLibpgf)
{
    test::LogCapture log;
    struct Case {
        int bitsPerPixel, channels, mode;
        std::vector<int> channelMap;
        e_PixelType type;
    };
    const Case cases[] = {
        {8, 1, ImageModeGrayScale, {0}, e_PixelType::Luminance},
        {24, 3, ImageModeRGBColor, {2, 1, 0}, e_PixelType::RGB8},
        {32, 4, ImageModeRGBA, {2, 1, 0, 3}, e_PixelType::RGBA8},
    };
    // The maps used here must bring the decoded buffer back to the input byte for byte.
    for (const Case & c : cases) {
        SCOPED_TRACE(c.bitsPerPixel);
        const int width = 13;
        const int height = 7;
        const Bytes pixels = Pattern(static_cast<std::size_t>(width) * height * c.bitsPerPixel / 8);
        std::vector<int> map = c.channelMap;
        RefCounterPtr<Image> image =
            Load(WritePgf(width, height, c.bitsPerPixel, c.channels, c.mode, pixels, map.data()), "p/pic.pgf");
        EXPECT_EQ(image->GetPixelType(), c.type);
        EXPECT_EQ(image->GetSize(), PointT<int>(width, height));
        // The directory part of "p/pic.pgf" is dropped from the image name.
        EXPECT_EQ(image->GetImageName(), "pic.pgf");
        EXPECT_EQ(Bytes(image->GetPixels(), image->GetPixels() + image->GetPixelsBufferSize()), pixels);
    }
}

TEST(PgfDecoderTest, RefusedFiles)
{
    test::LogCapture log;
    int map[] = {2, 1, 0};
    const Bytes deep = WritePgf(4, 4, 48, 3, ImageModeRGB48, Pattern(4 * 4 * 6), map);
    EXPECT_EQ(test::MessageOf([&] { Load(deep, "deep.pgf"); }),
              "Failed to load image \"deep.pgf\". Unsupported image format, channels: 3, bpp: 48.");

    Bytes truncated = WritePgf(16, 16, 24, 3, ImageModeRGBColor, Pattern(16 * 16 * 3), map);
    // Half the file is kept, so the decoder runs out of data.
    truncated.resize(truncated.size() / 2);
    EXPECT_EQ(test::MessageOf([&] { Load(truncated, "cut.pgf"); }).rfind("Failed to load PGF image: cut.pgf. Error: ", 0),
              0u);

    Bytes huge = WritePgf(4, 4, 24, 3, ImageModeRGBColor, Pattern(4 * 4 * 3), map);
    // Setting byte 10 to 0x10 raises the stored width from 4 to 4 + 0x10 * 65536 = 1048580, as the
    // message shows.
    huge[10] = 0x10;
    EXPECT_EQ(test::MessageOf([&] { Load(huge, "huge.pgf"); }),
              "Failed to load PGF image: huge.pgf. Error: unsupported size (1048580x4).");
}

} // namespace
} // namespace zyn
