// A location of ImageMagick's pictures on its screen in a real window under OpenGL: the
// screenshot is ImageMagick's composite of the same pictures at their positions.
#include "engine/resources/Locale.h"
#include "engine/screens/GameContext.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/Location.h"
#include "game/locations/screen/LocationScreen.h"

#include "support/ExclusiveDisplay.h"
#include "support/GLSetup.h"
#include "support/LocationData.h"
#include "support/OutsideTools.h"
#include "support/ScreenPictures.h"
#include "support/SkipGuards.h"
#include "support/TempFolder.h"
#include "support/TwoLanguages.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <string>

namespace TarnelCore {
namespace {

using zyn::RefCounterPtr;
using zyn::test::LayerXml;
using zyn::test::PositionText;
using zyn::test::QuoteForShell;

// The window and the location are both 400 x 300 with their original dimensions equal, so a world
// position is a window pixel and ImageMagick's -geometry offsets can reuse the layer positions
// unchanged.
const int c_Width = 400;
const int c_Height = 300;

// The porch: a wall, a lamp and a chest that are click sites, and a sign in the player's
// language, all drawn by ImageMagick.
class LocationScreenPicturesTest : public ::testing::Test {
protected:
    // Checked per test, before any window or picture is made, since the pictures and references
    // are drawn by running convert.
    void SetUp() override
    {
        VELMO_REQUIRE_DISPLAY();
        VELMO_REQUIRE_PROGRAMS("convert", "compare");
    }

    std::string Gfx(const std::string & name) const { return data.Path() + "/GameData/gfx/" + name; }
    void Convert(const std::string & arguments, const std::string & output) const
    {
        // The arguments are pasted unquoted so they can carry ImageMagick's quoted draw commands;
        // only the output path is quoted.
        ASSERT_EQ(zyn::test::RunCommand("convert " + arguments + " " + QuoteForShell(output)), 0) << arguments;
    }
    void WritePorch()
    {
        data.Write("gfx/EN/readme.txt", "drawn by the test");
        data.Write("gfx/DE/readme.txt", "drawn by the test");
        // The wall gets an alpha channel like the transparent sprites; the composite drops it
        // again so it matches a screenshot.
        Convert("-size 400x300 gradient:navy-skyblue -alpha set", Gfx("wall.png"));
        Convert("-size 64x64 xc:none -fill orange -draw 'circle 32,32 32,4'", Gfx("lamp.png"));
        Convert("-size 80x50 xc:none -fill sienna -draw 'roundrectangle 0,0 79,49 12,12'", Gfx("chest.png"));
        // The two signs differ in ground colour over all 60 x 30 = 1800 pixels, which lets the
        // test tell the languages apart.
        Convert("-size 60x30 xc:yellow -fill black -draw 'rectangle 5,5 20,25'", Gfx("EN/sign.png"));
        Convert("-size 60x30 xc:magenta -fill white -draw 'rectangle 35,5 55,25'", Gfx("DE/sign.png"));
        data.WriteDocument("xml/framework.xml", "<framework/>");
        data.WriteProjectSettings("<Screens><Location/></Screens>");
        data.WriteSettings("porch", "<Dimensions>400, 300</Dimensions><OriginalDimensions>400, 300</OriginalDimensions>");
        // Each Position spans its picture's own size at the offset composited below: the lamp's 64
        // x 64 runs from 60 to 124 and 40 to 104, the chest's 80 x 50 from 220 to 300 and 180 to
        // 230. The sign's Source names the {lng} folder, so the active language picks EN/sign or
        // DE/sign.
        data.WriteDescription(
            "porch",
            LayerXml("Folder", "porch")
                .Add(LayerXml("Folder", "Level 1")
                         .Add(LayerXml("Background", "wall").Key("Source", "gfx/wall").Key("Position", PositionText(0, 400, 0, 300)))
                         .Add(LayerXml("ClickSite", "lamp").Key("Source", "gfx/lamp").Key("Position", PositionText(60, 124, 40, 104)))
                         .Add(LayerXml("ClickSite", "chest").Key("Source", "gfx/chest").Key("Position", PositionText(220, 300, 180, 230)))
                         .Add(LayerXml("Background", "sign")
                                  .Key("Source", "gfx/{lng}/sign")
                                  .Key("Position", PositionText(280, 340, 30, 60)))));
    }
    // ImageMagick's picture of the porch with the sign of the language.
    std::string Composite(const std::string & language) const
    {
        const std::string path = folder / ("expected_" + language + ".png");
        const auto at = [this](const std::string & name, int x, int y) {
            return " " + QuoteForShell(Gfx(name)) + " -geometry +" + std::to_string(x) + "+" + std::to_string(y) +
                   " -composite";
        };
        // Pictures are laid in the description's order, later ones over earlier, so the chest and
        // sign cover the wall as the screen's layers do.
        Convert(QuoteForShell(Gfx("wall.png")) + at("lamp.png", 60, 40) + at("chest.png", 220, 180) +
                    at(language + "/sign.png", 280, 30) + " -alpha off",
                path);
        return path;
    }
    // The window's picture after one frame of the screen.
    std::string Screenshot(zyn::test::GLSetup & gl, LocationScreen & screen, const std::string & name) const
    {
        const std::string path = folder / (name + ".png");
        zyn::test::SaveScreenshot(gl, screen, c_Width, c_Height, path);
        return path;
    }
    static long Differences(const std::string & first, const std::string & second)
    {
        return zyn::test::CountDifferentPixels(first, second);
    }

    // Fixture members are built before the test body, so the data folder exists before the window
    // and renderer are set up.
    zyn::test::TwoLanguages languages;
    zyn::test::LocationDataFolder data;
    zyn::test::TempFolder folder;
};

TEST_F(LocationScreenPicturesTest, TheScreenshotIsImageMagicksCompositeInEveryLanguage)
{
    zyn::test::ExclusiveDisplay display;
    zyn::test::GLSetup gl(zyn::PointT<int>(c_Width, c_Height), false);
    VELMO_REQUIRE_GL(gl);
    // English is active before the porch is written and the screen made, so the first frame must
    // show the EN sign.
    zyn::Locale::Instance().LoadLocale(languages);
    zyn::Locale::Instance().SetLanguageId("EN", false);
    WritePorch();
    RefCounterPtr<zyn::GameContext> context(new zyn::GameContext(*gl.renderer));
    RefCounterPtr<LocVocabulary> vocabulary(new LocVocabulary);
    RefCounterPtr<Location> porch(new Location("porch", *vocabulary));
    for (const auto & object : porch->GetLevelFolders()[0]->GetObjects()) {
        object->GetGameState().Reset();
    }
    // The objects' game states are reset before the screen is made.
    const zyn::ScreenRefCounterPtr<LocationScreen> screen =
        LocationScreen::Create(*context, *porch, zyn::ProgressInfo::NoProgress(), nullptr);

    // Both references come from the same files the location loads, so an exact match of zero
    // differing pixels is expected.
    const std::string english = Composite("EN");
    const std::string german = Composite("DE");
    const std::string before = Screenshot(gl, *screen, "before");
    EXPECT_EQ(Differences(before, english), 0);

    // The sign changes its picture and keeps its place.
    zyn::Locale::Instance().SetLanguageId("DE", false);
    // The same screen is drawn again with no reload: only the language switch can change the sign.
    const std::string after = Screenshot(gl, *screen, "after");
    EXPECT_EQ(Differences(after, german), 0);
    // English and German screens differ across the sign's 1800 pixels, so more than 1000 differing
    // pixels shows the sign was swapped.
    EXPECT_GT(Differences(after, english), 1000);

    // Detaching before the locals go leaves the porch with no screen, as the screen is released
    // before the porch.
    screen->DetachLocation();
}

} // namespace
} // namespace TarnelCore
