/*
 * Builds pictures with ImageMagick and draws them through the OpenGL renderer as tiled, packed,
 * snapshot, minified and text sprites. Each read-back frame is compared with ImageMagick's own
 * decoding of a reference. MakePicture writes the sources into a temporary folder, GameDataFolder
 * holds files the engine loads by game path, and GLSetup renders one frame into a 1024x512 image.
 * Decode and Compare turn each check into a per-channel maximum and mean difference, with a
 * tolerance set per test.
 */
#include "engine/graphics/fonts/BitmapFont.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/graphics/pictures/ImageLoader.h"
#include "engine/graphics/renderer/SnapShoter.h"
#include "engine/graphics/sprites/GraphicCache.h"
#include "engine/graphics/sprites/ImageTilesLoaderFromCache.h"
#include "engine/graphics/sprites/Minificator.h"
#include "engine/graphics/sprites/PackedSprite.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/sprites/TiledSprite.h"
#include "engine/graphics/textures/TextureTraits.h"

#include "support/FuzzCorpus.h"
#include "support/GLSetup.h"
#include "support/GameDataFolder.h"
#include "support/OutsideTools.h"
#include "support/ScopedDataLocation.h"
#include "support/SkipGuards.h"
#include "support/TempFolder.h"
#include "support/ThrownMessage.h"

#include <gtest/gtest.h>

#include "engine/runtime/StringUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace zyn {
namespace {

using test::StandardOutput;
using test::RunCommand;

// ImageMagick's own decoding of a picture, as RGBA8.
RefCounterPtr<Image> Decode(const std::string & path)
{
    // identify gives the size and convert the raw RGBA8 bytes; when the byte count is not width x
    // height x 4, as after a failed decode, no pixels are copied.
    const std::string size = StandardOutput("identify -format '%w %h' '" + path + "'");
    int width = 0;
    int height = 0;
    std::istringstream(size) >> width >> height;
    const std::string bytes = StandardOutput("convert '" + path + "' -depth 8 rgba:-");
    RefCounterPtr<Image> image(new Image(width, height, e_PixelType::RGBA8));
    if (width > 0 && bytes.size() == static_cast<std::size_t>(width) * height * 4) {
        std::copy(bytes.begin(), bytes.end(), image->GetPixels());
    }
    return image;
}

// Largest and average absolute channel difference, over red, green and blue only.
struct Difference {
    int max = 0;
    double mean = 0.0;
};

// Colour differences of the screen area at origin against the reference's pixels (over
// black where the reference is transparent), skipping a margin of the reference.
Difference Compare(const Image & screen, const PointT<int> & origin, const Image & reference, int margin = 0)
{
    Difference d;
    long long sum = 0;
    long long count = 0;
    // Only the reference's area, shrunk by margin on every side, is visited; the screen must hold
    // that whole area at origin.
    for (int y = margin; y < reference.GetHeight() - margin; ++y) {
        for (int x = margin; x < reference.GetWidth() - margin; ++x) {
            const std::uint8_t * r = reference.GetPixels(PointT<int>(x, y));
            const std::uint8_t * s = screen.GetPixels(PointT<int>(origin.x + x, origin.y + y));
            for (int c = 0; c < 3; ++c) {
                // The reference is composed over black: a channel of 200 with alpha 128 expects
                // 200 * 128 / 255 = 100.
                const int expected = r[c] * r[3] / 255;
                const int diff = std::abs(expected - s[c]);
                d.max = std::max(d.max, diff);
                sum += diff;
                ++count;
            }
        }
    }
    // An empty area, where margin is at least half the size, gives a mean of 0.
    d.mean = count > 0 ? static_cast<double>(sum) / static_cast<double>(count) : 0.0;
    return d;
}

class GLPicturesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Skips each test of the fixture when convert is not installed.
        VELMO_REQUIRE_PROGRAMS("convert");
    }

    // Runs convert with the given arguments and writes PNG32, so each picture is 8-bit RGBA; a
    // convert failure marks the test failed but still returns the path.
    std::string MakePicture(const std::string & name, const std::string & arguments)
    {
        const std::string path = m_Files / name;
        EXPECT_EQ(RunCommand("convert " + arguments + " 'PNG32:" + path + "'"), 0) << arguments;
        return path;
    }

    test::GameDataFolder m_Data;
    test::TempFolder m_Files;
    test::GLSetup m_Gl{PointT<int>(1024, 512)};
};

TEST_F(GLPicturesTest, ATiledPictureShowsNoSeam)
{
    VELMO_REQUIRE_GL(m_Gl);
    const std::string path = MakePicture(
        "wide.png", "-size 300x1000 gradient:red-blue -rotate 90 -fill lime -draw 'rectangle 500,0 520,300'");
    RefCounterPtr<TiledSprite> tiled;
    CreateTiledSprite(*m_Gl.renderer, path, 0, tiled);
    // More than two tiles means the 1000-pixel-wide picture has tile borders inside the checked
    // area.
    ASSERT_GT(tiled->GetTiles().size(), 2u);
    // Half a pixel off the grid every screen pixel mixes four picture pixels, across the
    // tile borders as well.
    tiled->Placement().SetMaintainIntegerPosition(false);
    tiled->Placement().SetPosition(0.5f, 0.5f, e_ValueTerm::Term0);
    // With the sprite at 0.5, screen pixel (1, 1), centred at 1.5, samples picture point (1.0,
    // 1.0), the corner of pixels 0 and 1; so mixed(0, 0) is compared with screen (1, 1).
    const RefCounterPtr<Image> screen = m_Gl.Frame([&] { tiled->Render(); });
    const RefCounterPtr<Image> source = Decode(path);
    // 999x299, since the last column and row have no right or lower neighbour; adding 2 rounds the
    // sum of four to the nearest integer.
    RefCounterPtr<Image> mixed(new Image(999, 299, e_PixelType::RGBA8));
    for (int y = 0; y < 299; ++y) {
        for (int x = 0; x < 999; ++x) {
            std::uint8_t * p = mixed->GetPixels(PointT<int>(x, y));
            for (int c = 0; c < 4; ++c) {
                p[c] = static_cast<std::uint8_t>((source->GetPixels(PointT<int>(x, y))[c] +
                                                  source->GetPixels(PointT<int>(x + 1, y))[c] +
                                                  source->GetPixels(PointT<int>(x, y + 1))[c] +
                                                  source->GetPixels(PointT<int>(x + 1, y + 1))[c] + 2) / 4);
            }
        }
    }
    const Difference d = Compare(*screen, PointT<int>(1, 1), *mixed);
    EXPECT_LE(d.max, 3);
}

TEST_F(GLPicturesTest, APackedPictureEqualsItsSource)
{
    VELMO_REQUIRE_GL(m_Gl);
    const std::string source = MakePicture(
        "source.png", "-size 300x200 gradient:yellow-navy -fill red -draw 'circle 150,100 150,30' "
                      "-fill white -draw 'rectangle 250,20 290,180'");
    // The 300-wide source is cut at 256 into two pieces and stacked in a 256x400 atlas, the left
    // piece at y 0 and the right at y 200.
    const std::string left = MakePicture("left.png", "'" + source + "' -crop 256x200+0+0 +repage");
    const std::string right = MakePicture("right.png", "'" + source + "' -crop 44x200+256+0 +repage");
    const std::string atlas = MakePicture("atlas.png", "-size 256x400 xc:none '" + left + "' -geometry +0+0 -composite '" +
                                                           right + "' -geometry +0+200 -composite");
    m_Data.Write("gfx/hall/atlas000.png", test::ReadWholeFile(atlas));
    GraphicCache cache(*m_Gl.renderer);
    AtlasLoaderFromCache loader(cache, "gfx/hall/atlas");
    // The rect description places the 300x200 picture as those two atlas pieces; drawn at 40, 30,
    // it should equal the source within 1.
    RefCounterPtr<PackedImageRects> rects(
        new PackedImageRects("300 200 1 (0 2 (0 0 0 256 0 200 1)(256 0 0 44 200 400 1))"));
    RefCounterPtr<PackedSprite> packed(new PackedSprite(*m_Gl.renderer, *rects, loader, 0, false));
    packed->Placement().SetPosition(40, 30, e_ValueTerm::Term0);
    const RefCounterPtr<Image> screen = m_Gl.Frame([&] { packed->Render(); });
    const Difference d = Compare(*screen, PointT<int>(40, 30), *Decode(source));
    EXPECT_LE(d.max, 1);
}

// Gives SnapShoter a view of the world rectangle and draws the sprite into it.
class PictureScene : public SnapShotObject {
public:
    PictureScene(Sprite & sprite, const RectT<float> & world) : m_Sprite(sprite), m_View(world) {}
    const WorldView & GetSnapShotView() override { return m_View; }
    void RenderSnapShot() override { m_Sprite.Render(); }

private:
    Sprite & m_Sprite;
    WorldView m_View;
};

TEST_F(GLPicturesTest, ASnapshotEqualsTheRenderedScene)
{
    VELMO_REQUIRE_GL(m_Gl);
    const std::string path =
        MakePicture("scene.png", "-size 600x300 gradient:orange-teal -fill navy -draw 'circle 520,150 520,40' "
                                 "-fill white -draw 'rectangle 505,10 515,290'");
    RefCounterPtr<Sprite> sprite;
    CreateSprite(*m_Gl.renderer, c_TextureLeaveBlankAreas, path, sprite);
    PictureScene scene(*sprite, RectT<float>(0, 0, 600, 300));
    const RefCounterPtr<Image> shot = SnapShoter(*m_Gl.renderer).CreateImage(scene);
    ASSERT_EQ(shot->GetWidth(), 600);
    ASSERT_EQ(shot->GetHeight(), 300);
    // The shot's colours are copied with alpha 255, so Compare uses them unchanged.
    RefCounterPtr<Image> rgba(new Image(600, 300, e_PixelType::RGBA8));
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 600; ++x) {
            const Color c = shot->GetPixelColor(PointT<int>(x, y));
            std::uint8_t * p = rgba->GetPixels(PointT<int>(x, y));
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    }
    const Difference d = Compare(*rgba, PointT<int>(), *Decode(path));
    EXPECT_LE(d.max, 1);
}

// Lets Minificator draw the sprite at any target size, with the target's pixels as world units.
class ScaledPicture : public MinificatedImage {
public:
    ScaledPicture(Renderer & renderer, Sprite & sprite) : m_Renderer(renderer), m_Sprite(sprite) {}
    Renderer & GetRenderer() override { return m_Renderer; }
    // Maps its own pixels onto the target.
    void Render(const PointT<int> & size) override
    {
        RefCounterPtr<WorldProjection> pixels(
            new WorldProjection(RectT<float>(0, 0, static_cast<float>(size.x), static_cast<float>(size.y))));
        // SetWorldProjection returns the projection in force, which is restored after drawing so
        // the caller's view is kept.
        const RefCounterPtr<WorldProjection> previous = m_Renderer.SetWorldProjection(pixels.Get());
        // Scaling fills the target: the 1000x800 picture at size 500x400 is scaled by 0.5 both
        // ways.
        m_Sprite.SetScaling(static_cast<float>(size.x) / static_cast<float>(m_Sprite.GetWidth()),
                            static_cast<float>(size.y) / static_cast<float>(m_Sprite.GetHeight()),
                            e_ValueTerm::Term0);
        m_Sprite.Render();
        m_Renderer.SetWorldProjection(previous.Get());
    }

private:
    Renderer & m_Renderer;
    Sprite & m_Sprite;
};

TEST_F(GLPicturesTest, MinificationLooksLikeABoxFilter)
{
    VELMO_REQUIRE_GL(m_Gl);
    const std::string path = MakePicture(
        "big.png", "-size 1000x800 radial-gradient:yellow-navy -fill red -draw 'circle 300,300 300,120' "
                   "-fill white -draw 'rectangle 600,500 900,560' -blur 0x6");
    const std::string reference = MakePicture("small.png", "'" + path + "' -filter box -resize 100x100!");
    RefCounterPtr<Sprite> sprite;
    CreateSprite(*m_Gl.renderer, c_TextureLeaveBlankAreas, path, sprite);
    sprite->Placement().SetMaintainIntegerPosition(false);
    RefCounterPtr<ScaledPicture> picture(new ScaledPicture(*m_Gl.renderer, *sprite));
    // Minifies 1000x800 down to 100x100 one RenderStep at a time until no render is needed, and
    // each step must succeed.
    RefCounterPtr<Minificator> minificator(
        new Minificator(*picture, PointT<int>(1000, 800), PointT<int>(100, 100), -1));
    while (minificator->IsRenderNeeded()) {
        ASSERT_TRUE(minificator->RenderStep());
    }
    Sprite & result = minificator->GetResult();
    result.Placement().SetPosition(20, 20, e_ValueTerm::Term0);
    const RefCounterPtr<Image> screen = m_Gl.Frame([&] { result.Render(); });
    // Skips the outer ring of pixels and allows a mean of 2 and a maximum of 8 against convert's
    // box filter.
    const Difference d = Compare(*screen, PointT<int>(20, 20), *Decode(reference), 1);
    EXPECT_LE(d.mean, 2.0);
    EXPECT_LE(d.max, 8);
}

TEST_F(GLPicturesTest, ALineOfTextMatchesItsGlyphsSideBySide)
{
    VELMO_REQUIRE_GL(m_Gl);
    std::string fontName = "DejaVu-Sans";
    // grep -c prints the number of DejaVu-Sans entries; a leading 0 means none, and the first font
    // listed is used instead.
    if (StandardOutput("convert -list font | grep -c 'Font: DejaVu-Sans$'").find('0') == 0) {
        fontName = TrimString(" \n", StandardOutput("convert -list font | sed -n 's/^ *Font: //p' | head -1"));
    }
    if (fontName.empty()) {
        GTEST_SKIP() << "ImageMagick knows no font";
    }
    const std::string chars = "HWdelor,!0123456789";
    std::string widths;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        // Numbering from 100 keeps three digits, so the glob glyph1*.png lists the glyphs in chars
        // order for +append.
        const std::string glyph = m_Files / ("glyph" + std::to_string(100 + i) + ".png");
        ASSERT_EQ(RunCommand("convert -background none -fill white -font '" + fontName + "' -pointsize 20 label:'" +
                             std::string(1, chars[i]) + "' 'PNG32:" + glyph + "'"),
                  0);
        // Collects 'width height ' for each glyph, read back in the same order below.
        widths += StandardOutput("identify -format '%w %h ' '" + glyph + "'");
    }
    const std::string strip = MakePicture("strip.png", "'" + m_Files.Path() + "'/glyph1*.png -background none +append");
    std::istringstream sizes(widths);
    std::string list = "Define CharList (";
    std::string advances = "Define WidthList (";
    std::string rects = "Define RectList (";
    std::string offsets = "Define OffsetList (";
    int x = 0;
    int sum = 0;
    // Writes the font description: each glyph's advance is its width, its rect starts at the
    // running x in the strip, and its offset is zero.
    for (std::size_t i = 0; i < chars.size(); ++i) {
        int w = 0;
        int h = 0;
        sizes >> w >> h;
        const std::string separator = i == 0 ? " " : ", ";
        list += " '" + std::string(1, chars[i]) + "'";
        advances += separator + std::to_string(w);
        rects += separator + "(" + std::to_string(x) + ",0," + std::to_string(w) + "," + std::to_string(h) + ")";
        offsets += separator + "(0,0)";
        x += w;
        sum += w;
    }
    m_Data.Write("gfx/fonts/Sans.txt", list + " )\n" + advances + " )\n" + rects + " )\n" + offsets + " )\n");
    m_Data.Write("gfx/fonts/Sans_.png", test::ReadWholeFile(strip));

    // The reference: the glyphs of the line side by side, the blank as wide as the font
    // makes it.
    const int blank = static_cast<int>(std::floor(sum / static_cast<double>(chars.size()) * 0.625 + 0.5));
    const std::string line = "Hello, World 42!";
    std::string parts;
    for (const char c : line) {
        if (c == ' ') {
            parts += " -size " + std::to_string(blank) + "x1 xc:none";
            continue;
        }
        // chars.find gives the glyph's index, and adding 100 names its file.
        parts += " '" + m_Files / ("glyph" + std::to_string(100 + chars.find(c)) + ".png") + "'";
    }
    const std::string reference = MakePicture("line.png", parts + " -background none +append");

    BitmapFontManager fonts(*m_Gl.renderer);
    RefCounterPtr<BitmapFont> font;
    fonts.GetFont("gfx/fonts/Sans", font);
    RefCounterPtr<Text> text(new Text(*font, line, false, PointT<float>(600, 0), 0, PointT<float>()));
    text->Placement().SetPosition(30, 40, e_ValueTerm::Term0);
    const RefCounterPtr<Image> screen = m_Gl.Frame([&] { text->Render(); });
    const RefCounterPtr<Image> expected = Decode(reference);
    // A wide expected image shows that the reference line was actually built.
    ASSERT_GT(expected->GetWidth(), 100);
    const Difference d = Compare(*screen, PointT<int>(30, 40), *expected);
    EXPECT_LE(d.max, 2);
}

// With the largest texture of a real driver (commonly 16384 or more a side), the sheet of a
// tall font picture is refused by its pixel count before it is allocated.
TEST(GLFontTest, ATallFontPictureIsRefusedBeforeItsSheetIsMade)
{
    test::GameDataFolder data;
    data.Write("gfx/fonts/tall.txt", test::ReadCorpusFile("font_description/font-tall-picture.txt"));
    data.Write("gfx/fonts/tall_.png", test::ReadCorpusFile("image/font-tall-picture_.png"));
    test::GLSetup gl;
    VELMO_REQUIRE_GL(gl);
    // The message names the smaller of the driver's largest texture side and 16384.
    const int side = std::min(gl.renderer->GetMaxTextureSize(), 16384);
    BitmapFontManager fonts(*gl.renderer);
    RefCounterPtr<BitmapFont> font;
    EXPECT_EQ(test::ThrownMessage([&] { fonts.GetFont("gfx/fonts/tall", font); }),
              "Invalid bitmap font txt file: gfx/fonts/tall. The font picture \"tall_.png\" of 1x16384 pixels needs a "
              "texture of 16384x16384, beyond the largest of " + std::to_string(side) + " pixels a side and 67108864 pixels.");
    // The failed load leaves font empty.
    EXPECT_FALSE(font);
}

} // namespace
} // namespace zyn
