/*
 * Integration tests that draw pictures described in XML into a 640x480 OpenGL window and probe
 * single pixels of the frame. SetUp requires convert and OpenGL, writes the descriptions and a
 * packed-image table, and makes each PNG with ImageMagick. It then selects English and builds a
 * context, a screen and the object list, setting both nested panels to alpha 0.5. ExpectPixels
 * renders one frame of that list and compares each probe with its expected colour.
 */
#include "engine/resources/Locale.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TPanel.h"

#include "support/GLSetup.h"
#include "support/GameDataFolder.h"
#include "support/OutsideTools.h"
#include "support/SkipGuards.h"
#include "support/TwoLanguages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace zyn {
namespace {

using test::RunCommand;

// Pictures made by ImageMagick, placed by their keys, in an OpenGL window of 640x480.
const char c_Screens[] = R"(<screens><Scene><TObjects>
  <TImage>
    <Red><Source>gfx/red</Source><Position>abs 100, abs 50</Position></Red>
    <Flag>
      <Source>gfx/{lng}/flag</Source><Position>abs 330, abs 130</Position><Center>0.5, 0.5</Center>
      <Scale>2</Scale><Alpha>0.5</Alpha>
    </Flag>
  </TImage>
  <TPackedImage><Packed><Source>gfx/packed</Source><Position>abs 500, abs 300</Position></Packed></TPackedImage>
  <TPanel><Outer><TPanel><Inner>
    <TImage><White><Source>gfx/white</Source><Position>abs 40, abs 300</Position></White></TImage>
  </Inner></TPanel></Outer></TPanel>
</TObjects></Scene></screens>)";

class DisplayObjectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VELMO_REQUIRE_PROGRAMS("convert");
        VELMO_REQUIRE_GL(gl);
        data.Write("xml/framework.xml", "<framework/>");
        data.Write("xml/screens.xml", c_Screens);
        data.Write("gfx_packed_PC/quads.xml", "<Packed><Image><Source>gfx/packed</Source><Atlas>sheet</Atlas>"
                                              "<PackedRects>20 10 1 (0 1 (0 0 4 24 2 12 1))</PackedRects></Image></Packed>");
        // The flag differs per language, green under EN and blue under DE, chosen through {lng} in
        // its Source.
        Picture("gfx/red.png", "-size 40x20 xc:'#FF0000'");
        Picture("gfx/EN/flag.png", "-size 30x30 xc:'#00FF00'");
        Picture("gfx/DE/flag.png", "-size 30x30 xc:'#0000FF'");
        Picture("gfx/white.png", "-size 20x20 xc:white");
        // The 32x16 atlas is blue with a yellow rectangle from 4,2 to 23,11, which is 20x10
        // pixels; only the yellow part should appear at 500,300.
        Picture("gfx_packed_PC/sheet000.png", "-size 32x16 xc:blue -fill yellow -draw 'rectangle 4,2 23,11'");
        test::TwoLanguages languages;
        Locale::Instance().LoadLocale(languages);
        Locale::Instance().SetLanguageId("EN", false);

        context = new GameContext(*gl.renderer);
        screen = new Screen(*context);
        list = TObjectList::Create(*screen, XmlPath("screens/Scene"), ProgressInfo::NoProgress());
        RefCounterPtr<TPanel> outer;
        RefCounterPtr<TPanel> inner;
        list->GetTypedObject("Outer", outer);
        outer->GetObjects().GetTypedObject("Inner", inner);
        // The outer and inner panels are each at 0.5 alpha, so the white image inside both reaches
        // the frame at about a quarter: 255 × 0.25 ≈ 64.
        outer->SetAlpha(0.5f, e_ValueTerm::Term0);
        inner->SetAlpha(0.5f, e_ValueTerm::Term0);
    }
    void TearDown() override { Locale::Instance().SetLanguageId("EN", false); }

    void Picture(const std::string & relative, const std::string & arguments)
    {
        // Writes an empty file to obtain the full path, then lets convert overwrite it as a 32-bit
        // PNG; a nonzero exit fails the assertion.
        const std::string path = data.Write(relative, std::string());
        ASSERT_EQ(RunCommand("convert " + arguments + " 'PNG32:" + path + "'"), 0) << arguments;
    }

    // Probes of one frame drawn on black; each colour channel may be off by one.
    void ExpectPixels(const char * what, const std::initializer_list<std::pair<PointT<int>, Color>> & probes)
    {
        // CalcScene(0.0f) runs before Render, so positions and alpha are computed for this one
        // frame.
        const RefCounterPtr<Image> screen = gl.Frame([&] {
            list->CalcScene(0.0f);
            list->Render();
        });
        for (const auto & probe : probes) {
            const Color pixel = screen->GetPixelColor(probe.first);
            const Color & expected = probe.second;
            // Alpha is not compared, and each colour channel may differ by one to absorb rounding
            // in blending.
            EXPECT_TRUE(std::abs(pixel.r - expected.r) <= 1 && std::abs(pixel.g - expected.g) <= 1 &&
                        std::abs(pixel.b - expected.b) <= 1)
                << what << " at " << probe.first.x << "," << probe.first.y << ": " << int(pixel.r) << " "
                << int(pixel.g) << " " << int(pixel.b);
        }
    }

    test::GameDataFolder data;
    test::GLSetup gl{PointT<int>(640, 480)};
    RefCounterPtr<GameContext> context;
    RefCounterPtr<Screen> screen;
    RefCounterPtr<TObjectList> list;
};

const Color c_Black(0, 0, 0, 255);

TEST_F(DisplayObjectsTest, PicturesAppearWhereTheirKeysPlaceThem)
{
    // Red is 40x20 at 100,50, so it covers 100..139 by 50..69, while x 99, x 140 and row 70 stay
    // black. The flag, scaled to 60x60 around 330,130, spans 300..359 by 100..159, and half alpha
    // over black gives about 128 green.
    ExpectPixels("placed", {
                               {{100, 50}, Color(255, 0, 0, 255)},
                               {{139, 69}, Color(255, 0, 0, 255)},
                               {{99, 50}, c_Black},
                               {{140, 60}, c_Black},
                               {{120, 70}, c_Black},
                               // 30x30 at twice the size around (330, 130), at half alpha
                               {{301, 101}, Color(0, 128, 0, 255)},
                               {{358, 158}, Color(0, 128, 0, 255)},
                               {{298, 130}, c_Black},
                               {{361, 130}, c_Black},
                               // the packed picture is the yellow part of its atlas
                               {{500, 300}, Color(255, 255, 0, 255)},
                               {{519, 309}, Color(255, 255, 0, 255)},
                               {{520, 305}, c_Black},
                               // white through two panels of alpha 0.5
                               {{50, 310}, Color(64, 64, 64, 255)},
                           });
}

TEST_F(DisplayObjectsTest, ALanguageSwitchChangesTheLocalisedPictureOnly)
{
    // Under DE the flag source resolves to the blue picture, at the same place and the same half
    // alpha, while the red picture stays as it was.
    Locale::Instance().SetLanguageId("DE", false);
    ExpectPixels("after the switch", {
                                         {{301, 101}, Color(0, 0, 128, 255)},
                                         {{358, 158}, Color(0, 0, 128, 255)},
                                         {{298, 130}, c_Black},
                                         {{361, 130}, c_Black},
                                         {{100, 50}, Color(255, 0, 0, 255)},
                                     });
}

} // namespace
} // namespace zyn
