// The hall's door on its location screen in a real window under OpenGL: closed, in the middle
// of its opening animation and open, each screenshot ImageMagick's composite of the same
// pictures at their places.
#include "engine/screens/GameContext.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocPassage.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/Location.h"
#include "game/locations/screen/LocationScreen.h"

#include "support/ExclusiveDisplay.h"
#include "support/GLSetup.h"
#include "support/HallLocation.h"
#include "support/OutsideTools.h"
#include "support/ScreenPictures.h"
#include "support/SkipGuards.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace TarnelCore {
namespace {

using zyn::RefCounterPtr;
using zyn::test::QuoteForShell;

class LocPassagePicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VELMO_REQUIRE_DISPLAY();
        VELMO_REQUIRE_PROGRAMS("convert", "compare");
    }

    std::string Gfx(const std::string & name) const { return data.Path() + "/GameData/gfx/" + name + ".png"; }
    // The hall as ImageMagick puts it together, with door as the door's picture.
    std::string Composite(const std::string & door) const
    {
        const auto at = [this](const std::string & name, int x, int y) {
            return " " + QuoteForShell(Gfx(name)) + " -geometry +" + std::to_string(x) + "+" + std::to_string(y) +
                   " -composite";
        };
        std::string arguments = QuoteForShell(Gfx("wall"));
        const struct {
            const char * name;
            int x;
            int y;
        } smalls[] = {{"knob", 20, 20},  {"cross", 60, 20}, {"note", 100, 20},  {"pen", 140, 20},
                      {"books", 20, 80}, {"lever", 60, 80}, {"cloth", 100, 80}, {"latch", 140, 80}};
        for (const auto & small : smalls) {
            arguments += at(small.name, small.x, small.y);
        }
        arguments += at(door, zyn::test::c_DoorLeft, zyn::test::c_DoorTop) +
                     at("arch", zyn::test::c_ArchLeft, zyn::test::c_ArchTop) + " -alpha off";
        const std::string path = folder / ("expected_" + door + ".png");
        EXPECT_EQ(zyn::test::RunCommand("convert " + arguments + " " + QuoteForShell(path)), 0) << arguments;
        return path;
    }

    zyn::test::LocationDataFolder data;
    zyn::test::TempFolder folder;
};

TEST_F(LocPassagePicturesTest, TheDoorShowsClosedThenItsAnimationThenOpen)
{
    zyn::test::ExclusiveDisplay display;
    zyn::test::GLSetup gl(zyn::PointT<int>(zyn::test::c_HallWidth, zyn::test::c_HallHeight), false);
    VELMO_REQUIRE_GL(gl);
    zyn::test::WriteHallLocation(data);
    RefCounterPtr<zyn::GameContext> context(new zyn::GameContext(*gl.renderer));
    RefCounterPtr<LocVocabulary> vocabulary(new LocVocabulary);
    RefCounterPtr<Location> hall(new Location("hall", *vocabulary));
    hall->GetGameState().ResetGameState(true);
    const zyn::ScreenRefCounterPtr<LocationScreen> screen =
        LocationScreen::Create(*context, *hall, zyn::ProgressInfo::NoProgress(), nullptr);
    LocPassage & door = zyn::test::HallPassage(*hall, "door");

    // Closed; then opened: the frames swing1, swing2 and swing3 for a quarter of a second
    // each, the middle one shown at 0.35 s; then the open picture.
    const struct {
        const char * name;
        float until;
        const char * picture;
    } shots[] = {{"closed", 0.0f, "doorclosed"}, {"middle", 0.35f, "swing2"}, {"open", 1.0f, "dooropen"}};
    float time = 0.0f;
    for (const auto & shot : shots) {
        SCOPED_TRACE(shot.name);
        if (shot.until > 0.0f) {
            door.SetOpen(true, false);
        }
        for (; time < shot.until - 0.001f; time += 0.05f) {
            hall->GetRootLayer().Calc(0.05f);
        }
        const std::string seen = folder / (std::string(shot.name) + ".png");
        zyn::test::SaveScreenshot(gl, *screen, zyn::test::c_HallWidth, zyn::test::c_HallHeight, seen);
        EXPECT_EQ(zyn::test::CountDifferentPixels(seen, Composite(shot.picture)), 0);
    }
    screen->DetachLocation();
}

} // namespace
} // namespace TarnelCore
