#include "engine/graphics/pictures/Image.h"

#include "engine/graphics/ImageTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>


namespace zyn {
namespace {

using test::MakeNumbered;
using test::MessageOf;

void SetAlpha(Image & image, int x, int y, std::uint8_t alpha)
{
    image.GetPixels(PointT<int>(x, y))[3] = alpha;
}

TEST(ImageTest, ConstructionClampsSizesAndSizesTheBuffer)
{
    test::LogCapture log;
    Image negative(-5, 3, e_PixelType::RGBA8);
    EXPECT_EQ(negative.GetWidth(), 0);
    EXPECT_EQ(negative.GetHeight(), 3);
    EXPECT_EQ(negative.GetPixels(), nullptr);
    EXPECT_EQ(negative.GetPixelColor(PointT<int>(0, 0)), Color::NoColor());

    EXPECT_EQ(Image(16, 16, e_PixelType::DXT1).GetPixelsBufferSize(), 0u);
    Image dxt(16, 16, e_PixelType::DXT1, 128);
    ASSERT_EQ(dxt.GetPixelsBufferSize(), 128u);
    for (std::size_t i = 0; i < 128; ++i) {
        ASSERT_EQ(dxt.GetPixels()[i], 0);
    }

    Image rgb(3, 2, e_PixelType::RGB8);
    EXPECT_EQ(rgb.GetPitch(), 9);
    rgb.GetPixels()[0] = 42;
    rgb.Realloc(3, 4, e_PixelType::RGB8);
    EXPECT_EQ(rgb.GetPixelsBufferSize(), 36u);
    EXPECT_EQ(rgb.GetPixels()[0], 42);
    EXPECT_EQ(rgb.GetPixels()[35], 0);
}

TEST(ImageTest, PixelTypeTable)
{
    struct Case {
        e_PixelType type;
        const char * name;
        int pixelSize, blockWidth, blockHeight, blockSize;
        bool compressed;
    };
    const Case cases[] = {
        {e_PixelType::RGBA8, "RGBA8", 4, 1, 1, 4, false},
        {e_PixelType::RGBA4, "RGBA4", 2, 1, 1, 2, false},
        {e_PixelType::RGB8, "RGB8", 3, 1, 1, 3, false},
        {e_PixelType::Luminance, "Luminance", 1, 1, 1, 1, false},
        {e_PixelType::DXT3, "DXT3", 0, 4, 4, 16, true},
        {e_PixelType::PVR2_RGBA, "PVR2_RGBA", 0, 8, 4, 8, true},
        {e_PixelType::PVR4_RGB, "PVR4_RGB", 0, 4, 4, 8, true},
        {e_PixelType::BW1, "BW1", 0, 8, 1, 1, true},
        {static_cast<e_PixelType>(15), "", 0, 1, 1, 0, false},
        {static_cast<e_PixelType>(-1), "", 0, 1, 1, 0, false},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PixelTypeToString(c.type), c.name);
        EXPECT_EQ(Image::GetPixelSize(c.type), c.pixelSize);
        EXPECT_EQ(Image::GetPixelBlockWidth(c.type), c.blockWidth);
        EXPECT_EQ(Image::GetPixelBlockHeight(c.type), c.blockHeight);
        EXPECT_EQ(Image::GetPixelBlockSize(c.type), c.blockSize);
        EXPECT_EQ(Image::IsCompressedPixelType(c.type), c.compressed);
    }
}

TEST(ImageTest, StringToPixelTypeIgnoresCase)
{
    e_PixelType type = e_PixelType::RGBA8;
    EXPECT_TRUE(StringToPixelType("luminancealpha", type));
    EXPECT_EQ(type, e_PixelType::LuminanceAlpha);
    EXPECT_TRUE(StringToPixelType("pvr2_rgb", type));
    EXPECT_EQ(type, e_PixelType::PVR2_RGB);
    EXPECT_FALSE(StringToPixelType("lum", type));
    EXPECT_EQ(type, e_PixelType::PVR2_RGB);
    for (int i = 0; i <= 14; ++i) {
        e_PixelType back = e_PixelType::RGBA8;
        EXPECT_TRUE(StringToPixelType(PixelTypeToString(static_cast<e_PixelType>(i)), back));
        EXPECT_EQ(static_cast<int>(back), i);
    }
}

TEST(ImageTest, AddressesStayInsideTheBuffer)
{
    Image bw(20, 8, e_PixelType::BW1, 24);
    EXPECT_EQ(bw.GetPixelBlock(PointT<int>(1, 2)) - bw.GetPixels(), 7);
    EXPECT_EQ(bw.GetPixelBlock(PointT<int>(3, 0)), nullptr);
    EXPECT_EQ(bw.GetPixelBlock(PointT<int>(0, 8)), nullptr);

    Image rgba(4, 3, e_PixelType::RGBA8);
    EXPECT_EQ(rgba.GetPixels(PointT<int>(1, 2)) - rgba.GetPixels(), 36);
    for (const PointT<int> & outside : {PointT<int>(4, 0), PointT<int>(-1, 0), PointT<int>(0, 3), PointT<int>(0, -1)}) {
        EXPECT_EQ(rgba.GetPixels(outside), nullptr);
        EXPECT_EQ(rgba.GetPixelColor(outside), Color::NoColor());
    }
}

TEST(ImageTest, PixelColorOfEveryLayout)
{
    struct Case {
        e_PixelType type;
        std::vector<std::uint8_t> bytes;
        Color expected;
    };
    const Case cases[] = {
        {e_PixelType::RGBA8, {1, 2, 3, 4}, Color(1, 2, 3, 4)},
        {e_PixelType::RGBX8, {1, 2, 3, 4}, Color(1, 2, 3, 255)},
        {e_PixelType::RGB8, {1, 2, 3}, Color(1, 2, 3, 255)},
        // 0xF8 0x7E -> 0x7EF8: red 01111, green 110111, blue 11000.
        {e_PixelType::RGB565, {0xF8, 0x7E}, Color(15 * 8, 55 * 4, 24 * 8, 255)},
        // 0x1234: red 1, green 2, blue 3, alpha 4, each scaled by 17.
        {e_PixelType::RGBA4, {0x34, 0x12}, Color(17, 34, 51, 68)},
        {e_PixelType::LuminanceAlpha, {9, 200}, Color(9, 9, 9, 200)},
        {e_PixelType::Luminance, {9}, Color(9, 9, 9, 255)},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(PixelTypeToString(c.type));
        Image image(1, 1, c.type);
        std::copy(c.bytes.begin(), c.bytes.end(), image.GetPixels());
        EXPECT_EQ(image.GetPixelColor(PointT<int>(0, 0)), c.expected);
    }
    EXPECT_EQ(Image(4, 4, e_PixelType::DXT1, 8).GetPixelColor(PointT<int>(1, 1)), Color::Black());
}

TEST(ImageTest, FindNonEmptyPixels)
{
    RefCounterPtr<Image> image = MakeNumbered(10, 10, 0);
    const RectT<int> whole(0, 0, 10, 10);
    EXPECT_EQ(image->FindNonEmptyPixels(whole, 0), RectT<int>(0, 0, 1, 1));
    EXPECT_EQ(image->FindNonEmptyPixels(RectT<int>(2, 3, 6, 6), 0), RectT<int>(2, 3, 3, 4));

    SetAlpha(*image, 3, 4, 1);
    EXPECT_EQ(image->FindNonEmptyPixels(whole, 0), RectT<int>(3, 4, 4, 5));
    EXPECT_EQ(image->FindNonEmptyPixels(whole, 1), RectT<int>(0, 0, 1, 1));
    SetAlpha(*image, 8, 1, 255);
    EXPECT_EQ(image->FindNonEmptyPixels(whole, 0), RectT<int>(3, 1, 9, 5));
    // A rectangle reaching outside the image is examined only where it overlaps the image.
    EXPECT_EQ(image->FindNonEmptyPixels(RectT<int>(-5, -5, 50, 50), 0), RectT<int>(3, 1, 9, 5));

    Image rgb(10, 10, e_PixelType::RGB8);
    EXPECT_EQ(rgb.FindNonEmptyPixels(RectT<int>(-1, 0, 12, 5), 0), RectT<int>(-1, 0, 12, 5));

    Image la(3, 1, e_PixelType::LuminanceAlpha);
    la.GetPixels()[3] = 9;
    EXPECT_EQ(la.FindNonEmptyPixels(la.GetRect(), 0), RectT<int>(1, 0, 2, 1));
}

TEST(ImageTest, FlipVertical)
{
    RefCounterPtr<Image> one = MakeNumbered(2, 1);
    const std::vector<std::uint8_t> before(one->GetPixels(), one->GetPixels() + one->GetPixelsBufferSize());
    one->FlipVertical();
    EXPECT_EQ(std::vector<std::uint8_t>(one->GetPixels(), one->GetPixels() + 8), before);

    RefCounterPtr<Image> three = MakeNumbered(2, 3);
    three->FlipVertical();
    EXPECT_EQ(three->GetPixelColor(PointT<int>(1, 0)), Color(1, 2, 7, 255));
    EXPECT_EQ(three->GetPixelColor(PointT<int>(1, 1)), Color(1, 1, 7, 255));
    EXPECT_EQ(three->GetPixelColor(PointT<int>(1, 2)), Color(1, 0, 7, 255));

    // Only the rectangle's columns move; a rectangle beyond the image is clipped to it.
    RefCounterPtr<Image> part = MakeNumbered(3, 4);
    part->FlipVertical(RectT<int>(1, 2, 9, 9));
    EXPECT_EQ(part->GetPixelColor(PointT<int>(1, 2)), Color(1, 3, 7, 255));
    EXPECT_EQ(part->GetPixelColor(PointT<int>(2, 3)), Color(2, 2, 7, 255));
    EXPECT_EQ(part->GetPixelColor(PointT<int>(0, 2)), Color(0, 2, 7, 255));
}

TEST(ImageTest, ConvertRGBtoBGR)
{
    RefCounterPtr<Image> rgba = MakeNumbered(2, 1);
    rgba->ConvertRGBtoBGR(RectT<int>(1, 0, 5, 5));
    EXPECT_EQ(rgba->GetPixelColor(PointT<int>(0, 0)), Color(0, 0, 7, 255));
    EXPECT_EQ(rgba->GetPixelColor(PointT<int>(1, 0)), Color(7, 0, 1, 255));

    Image rgba4(1, 1, e_PixelType::RGBA4);
    rgba4.GetPixels()[0] = 0x34;
    rgba4.GetPixels()[1] = 0x12;
    rgba4.ConvertRGBtoBGR(rgba4.GetRect());
    EXPECT_EQ(rgba4.GetPixels()[0], 0x23);
    EXPECT_EQ(rgba4.GetPixels()[1], 0x41);
}

TEST(ImageTest, CopyPixelsRefusesWhatDoesNotFit)
{
    RefCounterPtr<Image> source = MakeNumbered(8, 8);
    struct Case {
        RectT<int> rect;
        PointT<int> target;
        bool accepted;
    };
    const Case cases[] = {
        {RectT<int>(0, 0, 4, 4), PointT<int>(13, 0), false},
        {RectT<int>(0, 0, 4, 4), PointT<int>(0, 13), false},
        {RectT<int>(0, 0, 4, 4), PointT<int>(-1, 0), false},
        {RectT<int>(0, 0, 4, 4), PointT<int>(0, -1), false},
        {RectT<int>(6, 0, 10, 4), PointT<int>(0, 0), false},
        {RectT<int>(-2, 0, 2, 4), PointT<int>(0, 0), false},
        {RectT<int>(4, 0, 0, 4), PointT<int>(0, 0), false},
        {RectT<int>(2, 2, 2, 6), PointT<int>(0, 0), true},
        {RectT<int>(2, 3, 6, 7), PointT<int>(12, 9), true},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.left << "," << c.rect.top << "," << c.rect.right << ","
                                        << c.rect.bottom << " to " << c.target.x << "," << c.target.y);
        Image target(16, 16, e_PixelType::RGBA8);
        EXPECT_EQ(target.CopyPixels(*source, c.rect, c.target), c.accepted);
        int changed = 0;
        for (std::size_t i = 0; i < target.GetPixelsBufferSize(); ++i) {
            changed += target.GetPixels()[i] != 0;
        }
        EXPECT_EQ(changed != 0, c.accepted && !c.rect.IsEmpty());
    }
    Image target(16, 16, e_PixelType::RGBA8);
    ASSERT_TRUE(target.CopyPixels(*source, RectT<int>(2, 3, 6, 7), PointT<int>(12, 9)));
    EXPECT_EQ(target.GetPixelColor(PointT<int>(12, 9)), Color(2, 3, 7, 255));
    EXPECT_EQ(target.GetPixelColor(PointT<int>(15, 12)), Color(5, 6, 7, 255));

    EXPECT_FALSE(Image(16, 16, e_PixelType::RGB8).CopyPixels(*source, RectT<int>(0, 0, 1, 1), PointT<int>()));
    Image dxt(16, 16, e_PixelType::DXT1, 128);
    EXPECT_FALSE(dxt.CopyPixels(dxt, RectT<int>(0, 0, 4, 4), PointT<int>()));
}

TEST(ImageTest, CreateSubImage)
{
    RefCounterPtr<Image> source = MakeNumbered(8, 8);
    RefCounterPtr<Image> sub;
    EXPECT_TRUE(CreateSubImage(*source, RectT<int>(2, 3, 5, 5), sub));
    EXPECT_EQ(sub->GetSize(), PointT<int>(3, 2));
    EXPECT_EQ(sub->GetPixelColor(PointT<int>(2, 1)), Color(4, 4, 7, 255));

    EXPECT_FALSE(CreateSubImage(*source, RectT<int>(6, 6, 10, 10), sub));
    EXPECT_EQ(sub->GetPixelColor(PointT<int>(0, 0)), Color(0, 0, 0, 0));

    Image dxt(16, 16, e_PixelType::DXT5, 256);
    EXPECT_FALSE(CreateSubImage(dxt, RectT<int>(0, 0, 4, 4), sub));
    EXPECT_EQ(sub->GetPixelsBufferSize(), 0u);
}

TEST(ImageTest, CopiesShareTheDecompressedImage)
{
    Image dxt(4, 4, e_PixelType::DXT5, 16);
    RefCounterPtr<Image> first;
    RefCounterPtr<Image> second;
    dxt.GetDecompressedImage(first);
    dxt.GetDecompressedImage(second);
    EXPECT_EQ(first.Get(), second.Get());
    Image copy(dxt);
    RefCounterPtr<Image> third;
    copy.GetDecompressedImage(third);
    EXPECT_EQ(third.Get(), first.Get());

    RefCounterPtr<Image> plain(new Image(2, 2, e_PixelType::RGB8));
    RefCounterPtr<Image> same;
    plain->GetDecompressedImage(same);
    EXPECT_EQ(same.Get(), plain.Get());
}

TEST(ImageTest, ConvertPixelType)
{
    test::LogCapture log;
    Image rgb(2, 1, e_PixelType::RGB8);
    const std::uint8_t bytes[] = {30, 60, 90, 1, 2, 3};
    std::copy(std::begin(bytes), std::end(bytes), rgb.GetPixels());
    RefCounterPtr<Image> out;
    ConvertPixelType(rgb, rgb.GetRect(), e_PixelType::LuminanceAlpha, out);
    EXPECT_EQ(out->GetPixelColor(PointT<int>(0, 0)), Color(60, 60, 60, 255));
    EXPECT_EQ(out->GetPixelColor(PointT<int>(1, 0)), Color(2, 2, 2, 255));
    ConvertPixelType(rgb, RectT<int>(1, 0, 2, 1), e_PixelType::RGBA8, out);
    EXPECT_EQ(out->GetPixelColor(PointT<int>(0, 0)), Color(1, 2, 3, 255));

    RefCounterPtr<Image> rgba = MakeNumbered(3, 3, 77);
    ConvertPixelType(*rgba, RectT<int>(1, 1, 3, 3), e_PixelType::Luminance, out);
    EXPECT_EQ(out->GetSize(), PointT<int>(2, 2));
    EXPECT_EQ(out->GetPixels()[3], (2 + 2 + 7) / 3);
    ConvertPixelType(*rgba, rgba->GetRect(), e_PixelType::RGBA8, out);
    EXPECT_EQ(out->GetPixelColor(PointT<int>(2, 1)), Color(2, 1, 7, 77));

    EXPECT_EQ(MessageOf([&] { ConvertPixelType(*rgba, rgba->GetRect(), e_PixelType::RGB565, out); }),
              "Function ConvertRGBA8 is not implemented.");
    EXPECT_EQ(MessageOf([&] { ConvertPixelType(*rgba, rgba->GetRect(), e_PixelType::RGB8, out); }),
              "Function ConvertRGBA8 is not implemented.");
    EXPECT_EQ(MessageOf([&] { ConvertPixelType(Image(1, 1, e_PixelType::Luminance), RectT<int>(0, 0, 1, 1),
                                               e_PixelType::RGBA8, out); }),
              "Function ConvertPixelType is not implemented.");
    EXPECT_NE(MessageOf([&] { ConvertPixelType(*rgba, RectT<int>(2, 2, 4, 4), e_PixelType::RGBA8, out); })
                  .find("outside the image"),
              std::string::npos);
}

TEST(ImageTest, DecompressBW1)
{
    Image bw(10, 2, e_PixelType::BW1, 4);
    bw.GetPixels()[0] = 0xA0;
    bw.GetPixels()[1] = 0xC0;
    bw.GetPixels()[2] = 0x01;
    RefCounterPtr<Image> plain;
    bw.GetDecompressedImage(plain);
    ASSERT_EQ(plain->GetPixelType(), e_PixelType::Luminance);
    const std::vector<std::uint8_t> expected = {255, 0, 255, 0, 0, 0, 0, 0, 255, 255,
                                                0,   0, 0,   0, 0, 0, 0, 255, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(plain->GetPixels(), plain->GetPixels() + 20), expected);
}

TEST(ImageTest, DecompressionRefusesShortData)
{
    test::LogCapture log;
    struct Case {
        e_PixelType type;
        int width, height;
        std::size_t size;
        const char * reason;
    };
    const Case cases[] = {
        {e_PixelType::DXT1, 8, 8, 31, "31 bytes, 32 needed"},
        {e_PixelType::DXT5, 5, 4, 16, "16 bytes, 32 needed"},
        {e_PixelType::BW1, 9, 3, 5, "5 bytes, 6 needed"},
        {e_PixelType::PVR4_RGBA, 4, 4, 8, "8 bytes, 32 needed"},
        {e_PixelType::PVR2_RGB, 24, 8, 1000, "not powers of two"},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(PixelTypeToString(c.type));
        Image image(c.width, c.height, c.type, c.size);
        image.SetImageName("short.pvr");
        RefCounterPtr<Image> plain;
        const std::string message = MessageOf([&] { image.GetDecompressedImage(plain); });
        EXPECT_NE(message.find("\"short.pvr\""), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
}

// PVRTC blocks whose colours are the same everywhere decode without interpolation effects.
std::vector<std::uint8_t> UniformPvrtc(std::size_t blocks, std::uint32_t modulation, std::uint32_t colors)
{
    std::vector<std::uint8_t> data;
    for (std::size_t i = 0; i < blocks; ++i) {
        for (std::uint32_t word : {modulation, colors}) {
            for (int b = 0; b < 4; ++b) {
                data.push_back(static_cast<std::uint8_t>(word >> (8 * b)));
            }
        }
    }
    return data;
}

TEST(ImageTest, DecompressPvrtcUniformBlocks)
{
    // Colour A opaque white-ish (red 31, green 31, blue 15 -> 31), colour B opaque black.
    const std::uint32_t opaque = 0x8000u | (31u << 10) | (31u << 5) | (15u << 1);
    const std::uint32_t colors = opaque | (0x8000u << 16);
    struct Case {
        e_PixelType type;
        std::uint32_t modulation;
        std::uint32_t colors;
        Color expected;
    };
    const Case cases[] = {
        // Weight 0 everywhere: colour A.
        {e_PixelType::PVR4_RGB, 0x00000000u, colors, Color(255, 255, 255, 255)},
        // Weight 8: colour B.
        {e_PixelType::PVR4_RGBA, 0xFFFFFFFFu, colors, Color(0, 0, 0, 255)},
        // Value 1 in mode 0 weighs 3/8 of B.
        {e_PixelType::PVR4_RGB, 0x55555555u, colors, Color(159, 159, 159, 255)},
        // Value 2 in mode 1 is punch-through: halfway and transparent.
        {e_PixelType::PVR4_RGBA, 0xAAAAAAAAu, colors | 1u, Color(127, 127, 127, 0)},
        // 2 bits per pixel, mode 0: every bit set selects B.
        {e_PixelType::PVR2_RGB, 0xFFFFFFFFu, colors, Color(0, 0, 0, 255)},
        // 2 bits per pixel, mode 1: stored value 1 (3/8) everywhere, interpolated pixels alike.
        {e_PixelType::PVR2_RGBA, 0x55555555u, colors | 1u, Color(159, 159, 159, 255)},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(PixelTypeToString(c.type));
        const bool twoBpp = c.type == e_PixelType::PVR2_RGB || c.type == e_PixelType::PVR2_RGBA;
        // A grid of 4 x 4 blocks either way.
        const int width = twoBpp ? 32 : 16;
        const std::vector<std::uint8_t> data = UniformPvrtc(16, c.modulation, c.colors);
        Image image(width, 16, c.type, data.size());
        std::copy(data.begin(), data.end(), image.GetPixels());
        RefCounterPtr<Image> plain;
        image.GetDecompressedImage(plain);
        ASSERT_EQ(plain->GetPixelType(), e_PixelType::RGBA8);
        for (const PointT<int> & p : {PointT<int>(0, 0), PointT<int>(5, 3), PointT<int>(width - 1, 15)}) {
            EXPECT_EQ(plain->GetPixelColor(p), c.expected) << p.x << "," << p.y;
        }
    }
}

TEST(ImageTest, DecompressPvrtcInterpolatesBetweenBlockCentres)
{
    // An 8x8 4-bpp image has 2 x 2 blocks: block (0, 0) stored first has colour A white,
    // the others black. Pixel (2, 2) sits on the white block's centre; (4, 2) halfway.
    const std::uint32_t white = 0x8000u | (31u << 10) | (31u << 5) | (15u << 1);
    const std::uint32_t black = 0x8000u;
    std::vector<std::uint8_t> data = UniformPvrtc(4, 0, black);
    const std::vector<std::uint8_t> first = UniformPvrtc(1, 0, white);
    std::copy(first.begin(), first.end(), data.begin());
    Image image(8, 8, e_PixelType::PVR4_RGB, data.size());
    std::copy(data.begin(), data.end(), image.GetPixels());
    RefCounterPtr<Image> plain;
    image.GetDecompressedImage(plain);
    EXPECT_EQ(plain->GetPixelColor(PointT<int>(2, 2)), Color(255, 255, 255, 255));
    EXPECT_EQ(plain->GetPixelColor(PointT<int>(6, 6)), Color(0, 0, 0, 255));
    const Color half = plain->GetPixelColor(PointT<int>(4, 2));
    EXPECT_EQ(half.r, half.g);
    EXPECT_GT(half.r, 100);
    EXPECT_LT(half.r, 150);
}

TEST(ColorTest, Arithmetic)
{
    EXPECT_EQ(Color(100, 200, 10, 128) + Color(200, 100, 50, 128), Color(255, 255, 60, 64));
    EXPECT_EQ(Color(255, 128, 10, 255) * Color(128, 128, 255, 0), Color(128, 64, 10, 0));
    EXPECT_EQ(Color(255, 128, 0, 255).AlphaBlend(Color(0, 0, 0, 0), 0.5f), Color(127, 64, 0, 127));
    EXPECT_EQ(Color(), Color::Black());
    EXPECT_FLOAT_EQ(Color::Gray().GetFloatR(), 128.0f / 255.0f);
    const Color c(1, 2, 3, 4);
    EXPECT_EQ(reinterpret_cast<const std::uint8_t *>(&c)[3], 4);
}

} // namespace
} // namespace zyn
