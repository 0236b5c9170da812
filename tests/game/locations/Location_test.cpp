/*
 * Builds Location objects from descriptions and settings written into a LocationDataFolder, then
 * checks what they become: the layer tree with its side stripes, the level folders, the objects
 * and the warnings. Most tests build through TestLocObjectFactory, so each layer becomes a
 * TestLocObject whose state the test can set directly; two places use the game's own factory
 * instead. LocationEventsTest adds a RecordingSink to a room of seven objects, drives clicks,
 * drops, swipes and signals, and compares the recorded lines in the order they came.
 * LocationOnScreenTest attaches that room to a TestLocationScreen, so hit tests, cursors and
 * progress work with window points converted from world coordinates.
 */
#include "engine/resources/ResourceLoader.h"
#include "engine/runtime/ProgressInfo.h"
#include "engine/shell/GestureEvent.h"
#include "game/locations/LocFolder.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocPassage.h"
#include "game/locations/LocVocabulary.h"
#include "game/locations/LocWarningList.h"
#include "game/locations/Location.h"
#include "game/locations/LocationEventRecords.h"
#include "game/locations/LocationSettings.h"

#include "support/LocationData.h"
#include "support/LogCapture.h"
#include "support/ScreenSetup.h"
#include "support/TestLocObjects.h"
#include "support/ThrownMessage.h"
#include "support/XmlText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::RefCounterPtr;
using zyn::test::LayerXml;
using zyn::test::PositionText;
using zyn::test::TestLocObject;

// Joins the names with single spaces in list order. An empty list gives "", which is why the
// sink's line for a click on nothing reads "Clicked " with a trailing space.
std::string Names(const LocObjectList & objects)
{
    std::string names;
    for (const auto & object : objects) {
        names += (names.empty() ? "" : " ") + object->GetName();
    }
    return names;
}

// Writes the location events it hears as lines; it can handle clicks, refuse passages and
// answer combinations.
class RecordingSink : public LocationEventSink {
public:
    void OnObjectClickDown(Location &, const LocObjectList & hit) override { Write("ClickDown " + Names(hit)); }
    void OnLocationClicked(Location &, bool nothingHit) override
    {
        Write(std::string("LocationClicked ") + (nothingHit ? "true" : "false"));
    }
    void OnLocationMissedSearchObject(Location &) override { Write("Missed"); }
    // Sets handled from handleClicks, and OnObjectClickedPost then records whether the click
    // stayed open.
    void OnObjectClicked(Location &, ObjectClickInfo * info) override
    {
        Write("Clicked " + Names(*info->objects));
        info->handled = handleClicks;
    }
    void OnObjectClickedPost(Location &, ObjectClickInfo * info) override
    {
        Write(std::string("ClickedPost ") + (info->handled ? "handled" : "open"));
    }
    void OnObjectSwiped(Location &, ObjectSwipeInfo * info) override
    {
        Write("Swiped " + Names(*info->objects) + " " + std::to_string(info->direction.x) + "," +
              std::to_string(info->direction.y) + " turn " + std::to_string(info->turnSign));
        info->handled = handleClicks;
    }
    void OnObjectFound(Location &, LocObject & object) override { Write("Found " + object.GetName()); }
    void OnObjectVanished(Location &, LocObject & object) override { Write("Vanished " + object.GetName()); }
    void OnPassageClicked(Location &, PassageClickInfo * info) override { Write("PassageClicked " + info->passage->GetName()); }
    // The recorded line comes before the answer, so a refused passage still shows "WantEnter" but
    // no "PassageClicked" after it.
    void OnPassageWantEnter(Location &, PassageEnterRequest * request) override
    {
        Write("WantEnter " + request->passage->GetName());
        request->allowed = !refusePassages;
    }
    void OnObjectChanged(Location &, LocObject & object) override { Write("Changed " + object.GetName()); }
    // With combineAnswer at -1 the result is left as the location set it; any other value is cast
    // to e_CombineResult and replaces it.
    void OnObjectCombine(Location &, ObjectCombineInfo * info) override
    {
        Write("Combine " + info->draggedName + " on " + Names(info->hitObjects));
        if (combineAnswer >= 0) {
            info->result = static_cast<e_CombineResult>(combineAnswer);
        }
    }
    // The result is written as its integer value, so the expected lines compare numbers rather
    // than enum names.
    void OnObjectCombineResult(Location &, ObjectCombineInfo * info) override
    {
        Write("CombineResult " + info->draggedName + " " + std::to_string(info->result));
    }
    void OnMotionOver(Location &, LocObject & object) override { Write("MotionOver " + object.GetName()); }

    // One line per handled event, in call order; each test or case clears it before acting.
    std::vector<std::string> events;
    // Read by OnObjectClicked and OnObjectSwiped alike, so one flag decides both clicks and
    // swipes.
    bool handleClicks = false;
    bool refusePassages = false;
    // Negative means "do not answer"; the drop tests set it to a real result to take over the
    // decision.
    int combineAnswer = -1;

private:
    void Write(const std::string & line) { events.push_back(line); }
};

// Each test gets a fresh data folder and its own vocabulary, which every Location it builds refers
// to.
class LocationTest : public ::testing::Test {
protected:
    LocationTest() : vocabulary(new LocVocabulary) {}

    // Layers are turned into TestLocObject through the test factory. The constructor without a
    // factory, used in LevelFoldersAndTheGameFactory, takes the game's kinds instead.
    RefCounterPtr<Location> Build(const std::string & name)
    {
        return new Location(name, *vocabulary, zyn::test::TestLocObjectFactory());
    }

    zyn::test::LocationDataFolder data;
    RefCounterPtr<LocVocabulary> vocabulary;
};

TEST_F(LocationTest, GardenBuildsWhole)
{
    zyn::test::WriteGardenLocation(data);
    const RefCounterPtr<Location> garden = Build("garden");
    EXPECT_EQ(garden->GetName(), "garden");
    EXPECT_EQ(garden->GetSaveKey(), "Loc_garden");
    EXPECT_FALSE(garden->IsZoomEnabled());
    EXPECT_FALSE(garden->AreEventsEnabled());
    EXPECT_EQ(&garden->GetGameState().GetOwner(), garden.Get());

    // 1600 wide for pictures of 1360: everything moves right by 120, and the stripes, 168 x
    // 800 at scale 1, stand on both sides as the root's last children.
    EXPECT_THAT(zyn::test::DescribeLayerTree(garden->GetRootLayer()),
                ::testing::EndsWith("  Background \"@@background_left\" ~10001 [-48,0,120,800] "
                                    "source=gfx/project/game/background_left\n"
                                    "  Background \"@@background_right\" ~10002 [1480,0,1648,800] "
                                    "source=gfx/project/game/background_right\n"));
    // The sky's picture, 0..1360 wide, is moved right by (1600 - 1360) / 2 = 120, giving
    // 120..1480.
    EXPECT_EQ(garden->GetRootLayer().FindChild("Level 1/sky")->GetOwnRect(), zyn::RectT<float>(120, 0, 1480, 800));

    // The level folder holds the objects; the stripes lie outside it by design, take part in
    // nothing and are no mistake to warn of.
    ASSERT_EQ(garden->GetLevelFolders().size(), 1u);
    EXPECT_EQ(zyn::test::DescribeFolderTree(*garden->GetLevelFolders()[0]),
              "folder \"Level 1\"\n  object sky\n  object teacup\n  object key\n  object door\n"
              "  object bird\n  folder \"Level 1/Drawer\"\n    object drawer\n    object coin\n");
    EXPECT_EQ(garden->GetWarnings().GetWarnings(),
              (std::vector<std::string>{"Layer 'lamp' has no picture.", "Level 1/Drawer/note: Layer is ignored."}));

    // Every object read its settings ("Object3" names the cup) and is bound to the location.
    LocObjectList objects;
    // Walks sub-folders too: the Drawer folder's drawer and coin come after the level folder's own
    // objects.
    Location::CollectFolderObjects(*garden->GetLevelFolders()[0], objects);
    EXPECT_EQ(Names(objects), "sky teacup key door bird drawer coin");
    for (const auto & object : objects) {
        EXPECT_EQ(object->GetLocation(), garden.Get()) << object->GetName();
    }
}

TEST_F(LocationTest, SideStripesScaleWithTheHeight)
{
    // settings and project are the XML bodies for the location settings and the project's
    // LocationParameters; expected lists each root child's rect and scale, joined by " | ".
    struct Case {
        const char * name;
        std::string settings;
        std::string project;
        std::string expected;
    };
    const std::string standard = "<LocationParameters><StandardSize>1360, 800</StandardSize>";
    // taller: the height grows from 800 to 1000, a scale of 1.25, so each 168-wide stripe becomes
    // 210 wide and reaches from 120 - 210 = -90. narrower and same leave no room at the sides, so
    // no stripes are added.
    const std::vector<Case> cases = {
        {"taller", "<Dimensions>1600, 1000</Dimensions><OriginalDimensions>1360, 800</OriginalDimensions>", standard,
         "[120,0,1480,800] | [-90,0,120,1000] scale=1.25,1.25 | [1480,0,1690,1000] scale=1.25,1.25"},
        {"no original size", "", standard, "[680,0,2040,800] | [512,0,680,800] | [680,0,848,800]"},
        {"narrower", "<Dimensions>1200, 800</Dimensions><OriginalDimensions>1360, 800</OriginalDimensions>", standard,
         "[-80,0,1280,800]"},
        {"same", "<OriginalDimensions>1360, 800</OriginalDimensions>", standard, "[0,0,1360,800]"},
        {"own stripe size", "<Dimensions>1600, 800</Dimensions><OriginalDimensions>1360, 800</OriginalDimensions>",
         standard + "<SideStripeSize>84, 400</SideStripeSize>",
         "[120,0,1480,800] | [-48,0,120,800] scale=2,2 | [1480,0,1648,800] scale=2,2"},
    };
    // Zero, negative, NaN, infinite and non-numeric sizes; each case reuses the 1600-wide settings
    // of "own stripe size" and expects the stripes at their plain 168 x 800 with no scale.
    const std::vector<std::string> unusableSizes = {"84, 0", "84, -400", "nan, 400", "84, inf", "wide"};
    std::vector<Case> all = cases;
    for (const std::string & size : unusableSizes) {
        all.push_back({"unusable stripe size", cases[4].settings, standard + "<SideStripeSize>" + size + "</SideStripeSize>",
                       "[120,0,1480,800] | [-48,0,120,800] | [1480,0,1648,800]"});
    }
    for (const Case & c : all) {
        SCOPED_TRACE(std::string(c.name) + " " + c.project);
        data.WriteDescription("plain", LayerXml("Folder", "plain").Add(
                                           LayerXml("Background", "sky").Key("Position", PositionText(0, 1360, 0, 800))));
        data.WriteSettings("plain", c.settings);
        data.WriteProjectSettings(c.project + "</LocationParameters>");
        // Every case writes the same file names again, so the loader's cache is cleared before
        // building to read the new files rather than those of the previous case.
        zyn::ResourceLoader::Instance().ClearCache();
        const RefCounterPtr<Location> plain = Build("plain");
        std::string rects;
        for (const auto & layer : plain->GetRootLayer().GetChildren()) {
            std::string line = zyn::test::DescribeLayerTree(*layer);
            // Keeps the first bracketed rect and, when present, the " scale=" part up to the
            // line's last character, which drops the newline DescribeLayerTree ends each line
            // with.
            line = line.substr(line.find('['), line.find(']') - line.find('[') + 1) +
                   (line.find(" scale=") != std::string::npos ? line.substr(line.find(" scale="), line.size() -
                                                                                          line.find(" scale=") - 1)
                                                              : "");
            rects += (rects.empty() ? "" : " | ") + line;
        }
        EXPECT_EQ(rects, c.expected);
    }
}

TEST_F(LocationTest, LevelFoldersAndTheGameFactory)
{
    // Without Folder sub-folders the root folder is the only level folder; a close-up does
    // not count. Folders and close-ups alone build with the game's factory.
    const std::string sameSize = "<OriginalDimensions>1360, 800</OriginalDimensions>";
    data.WriteDescription("hall", LayerXml("Folder", "hall").Add(LayerXml("Closeup", "chest")));
    data.WriteSettings("hall", sameSize);
    // Built with the game's factory, which here must accept the root folder and the close-up,
    // since the description holds nothing else.
    const RefCounterPtr<Location> hall = new Location("hall", *vocabulary);
    ASSERT_EQ(hall->GetLevelFolders().size(), 1u);
    EXPECT_EQ(&hall->GetLevelFolders()[0]->GetLayer(), &hall->GetRootLayer());
    EXPECT_TRUE(hall->GetWarnings().GetWarnings().empty());

    data.WriteDescription("attic", LayerXml("Folder", "attic")
                                       .Add(LayerXml("Folder", "back").Add(LayerXml("Background", "beam")))
                                       .Add(LayerXml("Closeup", "box").Add(LayerXml("Background", "lid")))
                                       .Add(LayerXml("Folder", "front").Add(LayerXml("Closeup", "trunk"))));
    data.WriteSettings("attic", sameSize);
    const RefCounterPtr<Location> attic = Build("attic");
    // Only Folders directly under the root count as levels; the close-up "box" between back and
    // front does not.
    ASSERT_EQ(attic->GetLevelFolders().size(), 2u);
    EXPECT_EQ(attic->GetLevelFolders()[1]->GetLayer().GetName(false), "front");

    // A layer that no kind takes ends the construction with the factory's text.
    data.WriteDescription("cellar", LayerXml("Folder", "cellar").Add(LayerXml("Folder", "level").Add(
                                        LayerXml("Drag", "rope"))));
    data.WriteSettings("cellar", sameSize);
    // ThrownMessage returns the text of the exception raised while constructing, so construction
    // stops at the first layer no kind takes.
    EXPECT_EQ(zyn::test::ThrownMessage([this] { new Location("cellar", *vocabulary); }),
              "Not a location object layer: level/rope, type: 4.");
}

// Mistakes of a description that would only show as objects missing from the game are
// logged after the description's name: an object outside the level folders (left out) and a
// second layer of an ExtractId (both read the one element of settings).
TEST_F(LocationTest, ObjectsThatCannotTakePartAreLoggedWithTheirDescription)
{
    data.WriteDescription("shed", LayerXml("Folder", "shed")
                                      .Add(LayerXml("Folder", "level")
                                               .Add(LayerXml("SearchObject", "cup").Key("ExtractId", "3"))
                                               .Add(LayerXml("SearchObject", "jug").Key("ExtractId", "4"))
                                               .Add(LayerXml("SearchObject", "mug").Key("ExtractId", "3")))
                                      .Add(LayerXml("SearchObject", "lamp").Key("ExtractId", "5")));
    data.WriteSettings("shed", "<OriginalDimensions>1360, 800</OriginalDimensions>");
    // Collects log records while it exists, so it must be made before Build to see the warnings
    // logged during construction.
    const zyn::test::LogCapture log;
    const RefCounterPtr<Location> shed = Build("shed");
    const std::vector<std::string> expected = {
        "lamp: the object is outside the level folders (the Folders directly under the root Group); it is left out.",
        "level/mug: the ExtractId 3 is that of 'level/cup' too; both read the settings Object3 of "
        "xml/locations/shed_settings.xml. Give each layer its own ExtractId."};
    EXPECT_EQ(shed->GetWarnings().GetWarnings(), expected);
    const std::vector<std::string> warnings = log.Texts(zyn::e_LogRecord::Warning);
    for (const std::string & warning : expected) {
        // The location's own list holds the bare texts, and the log lines carry the description
        // path in front of each.
        EXPECT_THAT(warnings, ::testing::Contains("xml/locations/shed.xml: " + warning));
    }
}

// A room of the tests' kinds: a wall under everything, a cup to find, a coin, a crate to
// drag, a door and a gate, and a fire that animates.
class LocationEventsTest : public LocationTest {
protected:
    // The wall spans 0..1000 x 0..800 under everything; the point (850, 300) used by the click
    // tests lies inside the door at 800..900 x 100..500.
    LocationEventsTest()
    {
        data.WriteDescription(
            "room", LayerXml("Folder", "room").Add(
                        LayerXml("Folder", "Level")
                            .Add(LayerXml("Background", "wall").Key("Position", PositionText(0, 1000, 0, 800)))
                            .Add(LayerXml("SearchObject", "cup").Key("Position", PositionText(100, 200, 100, 200)))
                            .Add(LayerXml("Inventory", "coin").Key("Position", PositionText(500, 520, 500, 520)))
                            .Add(LayerXml("Background", "crate").Key("Position", PositionText(300, 400, 300, 400)))
                            .Add(LayerXml("LocationPassage", "door").Key("Position", PositionText(800, 900, 100, 500)))
                            .Add(LayerXml("SubLocationPassage", "gate").Key("Position", PositionText(600, 700, 250, 350)))
                            .Add(LayerXml("Animation", "fire"))));
        data.WriteSettings("room", "<OriginalDimensions>1360, 800</OriginalDimensions>");
        room = Build("room");
        room->AddSink(sink);
    }
    // sink is declared after room and so is destroyed first; removing it here keeps the location
    // from holding a sink that no longer exists.
    ~LocationEventsTest() override { room->RemoveSink(sink); }

    // Searches only the direct objects of the first level folder and throws when the name is not
    // there. The static_cast relies on Build's factory having made every object a TestLocObject.
    TestLocObject & Object(const std::string & name) const
    {
        for (const auto & object : room->GetLevelFolders()[0]->GetObjects()) {
            if (object->GetName() == name) {
                return static_cast<TestLocObject &>(*object);
            }
        }
        throw std::runtime_error("no object " + name);
    }
    LocPassage & Passage(const std::string & name) const
    {
        // A reference dynamic_cast throws std::bad_cast when the named object is not a passage, so
        // a wrong name fails loudly.
        return dynamic_cast<LocPassage &>(zyn::test::LevelObject(*room, name));
    }
    // Keeps the order given, which is the order the hit lists and the recorded names follow.
    LocObjectList List(const std::vector<std::string> & names) const
    {
        LocObjectList list;
        for (const std::string & name : names) {
            list.emplace_back(&zyn::test::LevelObject(*room, name));
        }
        return list;
    }
    void MakeCupActive()
    {
        Object("cup").GetTestState().SetActive(true);
    }

    RefCounterPtr<Location> room;
    RecordingSink sink;
};

TEST_F(LocationEventsTest, ClickUpFiresTheEventsInOrder)
{
    struct Case {
        const char * name;
        std::vector<std::string> clicked;
        bool eventsEnabled;
        bool handle;
        bool refuse;
        const char * answer;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"empty space", {}, true, false, false, "", {"LocationClicked true", "Missed", "Clicked ", "ClickedPost open"}},
        {"active cup", {"cup", "wall"}, true, false, false, "cup",
         {"LocationClicked false", "Found cup", "Vanished cup"}},
        {"passage", {"coin", "door", "wall"}, true, false, false, "door",
         {"LocationClicked false", "Missed", "Clicked coin door wall", "ClickedPost open", "WantEnter door",
          "PassageClicked door"}},
        {"handled click", {"door"}, true, true, false, "",
         {"LocationClicked false", "Missed", "Clicked door", "ClickedPost handled"}},
        {"refused passage", {"door"}, true, false, true, "",
         {"LocationClicked false", "Missed", "Clicked door", "ClickedPost open", "WantEnter door"}},
        {"passage before the loop", {"door"}, false, false, false, "door",
         {"LocationClicked false", "Missed", "Clicked door", "ClickedPost open", "WantEnter door"}},
        {"cup before the loop", {"cup"}, false, false, false, "cup", {"LocationClicked false"}},
    };
    // The cup is reset and made active again each time because the "active cup" case finds it, and
    // a found cup would change the later cases.
    for (const Case & c : cases) {
        SCOPED_TRACE(c.name);
        Object("cup").GetGameState().Reset();
        MakeCupActive();
        sink.events.clear();
        sink.handleClicks = c.handle;
        sink.refusePassages = c.refuse;
        room->SetEventsEnabled(c.eventsEnabled);
        // ClickUp returns the object the click ended on: the found cup, the entered door, or null
        // when nothing was found or entered.
        const RefCounterPtr<LocObject> answer = room->ClickUp(List(c.clicked), zyn::PointT<int>(850, 300));
        EXPECT_EQ(answer ? answer->GetName() : "", c.answer);
        EXPECT_EQ(sink.events, c.events);
    }
    // Finds that were not relayed still changed the object.
    EXPECT_TRUE(Object("cup").GetGameState().IsFound());
    EXPECT_FALSE(Object("cup").GetGameState().IsExisting());
}

TEST_F(LocationEventsTest, ClickUpSkipsSearchObjectsThatCannotBeFound)
{
    const std::vector<std::pair<const char *, std::function<void(zyn::test::TestLocObjectState &)>>> blocks = {
        {"inactive", [](zyn::test::TestLocObjectState & s) { s.SetActive(false); }},
        {"hidden", [](zyn::test::TestLocObjectState & s) { s.SetHidden(true); }},
        {"not existing", [](zyn::test::TestLocObjectState & s) { s.SetExisting(false); }},
        {"found", [](zyn::test::TestLocObjectState & s) { s.SetFound(true, false, ""); }},
    };
    room->SetEventsEnabled(true);
    // Each block makes the cup unfindable in a different way; with the cup first in the list, the
    // coin behind it must still be found.
    for (const auto & block : blocks) {
        SCOPED_TRACE(block.first);
        Object("cup").GetGameState().Reset();
        MakeCupActive();
        block.second(Object("cup").GetTestState());
        sink.events.clear();
        // The coin, active as well, is found in its place.
        Object("coin").GetGameState().Reset();
        Object("coin").GetTestState().SetActive(true);
        EXPECT_EQ(room->ClickUp(List({"cup", "coin"}), zyn::PointT<int>()).Get(), &Object("coin"));
        EXPECT_EQ(sink.events, (std::vector<std::string>{"LocationClicked false", "Found coin", "Vanished coin"}));
    }
}

TEST_F(LocationEventsTest, ClickDownDropAndCancel)
{
    // Nothing is drag-enabled yet, so no object is taken, although the sink still hears the press.
    EXPECT_EQ(room->ClickDown(List({"cup", "crate", "wall"})).Get(), nullptr);
    Object("crate").SetDragEnabled(true);
    Object("wall").SetDragEnabled(true);
    // Both crate and wall are drag-enabled, and the crate, earlier in the list, is the one
    // returned.
    EXPECT_EQ(room->ClickDown(List({"cup", "crate", "wall"})).Get(), &Object("crate"));
    EXPECT_EQ(sink.events, (std::vector<std::string>{"ClickDown cup crate wall", "ClickDown cup crate wall"}));

    // Without a screen nothing lies under the drop: the sinks decide alone.
    sink.events.clear();
    // No hit objects reach the sink ("Combine crate on " ends empty). With combineAnswer at -1 the
    // location's own result stands; once set, the sink's answer is returned.
    EXPECT_EQ(room->DropObject(zyn::PointT<int>(150, 150), Object("crate")), CombineWrong);
    sink.combineAnswer = CombineAccepted;
    EXPECT_EQ(room->DropObject(zyn::PointT<int>(150, 150), Object("crate")), CombineAccepted);
    // Cancelling is reported to the sinks as a combine result too, the last line of the expected
    // list.
    room->CancelDrag(Object("crate"));
    EXPECT_EQ(sink.events, (std::vector<std::string>{"Combine crate on ", "CombineResult crate 4", "Combine crate on ",
                                                     "CombineResult crate 0", "CombineResult crate 2"}));
}

TEST_F(LocationEventsTest, RelayAndLogLines)
{
    const zyn::test::LogCapture capture;
    LocPassage & door = Passage("door");
    // Motions and changes pass whether or not the loop runs; finds and passages only in it.
    door.GetObjectEvents().Signal(&LocObjectEventSink::OnMotionOver, door);
    door.GetObjectEvents().Signal(&LocObjectEventSink::OnObjectChanged, door);
    door.GetObjectEvents().Signal(&LocObjectEventSink::OnObjectFound, door);
    door.GetObjectEvents().Signal(&LocObjectEventSink::OnPassageClicked, door, zyn::PointT<float>(1, 2));
    room->SetEventsEnabled(true);
    door.GetObjectEvents().Signal(&LocObjectEventSink::OnObjectVanished, door);
    room->ClickUp(List({"door"}), zyn::PointT<int>(850, 300));
    room->CancelDrag(Object("crate"));
    EXPECT_EQ(sink.events,
              (std::vector<std::string>{"MotionOver door", "Changed door", "Vanished door", "LocationClicked false",
                                        "Missed", "Clicked door", "ClickedPost open", "WantEnter door",
                                        "PassageClicked door", "CombineResult crate 2"}));
    // Only Info records are kept: the signal, click and drag lines that the location logs.
    std::vector<std::string> lines;
    for (const auto & record : capture.Records()) {
        if (record.first == zyn::e_LogRecord::Info) {
            lines.push_back(record.second);
        }
    }
    // The change, the find and the early passage click leave no Info line, while the passage click
    // coming from ClickUp does.
    EXPECT_EQ(lines, (std::vector<std::string>{"SIGNAL OnMotionOver: 'door'", "SIGNAL OnObjectVanished: Level/door",
                                               "BEGIN Location::ClickUp.", "ClickedObject: Level/door",
                                               "SIGNAL OnPassageClicked: 'door'", "SIGNAL OnObjectDragCancelled: crate"}));
}

// The room shown on a screen of the tests.
class LocationOnScreenTest : public LocationEventsTest {
protected:
    // setup is declared before screen, so its context exists when the screen is constructed; the
    // base class has already written and built the room.
    LocationOnScreenTest() : screen(new zyn::test::TestLocationScreen(data, *setup.context)) {}

    // Hit tests take window points, so every world position given by the tests goes through the
    // screen's coordinate conversion first.
    zyn::PointT<int> Window(float x, float y) const
    {
        return screen->GetCoordConv().WorldToWindow(zyn::PointT<float>(x, y));
    }

    zyn::test::ScreenSetup setup;
    RefCounterPtr<zyn::test::TestLocationScreen> screen;
};

// Keeps every value reported, so a test can check how many steps a load had and where each ended.
class ProgressRecorder : public zyn::ProgressIndicator {
public:
    void SetProgress(float progress) override { values.push_back(progress); }

    std::vector<float> values;
};

TEST_F(LocationOnScreenTest, AttachAndDetachScreen)
{
    LocObjectList hits;
    // With no screen attached the hit test finds nothing, even over the cup.
    EXPECT_FALSE(room->HitTest(Window(150, 150), Window(150, 150), hits, HitTestClick));
    // The cup's saved state lists the Glints advice as shown, and attaching answers with the one
    // request "cup:0" on the screen.
    Object("cup").GetGameState().Load(*zyn::test::ParseXml("<State><ShownAdvices>Glints</ShownAdvices></State>"));
    const RefCounterPtr<ProgressRecorder> recorder = new ProgressRecorder;
    room->AttachScreen(*screen, zyn::ProgressInfo(recorder.Get(), "load"));
    EXPECT_EQ(room->GetScreen(), screen.Get());
    // Seven objects share "Objects Progress" up to 0.95; the particles take the rest.
    ASSERT_EQ(recorder->values.size(), 8u);
    EXPECT_FLOAT_EQ(recorder->values[0], 0.95f / 7);
    EXPECT_FLOAT_EQ(recorder->values[6], 0.95f);
    EXPECT_FLOAT_EQ(recorder->values[7], 1.0f);
    for (const auto & object : room->GetLevelFolders()[0]->GetObjects()) {
        EXPECT_EQ(object->GetScreen(), screen.Get()) << object->GetName();
    }
    EXPECT_EQ(screen->requests, (std::vector<std::string>{"cup:0"}));

    room->DetachScreen();
    EXPECT_EQ(room->GetScreen(), nullptr);
    EXPECT_EQ(Object("cup").GetScreen(), nullptr);
    // Detaching also removes the glints effect that attaching created for the cup.
    EXPECT_EQ(Object("cup").GetAdviceEffect(LocAdviceGlints), nullptr);
}

TEST_F(LocationOnScreenTest, HitTests)
{
    room->AttachScreen(*screen, zyn::ProgressInfo::NoProgress());
    const auto hit = [this](const zyn::PointT<int> & point, const zyn::PointT<int> & previous) {
        LocObjectList hits;
        const bool any = room->HitTest(point, previous, hits, HitTestHover);
        EXPECT_EQ(any, !hits.empty());
        return Names(hits);
    };
    // The cup (100..200) lies over the wall, and both are reported, cup first.
    EXPECT_EQ(hit(Window(150, 150), Window(150, 150)), "cup wall");
    EXPECT_EQ(Object("cup").GetHitReasons().back(), HitTestHover);
    // The hover reports the crate under the point and also the cup under the previous point (150,
    // 150).
    EXPECT_EQ(hit(Window(350, 350), Window(150, 150)), "crate cup wall");
    // (2000, 2000) lies outside the wall's 0..1000 x 0..800, so nothing is hit and the helper
    // checks that false goes with an empty list.
    EXPECT_EQ(hit(Window(2000, 2000), Window(2000, 2000)), "");
    // A found object is never hit; the bound layer is the last one tested.
    Object("cup").GetGameState().SetFound(true, false, "");
    EXPECT_EQ(hit(Window(150, 150), Window(150, 150)), "wall");
    Object("cup").GetGameState().Reset();
    room->SetHitTestBoundLayer(&Object("crate").GetDesign().GetLayer());
    EXPECT_EQ(hit(Window(350, 350), Window(150, 150)), "crate");
    room->SetHitTestBoundLayer(nullptr);

    // The crate dragged to overlap the cup's corner, dropped beside the cup.
    Object("crate").GetImage().Placement().SetTranslation(zyn::PointT<float>(-150, -150), zyn::e_ValueTerm::Term0);
    LocObjectList drops;
    EXPECT_TRUE(room->HitTestDrag(Window(220, 220), Object("crate"), drops));
    EXPECT_EQ(Names(drops), "crate cup wall");
    EXPECT_EQ(Object("cup").GetHitReasons().back(), HitTestDrop);
    // Dropped far away from the cup, it no longer meets it.
    Object("crate").GetImage().Placement().SetTranslation(zyn::PointT<float>(250, 250), zyn::e_ValueTerm::Term0);
    drops.clear();
    EXPECT_TRUE(room->HitTestDrag(Window(600, 600), Object("crate"), drops));
    EXPECT_EQ(Names(drops), "crate wall");
    // A drop reports the objects hit.
    sink.events.clear();
    room->DropObject(Window(600, 600), Object("crate"));
    EXPECT_EQ(sink.events, (std::vector<std::string>{"Combine crate on crate wall", "CombineResult crate 4"}));
}

TEST_F(LocationOnScreenTest, HoverCursor)
{
    // Only the wall, cup and door get cursors; the crate has none, which the last case relies on.
    Object("wall").GetGameState().SetCursor("hnd");
    Object("cup").GetGameState().SetCursor("zoom");
    Passage("door").GetGameState().SetCursor("exit");
    Object("cup").GetGameState().SetTooltipId("cup");
    struct Case {
        std::vector<std::string> hits;
        bool searching;
        const char * cursor;
        const char * object;
    };
    const std::vector<Case> cases = {
        {{"door", "cup", "wall"}, false, "exit", "door"},
        {{"door", "cup", "wall"}, true, "zoom", "cup"},
        {{"wall"}, false, "hnd", "wall"},
        {{"wall"}, true, "", ""},
        {{"crate"}, false, "", ""},
    };
    for (const Case & c : cases) {
        room->GetGameState().SetSearchInProgress(c.searching);
        std::string cursor;
        std::string tooltip = "untouched";
        RefCounterPtr<LocObject> object;
        // Returns true only when a cursor object was chosen. Without a search the door on top
        // wins; during a search the cup wins, and the wall alone gives nothing.
        EXPECT_EQ(room->GetHoverCursor(cursor, &object, List(c.hits), &tooltip), *c.object != '\0');
        EXPECT_EQ(cursor, c.cursor);
        EXPECT_EQ(object ? object->GetName() : "", c.object);
        // The tooltip is left untouched when nothing is chosen, set to the cup's tooltip text for
        // the cup, and emptied for the door and wall.
        EXPECT_EQ(tooltip, *c.object == '\0' ? "untouched" : std::string(c.object) == "cup" ? "?LocationTootips/cup?" : "");
    }
}

TEST_F(LocationOnScreenTest, Swipes)
{
    room->AttachScreen(*screen, zyn::ProgressInfo::NoProgress());
    room->SetEventsEnabled(true);
    zyn::GestureEvent gesture;
    gesture.horizontal = 1;
    gesture.rotation = -1;
    gesture.start = Window(150, 150);
    gesture.end = Window(700, 300);
    // The swipe starting at (150, 150) hits the cup and the wall; since the sink leaves handled
    // false, SwipeObjects returns false, and true once handleClicks is set.
    EXPECT_FALSE(room->SwipeObjects(gesture));
    sink.handleClicks = true;
    EXPECT_TRUE(room->SwipeObjects(gesture));
    EXPECT_EQ(sink.events, (std::vector<std::string>{"Swiped cup wall 1,0 turn -1", "Swiped cup wall 1,0 turn -1"}));
    sink.handleClicks = false;

    // The gate lies nearer to where the swipe ends but is locked: an open passage of the
    // direction wins over a nearer locked one.
    struct Case {
        const char * name;
        int horizontal;
        bool doorOpen;
        bool refuse;
        bool answer;
        std::vector<std::string> events;
    };
    // The swipe ends at (700, 300), inside the gate (600..700) and 100 short of the door
    // (800..900). horizontal -1 points left, where neither passage lies from the start at x 150.
    const std::vector<Case> cases = {
        {"open door", 1, true, false, true, {"ClickedPost open", "WantEnter door", "PassageClicked door"}},
        {"refused", 1, true, true, false, {"ClickedPost open", "WantEnter door"}},
        {"all locked: the nearest", 1, false, false, true,
         {"ClickedPost open", "WantEnter gate", "PassageClicked gate"}},
        {"no passage that way", -1, true, false, false, {}},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.name);
        // The gate is locked in every case, so only the door's state decides whether the open one
        // or the nearest one is taken.
        Passage("door").SetOpen(c.doorOpen, true);
        Passage("gate").SetOpen(false, true);
        sink.refusePassages = c.refuse;
        sink.events.clear();
        gesture.horizontal = c.horizontal;
        EXPECT_EQ(room->SwipeToPassage(gesture), c.answer);
        EXPECT_EQ(sink.events, c.events);
    }
}

} // namespace
} // namespace TarnelCore
