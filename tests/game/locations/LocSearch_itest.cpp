// Search and inventory objects of a location whose pictures ImageMagick drew, shown on the
// location screen: the seeded choice of a multi-position object's place agrees with an
// independent implementation of the generator, only the chosen place is drawn and hit, and
// the player's click finds an active object and nothing else.
#include "engine/graphics/renderer/VertexFormat.h"
#include "engine/runtime/Random.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocSearch.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/Location.h"
#include "game/locations/LocationEventRecords.h"
#include "game/locations/screen/LocationScreen.h"

#include "support/LocationData.h"
#include "support/OutsideTools.h"
#include "support/ScreenSetup.h"
#include "support/SkipGuards.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::PointT;
using zyn::RefCounterPtr;
using zyn::test::LayerXml;
using zyn::test::PositionText;
using zyn::test::QuoteForShell;

// The cups' places: 60 x 40 each, side by side in the top row.
const int c_CupLefts[] = {100, 300, 500};

// The Windows C library's generator in a few lines of Python: the selection after building
// (the draws for 2 and then 3 positions) and after the first reset (one more draw).
std::vector<int> PythonSelections(unsigned seed)
{
    const std::string script = "s = " + std::to_string(seed) +
                               "\n"
                               "def draw():\n"
                               "    global s\n"
                               "    s = (s * 214013 + 2531011) & 0xFFFFFFFF\n"
                               "    return (s >> 16) & 0x7FFF\n"
                               "draw() % 2\n"
                               "print(draw() % 3, draw() % 3)\n";
    std::istringstream out(zyn::test::StandardOutput("python3 -c " + QuoteForShell(script)));
    std::vector<int> selections(2, -1);
    out >> selections[0] >> selections[1];
    return selections;
}

class EventLog : public LocationEventSink {
public:
    void OnLocationMissedSearchObject(Location &) override { events.push_back("missed"); }
    void OnObjectClicked(Location &, ObjectClickInfo * info) override
    {
        std::string names;
        for (const auto & object : *info->objects) {
            names += " " + object->GetName();
        }
        events.push_back("clicked" + names);
    }
    void OnObjectFound(Location &, LocObject & object) override { events.push_back("found " + object.GetName()); }
    void OnObjectVanished(Location &, LocObject & object) override
    {
        events.push_back("vanished " + object.GetName());
    }

    std::vector<std::string> events;
};

// The hall: three "MultiPosition" cups, a plain vase, a key drawn as an Image directly under
// the level folder and a coin in the inventory, each an ellipse on a clear picture.
class LocSearchScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VELMO_REQUIRE_PROGRAMS("convert", "python3");
        data.Write("gfx/pictures.txt", "drawn by the test");
        Draw("cup", 60, 40, "sienna");
        Draw("vase", 60, 60, "teal");
        Draw("key", 40, 30, "gold");
        Draw("coin", 30, 30, "orange");
        zyn::test::XmlElementText level = LayerXml("Folder", "level");
        for (int i = 0; i < 3; ++i) {
            level.Add(LayerXml("SearchObject", "cup " + std::to_string(i + 1))
                          .Key("ExtractId", std::to_string(i + 1))
                          .Key("MultiPosition", "true")
                          .Key("Source", "gfx/cup")
                          .Key("Position", PositionText(c_CupLefts[i], c_CupLefts[i] + 60, 100, 140)));
        }
        level.Add(Layer("SearchObject", "vase", 4, 100, 300, 60, 60))
            .Add(Layer("Image", "key", 5, 300, 300, 40, 30))
            .Add(Layer("Inventory", "coin", 6, 500, 300, 30, 30));
        data.WriteDescription("hall", LayerXml("Folder", "hall").Add(level));
        data.WriteSettings("hall", "<Dimensions>800, 600</Dimensions><OriginalDimensions>800, 600</OriginalDimensions>");
        data.WriteDocument("xml/framework.xml", "<framework/>");
        data.WriteProjectSettings("<Screens><Location/></Screens>");
    }
    void TearDown() override
    {
        if (hall) {
            hall->RemoveSink(log);
        }
        if (screen) {
            screen->DetachLocation();
        }
    }

    void Draw(const std::string & name, int width, int height, const std::string & colour) const
    {
        const std::string ellipse = std::to_string(width / 2) + "," + std::to_string(height / 2) + " " +
                                    std::to_string(width / 2 - 2) + "," + std::to_string(height / 2 - 2) + " 0,360";
        const std::string path = data.Path() + "/GameData/gfx/" + name + ".png";
        ASSERT_EQ(zyn::test::RunCommand("convert -size " + std::to_string(width) + "x" + std::to_string(height) +
                                        " xc:none -fill " + colour + " -draw " + QuoteForShell("ellipse " + ellipse) +
                                        " " + QuoteForShell(path)),
                  0);
    }
    static zyn::test::XmlElementText Layer(const char * type, const std::string & name, int id, int left, int top,
                                           int width, int height)
    {
        return LayerXml(type, name)
            .Key("ExtractId", std::to_string(id))
            .Key("Source", "gfx/" + name)
            .Key("Position", PositionText(left, left + width, top, top + height));
    }
    // Builds the hall with the generator seeded, resets every object as a new level does
    // when reset is set, and shows the hall on its screen in a running loop.
    void Show(unsigned seed, bool reset)
    {
        zyn::Random::Seed(seed);
        hall = new Location("hall", *vocabulary);
        built = Cup().GetSelectedPosition();
        for (const auto & object : hall->GetLevelFolders().front()->GetObjects()) {
            if (reset) {
                object->GetGameState().Reset();
            } else {
                object->GetGameState().SetExisting(true);
            }
        }
        hall->SetEventsEnabled(true);
        hall->AddSink(log);
        screen = LocationScreen::Create(*setup.context, *hall, zyn::ProgressInfo::NoProgress(), nullptr);
        hall->Signal(&LocationEventSink::OnBeginLocationLoop, *hall);
    }
    LocSearch & Object(const std::string & name) const
    {
        return dynamic_cast<LocSearch &>(zyn::test::LevelObject(*hall, name));
    }
    LocSearch & Cup() const { return Object("cup"); }
    // The top left corners of the pictures drawn in one frame, in world units.
    std::set<std::pair<int, int>> DrawnCorners() const
    {
        setup.renderer->ClearLogs();
        screen->RenderScene();
        std::set<std::pair<int, int>> corners;
        for (const auto & draw : setup.renderer->GetDrawLog()) {
            const std::size_t count = draw.vertices.size() / sizeof(zyn::SpriteVertex);
            PointT<float> corner(1e9f, 1e9f);
            for (unsigned i = 0; i < count; ++i) {
                corner.x = std::min(corner.x, draw.VertexAt<zyn::SpriteVertex>(i).x);
                corner.y = std::min(corner.y, draw.VertexAt<zyn::SpriteVertex>(i).y);
            }
            corners.emplace(static_cast<int>(corner.x + 0.5f), static_cast<int>(corner.y + 0.5f));
        }
        return corners;
    }
    std::vector<std::string> HitNames(const PointT<float> & world) const
    {
        const PointT<int> point = screen->GetCoordConv().WorldToWindow(world);
        LocObjectList hits;
        hall->HitTest(point, point, hits, HitTestClick);
        std::vector<std::string> names;
        for (const auto & hit : hits) {
            names.push_back(hit->GetName());
        }
        return names;
    }
    zyn::MouseInput & EnterMouse() const
    {
        zyn::MouseInput & mouse = setup.window->GetMouseInput();
        const bool released[zyn::MouseInput::c_ButtonCount] = {};
        mouse.FireMouseEnter(PointT<int>(0, 0), released);
        return mouse;
    }
    void ClickAt(const PointT<float> & world) const
    {
        zyn::MouseInput & mouse = EnterMouse();
        mouse.FireMouseMove(screen->GetCoordConv().WorldToWindow(world));
        mouse.FireMouseButtonDown(zyn::e_MouseButton::Left);
        mouse.FireMouseButtonUp(zyn::e_MouseButton::Left);
    }

    zyn::test::LocationDataFolder data;
    zyn::test::ScreenSetup setup;
    RefCounterPtr<LocVocabulary> vocabulary{new LocVocabulary};
    RefCounterPtr<Location> hall;
    zyn::ScreenRefCounterPtr<LocationScreen> screen;
    EventLog log;
    int built = -1;
};

TEST_F(LocSearchScreenTest, TheSeededPlaceIsTheOnlyOneDrawnAndHit)
{
    for (unsigned seed : {1u, 20261212u, 4000000000u}) {
        const std::vector<int> expected = PythonSelections(seed);
        for (bool reset : {false, true}) {
            TearDown();
            Show(seed, reset);
            EXPECT_EQ(built, expected[0]) << seed;
            const int selected = Cup().GetSelectedPosition();
            EXPECT_EQ(selected, expected[reset ? 1 : 0]) << seed << " reset " << reset;

            const std::set<std::pair<int, int>> drawn = DrawnCorners();
            EXPECT_EQ(drawn.size(), 4u) << seed;
            for (int position = 0; position < 3; ++position) {
                const PointT<float> centre(static_cast<float>(c_CupLefts[position] + 30), 120.0f);
                const bool chosen = position == selected;
                EXPECT_EQ(drawn.count(std::make_pair(c_CupLefts[position], 100)), chosen ? 1u : 0u)
                    << seed << " at " << position;
                EXPECT_EQ(HitNames(centre), chosen ? std::vector<std::string>{"cup"} : std::vector<std::string>{})
                    << seed << " at " << position;
            }
            // The clear corners of the chosen picture are no hit.
            EXPECT_TRUE(HitNames(PointT<float>(static_cast<float>(c_CupLefts[selected]) + 1.0f, 101.0f)).empty());
            EXPECT_EQ(HitNames(PointT<float>(130, 330)), std::vector<std::string>{"vase"});
            EXPECT_EQ(HitNames(PointT<float>(320, 315)), std::vector<std::string>{"key"});
            EXPECT_EQ(HitNames(PointT<float>(515, 315)), std::vector<std::string>{"coin"});
        }
    }
}

TEST_F(LocSearchScreenTest, AClickFindsAnActiveObjectAtOnceAndOnlyReportsAnInactiveOne)
{
    Show(7, true);
    LocSearch & cup = Cup();
    const PointT<float> cupCentre(static_cast<float>(c_CupLefts[cup.GetSelectedPosition()] + 30), 120.0f);
    // Inactive: the click is missed and reported, nothing is found.
    ClickAt(cupCentre);
    EXPECT_EQ(log.events, (std::vector<std::string>{"missed", "clicked cup"}));
    EXPECT_FALSE(cup.IsFound());

    // Active: found, and vanished once its vanish effect has faded it out; the cup no
    // longer exists.
    log.events.clear();
    cup.SetActive(true);
    ClickAt(cupCentre);
    EXPECT_EQ(log.events, (std::vector<std::string>{"found cup"}));
    for (int frame = 0; frame < 120 && log.events.size() < 2; ++frame) {
        setup.AdvanceClocks(1.0f / 60.0f);
        screen->CalcScene();
    }
    EXPECT_EQ(log.events, (std::vector<std::string>{"found cup", "vanished cup"}));
    EXPECT_TRUE(cup.IsFound());
    EXPECT_FALSE(cup.IsExisting());
    EXPECT_FALSE(cup.GetImage().IsVisible());
    EXPECT_TRUE(HitNames(cupCentre).empty());

    // The location's ClickUp answers the object it found: here the coin of the inventory.
    LocSearch & coin = Object("coin");
    coin.SetActive(true);
    const PointT<int> point = screen->GetCoordConv().WorldToWindow(PointT<float>(515, 315));
    LocObjectList hits;
    hall->HitTest(point, point, hits, HitTestClick);
    EXPECT_EQ(hall->ClickUp(hits, point).Get(), &coin);
    EXPECT_TRUE(coin.IsFound());
}

} // namespace
} // namespace TarnelCore
