#include "engine/graphics/ImageTestSupport.h"
#include "engine/graphics/pictures/ImageBitMask.h"
#include "engine/graphics/pictures/ImageMaskByImage.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/graphics/textures/TextureMask.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

TEST(ImageMaskTest, MaskByImage)
{
    RefCounterPtr<Image> grey(new Image(3, 2, e_PixelType::Luminance));
    grey->GetPixels()[1] = 1;
    ImageMaskByImage greyMask(*grey);
    EXPECT_TRUE(greyMask.IsMaskPixel(PointT<int>(0, 0)));
    EXPECT_FALSE(greyMask.IsMaskPixel(PointT<int>(1, 0)));
    EXPECT_FALSE(greyMask.IsMaskPixel(PointT<int>(3, 0)));
    EXPECT_FALSE(greyMask.IsMaskPixel(PointT<int>(0, -1)));

    // 10 x 2 pixels: row 0 bytes 0xA0 0xFF, row 1 0xFF 0x7F.
    RefCounterPtr<Image> bw(new Image(10, 2, e_PixelType::BW1, 4));
    const std::uint8_t bits[] = {0xA0, 0xFF, 0xFF, 0x7F};
    std::copy(std::begin(bits), std::end(bits), bw->GetPixels());
    ImageMaskByImage bwMask(*bw);
    EXPECT_FALSE(bwMask.IsMaskPixel(PointT<int>(0, 0)));
    EXPECT_TRUE(bwMask.IsMaskPixel(PointT<int>(1, 0)));
    EXPECT_FALSE(bwMask.IsMaskPixel(PointT<int>(9, 0)));
    EXPECT_TRUE(bwMask.IsMaskPixel(PointT<int>(8, 1)));
    EXPECT_FALSE(bwMask.IsMaskPixel(PointT<int>(10, 1)));

    // A BW1 image whose buffer is short answers false instead of reading past it.
    RefCounterPtr<Image> shortBw(new Image(16, 2, e_PixelType::BW1, 1));
    EXPECT_FALSE(ImageMaskByImage(*shortBw).IsMaskPixel(PointT<int>(9, 1)));

    RefCounterPtr<Image> rgba(new Image(2, 2, e_PixelType::RGBA8));
    ImageMaskByImage rgbaMask(*rgba);
    EXPECT_FALSE(rgbaMask.IsMaskIntersects(rgba->GetRect()));
    EXPECT_TRUE(greyMask.IsMaskIntersects(RectT<int>(-5, -5, 1, 1)));
    EXPECT_FALSE(greyMask.IsMaskIntersects(RectT<int>(0, 0, 0, 2)));
}

TEST(ImageMaskTest, BitMaskReadsAlphaOrBlack)
{
    RefCounterPtr<Image> image = test::MakeNumbered(4, 1, 0);
    image->GetPixels(PointT<int>(1, 0))[3] = 9;
    image->GetPixels(PointT<int>(2, 0))[3] = 10;
    ImageBitMask mask(*image, RectT<int>(1, 0, 5, 1));
    EXPECT_EQ(mask.GetWidth(), 4);
    EXPECT_FALSE(mask.IsMaskPixel(PointT<int>(0, 0)));
    EXPECT_TRUE(mask.IsMaskPixel(PointT<int>(1, 0)));
    // Beyond the image: clear, not read.
    EXPECT_FALSE(mask.IsMaskPixel(PointT<int>(3, 0)));
    EXPECT_FALSE(mask.IsMaskPixel(PointT<int>(4, 0)));

    RefCounterPtr<Image> bw(new Image(8, 1, e_PixelType::BW1, 1));
    bw->GetPixels()[0] = 0x0F;
    ImageBitMask bwMask(*bw, bw->GetRect());
    EXPECT_TRUE(bwMask.IsMaskPixel(PointT<int>(0, 0)));
    EXPECT_FALSE(bwMask.IsMaskPixel(PointT<int>(4, 0)));
}

TEST(ImageMaskTest, TextureMaskFrames)
{
    RefCounterPtr<Image> strip = test::MakeNumbered(10, 2, 0);
    strip->GetPixels(PointT<int>(4, 1))[3] = 255;
    TextureMask mask(*strip, 3);
    EXPECT_EQ(mask.GetFrameCount(), 3u);
    EXPECT_EQ(mask.GetWidth(), 3);
    EXPECT_EQ(mask.GetHeight(), 2);
    EXPECT_TRUE(mask.IsOpaque(1, PointT<int>(1, 1)));
    EXPECT_FALSE(mask.IsOpaque(0, PointT<int>(1, 1)));
    EXPECT_FALSE(mask.IsOpaque(3, PointT<int>(1, 1)));
    EXPECT_EQ(TextureMask(*strip, 0u).GetFrameCount(), 1u);

    TextureMask single(*strip, RectT<int>(3, 0, 6, 2));
    EXPECT_TRUE(single.IsOpaque(0, PointT<int>(1, 1)));
}

// A texture of one piece whose frame and sheet the test chooses.
class FixedTexture : public Texture {
public:
    FixedTexture(int traits, Image & image, const RectT<int> & frame, const PointT<int> & sheet)
        : Texture(traits, image, image.GetRect()), m_Frame(frame), m_Sheet(sheet)
    {
    }
    unsigned GetPieceCount() const override { return 1; }
    PointT<int> GetPieceSize(unsigned) const override { return m_Sheet; }
    RectT<int> GetPieceRect(unsigned) const override { return m_Frame; }
    std::string GetName() const override { return "fixed"; }
    void GetMemoryInfo(TextureMemoryInfo &) const override {}
    bool UpdatePiece(unsigned, const Image &, const PointT<int> &) override { return false; }
    bool GetTextureImage(unsigned, RefCounterPtr<Image> &, const RectT<int> &) override { return false; }
    bool GetPixelType(e_PixelType &) const override { return false; }
    PointT<int> GetPieceTextureSize(unsigned) const override { return m_Sheet; }

private:
    RectT<int> m_Frame;
    PointT<int> m_Sheet;
};

TEST(TextureTest, CoordinatesAndMask)
{
    RefCounterPtr<Image> image = test::MakeNumbered(4, 4);
    RefCounterPtr<Texture> texture(
        new FixedTexture(c_TextureWithOpaqueMask, *image, RectT<int>(-10, 0, 90, 100), PointT<int>(128, 128)));
    EXPECT_EQ(texture->GetUserWidth(), 100);
    EXPECT_EQ(texture->GetUserHeight(), 100);
    ASSERT_NE(texture->GetOpaqueMask(), nullptr);
    EXPECT_TRUE(texture->GetOpaqueMask()->IsOpaque(0, PointT<int>(3, 3)));
    RectT<float> uv;
    texture->ConvertCoordinates(0, RectT<float>(10, 0, 100, 64), uv);
    EXPECT_EQ(uv, RectT<float>(0.0f, 0.0f, 90.0f / 128.0f, 0.5f));

    RefCounterPtr<Texture> plain(new FixedTexture(0, *image, RectT<int>(0, 0, 4, 4), PointT<int>(4, 4)));
    EXPECT_EQ(plain->GetOpaqueMask(), nullptr);
}

} // namespace
} // namespace zyn
