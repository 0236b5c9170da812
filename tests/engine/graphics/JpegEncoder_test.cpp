#include "engine/graphics/ImageTestSupport.h"
#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/pictures/ImageLoader.h"
#include "engine/graphics/pictures/ImageSaver.h"
#include "engine/runtime/MemoryInputStream.h"
#include "engine/runtime/MemoryOutputStream.h"

#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace zyn {
namespace {

using test::MessageOf;

RefCounterPtr<Image> Decode(const std::vector<unsigned char> & bytes)
{
    RefCounterPtr<MemoryInputStream> stream(
        new MemoryInputStream(bytes.data(), static_cast<unsigned>(bytes.size()), "saved.jpg"));
    RefCounterPtr<Image> image(new Image());
    ImageLoader::Instance().LoadImageFromStream(*stream, *image);
    return image;
}

std::vector<unsigned char> Encode(const Image & image, int quality)
{
    RefCounterPtr<MemoryOutputStream> out(new MemoryOutputStream("out.jpg"));
    ImageSaver::Instance().SaveImageToStream(*out, image, e_ImageEncoderId::Jpeg, quality);
    return out->GetData();
}

// A smooth picture that JPEG keeps well.
RefCounterPtr<Image> Gradient(e_PixelType type)
{
    RefCounterPtr<Image> image(new Image(40, 24, type));
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 40; ++x) {
            const int r = x * 6;
            const int g = y * 10;
            const int b = 100;
            std::uint8_t * p = image->GetPixels(PointT<int>(x, y));
            std::uint16_t packed = 0;
            switch (type) {
            case e_PixelType::RGB565:
                packed = static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
                break;
            case e_PixelType::RGBA4:
                packed = static_cast<std::uint16_t>(((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | 0xF);
                break;
            case e_PixelType::Luminance:
            case e_PixelType::LuminanceAlpha:
                p[0] = static_cast<std::uint8_t>(r);
                continue;
            default:
                p[0] = static_cast<std::uint8_t>(r);
                p[1] = static_cast<std::uint8_t>(g);
                p[2] = static_cast<std::uint8_t>(b);
                continue;
            }
            p[0] = static_cast<std::uint8_t>(packed);
            p[1] = static_cast<std::uint8_t>(packed >> 8);
        }
    }
    return image;
}

int MaxDifference(const Image & a, const Image & b)
{
    int worst = 0;
    for (int y = 0; y < a.GetHeight(); ++y) {
        for (int x = 0; x < a.GetWidth(); ++x) {
            const Color ca = a.GetPixelColor(PointT<int>(x, y));
            const Color cb = b.GetPixelColor(PointT<int>(x, y));
            worst = std::max({worst, std::abs(ca.r - cb.r), std::abs(ca.g - cb.g), std::abs(ca.b - cb.b)});
        }
    }
    return worst;
}

TEST(JpegEncoderTest, ComponentsFollowThePixelType)
{
    struct Case {
        e_PixelType type;
        e_PixelType decoded;
    };
    const Case cases[] = {
        {e_PixelType::RGBA8, e_PixelType::RGB8},  {e_PixelType::RGBX8, e_PixelType::RGB8},
        {e_PixelType::RGB8, e_PixelType::RGB8},   {e_PixelType::RGB565, e_PixelType::RGB8},
        {e_PixelType::RGBA4, e_PixelType::RGB8},  {e_PixelType::LuminanceAlpha, e_PixelType::Luminance},
        {e_PixelType::Luminance, e_PixelType::Luminance},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(PixelTypeToString(c.type));
        RefCounterPtr<Image> source = Gradient(c.type);
        RefCounterPtr<Image> back = Decode(Encode(*source, 95));
        EXPECT_EQ(back->GetPixelType(), c.decoded);
        EXPECT_EQ(back->GetSize(), source->GetSize());
        if (c.type != e_PixelType::LuminanceAlpha) {
            EXPECT_LE(MaxDifference(*source, *back), 16);
        } else {
            EXPECT_LE(std::abs(back->GetPixels()[41] - source->GetPixels()[82]), 8);
        }
    }
}

TEST(JpegEncoderTest, QualityChangesTheSize)
{
    RefCounterPtr<Image> source = Gradient(e_PixelType::RGB8);
    const std::size_t low = Encode(*source, 5).size();
    const std::size_t high = Encode(*source, 100).size();
    EXPECT_LT(low, high);
    EXPECT_EQ(Encode(*source, -1).size(), Encode(*source, 75).size());
}

TEST(JpegEncoderTest, FailuresWriteNothing)
{
    test::LogCapture log;
    RefCounterPtr<MemoryOutputStream> out(new MemoryOutputStream("out.jpg"));
    Image dxt(4, 4, e_PixelType::DXT5, 16);
    EXPECT_EQ(MessageOf([&] { ImageSaver::Instance().SaveImageToStream(*out, dxt, e_ImageEncoderId::Jpeg, -1); }),
              "Image format not supported.");
    EXPECT_EQ(MessageOf([&] {
                  ImageSaver::Instance().SaveImageToStream(*out, dxt, static_cast<e_ImageEncoderId>(1), -1);
              }),
              "No decoder for image format id=\"1\".");

    // libjpeg refuses sides beyond 65500; its error comes back as an exception, and the
    // compressor is usable afterwards.
    Image wide(70000, 1, e_PixelType::Luminance);
    wide.SetImageName("wide");
    const std::string message =
        MessageOf([&] { ImageSaver::Instance().SaveImageToStream(*out, wide, e_ImageEncoderId::Jpeg, -1); });
    EXPECT_EQ(message.rfind("Failed to save image \"wide\" as JPEG: ", 0), 0u) << message;
    EXPECT_NE(message.find("65500"), std::string::npos) << message;
    EXPECT_TRUE(out->GetData().empty());
    EXPECT_FALSE(Encode(*Gradient(e_PixelType::RGB8), -1).empty());
}

TEST(JpegEncoderTest, FailedFileSaveKeepsTheOldFile)
{
    test::LogCapture log;
    const test::TempFolder folder;
    const std::string path = folder / "shot.jpg";
    {
        std::ofstream old(path, std::ios::binary);
        old << "old contents";
    }
    Image wide(70000, 1, e_PixelType::RGB8);
    EXPECT_NE(MessageOf([&] { ImageSaver::Instance().SaveImageToFile(path, wide, e_ImageEncoderId::Jpeg); }),
              "(nothing thrown)");
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old contents");
    EXPECT_NE(access((path + ".tmp").c_str(), F_OK), 0);

    ImageSaver::Instance().SaveImageToFile(path, *Gradient(e_PixelType::RGB8), e_ImageEncoderId::Jpeg);
    RefCounterPtr<Image> saved(new Image());
    ImageLoader::Instance().LoadImageFromFile(path, *saved);
    EXPECT_EQ(saved->GetSize(), PointT<int>(40, 24));
}

} // namespace
} // namespace zyn
