#include "engine/graphics/ImageTestSupport.h"
#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/pictures/ImageLoader.h"
#include "engine/runtime/MemoryInputStream.h"

#include "support/LogCapture.h"
#include "support/PngBytes.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zyn {
namespace {

using test::MessageOf;
using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes & b, unsigned v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(Bytes & b, std::uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// Decodes bytes as a file of the given name through the loader.
RefCounterPtr<Image> Load(const Bytes & bytes, const std::string & name)
{
    RefCounterPtr<MemoryInputStream> stream(
        new MemoryInputStream(bytes.data(), static_cast<unsigned>(bytes.size()), name));
    RefCounterPtr<Image> image(new Image());
    ImageLoader::Instance().LoadImageFromStream(*stream, *image);
    return image;
}

std::string LoadError(const Bytes & bytes, const std::string & name)
{
    return MessageOf([&] { Load(bytes, name); });
}

// A minimal PNG of 8-bit grey pixels.
Bytes MakeGreyPng(int width, int height, const Bytes & pixels)
{
    return test::EncodePng(width, height, 0, pixels);
}

TEST(ImageLoaderTest, DecoderIsChosenByExtension)
{
    test::LogCapture log;
    const Bytes png = MakeGreyPng(2, 2, {0, 50, 100, 250});
    for (const char * name : {"data/pic.PNG", "pic", "dir.with.dots/pic.png"}) {
        SCOPED_TRACE(name);
        RefCounterPtr<Image> image = Load(png, name);
        EXPECT_EQ(image->GetPixelType(), e_PixelType::Luminance);
        EXPECT_EQ(image->GetPixelColor(PointT<int>(1, 1)), Color(250, 250, 250, 255));
    }
    const RefCounterPtr<Image> named = Load(png, "folder/pic.png");
    EXPECT_EQ(named->GetImageName(), "pic.png");
    EXPECT_EQ(named->GetImagePath(), "folder/pic.png");
    EXPECT_EQ(LoadError(png, "a/pic.Tga"), "Failed to load image \"a/pic.Tga\". Reason: no decoder for image format \"Tga\".");
    EXPECT_EQ(LoadError(Bytes{1, 2, 3}, "a/broken.jpg").rfind("Failed to load image \"a/broken.jpg\". Reason: ", 0),
              0u);
    EXPECT_EQ(LoadError(png, "pic.bmp"), "Failed to load image \"pic.bmp\". Reason: Corrupt BMP.");
    EXPECT_EQ(log.Count(e_LogRecord::Info), 4u);
}

TEST(ImageLoaderTest, OversizedPngIsRefusedBeforeDecoding)
{
    test::LogCapture log;
    Bytes png = MakeGreyPng(1, 1, {0});
    // Claim 16384 x 16384 in the header, with the header's check value to match.
    const Bytes side = {0, 0, 0x40, 0};
    std::copy(side.begin(), side.end(), png.begin() + 16);
    std::copy(side.begin(), side.end(), png.begin() + 20);
    const uLong crc = crc32(0, png.data() + 12, 17);
    for (int i = 0; i < 4; ++i) {
        png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    }
    EXPECT_EQ(LoadError(png, "huge.png"), "Failed to load image \"huge.png\". Reason: image too large (16384x16384).");
}

// A file that ends after its image data loads, as it always has; one that ends inside the
// image data is refused by name.
TEST(ImageLoaderTest, APngCutShortLoadsOnlyWithAllItsImageData)
{
    test::LogCapture log;
    const Bytes png = MakeGreyPng(2, 2, {0, 50, 100, 250});
    const Bytes withoutEnd(png.begin(), png.end() - 12);
    EXPECT_EQ(Load(withoutEnd, "noend.png")->GetPixelColor(PointT<int>(1, 1)), Color(250, 250, 250, 255));
    const Bytes cut(png.begin(), png.end() - 20);
    EXPECT_EQ(LoadError(cut, "cut.png"), "Failed to load image \"cut.png\". Reason: unexpected end of file.");
}

// A Windows bitmap with a 40-byte header (or another header size), rows given bottom-up
// as stored, each already padded.
struct BmpSpec {
    int width = 1;
    int height = 1;
    int bitsPerPixel = 24;
    std::uint32_t compression = 0;
    std::uint32_t headerSize = 40;
    std::vector<std::uint32_t> masks;
    std::vector<std::uint32_t> palette;
    Bytes pixels;
};

Bytes MakeBmp(const BmpSpec & spec)
{
    Bytes info;
    Put32(info, spec.headerSize);
    Put32(info, static_cast<std::uint32_t>(spec.width));
    Put32(info, static_cast<std::uint32_t>(spec.height));
    Put16(info, 1);
    Put16(info, static_cast<unsigned>(spec.bitsPerPixel));
    Put32(info, spec.compression);
    for (int i = 0; i < 5; ++i) {
        Put32(info, 0);
    }
    // The masks follow the first 40 bytes, inside the larger headers and after the 40-byte one.
    for (std::uint32_t mask : spec.masks) {
        Put32(info, mask);
    }
    while (info.size() < spec.headerSize) {
        info.push_back(0);
    }
    for (std::uint32_t entry : spec.palette) {
        Put32(info, entry);
    }
    Bytes file = {'B', 'M'};
    Put32(file, static_cast<std::uint32_t>(14 + info.size() + spec.pixels.size()));
    Put32(file, 0);
    Put32(file, static_cast<std::uint32_t>(14 + info.size()));
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), spec.pixels.begin(), spec.pixels.end());
    return file;
}

TEST(BmpDecoderTest, TwentyFourBitsBottomUpWithFiller)
{
    BmpSpec spec;
    spec.width = 3;
    spec.height = 2;
    // Stored bottom-up: the file's first row is the image's last. Blue, green, red.
    spec.pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xEE, 0xEE, 0xEE, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0xEE, 0xEE, 0xEE};
    RefCounterPtr<Image> image = Load(MakeBmp(spec), "rgb.bmp");
    EXPECT_EQ(image->GetPixelType(), e_PixelType::RGBX8);
    EXPECT_EQ(image->GetPixelColor(PointT<int>(0, 0)), Color(12, 11, 10, 255));
    EXPECT_EQ(image->GetPixelColor(PointT<int>(2, 1)), Color(9, 8, 7, 255));
    EXPECT_EQ(image->GetPixels()[3], 255);

    spec.height = -2;
    RefCounterPtr<Image> topDown = Load(MakeBmp(spec), "rgb.bmp");
    EXPECT_EQ(topDown->GetPixelColor(PointT<int>(0, 0)), Color(3, 2, 1, 255));
}

TEST(BmpDecoderTest, PaletteImages)
{
    BmpSpec grey;
    grey.width = 4;
    grey.bitsPerPixel = 8;
    grey.palette = {0x000000, 0x404040, 0xFFFFFF};
    // Index 7 lies beyond the palette and shows black.
    grey.pixels = {2, 1, 0, 7};
    RefCounterPtr<Image> l = Load(MakeBmp(grey), "grey.bmp");
    ASSERT_EQ(l->GetPixelType(), e_PixelType::Luminance);
    EXPECT_EQ(Bytes(l->GetPixels(), l->GetPixels() + 4), (Bytes{255, 0x40, 0, 0}));

    BmpSpec colour = grey;
    colour.palette = {0x000000, 0x102030, 0xFFFFFF};
    RefCounterPtr<Image> rgb = Load(MakeBmp(colour), "colour.bmp");
    ASSERT_EQ(rgb->GetPixelType(), e_PixelType::RGBX8);
    EXPECT_EQ(rgb->GetPixelColor(PointT<int>(1, 0)), Color(0x10, 0x20, 0x30, 255));
    EXPECT_EQ(rgb->GetPixelColor(PointT<int>(3, 0)), Color::Black());
    // The larger headers carry masks even for palette images; the palette follows the whole header.
    for (std::uint32_t headerSize : {56u, 108u}) {
        BmpSpec larger = colour;
        larger.headerSize = headerSize;
        larger.masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000u};
        RefCounterPtr<Image> read = Load(MakeBmp(larger), "larger.bmp");
        EXPECT_EQ(read->GetPixelColor(PointT<int>(1, 0)), Color(0x10, 0x20, 0x30, 255)) << headerSize;
    }

    BmpSpec nibbles = colour;
    nibbles.width = 3;
    nibbles.bitsPerPixel = 4;
    nibbles.pixels = {0x12, 0x00, 0, 0};
    RefCounterPtr<Image> four = Load(MakeBmp(nibbles), "four.bmp");
    EXPECT_EQ(four->GetPixelColor(PointT<int>(0, 0)), Color(0x10, 0x20, 0x30, 255));
    EXPECT_EQ(four->GetPixelColor(PointT<int>(1, 0)), Color::White());

    BmpSpec bits;
    bits.width = 10;
    bits.bitsPerPixel = 1;
    bits.palette = {0x000000, 0xFFFFFF};
    bits.pixels = {0xA0, 0xC0, 0, 0};
    RefCounterPtr<Image> bw = Load(MakeBmp(bits), "bits.bmp");
    ASSERT_EQ(bw->GetPixelType(), e_PixelType::BW1);
    EXPECT_EQ(bw->GetPixelsBufferSize(), 2u);
    EXPECT_EQ(bw->GetPixels()[0], 0xA0);
    // With a one-entry palette, index 1 has no colour and counts as black.
    bits.palette = {0xFFFFFF};
    EXPECT_EQ(Load(MakeBmp(bits), "bits.bmp")->GetPixels()[0], 0x5F);
}

TEST(BmpDecoderTest, BitFields)
{
    BmpSpec rgb565;
    rgb565.width = 2;
    rgb565.bitsPerPixel = 16;
    rgb565.compression = 3;
    rgb565.masks = {0xF800, 0x7E0, 0x1F};
    rgb565.pixels = {0x34, 0x12, 0xCD, 0xAB};
    RefCounterPtr<Image> image = Load(MakeBmp(rgb565), "565.bmp");
    ASSERT_EQ(image->GetPixelType(), e_PixelType::RGB565);
    EXPECT_EQ(Bytes(image->GetPixels(), image->GetPixels() + 4), (Bytes{0x34, 0x12, 0xCD, 0xAB}));

    BmpSpec argb = rgb565;
    argb.bitsPerPixel = 32;
    argb.width = 1;
    argb.headerSize = 56;
    // Four-bit channels in the low half of the pixel: alpha, red, green, blue from the top.
    argb.masks = {0x0F00, 0x00F0, 0x000F, 0xF000};
    argb.pixels = {0x2F, 0x8C, 0, 0};
    RefCounterPtr<Image> masked = Load(MakeBmp(argb), "argb.bmp");
    ASSERT_EQ(masked->GetPixelType(), e_PixelType::RGBA8);
    EXPECT_EQ(masked->GetPixelColor(PointT<int>(0, 0)), Color(0xCC, 0x22, 0xFF, 0x88));

    BmpSpec bgra = argb;
    bgra.masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000u};
    bgra.pixels = {1, 2, 3, 4};
    EXPECT_EQ(Load(MakeBmp(bgra), "bgra.bmp")->GetPixelColor(PointT<int>(0, 0)), Color(3, 2, 1, 4));
}

TEST(BmpDecoderTest, RefusedFiles)
{
    test::LogCapture log;
    auto reason = [](const BmpSpec & spec) { return LoadError(MakeBmp(spec), "bad.bmp"); };
    auto expect = [](const char * text) { return "Failed to load image \"bad.bmp\". Reason: " + std::string(text) + "."; };

    BmpSpec rgb555;
    rgb555.bitsPerPixel = 16;
    rgb555.pixels = {0, 0, 0, 0};
    EXPECT_EQ(reason(rgb555), "Failed to load image \"bad.bmp\". Unsupported pixel size: 2. Reason: 16-bit pixels are"
                              " read only as 5-6-5 bit fields; save the picture with 24 or 32 bits per pixel, or with"
                              " 16 bits as 5-6-5.");

    BmpSpec v5;
    v5.headerSize = 124;
    EXPECT_EQ(reason(v5), expect("BMP type not supported: unknown"));
    BmpSpec rle;
    rle.bitsPerPixel = 8;
    rle.compression = 1;
    EXPECT_EQ(reason(rle), expect("BMP type not supported: RLE"));
    BmpSpec sameMasks = rgb555;
    sameMasks.compression = 3;
    sameMasks.masks = {0xFF, 0xFF, 0xFF};
    EXPECT_EQ(reason(sameMasks), expect("bad BMP"));

    struct Case {
        int width, height;
    };
    for (const Case & c : {Case{0, 1}, Case{-3, 1}, Case{1, 0}, Case{4, 100}}) {
        BmpSpec spec;
        spec.width = c.width;
        spec.height = c.height;
        spec.pixels = {1, 2, 3, 0};
        EXPECT_EQ(reason(spec), expect("Corrupt BMP")) << c.width << "x" << c.height;
    }
    // Beyond the limits of the other decoders, 16384 a side and 64 Mpixel, whatever the layout
    // (a one-bit picture decodes to a byte a pixel, eight times its data), refused from the
    // header; rows stored top-down (a negative height) count their height all the same.
    for (const Case & c : {Case{16385, 1}, Case{1, -16385}, Case{16384, 4097}, Case{0x7FFFFFFF, 0x7FFFFFFF}}) {
        for (int bits : {1, 4, 24}) {
            BmpSpec spec;
            spec.width = c.width;
            spec.height = c.height;
            spec.bitsPerPixel = bits;
            const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height < 0 ? -c.height : c.height);
            EXPECT_EQ(reason(spec), expect(("image too large (" + size + ")").c_str())) << bits;
        }
    }
    BmpSpec noPalette;
    noPalette.bitsPerPixel = 8;
    noPalette.pixels = {0, 0, 0, 0};
    EXPECT_EQ(reason(noPalette), expect("Corrupt BMP"));
    EXPECT_EQ(LoadError(Bytes{'B', 'M', 1}, "bad.bmp"),
              expect("Error reading stream \"bad.bmp\". Unexpected end of stream."));
}

// A 52-byte PVR header followed by data.
Bytes MakePvr(std::uint32_t width, std::uint32_t height, std::uint32_t format, std::uint32_t alphaMask,
              std::size_t dataSize)
{
    Bytes file;
    for (std::uint32_t v : {52u, height, width, 0u, format, 0u, 0u, 0u, 0u, 0u, alphaMask}) {
        Put32(file, v);
    }
    file.insert(file.end(), {'P', 'V', 'R', '!'});
    Put32(file, 1);
    file.resize(file.size() + dataSize, 0x5A);
    return file;
}

TEST(PvrDecoderTest, TypesAndSizes)
{
    struct Case {
        std::uint32_t width, height, format, alpha;
        e_PixelType type;
        std::size_t size;
    };
    const Case cases[] = {
        {16, 8, 25, 0, e_PixelType::PVR4_RGB, 4 * 2 * 8},
        {16, 8, 25, 0xFF, e_PixelType::PVR4_RGBA, 4 * 2 * 8},
        {16, 8, 24, 1, e_PixelType::PVR2_RGBA, 2 * 2 * 8},
        // Below 2 x 2 blocks, PVRTC data still holds 2 x 2.
        {4, 4, 25, 0, e_PixelType::PVR4_RGB, 4 * 8},
        {8, 4, 36, 0, e_PixelType::DXT5, 2 * 16},
        {3, 2, 5, 0, e_PixelType::RGBA8, 24},
        {16, 2, 124, 0, e_PixelType::BW1, 4},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(PixelTypeToString(c.type));
        RefCounterPtr<Image> image = Load(MakePvr(c.width, c.height, c.format, c.alpha, c.size + 5), "tex.pvr");
        EXPECT_EQ(image->GetPixelType(), c.type);
        EXPECT_EQ(image->GetSize(), PointT<int>(c.width, c.height));
        EXPECT_EQ(image->GetPixelsBufferSize(), c.size);
    }
}

// A picture without pixels, as a PVR header may state, is refused with its path: an object
// drawn with it could never be found.
TEST(ImageLoaderTest, AnEmptyPictureIsRefusedWithItsPath)
{
    test::LogCapture log;
    const struct {
        const char * name;
        Bytes file;
        const char * size;
    } cases[] = {
        {"objects/cup.pvr", MakePvr(0, 0, 5, 0, 0), "0x0"},
        {"objects/cup.pvr", MakePvr(0, 16, 32, 0, 0), "0x16"},
        {"objects/cup.pvr", MakePvr(16, 0, 21, 0, 0), "16x0"},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(LoadError(c.file, c.name), "Failed to load image \"" + std::string(c.name) +
                                                 "\". Reason: the picture is empty (" + c.size + " pixels).");
    }
    EXPECT_EQ(log.Count(e_LogRecord::Info), 0u);
}

TEST(PvrDecoderTest, RefusedFiles)
{
    test::LogCapture log;
    // The reasons keep their own full stops before the message's closing one.
    auto expect = [](const char * text) { return "Failed to load PVR image: bad.pvr. Error: " + std::string(text) + "."; };
    struct Case {
        Bytes file;
        const char * error;
    };
    Bytes badSize = MakePvr(8, 8, 5, 0, 256);
    badSize[0] = 44;
    Bytes badTag = MakePvr(8, 8, 5, 0, 256);
    badTag[47] = '?';
    const char * notMultiple = "Incorrect width or height - not multiple of block dimension.";
    const Case cases[] = {
        {badSize, "Invalid header size."},
        {badTag, "Invalid header tag."},
        {MakePvr(8, 8, 99, 0, 256), "Unsupported format."},
        {MakePvr(30, 32, 32, 0, 1024), notMultiple},
        {MakePvr(24, 8, 25, 0, 1024), notMultiple},
        {MakePvr(16, 2, 24, 0, 1024), notMultiple},
        {MakePvr(16384, 4096, 5, 0, 16), "Image data exceeds the file."},
        {MakePvr(8, 8, 32, 0, 31), "Image data exceeds the file."},
        {Bytes(10, 0), "Error reading stream \"bad.pvr\". Unexpected end of stream."},
    };
    for (const Case & c : cases) {
        EXPECT_EQ(LoadError(c.file, "bad.pvr"), expect(c.error));
    }
}

// The limits of the other decoders, 16384 pixels a side and 64 Mpixel: compressed layouts spend
// as little as two bits on a pixel that decompresses to four bytes, so their pictures are
// refused from the header alone, before their data is read or anything of their size allocated.
TEST(PvrDecoderTest, PicturesBeyondTheLimitsAreRefused)
{
    test::LogCapture log;
    struct Case {
        std::uint32_t width, height, format;
    };
    const Case cases[] = {
        {16384, 8192, 24},  // PVRTC 2 bpp: 32 MiB of data, 512 MiB decompressed
        {32768, 8, 25},     // PVRTC 4 bpp, one side too long
        {16388, 4, 32},     // DXT1
        {16384, 4100, 34},  // DXT3, sides within the limit, pixels beyond it
        {4, 16388, 36},     // DXT5
        {16392, 1, 124},    // BW1, decompressed to a byte a pixel
        {16384, 4097, 124},
        {16385, 1, 5},      // uncompressed layouts too
        // Sides whose products overflow 32 bits or an int, or that an int cannot hold.
        {0x10000, 0x10000, 32},
        {0x80000000u, 0x80000000u, 24},
        {0x80000000u, 4, 5},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 25},
    };
    for (const Case & c : cases) {
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(size);
        EXPECT_EQ(LoadError(MakePvr(c.width, c.height, c.format, 0, 16), "big.pvr"),
                  "Failed to load PVR image: big.pvr. Error: Image too large (" + size + ")..");
    }
}

// A file holding all the data that its header claims is refused all the same: 64 MiB of
// PVRTC 2 bpp data for 16384 x 16384 pixels, which decompressed to 1 GiB in one block.
TEST(PvrDecoderTest, WholeDataBeyondTheLimitsIsRefused)
{
    test::LogCapture log;
    const std::size_t data = std::size_t(16384 / 8) * (16384 / 4) * 8;
    EXPECT_EQ(LoadError(MakePvr(16384, 16384, 24, 0, data), "whole.pvr"),
              "Failed to load PVR image: whole.pvr. Error: Image too large (16384x16384)..");
}

// Pictures at the limits load; those with a short side decompress too.
TEST(PvrDecoderTest, PicturesAtTheLimitsLoad)
{
    struct Case {
        std::uint32_t width, height, format;
        e_PixelType type;
        std::size_t size;
        bool decompress;
    };
    const Case cases[] = {
        {16384, 4096, 32, e_PixelType::DXT1, std::size_t(4096) * 1024 * 8, false},
        {16384, 4096, 24, e_PixelType::PVR2_RGB, std::size_t(2048) * 1024 * 8, false},
        {16384, 4096, 124, e_PixelType::BW1, std::size_t(2048) * 4096, false},
        {16384, 8, 25, e_PixelType::PVR4_RGB, std::size_t(4096) * 2 * 8, true},
        {4, 16384, 34, e_PixelType::DXT3, std::size_t(4096) * 16, true},
        {16384, 2, 124, e_PixelType::BW1, std::size_t(2048) * 2, true},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(PixelTypeToString(c.type) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        RefCounterPtr<Image> image = Load(MakePvr(c.width, c.height, c.format, 0, c.size), "edge.pvr");
        EXPECT_EQ(image->GetPixelType(), c.type);
        EXPECT_EQ(image->GetPixelsBufferSize(), c.size);
        if (c.decompress) {
            RefCounterPtr<Image> plain;
            image->GetDecompressedImage(plain);
            EXPECT_EQ(plain->GetSize(), PointT<int>(c.width, c.height));
        }
    }
}

} // namespace
} // namespace zyn
