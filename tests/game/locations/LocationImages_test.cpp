// Locations of backgrounds made by the game's factory: their images build when the location
// is bound to its screen, and clicks find click sites through their masks.
#include "engine/resources/Locale.h"
#include "game/locations/LocBackground.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/Location.h"
#include "game/locations/screen/LocationScreen.h"
#include "game/locations/LocationEventRecords.h"

#include "support/LocationData.h"
#include "support/PngBytes.h"
#include "support/ScreenSetup.h"
#include "support/TestLocObjects.h"
#include "support/TwoLanguages.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::RefCounterPtr;
using zyn::test::LayerXml;
using zyn::test::NamedGroupXml;
using zyn::test::PositionText;
using zyn::test::XmlElementText;

// Gives the bytes of a width x height PNG whose given rectangle is filled with opaque white.
std::string Picture(int width, int height, const zyn::RectT<int> & opaque)
{
    return zyn::test::RectPngFile(width, height, opaque, zyn::Color(255, 255, 255, 255));
}

// Records each location click and object click as one string, so a test can compare the whole
// sequence in one expectation.
class ClickLog : public LocationEventSink {
public:
    void OnLocationClicked(Location &, bool nothingHit) override
    {
        events.push_back(std::string("LocationClicked ") + (nothingHit ? "true" : "false"));
    }
    void OnObjectClicked(Location &, ObjectClickInfo * info) override
    {
        std::string names;
        // Each clicked object adds " name"; with no objects the entry is just "ObjectClicked".
        for (const auto & object : *info->objects) {
            names += " " + object->GetName();
        }
        events.push_back("ObjectClicked" + names);
    }

    std::vector<std::string> events;
};

// The yard: a sky, a packed door that is a click site with its automatic mask, a packed
// well without a mask, and a sign whose picture depends on the language, with a packed
// frame below it.
class LocationImagesTest : public ::testing::Test {
protected:
    // The locale is loaded and EN is set before the location is built, because the sign's source
    // uses {lng}. The screen is built from setup.context, which is declared earlier, so it already
    // exists.
    LocationImagesTest() : vocabulary(new LocVocabulary), screen(new zyn::test::TestLocationScreen(data, *setup.context))
    {
        zyn::Locale::Instance().LoadLocale(languages);
        zyn::Locale::Instance().SetLanguageId("EN", false);
        data.Write("gfx/sky.png", Picture(400, 300, zyn::RectT<int>(0, 0, 400, 300)));
        data.Write("gfx/atlas000.png", Picture(64, 64, zyn::RectT<int>(0, 0, 64, 64)));
        // A 20 x 10 mask opaque only in its left 10 x 10 half, matching the door's 20 x 10 area: a
        // click at x 105 hits it and one at x 115 does not.
        data.Write("gfx/doormask.png", Picture(20, 10, zyn::RectT<int>(0, 0, 10, 10)));
        // The English and German signs differ in width, 40 and 60, so the test can tell which
        // picture was loaded.
        data.Write("gfx/EN/sign.png", Picture(40, 20, zyn::RectT<int>(0, 0, 40, 20)));
        data.Write("gfx/DE/sign.png", Picture(60, 20, zyn::RectT<int>(0, 0, 60, 20)));
        data.WriteDescription(
            "yard", LayerXml("Folder", "yard")
                        .Add(LayerXml("Folder", "Level 1")
                                 .Add(LayerXml("Background", "sky").Key("Source", "gfx/sky").Key("Position", PositionText(0, 400, 0, 300)))
                                 .Add(LayerXml("ClickSite", "door").Key("Position", PositionText(100, 120, 50, 60)))
                                 .Add(LayerXml("Background", "well").Key("Position", PositionText(200, 220, 50, 60)))
                                 .Add(LayerXml("Background", "sign")
                                          .Key("Source", "gfx/{lng}/sign")
                                          .Key("Position", PositionText(300, 340, 200, 220))
                                          .Add(LayerXml("Background", "frame").Key("Position", PositionText(300, 320, 200, 210))))));
        // Builds a quad group with the atlas source and the packed rectangles; an empty automask
        // source gives an object no mask file.
        const auto packed = [](const std::string & autoMask) {
            return XmlElementText("Group")
                .Key("PackedSource", "gfx/atlas")
                .Key("PackedRects", "20 10 1 (0 1 (0 0 4 24 2 12 1))")
                .Key("AutoMaskSource", autoMask);
        };
        // The quad groups follow the layer tree: root, then Level 1, then the sky (an empty
        // group), the door with its mask, the well, and the sign's group holding the frame.
        data.WriteQuads("yard", XmlElementText("Group").Add(XmlElementText("Group")
                                                                .Add(XmlElementText("Group"))
                                                                .Add(packed("gfx/doormask"))
                                                                .Add(packed(""))
                                                                .Add(XmlElementText("Group").Add(packed("")))));
        data.WriteSettings("yard", "<Dimensions>400, 300</Dimensions><OriginalDimensions>400, 300</OriginalDimensions>");
        data.WriteDocument("xml/framework.xml", "<framework/>");
        data.WriteProjectSettings("<Screens><Location/></Screens>");
        yard = new Location("yard", *vocabulary);
        // Each object's game state is reset before any test runs.
        for (const auto & object : yard->GetLevelFolders()[0]->GetObjects()) {
            object->GetGameState().Reset();
        }
        yard->AddSink(log);
    }
    ~LocationImagesTest() override
    {
        // log is declared after yard, so it is destroyed before yard; the sink is removed here so
        // that yard no longer holds a destroyed log.
        yard->RemoveSink(log);
        yard->DetachScreen();
    }

    LocBackground & Object(const std::string & name) const
    {
        // The reference dynamic_cast throws std::bad_cast if the named object is not a
        // LocBackground.
        return dynamic_cast<LocBackground &>(zyn::test::LevelObject(*yard, name));
    }
    void Click(float x, float y)
    {
        // The world point goes to window coordinates through the screen's converter and is
        // hit-tested as a zero-size area; ClickUp then reports the hits.
        const zyn::PointT<int> point = screen->GetCoordConv().WorldToWindow(zyn::PointT<float>(x, y));
        LocObjectList hits;
        yard->HitTest(point, point, hits, HitTestClick);
        yard->ClickUp(hits, point);
    }

    zyn::test::TwoLanguages languages;
    zyn::test::LocationDataFolder data;
    zyn::test::ScreenSetup setup;
    RefCounterPtr<LocVocabulary> vocabulary;
    RefCounterPtr<zyn::test::TestLocationScreen> screen;
    RefCounterPtr<Location> yard;
    ClickLog log;
};

TEST_F(LocationImagesTest, AttachingBuildsTheImagesAndKeepsOnlyTheRectanglesStillNeeded)
{
    // Before attaching, no sprites exist.
    EXPECT_TRUE(Object("sky").GetImage().GetSprites().empty());
    yard->AttachScreen(*screen, zyn::ProgressInfo::NoProgress());
    for (const char * name : {"sky", "door", "well"}) {
        EXPECT_EQ(Object(name).GetImage().GetSprites().size(), 1u) << name;
        EXPECT_TRUE(Object(name).GetImage().IsVisible()) << name;
    }
    EXPECT_EQ(Object("sign").GetImage().GetSprites().size(), 2u);
    // The door's mask comes from its automask file and is complete.
    EXPECT_TRUE(Object("door").GetImage().GetMask()->IsComplete());

    // The well's rectangles go once its image is built; the sign's stay for the language.
    EXPECT_TRUE(Object("well").GetDesign().GetLayer().GetPackedRects().empty());
    LocLayer & frame = *Object("sign").GetDesign().GetLayer().GetChildren().front();
    EXPECT_FALSE(frame.GetPackedRects().empty());
    // With the screen attached, switching to DE rebuilds the sign from the 60-pixel German
    // picture.
    zyn::Locale::Instance().SetLanguageId("DE", false);
    ASSERT_EQ(Object("sign").GetImage().GetSprites().size(), 2u);
    EXPECT_EQ(Object("sign").GetImage().GetSprites().front().first->GetWidth(), 60);

    yard->DetachScreen();
    // Detaching frees the sprites again.
    EXPECT_TRUE(Object("sky").GetImage().GetSprites().empty());
}

TEST_F(LocationImagesTest, ClicksFindClickSitesThroughTheirMasks)
{
    yard->AttachScreen(*screen, zyn::ProgressInfo::NoProgress());
    // The door's mask covers its left half; the sky and the well are not click sites.
    Click(105, 55);
    Click(115, 55);
    Click(210, 55);
    EXPECT_EQ(log.events, (std::vector<std::string>{"LocationClicked false", "ObjectClicked door",
                                                     "LocationClicked true", "ObjectClicked",
                                                     "LocationClicked true", "ObjectClicked"}));
    log.events.clear();
    // A hidden door is no longer hit, even on its opaque half.
    Object("door").SetHidden(true);
    Click(105, 55);
    EXPECT_EQ(log.events.front(), "LocationClicked true");
}

// Clicks of the window's mouse on the location's own screen, which shows the yard's world of
// 400 x 300 in the window of 800 x 600.
TEST_F(LocationImagesTest, InjectedClicksOnTheLocationScreenFindClickSites)
{
    const zyn::ScreenRefCounterPtr<LocationScreen> view =
        LocationScreen::Create(*setup.context, *yard, zyn::ProgressInfo::NoProgress(), nullptr);
    // The loop-begin signal is sent by hand before any input is injected.
    yard->Signal(&LocationEventSink::OnBeginLocationLoop, *yard);
    zyn::MouseInput & mouse = setup.window->GetMouseInput();
    // The mouse enters with no button held.
    const bool released[zyn::MouseInput::c_ButtonCount] = {};
    mouse.FireMouseEnter(zyn::PointT<int>(0, 0), released);
    const auto click = [&](float x, float y) {
        // Each click moves the mouse to the window point and then presses and releases the left
        // button there.
        mouse.FireMouseMove(view->GetCoordConv().WorldToWindow(zyn::PointT<float>(x, y)));
        mouse.FireMouseButtonDown(zyn::e_MouseButton::Left);
        mouse.FireMouseButtonUp(zyn::e_MouseButton::Left);
    };
    // An opaque pixel of the door's mask, a transparent one, the sky without settings.
    click(105, 55);
    click(115, 55);
    click(30, 250);
    EXPECT_EQ(log.events, (std::vector<std::string>{"LocationClicked false", "ObjectClicked door",
                                                     "LocationClicked true", "ObjectClicked",
                                                     "LocationClicked true", "ObjectClicked"}));
    // The view detaches the location before the fixture's destructor detaches the screen.
    view->DetachLocation();
}

} // namespace
} // namespace TarnelCore
