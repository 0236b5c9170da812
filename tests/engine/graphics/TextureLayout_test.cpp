/*
 * Tests how pictures are laid out on texture sheets. GetSheetRect sizes one sheet.
 * LayoutEmptyTexture, LayoutImageRect and LayoutImageFrames each append to a caller's vector of
 * TextureSheet and a parallel vector of TexturePiece, and a piece's sheet field indexes the first
 * vector. The caps chosen decide the layout: whether any size is allowed, compression, leaving
 * blank areas, and the largest side. A sheet either points into the source image or holds a copy
 * when it reaches past the picture. Layouts that cannot work throw, and MessageOf yields the
 * thrown text, or "(nothing thrown)" when the call returns.
 */
#include "engine/graphics/ImageTestSupport.h"
#include "engine/graphics/textures/TextureLayout.h"
#include "engine/graphics/textures/TextureTraits.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

using test::MessageOf;

// Builds the caps that every layout call reads; maxSide defaults to 2048, so only the
// frame-overflow test sets a small limit.
TextureLayoutCaps Caps(bool anySize, int traits, int maxSide = 2048)
{
    TextureLayoutCaps caps;
    caps.maxTextureSize = maxSide;
    caps.anySize = anySize;
    caps.traits = traits;
    return caps;
}

// A 100 x 100 opaque image whose columns 0 to 9 are fully transparent.
RefCounterPtr<Image> MakeBorderedImage()
{
    // Columns 0 to 9 are made transparent so that layouts which trim blank areas have a 10-pixel
    // strip to cut.
    RefCounterPtr<Image> image = test::MakeNumbered(100, 100);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 10; ++x) {
            image->GetPixels(PointT<int>(x, y))[3] = 0;
        }
    }
    return image;
}

TEST(TextureLayoutTest, Traits)
{
    // The three flags fold into one integer, and different flag sets give different values.
    EXPECT_EQ(MakeTextureTraits(true, false, true), 5);
    EXPECT_EQ(MakeTextureTraits(false, true, false), 2);
}

TEST(TextureLayoutTest, SheetRect)
{
    struct Case {
        RectT<int> area;
        bool anySize;
        int traits;
        RectT<int> expected;
    };
    // Without any-size support each side rounds up to a power of two (100x50 becomes 128x64, 1x0
    // becomes 2x2). With any size, odd sides grow to even (101x51 at (5,6) becomes 102x52).
    // Compression rounds up to a multiple of 4 (101x51 becomes 104x52; 1x2 becomes 4x4).
    const Case cases[] = {
        {RectT<int>(0, 0, 100, 50), false, 0, RectT<int>(0, 0, 128, 64)},
        {RectT<int>(5, 6, 106, 57), true, 0, RectT<int>(5, 6, 107, 58)},
        {RectT<int>(0, 0, 101, 51), true, c_TextureUseCompression, RectT<int>(0, 0, 104, 52)},
        {RectT<int>(0, 0, 1, 0), false, 0, RectT<int>(0, 0, 2, 2)},
        {RectT<int>(0, 0, 1, 2), false, c_TextureUseCompression, RectT<int>(0, 0, 4, 4)},
    };
    for (const Case & c : cases) {
        EXPECT_EQ(GetSheetRect(c.area, Caps(c.anySize, c.traits)), c.expected)
            << c.area.GetWidth() << "x" << c.area.GetHeight();
    }
}

TEST(TextureLayoutTest, EmptyTexture)
{
    std::vector<TextureSheet> sheets;
    std::vector<TexturePiece> pieces;
    // Both calls append to the same vectors, so the second layout's piece refers to sheet 1.
    LayoutEmptyTexture(PointT<int>(100, 64), Caps(false, 0), sheets, pieces);
    LayoutEmptyTexture(PointT<int>(101, 51), Caps(true, c_TextureUseCompression), sheets, pieces);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_TRUE(sheets[0].image.IsNull());
    EXPECT_EQ(sheets[0].area, RectT<int>(0, 0, 128, 64));
    // An empty any-size compressed texture keeps its exact 101x51, unlike GetSheetRect, which
    // gives 104x52 for the same caps.
    EXPECT_EQ(sheets[1].area, RectT<int>(0, 0, 101, 51));
    EXPECT_EQ(pieces[1].sheet, 1u);
    EXPECT_EQ(pieces[1].area, RectT<int>(0, 0, 101, 51));
    EXPECT_EQ(pieces[1].frameRect, RectT<int>(0, 0, 101, 51));
}

TEST(TextureLayoutTest, TrimmedRectOnAnySizeBackEnd)
{
    RefCounterPtr<Image> image = MakeBorderedImage();
    std::vector<TextureSheet> sheets;
    std::vector<TexturePiece> pieces;
    // Without c_TextureLeaveBlankAreas the ten transparent columns are trimmed. The sheet then
    // points into the original image at x 10 to 100, and the second call keeps the whole 100x100.
    LayoutImageRect(*image, image->GetRect(), Caps(true, 0), sheets, pieces);
    LayoutImageRect(*image, image->GetRect(), Caps(true, c_TextureLeaveBlankAreas), sheets, pieces);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].image.Get(), image.Get());
    EXPECT_EQ(sheets[0].area, RectT<int>(10, 0, 100, 100));
    EXPECT_EQ(pieces[0].area, RectT<int>(0, 0, 90, 100));
    // The frame rect starts at -10, so the trimmed piece still sits within the full 100-pixel
    // frame when drawn.
    EXPECT_EQ(pieces[0].frameRect, RectT<int>(-10, 0, 90, 100));
    EXPECT_EQ(pieces[0].frameRect.GetWidth(), 100);
    EXPECT_EQ(pieces[1].sheet, 1u);
    EXPECT_EQ(pieces[1].area, RectT<int>(0, 0, 100, 100));
    EXPECT_EQ(pieces[1].frameRect, RectT<int>(0, 0, 100, 100));
}

TEST(TextureLayoutTest, SheetBeyondTheImageIsCopied)
{
    RefCounterPtr<Image> image = MakeBorderedImage();
    image->SetImageName("bordered.png");
    std::vector<TextureSheet> sheets;
    std::vector<TexturePiece> pieces;
    // Without any-size support the trimmed 90x100 area needs a 128x128 sheet, which is larger than
    // the image. The pixels are copied into a new image that keeps the name.
    LayoutImageRect(*image, image->GetRect(), Caps(false, 0), sheets, pieces);
    ASSERT_EQ(sheets.size(), 1u);
    const Image & copy = *sheets[0].image;
    EXPECT_NE(&copy, image.Get());
    EXPECT_EQ(copy.GetImageName(), "bordered.png");
    EXPECT_EQ(copy.GetSize(), PointT<int>(128, 128));
    EXPECT_EQ(sheets[0].area, RectT<int>(0, 0, 128, 128));
    // The copy's column 0 holds source column 10, its column 89 holds source column 99, and
    // columns from 90 on are blank.
    EXPECT_EQ(copy.GetPixelColor(PointT<int>(0, 0)), Color(10, 0, 7, 255));
    EXPECT_EQ(copy.GetPixelColor(PointT<int>(89, 99)), Color(99, 99, 7, 255));
    EXPECT_EQ(copy.GetPixelColor(PointT<int>(90, 0)), Color::NoColor());
    EXPECT_EQ(pieces[0].frameRect, RectT<int>(-10, 0, 90, 100));

    // A rectangle that reaches outside the image keeps its frame; only pixels of the image
    // are copied.
    sheets.clear();
    pieces.clear();
    // The rect 90..110 covers only 10x10 of the image. Copy pixel (9,9) is source (99,99), and
    // (10,10) lies outside the image, so it stays blank.
    LayoutImageRect(*image, RectT<int>(90, 90, 110, 110), Caps(true, c_TextureLeaveBlankAreas), sheets, pieces);
    EXPECT_EQ(sheets[0].image->GetSize(), PointT<int>(20, 20));
    EXPECT_EQ(sheets[0].image->GetPixelColor(PointT<int>(9, 9)), Color(99, 99, 7, 255));
    EXPECT_EQ(sheets[0].image->GetPixelColor(PointT<int>(10, 10)), Color::NoColor());
}

TEST(TextureLayoutTest, CompressedImageCannotBeResized)
{
    test::LogCapture log;
    // 60x60 DXT5 takes fifteen 4x4 blocks per side at 16 bytes each. 60 is not a power of two, so
    // a power-of-two back end would need 64x64 and must refuse.
    RefCounterPtr<Image> image(new Image(60, 60, e_PixelType::DXT5, 15 * 15 * 16));
    image->SetImageName("gem.pvr");
    std::vector<TextureSheet> sheets;
    std::vector<TexturePiece> pieces;
    EXPECT_EQ(MessageOf([&] { LayoutImageRect(*image, image->GetRect(), Caps(false, 0), sheets, pieces); }),
              "Compressed texture cannot be divided in pieces or resized. Image name: gem.pvr Needed size: 64x64."
              " Reason: a block-compressed picture (DXT5) is used only whole, so its size (60x60) must be the"
              " texture's.");
    // The throw happens before anything is appended.
    EXPECT_TRUE(sheets.empty());
    // A picture read from a file is named with its folder.
    image->SetImagePath("/home/player/game/gfx/gem.pvr");
    EXPECT_NE(MessageOf([&] { LayoutImageRect(*image, image->GetRect(), Caps(false, 0), sheets, pieces); }).find(
                  "Image name: /home/player/game/gfx/gem.pvr Needed size: 64x64."),
              std::string::npos);
    // A back end that takes any size and compression uses the compressed image itself as the
    // sheet.
    LayoutImageRect(*image, image->GetRect(), Caps(true, c_TextureUseCompression), sheets, pieces);
    EXPECT_EQ(sheets[0].image.Get(), image.Get());
}

// A 1-bit picture of an odd size, as a 1-bit BMP gives, is widened as its pixels: the sheet
// holds them as bytes, 255 for a set bit, and blank beyond the picture.
TEST(TextureLayoutTest, AOneBitImageOfAnOddSizeIsWidenedAsItsPixels)
{
    // Each 13-pixel row takes 2 bytes. 0x80 in byte 0 sets pixel (0,0), and 0x08 in byte 5 (the
    // second byte of row 2) sets pixel 8+4 = 12 of row 2.
    RefCounterPtr<Image> image(new Image(13, 3, e_PixelType::BW1, 2 * 3));
    image->GetPixels()[0] = 0x80;
    image->GetPixels()[5] = 0x08;
    std::vector<TextureSheet> sheets;
    std::vector<TexturePiece> pieces;
    LayoutImageRect(*image, image->GetRect(), Caps(false, 0), sheets, pieces);
    ASSERT_EQ(sheets.size(), 1u);
    const Image & sheet = *sheets[0].image;
    EXPECT_EQ(sheet.GetPixelType(), e_PixelType::Luminance);
    // 13x3 rounds up to 16x4; the added row and columns are black.
    EXPECT_EQ(sheet.GetSize(), PointT<int>(16, 4));
    EXPECT_EQ(sheet.GetPixelColor(PointT<int>(0, 0)), Color::White());
    EXPECT_EQ(sheet.GetPixelColor(PointT<int>(1, 0)), Color::Black());
    EXPECT_EQ(sheet.GetPixelColor(PointT<int>(12, 2)), Color::White());
    EXPECT_EQ(sheet.GetPixelColor(PointT<int>(15, 3)), Color::Black());
    EXPECT_EQ(pieces[0].frameRect, RectT<int>(0, 0, 13, 3));
}

TEST(TextureLayoutTest, Frames)
{
    RefCounterPtr<Image> strip = test::MakeNumbered(10, 4);
    std::vector<TextureSheet> sheets;
    std::vector<TexturePiece> pieces;
    // Ten columns in frames of 3 give pieces 3, 3, 3 and 1 wide. Each 3-wide frame gets an even
    // 4-wide sheet, which reads one column into the next frame.
    LayoutImageFrames(*strip, 3, Caps(true, 0), sheets, pieces);
    ASSERT_EQ(pieces.size(), 4u);
    ASSERT_EQ(sheets.size(), 4u);
    const int widths[] = {3, 3, 3, 1};
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_EQ(pieces[i].sheet, i);
        EXPECT_EQ(pieces[i].area, RectT<int>(0, 0, widths[i], 4));
    }
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(sheets[i].image.Get(), strip.Get());
        EXPECT_EQ(sheets[i].area, RectT<int>(3 * i, 0, 3 * i + 4, 4));
    }
    // The last, 1-pixel column needs a 2-pixel sheet, which reaches beyond the strip.
    EXPECT_NE(sheets[3].image.Get(), strip.Get());
    EXPECT_EQ(sheets[3].area, RectT<int>(0, 0, 2, 4));
    // Copy pixel (0,3) is the strip's last column, source (9,3).
    EXPECT_EQ(sheets[3].image->GetPixelColor(PointT<int>(0, 3)), Color(9, 3, 7, 255));

    // A frame count of 0 is one frame.
    sheets.clear();
    pieces.clear();
    LayoutImageFrames(*strip, 0, Caps(true, 0), sheets, pieces);
    EXPECT_EQ(pieces.size(), 1u);
}

TEST(TextureLayoutTest, FramesThatDoNotFitThrow)
{
    test::LogCapture log;
    RefCounterPtr<Image> strip = test::MakeNumbered(300, 20);
    strip->SetImageName("strip.png");
    std::vector<TextureSheet> sheets;
    std::vector<TexturePiece> pieces;
    // Two frames of 150 each exceed the 128 limit, so the message reports the frame size, the
    // count and the limit.
    EXPECT_EQ(MessageOf([&] { LayoutImageFrames(*strip, 2, Caps(true, 0, 128), sheets, pieces); }),
              "Sprite cannot be loaded to the texture memory. Image name: strip.png Frame Size: 150x20, "
              "Frame Count: 2, Max Texture Size: 128.");
    // 301 frames over a 300-wide strip, and a zero-width image, must throw as well.
    EXPECT_NE(MessageOf([&] { LayoutImageFrames(*strip, 301, Caps(true, 0), sheets, pieces); }),
              "(nothing thrown)");
    RefCounterPtr<Image> empty(new Image(0, 5, e_PixelType::RGBA8));
    EXPECT_NE(MessageOf([&] { LayoutImageFrames(*empty, 1, Caps(true, 0), sheets, pieces); }), "(nothing thrown)");
    EXPECT_TRUE(sheets.empty());
}

} // namespace
} // namespace zyn
