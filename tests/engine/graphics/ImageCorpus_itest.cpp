// Decodes pictures made by ImageMagick and compares them with ImageMagick's own decoding.
#include "engine/graphics/ImageTestSupport.h"
#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/pictures/ImageLoader.h"
#include "engine/graphics/pictures/ImageSaver.h"
#include "engine/graphics/textures/TextureLayout.h"
#include "engine/graphics/textures/TextureTraits.h"

#include "support/LogCapture.h"
#include "support/OutsideTools.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace zyn {
namespace {

using Bytes = std::vector<std::uint8_t>;

// An odd 13x7 size: 24-bit BMP rows of 39 bytes need padding to 40, and textures must round up to
// 16x8.
constexpr int c_Width = 13;
constexpr int c_Height = 7;

Bytes ReadFile(const std::string & path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes; a missing file gives an empty vector.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string & path, const Bytes & bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::uint32_t Get32(const Bytes & b, std::size_t at)
{
    // Little-endian as in BMP; the top byte is widened before the 24-bit shift so that values of
    // 128 and above do not overflow a signed int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

void Set32(Bytes & b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

// Gives the file's info header another size: a shorter header loses its tail, a longer one
// gains zero bytes (the masks of the 56-byte header, unused in palette images). ImageMagick
// writes the 40-, 108- and 124-byte headers; the engine's files use 40, 56 and 108.
void ResizeInfoHeader(const std::string & path, std::uint32_t size)
{
    // The info header starts at byte 14, and its first four bytes hold its size.
    Bytes b = ReadFile(path);
    const std::uint32_t old = Get32(b, 14);
    if (size < old) {
        b.erase(b.begin() + 14 + size, b.begin() + 14 + old);
    } else {
        // Growing from 40 to 56, for instance, inserts 16 zero bytes after the old header's end at
        // byte 54.
        b.insert(b.begin() + 14 + old, size - old, 0);
    }
    Set32(b, 14, size);
    // Byte 10 holds the pixel data offset, which moves by the same amount; `size - old` wraps when
    // shrinking, but the unsigned sum still lands on the right offset.
    Set32(b, 10, Get32(b, 10) + size - old);
    // Byte 2 holds the total file size.
    Set32(b, 2, static_cast<std::uint32_t>(b.size()));
    WriteFile(path, b);
}

// How a row's file is made from ImageMagick's.
enum class e_BmpEdit {
    None,
    // The 40-byte header of bit fields: ImageMagick's masks moved behind the header.
    MasksAfterHeader,
    // Red and blue masks exchanged, so that no standard layout applies.
    SwappedMasks,
};

void EditBmp(const std::string & path, std::uint32_t headerSize, e_BmpEdit edit)
{
    if (edit == e_BmpEdit::MasksAfterHeader) {
        // Cutting the header to 56 bytes keeps the masks at bytes 54..69; declaring 40 then leaves
        // those masks right behind the 40-byte header.
        ResizeInfoHeader(path, 56);
        Bytes b = ReadFile(path);
        Set32(b, 14, 40);
        WriteFile(path, b);
        return;
    }
    ResizeInfoHeader(path, headerSize);
    if (edit == e_BmpEdit::SwappedMasks) {
        Bytes b = ReadFile(path);
        // The red mask sits at byte 54 and the blue mask at byte 62 (header offsets 40 and 48).
        const std::uint32_t red = Get32(b, 54);
        Set32(b, 54, Get32(b, 62));
        Set32(b, 62, red);
        WriteFile(path, b);
    }
}

class ImageCorpusTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A picture with every channel varying, and some translucent pixels.
        Bytes rgba;
        for (int y = 0; y < c_Height; ++y) {
            for (int x = 0; x < c_Width; ++x) {
                // Each channel varies with x and y: at (3, 2) red is 71, green 77 and blue 66.
                rgba.push_back(static_cast<std::uint8_t>(x * 19 + y * 7));
                rgba.push_back(static_cast<std::uint8_t>(x * 5 + y * 31));
                rgba.push_back(static_cast<std::uint8_t>(x * y * 11));
                // Pixels with x + y a multiple of 5 are translucent, alpha x * 20: (0, 0) gets 0
                // and (3, 2) gets 60; all others are opaque.
                rgba.push_back(static_cast<std::uint8_t>((x + y) % 5 ? 255 : x * 20));
            }
        }
        WriteFile(Path("src.rgba"), rgba);
        // Every test converts its pictures from this PNG, or from the raw file written alongside
        // it.
        Convert("-size 13x7 -depth 8 rgba:" + Path("src.rgba"), Path("src.png"));
    }

    std::string Path(const std::string & name) const { return m_Folder / name; }

    void Convert(const std::string & arguments, const std::string & target) const
    {
        // Error output is merged into standard output.
        test::StandardOutput("convert " + arguments + " '" + target + "' 2>&1");
    }

    // ImageMagick's decoding as 8-bit RGBA.
    Bytes Reference(const std::string & path) const
    {
        // `rgba:-` writes the raw 8-bit RGBA samples to standard output.
        const std::string out = test::StandardOutput("convert '" + path + "' -depth 8 rgba:-");
        return Bytes(out.begin(), out.end());
    }

    RefCounterPtr<Image> Load(const std::string & path) const
    {
        RefCounterPtr<Image> image(new Image());
        ImageLoader::Instance().LoadImageFromFile(path, *image);
        return image;
    }

    // The largest channel difference against ImageMagick; alpha counts only for layouts
    // that carry it.
    int Difference(const std::string & path, const Image & decoded) const
    {
        const Bytes reference = Reference(path);
        EXPECT_EQ(reference.size(), static_cast<std::size_t>(decoded.GetWidth()) * decoded.GetHeight() * 4);
        RefCounterPtr<Image> plain;
        // The comparison reads colours from a decompressed copy, so compressed pixel types compare
        // too.
        decoded.GetDecompressedImage(plain);
        const e_PixelType type = decoded.GetPixelType();
        // Only these two types carry alpha; for the rest, including RGBX8 read from 32-bit BMP3
        // files, the alpha difference is counted as 0.
        const bool alpha = type == e_PixelType::RGBA8 || type == e_PixelType::LuminanceAlpha;
        int worst = 0;
        for (int y = 0; y < decoded.GetHeight(); ++y) {
            for (int x = 0; x < decoded.GetWidth(); ++x) {
                const std::uint8_t * r = reference.data() + 4 * (y * decoded.GetWidth() + x);
                const Color c = plain->GetPixelColor(PointT<int>(x, y));
                const int channels[] = {c.r - r[0], c.g - r[1], c.b - r[2], alpha ? c.a - r[3] : 0};
                for (int d : channels) {
                    worst = std::max(worst, std::abs(d));
                }
            }
        }
        return worst;
    }

    test::TempFolder m_Folder;
};

TEST_F(ImageCorpusTest, BitmapsDecodeLikeImageMagick)
{
    test::LogCapture log;
    struct Case {
        const char * name;
        const char * arguments;
        // The info header's size; 0 keeps ImageMagick's.
        std::uint32_t headerSize;
        e_BmpEdit edit;
        e_PixelType type;
    };
    // The last word of each case's arguments is the output format prefix; here it is `BMP:`.
    const char * const bmp4 = "-define bmp:format=bmp4 BMP:";
    // The rows with a header size of 56 or 108 are resized after conversion; the 32-bit BMP3 file
    // is expected as RGBX8, and the BMP2 rows are read as well.
    const Case cases[] = {
        {"b1.bmp", "-type bilevel BMP3:", 0, e_BmpEdit::None, e_PixelType::BW1},
        {"b4.bmp", "-colors 8 -type Palette -compress None BMP3:", 0, e_BmpEdit::None, e_PixelType::RGBX8},
        {"b8.bmp", "-colors 40 -type Palette -compress None BMP3:", 0, e_BmpEdit::None, e_PixelType::RGBX8},
        {"g4.bmp", "-colorspace gray -colors 12 -type Palette -compress None BMP3:", 0, e_BmpEdit::None,
         e_PixelType::Luminance},
        {"g8.bmp", "-colorspace gray -colors 200 -type Palette -compress None BMP3:", 0, e_BmpEdit::None,
         e_PixelType::Luminance},
        {"t24.bmp", "-alpha off BMP3:", 0, e_BmpEdit::None, e_PixelType::RGBX8},
        {"t32.bmp", "-define bmp3:alpha=true BMP3:", 0, e_BmpEdit::None, e_PixelType::RGBX8},
        {"f32.bmp", bmp4, 40, e_BmpEdit::MasksAfterHeader, e_PixelType::RGBA8},
        {"b1v3.bmp", "-type bilevel BMP3:", 56, e_BmpEdit::None, e_PixelType::BW1},
        {"b4v3.bmp", "-colors 8 -type Palette -compress None BMP3:", 56, e_BmpEdit::None, e_PixelType::RGBX8},
        {"b8v3.bmp", "-colors 40 -type Palette -compress None BMP3:", 56, e_BmpEdit::None, e_PixelType::RGBX8},
        {"a32v3.bmp", bmp4, 56, e_BmpEdit::None, e_PixelType::RGBA8},
        {"s32v3.bmp", bmp4, 56, e_BmpEdit::SwappedMasks, e_PixelType::RGBA8},
        {"b1v4.bmp", "-type bilevel -define bmp:format=bmp4 BMP:", 108, e_BmpEdit::None, e_PixelType::BW1},
        {"b4v4.bmp", "-colors 8 -type Palette -compress None -define bmp:format=bmp4 BMP:", 108, e_BmpEdit::None, e_PixelType::RGBX8},
        {"b8v4.bmp", "-colors 40 -type Palette -compress None -define bmp:format=bmp4 BMP:", 108, e_BmpEdit::None, e_PixelType::RGBX8},
        {"a32.bmp", bmp4, 108, e_BmpEdit::None, e_PixelType::RGBA8},
        {"s32v4.bmp", bmp4, 108, e_BmpEdit::SwappedMasks, e_PixelType::RGBA8},
        {"os2p.bmp", "-colors 40 -type Palette BMP2:", 0, e_BmpEdit::None, e_PixelType::RGBX8},
        {"os2t.bmp", "-alpha off BMP2:", 0, e_BmpEdit::None, e_PixelType::RGBX8},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.name);
        const std::string arguments = c.arguments;
        // Everything after the last space is the format prefix put before the path, e.g. `-type
        // bilevel BMP3:` gives `BMP3:`, and the words before it are the options.
        const std::string prefix = arguments.substr(arguments.rfind(' ') + 1);
        const std::string options = arguments.substr(0, arguments.rfind(' '));
        Convert("'" + Path("src.png") + "' " + options, prefix + Path(c.name));
        if (c.headerSize != 0 || c.edit != e_BmpEdit::None) {
            EditBmp(Path(c.name), c.headerSize, c.edit);
        }
        // This confirms that the edit left the declared header size before the file is loaded.
        if (c.headerSize != 0) {
            ASSERT_EQ(Get32(ReadFile(Path(c.name)), 14), c.headerSize);
        }
        RefCounterPtr<Image> image = Load(Path(c.name));
        EXPECT_EQ(image->GetPixelType(), c.type);
        EXPECT_EQ(image->GetSize(), PointT<int>(c_Width, c_Height));
        // BMP decoding must match ImageMagick exactly.
        EXPECT_EQ(Difference(Path(c.name), *image), 0);

        // Each becomes a texture whose sides are powers of two, the 1-bit ones of this odd
        // size too, with the picture's pixels.
        TextureLayoutCaps caps;
        caps.maxTextureSize = 2048;
        // Without any-size textures, 13x7 must round up to 16x8 within the 2048 limit.
        caps.anySize = false;
        // Blank areas are kept, so the layout covers the whole rectangle on one sheet.
        caps.traits = c_TextureLeaveBlankAreas;
        std::vector<TextureSheet> sheets;
        std::vector<TexturePiece> pieces;
        LayoutImageRect(*image, image->GetRect(), caps, sheets, pieces);
        ASSERT_EQ(sheets.size(), 1u);
        EXPECT_EQ(sheets[0].image->GetSize(), PointT<int>(16, 8));
        RefCounterPtr<Image> plain;
        image->GetDecompressedImage(plain);
        // Only the first and last pixels are checked, enough to show the picture sits unmoved at
        // the sheet's origin.
        for (const PointT<int> point : {PointT<int>(0, 0), PointT<int>(c_Width - 1, c_Height - 1)}) {
            EXPECT_EQ(sheets[0].image->GetPixelColor(point), plain->GetPixelColor(point));
        }
    }
}

// The engine keeps 16-bit pixels as they are: compared in 5-6-5 steps.
TEST_F(ImageCorpusTest, SixteenBitBitmaps)
{
    test::LogCapture log;
    for (std::uint32_t headerSize : {40u, 56u, 108u}) {
        SCOPED_TRACE(headerSize);
        const std::string path = Path("565-" + std::to_string(headerSize) + ".bmp");
        Convert("'" + Path("src.png") + "' -alpha off -define bmp:subtype=RGB565 -define bmp:format=bmp4",
                "BMP:" + path);
        // A 40-byte header gets its masks behind it; 56 and 108 are plain resizes of ImageMagick's
        // header.
        EditBmp(path, headerSize, headerSize == 40 ? e_BmpEdit::MasksAfterHeader : e_BmpEdit::None);
        RefCounterPtr<Image> image = Load(path);
        ASSERT_EQ(image->GetPixelType(), e_PixelType::RGB565);
        const Bytes reference = Reference(path);
        for (int i = 0; i < c_Width * c_Height; ++i) {
            // Each pixel is two bytes, low byte first.
            const std::uint16_t v =
                static_cast<std::uint16_t>(image->GetPixels()[2 * i] | (image->GetPixels()[2 * i + 1] << 8));
            const std::uint8_t * r = reference.data() + 4 * i;
            // The 8-bit reference rounds to 5 bits: 255 gives (7905 + 127) / 255 = 31, and 128
            // gives 16.
            ASSERT_EQ(v >> 11, (r[0] * 31 + 127) / 255) << i;
            ASSERT_EQ((v >> 5) & 63, (r[1] * 63 + 127) / 255) << i;
            ASSERT_EQ(v & 31, (r[2] * 31 + 127) / 255) << i;
        }
    }

    Convert("'" + Path("src.png") + "' -alpha off -define bmp:subtype=RGB555 -define bmp:format=bmp4",
            "BMP:" + Path("555.bmp"));
    // The 5-5-5 file keeps its masks in a 108-byte header and must be refused with the message
    // below.
    ResizeInfoHeader(Path("555.bmp"), 108);
    EXPECT_EQ(test::MessageOf([&] { Load(Path("555.bmp")); }),
              "Failed to load image \"" + Path("555.bmp") +
                  "\". Unsupported pixel size: 2. Reason: 16-bit pixels are read only as 5-6-5 bit fields; save the"
                  " picture with 24 or 32 bits per pixel, or with 16 bits as 5-6-5.");
    Convert("'" + Path("src.png") + "' -colors 40 -type Palette -compress RLE", "BMP3:" + Path("rle.bmp"));
    EXPECT_EQ(test::MessageOf([&] { Load(Path("rle.bmp")); }),
              "Failed to load image \"" + Path("rle.bmp") + "\". Reason: BMP type not supported: RLE.");
    // Left unresized, ImageMagick's bmp4 file has the 124-byte header, which is refused as an
    // unknown type.
    Convert("'" + Path("src.png") + "' -define bmp:format=bmp4", "BMP:" + Path("v5.bmp"));
    EXPECT_EQ(test::MessageOf([&] { Load(Path("v5.bmp")); }),
              "Failed to load image \"" + Path("v5.bmp") + "\". Reason: BMP type not supported: unknown.");
}

TEST_F(ImageCorpusTest, PngAndJpegDecodeLikeImageMagick)
{
    test::LogCapture log;
    struct Case {
        const char * name;
        const char * arguments;
        e_PixelType type;
        int tolerance;
    };
    // Palette PNGs come out as RGB8, and 16-bit PNGs come out as 8-bit types.
    const Case cases[] = {
        {"grey.png", "-colorspace gray -alpha off -define png:color-type=0 PNG:", e_PixelType::Luminance, 0},
        {"greyalpha.png", "-colorspace gray -define png:color-type=4 PNG:", e_PixelType::LuminanceAlpha, 0},
        {"palette.png", "-alpha off -colors 30 PNG8:", e_PixelType::RGB8, 0},
        {"rgba16.png", "-depth 16 PNG64:", e_PixelType::RGBA8, 0},
        {"rgb16.png", "-alpha off -depth 16 PNG48:", e_PixelType::RGB8, 0},
        // Two JPEG decoders agree only within their rounding of colour conversion and
        // chroma upsampling.
        {"base.jpg", "-alpha off -quality 90 JPEG:", e_PixelType::RGB8, 12},
        {"prog.jpg", "-alpha off -quality 90 -interlace Plane JPEG:", e_PixelType::RGB8, 12},
        {"grey.jpg", "-alpha off -colorspace gray -interlace Plane JPEG:", e_PixelType::Luminance, 2},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.name);
        const std::string arguments = c.arguments;
        const std::string prefix = arguments.substr(arguments.rfind(' ') + 1);
        const std::string options = arguments.substr(0, arguments.rfind(' '));
        Convert("'" + Path("src.png") + "' " + options, prefix + Path(c.name));
        RefCounterPtr<Image> image = Load(Path(c.name));
        EXPECT_EQ(image->GetPixelType(), c.type);
        // Pictures that decode exactly use a tolerance of 0; JPEGs allow small rounding
        // differences.
        EXPECT_LE(Difference(Path(c.name), *image), c.tolerance);
    }
}

// The header fields and chunk names of a PNG file, to show that ImageMagick wrote the layout
// a case stands for.
struct PngLayout {
    int bitDepth = 0;
    // -1 is used because 0 is a valid colour type and interlace value, so a file without an IHDR
    // chunk fails the checks.
    int colourType = -1;
    int interlace = -1;
    std::vector<std::string> chunks;
    std::uint32_t gamma = 0;
};

std::uint32_t Get32BigEndian(const Bytes & b, std::size_t at)
{
    // PNG stores its integers big-endian.
    return (static_cast<std::uint32_t>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

PngLayout ReadPngLayout(const Bytes & file)
{
    PngLayout layout;
    // Chunks start after the 8-byte signature; each is a 4-byte length, a 4-byte name, the data
    // and a 4-byte CRC, which is 12 bytes plus the length.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = Get32BigEndian(file, at);
        const std::string name(file.begin() + at + 4, file.begin() + at + 8);
        // A chunk that runs past the end of the file stops the walk.
        if (at + 12 + length > file.size()) {
            break;
        }
        layout.chunks.push_back(name);
        if (name == "IHDR" && length == 13) {
            // IHDR data starts at at + 8 with the width and the height; the bit depth follows at
            // +16, the colour type at +17 and the interlace method at +20.
            layout.bitDepth = file[at + 16];
            layout.colourType = file[at + 17];
            layout.interlace = file[at + 20];
        } else if (name == "gAMA" && length == 4) {
            // gAMA holds the gamma times 100000, so 1.0 reads as 100000, as checked at the end.
            layout.gamma = Get32BigEndian(file, at + 8);
        }
        at += 12 + length;
    }
    return layout;
}

bool HasChunk(const PngLayout & layout, const char * name)
{
    return std::find(layout.chunks.begin(), layout.chunks.end(), name) != layout.chunks.end();
}

// Pictures of every PNG layout the game data may hold decode to the samples stored in the
// file: no gamma correction, whatever the gAMA chunk says (ImageMagick's own decoding
// applies it, so the reference is the picture the file was made from); 16-bit samples give
// their high byte, also when interlaced; palettes, low bit depths and tRNS are expanded.
TEST_F(ImageCorpusTest, PngSamplesComeOutAsStored)
{
    test::LogCapture log;
    const int pixels = c_Width * c_Height;
    const Bytes rgba = ReadFile(Path("src.rgba"));
    Bytes rgb;
    Bytes rgbKeyed;
    for (int i = 0; i < pixels; ++i) {
        const std::uint8_t * p = rgba.data() + 4 * i;
        rgb.insert(rgb.end(), p, p + 3);
        rgbKeyed.insert(rgbKeyed.end(), p, p + 3);
        // The keyed copy makes pure black transparent, as `-transparent 'rgb(0,0,0)'` does; pixel
        // (0, 0) is black.
        rgbKeyed.push_back(p[0] == 0 && p[1] == 0 && p[2] == 0 ? 0 : 255);
    }
    WriteFile(Path("src.rgb"), rgb);
    // Sixteen-bit samples whose low bytes differ from their high ones, and translucent pixels.
    Bytes rgba16;
    Bytes rgba16High;
    for (int i = 0; i < pixels * 4; ++i) {
        const int x = i / 4 % c_Width;
        const int y = i / 4 / c_Width;
        // Alpha is opaque where x + y is not a multiple of 3; other samples run through varying
        // 16-bit values.
        const unsigned sample = i % 4 == 3 && (x + y) % 3 != 0 ? 0xFFFF : (i * 4999u + x * y * 331u) & 0xFFFF;
        // Samples are stored high byte first to match `-endian MSB`; the expected decoding keeps
        // only the high bytes.
        rgba16.push_back(static_cast<std::uint8_t>(sample >> 8));
        rgba16.push_back(static_cast<std::uint8_t>(sample));
        rgba16High.push_back(static_cast<std::uint8_t>(sample >> 8));
    }
    WriteFile(Path("src16.rgba"), rgba16);
    // Grey levels that 1, 2, 4 and 8 bits hold exactly; an 8-bit grey of 20 is keyed out.
    std::vector<Bytes> greys;
    for (int bits : {1, 2, 4, 8}) {
        const int levels = 1 << bits;
        Bytes grey;
        for (int i = 0; i < pixels; ++i) {
            // The levels are spaced 255 / (levels - 1) apart: with 2 bits they are 0, 85, 170 and
            // 255, so each is stored exactly.
            grey.push_back(static_cast<std::uint8_t>((i * 3 + i / c_Width * 2) % levels * (255 / (levels - 1))));
        }
        WriteFile(Path("grey" + std::to_string(bits) + ".raw"), grey);
        greys.push_back(grey);
    }
    Bytes greyKeyed;
    for (std::uint8_t v : greys[3]) {
        greyKeyed.push_back(v);
        greyKeyed.push_back(v == 20 ? 0 : 255);
    }
    // The grey-tRNS case only tests keying if the value 20 occurs in the 8-bit picture.
    ASSERT_NE(std::count(greys[3].begin(), greys[3].end(), 20), 0);

    const std::string size = "-size " + std::to_string(c_Width) + "x" + std::to_string(c_Height) + " ";
    struct Case {
        const char * name;
        std::string arguments;
        int bitDepth, colourType, interlace;
        const char * chunk;
        e_PixelType type;
        // The samples are held by reference to the vectors above, which outlive the cases.
        const Bytes & samples;
    };
    const Case cases[] = {
        {"gamma1.png", size + "-depth 8 rgb:" + Path("src.rgb") + " -define png:exclude-chunk=sRGB,cHRM -set gamma 1.0 PNG24:",
         8, 2, 0, "gAMA", e_PixelType::RGB8, rgb},
        // Text and resolution chunks, which the decoder skips unread, change no sample.
        {"text.png", size + "-depth 8 rgb:" + Path("src.rgb") + " -set comment 'a comment' -density 300 PNG24:", 8, 2,
         0, "tEXt", e_PixelType::RGB8, rgb},
        {"interlaced16.png", size + "-depth 16 -endian MSB rgba:" + Path("src16.rgba") + " -interlace PNG PNG64:", 16,
         6, 1, "IDAT", e_PixelType::RGBA8, rgba16High},
        // ImageMagick writes a picture of few colours with a palette, its alphas in tRNS.
        {"palette-trns.png", size + "-depth 8 rgba:" + Path("src.rgba") + " PNG:", 8, 3, 0, "tRNS",
         e_PixelType::RGBA8, rgba},
        {"rgb-trns.png", size + "-depth 8 rgb:" + Path("src.rgb") + " -transparent 'rgb(0,0,0)' -define png:color-type=2 PNG:",
         8, 2, 0, "tRNS", e_PixelType::RGBA8, rgbKeyed},
        {"grey-trns.png", size + "-depth 8 gray:" + Path("grey8.raw") + " -transparent 'gray(20)' -define png:color-type=0 PNG:",
         8, 0, 0, "tRNS", e_PixelType::LuminanceAlpha, greyKeyed},
        {"grey1.png", size + "-depth 8 gray:" + Path("grey1.raw") + " -define png:bit-depth=1 -define png:color-type=0 PNG:",
         1, 0, 0, "IDAT", e_PixelType::Luminance, greys[0]},
        {"grey2.png", size + "-depth 8 gray:" + Path("grey2.raw") + " -define png:bit-depth=2 -define png:color-type=0 PNG:",
         2, 0, 0, "IDAT", e_PixelType::Luminance, greys[1]},
        {"grey4.png", size + "-depth 8 gray:" + Path("grey4.raw") + " -define png:bit-depth=4 -define png:color-type=0 PNG:",
         4, 0, 0, "IDAT", e_PixelType::Luminance, greys[2]},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.name);
        const std::string prefix = c.arguments.substr(c.arguments.rfind(' ') + 1);
        // These arguments name their own raw input, so no `src.png` is put in front.
        Convert(c.arguments.substr(0, c.arguments.rfind(' ')), prefix + Path(c.name));
        const PngLayout layout = ReadPngLayout(ReadFile(Path(c.name)));
        ASSERT_EQ(layout.bitDepth, c.bitDepth);
        ASSERT_EQ(layout.colourType, c.colourType);
        ASSERT_EQ(layout.interlace, c.interlace);
        ASSERT_TRUE(HasChunk(layout, c.chunk));
        RefCounterPtr<Image> image = Load(Path(c.name));
        ASSERT_EQ(image->GetPixelType(), c.type);
        ASSERT_EQ(image->GetSize(), PointT<int>(c_Width, c_Height));
        // Rows are compared through the pitch, since stored rows may be longer than width times
        // pixel size.
        const std::size_t row = static_cast<std::size_t>(c_Width) * image->GetPixelSize();
        ASSERT_EQ(c.samples.size(), row * c_Height);
        int wrong = 0;
        for (int y = 0; y < c_Height; ++y) {
            const std::uint8_t * decoded = image->GetPixels() + static_cast<std::size_t>(y) * image->GetPitch();
            for (std::size_t i = 0; i < row; ++i) {
                wrong += decoded[i] != c.samples[y * row + i] ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << "samples differing from the file's";
    }
    EXPECT_EQ(ReadPngLayout(ReadFile(Path("gamma1.png"))).gamma, 100000u);
}

// DDS files hold the blocks after a 128-byte header (its four-character code at 84).
// ImageMagick writes DXT1 and DXT5; the DXT3 file is its DXT5 file with explicit alpha
// put in place of the interpolated alpha of every block.
TEST_F(ImageCorpusTest, DxtBlocksDecodeLikeImageMagick)
{
    // `16x8!` forces the size, so the picture splits into whole 4x4 blocks: 4 by 2 blocks.
    Convert("-size 13x7 -depth 8 rgba:" + Path("src.rgba") + " -resize 16x8!", Path("src16.png"));
    for (const char * compression : {"dxt1", "dxt5"}) {
        Convert("'" + Path("src16.png") + "' -define dds:compression=" + compression + " -define dds:mipmaps=0",
                "DDS:" + Path(std::string(compression) + ".dds"));
    }
    Bytes dxt3 = ReadFile(Path("dxt5.dds"));
    // The 128-byte header plus 8 blocks of 16 bytes each.
    ASSERT_EQ(dxt3.size(), 128u + 8 * 16);
    // Byte 87 is the last character of the four-character code, turning DXT5 into DXT3.
    dxt3[87] = '3';
    for (std::size_t block = 128; block < dxt3.size(); block += 16) {
        for (std::size_t i = 0; i < 8; ++i) {
            // Each block's first 8 bytes, its alpha part, get varied bytes that DXT3 reads as
            // explicit 4-bit alphas; the reference decodes this edited file.
            dxt3[block + i] = static_cast<std::uint8_t>(block * 3 + i * 0x35);
        }
    }
    WriteFile(Path("dxt3.dds"), dxt3);

    struct Case {
        const char * name;
        const char * fourCC;
        e_PixelType type;
    };
    for (const Case & c : {Case{"dxt1.dds", "DXT1", e_PixelType::DXT1}, Case{"dxt3.dds", "DXT3", e_PixelType::DXT3},
                           Case{"dxt5.dds", "DXT5", e_PixelType::DXT5}}) {
        SCOPED_TRACE(c.name);
        const Bytes file = ReadFile(Path(c.name));
        // Eight blocks: 64 bytes for DXT1 and 128 for DXT3 and DXT5.
        const std::size_t size = 4 * 2 * Image::GetPixelBlockSize(c.type);
        ASSERT_EQ(file.size(), 128 + size);
        ASSERT_EQ(std::string(file.begin() + 84, file.begin() + 88), c.fourCC);
        // The blocks are copied into an image of the compressed type, with no file loading
        // involved.
        Image image(16, 8, c.type, size);
        std::copy(file.begin() + 128, file.end(), image.GetPixels());
        RefCounterPtr<Image> plain;
        image.GetDecompressedImage(plain);
        EXPECT_EQ(Difference(Path(c.name), *plain), 0);
    }
}

TEST_F(ImageCorpusTest, SavedJpegReadsBackInImageMagick)
{
    test::LogCapture log;
    RefCounterPtr<Image> converted;
    // A smooth picture: JPEG's quality is measured on what it is made for.
    Convert("-size 64x48 gradient:#204080-#e0c020", Path("smooth.png"));
    RefCounterPtr<Image> smooth = Load(Path("smooth.png"));
    ImageSaver::Instance().SaveImageToFile(Path("smooth.jpg"), *smooth, e_ImageEncoderId::Jpeg);
    // `compare` writes the metric to error output, hence the redirection; `atof` reads the leading
    // number in decibels.
    const std::string psnr = test::StandardOutput("compare -metric PSNR '" + Path("smooth.png") + "' '" + Path("smooth.jpg") + "' null: 2>&1");
    EXPECT_GT(std::atof(psnr.c_str()), 35.0) << psnr;
    EXPECT_EQ(test::StandardOutput("identify -format %[colorspace] '" + Path("smooth.jpg") + "'"), "sRGB");

    for (e_PixelType type : {e_PixelType::Luminance, e_PixelType::LuminanceAlpha}) {
        SCOPED_TRACE(PixelTypeToString(type));
        // Both grey types must be saved as single-channel grey JPEGs.
        ConvertPixelType(*smooth, smooth->GetRect(), type, converted);
        ImageSaver::Instance().SaveImageToFile(Path("grey.jpg"), *converted, e_ImageEncoderId::Jpeg);
        EXPECT_EQ(test::StandardOutput("identify -format %[colorspace] '" + Path("grey.jpg") + "'"), "Gray");
        EXPECT_EQ(test::StandardOutput("identify -format %[channels] '" + Path("grey.jpg") + "'"), "gray");
    }
}

} // namespace
} // namespace zyn
