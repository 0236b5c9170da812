#include "game/ui/RemarkOracle.h"

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/TextResource.h"
#include "engine/resources/TextResourceLoader.h"
#include "engine/runtime/Random.h"
#include "game/flow/GameState.h"
#include "game/locations/LocPassage.h"
#include "game/locations/LocationEventRecords.h"
#include "game/ui/Remark.h"

#include "support/GameDataFolder.h"
#include "support/LogCapture.h"
#include "support/RemarkData.h"
#include "support/RemarkScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::RefCounterPtr;
using zyn::test::LayerXml;
using zyn::test::PositionText;
using zyn::test::RemarkText;
using TarnelCore::LocPassage;

std::string Texts()
{
    return RemarkText("table", "A table") + RemarkText("shelf", "A shelf") + RemarkText("shelf2", "Dusty shelf") +
           RemarkText("shelf_key", "The key does not fit") + RemarkText("blocked", "Not now") +
           RemarkText("locked", "The door is locked") +
           "<common><WrongInventoryCombination>" + RemarkText("a", "No") + RemarkText("b", "Nope") +
           RemarkText("c", "Never") + "</WrongInventoryCombination></common>";
}

// Glade holds, in layer order, the backgrounds "table" and "shelf" (overlapping), the
// passages "east" (to cave) and "west" (to pier) and the search object "cup"; it is the
// current location, and the oracle speaks through the recording UI.
class RemarkOracleTest : public ::testing::Test {
protected:
    RemarkOracleTest()
    {
        glade.SetEventsEnabled(true);
        LocObjectList objects;
        Location::CollectFolderObjects(*glade.GetLevelFolders()[0], objects);
        for (const auto & object : objects) {
            byName[object->GetName()] = object.Get();
        }
        Passage("east").SetGotoLocation("cave");
        Passage("west").SetGotoLocation("pier");
    }

    static void WriteGlade(zyn::test::LocationDataFolder & data)
    {
        data.WriteDescription("glade",
                              LayerXml("Folder", "glade")
                                  .Add(LayerXml("Background", "table").Key("Position", PositionText(0, 99, 0, 99)))
                                  .Add(LayerXml("Background", "shelf").Key("Position", PositionText(50, 149, 50, 149)))
                                  .Add(LayerXml("LocationPassage", "east").Key("Position", PositionText(200, 299, 0, 99)))
                                  .Add(LayerXml("LocationPassage", "west").Key("Position", PositionText(300, 399, 0, 99)))
                                  .Add(LayerXml("SearchObject", "cup").Key("Position", PositionText(400, 499, 0, 99))));
    }

    LocObject & Object(const std::string & name) { return *byName.at(name); }
    LocPassage & Passage(const std::string & name) { return dynamic_cast<LocPassage &>(Object(name)); }
    LocObjectList List(std::initializer_list<const char *> names)
    {
        LocObjectList list;
        for (const char * name : names) {
            list.emplace_back(&Object(name));
        }
        return list;
    }
    void Click(std::initializer_list<const char *> names, bool handled = false)
    {
        const LocObjectList objects = List(names);
        ObjectClickInfo info;
        info.objects = &objects;
        info.handled = handled;
        glade.Signal(&LocationEventSink::OnObjectClickedPost, glade, &info);
    }
    void Drop(const std::string & dragged, std::initializer_list<const char *> names,
              e_CombineResult result = CombineWrong)
    {
        ObjectCombineInfo info;
        info.draggedName = dragged;
        info.hitObjects = List(names);
        info.result = result;
        glade.Signal(&LocationEventSink::OnObjectCombineResult, glade, &info);
    }
    // The text the oracle said since the last call, "" for none.
    std::string Said()
    {
        const std::string text = scene.recording->shown.empty() ? std::string() : scene.recording->LastText();
        scene.recording->shown.clear();
        remark->Close();
        return text;
    }

    zyn::test::RemarkScene scene{Texts(), std::string(), WriteGlade};
    Location & glade = (scene.State().SetCurrentLocation("glade"), scene.game.Find("glade"));
    std::map<std::string, LocObject *> byName;
    RefCounterPtr<Remark> remark = scene.MakeRecordedRemark();
    RefCounterPtr<RemarkOracle> oracle{new RemarkOracle(scene.State(), *remark)};
};

// The first clicked object with a click remark speaks, picking either of its remarks; a
// handled click never speaks.
TEST_F(RemarkOracleTest, AnUnhandledClickMakesTheFirstObjectWithARemarkSpeak)
{
    Object("shelf").GetActionRemarks()[""] = {"shelf", "shelf2"};
    Object("shelf").GetActionRemarks()["key"] = {"shelf_key"};
    Click({"table", "shelf"});
    EXPECT_THAT(Said(), ::testing::AnyOf("A shelf", "Dusty shelf"));
    std::set<std::string> heard;
    zyn::Random::Seed(7);
    for (int click = 0; click < 20; ++click) {
        Click({"shelf", "table"});
        heard.insert(Said());
    }
    EXPECT_EQ(heard, (std::set<std::string>{"A shelf", "Dusty shelf"}));

    Click({"table", "shelf"}, true);
    EXPECT_EQ(Said(), "");
    Click({"table"});
    EXPECT_EQ(Said(), "");
}

// A passage speaks for the exit block when the block keeps the player from it, and for
// itself when it is closed but would be allowed; an open passage, or one shut by a running
// search, is silent and lets the next clicked object speak.
TEST_F(RemarkOracleTest, APassageSpeaksForTheExitBlockOrForItself)
{
    Object("east").GetActionRemarks()[""] = {"locked"};
    Object("table").GetActionRemarks()[""] = {"table"};
    LocationGameState & state = glade.GetGameState();
    const struct {
        bool blocked;
        const char * allowed;
        bool open;
        bool searching;
        const char * said;
    } cases[] = {
        {true, "pier", false, false, "Not now"},
        {true, "pier", true, false, "Not now"},
        {true, "cave", false, false, "The door is locked"},
        {false, "", false, false, "The door is locked"},
        {false, "", true, false, "A table"},
        {false, "", false, true, "A table"},
    };
    for (const auto & c : cases) {
        if (c.blocked) {
            state.SetExitBlock("blocked", c.allowed);
        } else {
            state.RemoveExitBlock();
        }
        Passage("east").SetOpen(c.open, true);
        state.SetSearchInProgress(c.searching);
        Click({"east", "table"});
        EXPECT_EQ(Said(), c.said) << c.blocked << " " << c.allowed << " " << c.open << " " << c.searching;
    }
}

// A drop that no listener accepted makes the first object under it with a remark for the
// dropped object speak; without one, each of the three common remarks comes up under the
// engine's seeded draws. An accepted drop is silent.
TEST_F(RemarkOracleTest, AFailedDropMakesAnObjectOrTheCommonRemarksSpeak)
{
    Object("shelf").GetActionRemarks()["key"] = {"shelf_key"};
    Object("table").GetActionRemarks()[""] = {"table"};
    Drop("key", {"table", "shelf"});
    EXPECT_EQ(Said(), "The key does not fit");
    Drop("key", {"table", "shelf"}, CombineAccepted);
    EXPECT_EQ(Said(), "");

    std::set<std::string> heard;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        zyn::Random::Seed(seed);
        Drop("rope", {"table", "shelf"});
        heard.insert(Said());
    }
    EXPECT_EQ(heard, (std::set<std::string>{"No", "Nope", "Never"}));
}

// A block "Remarks" appended to the document, with a kind given twice in it, adds its common
// remarks to those of the first block; a name given again is one remark, with the later text.
// Every seed picks its draw's place in the names of both blocks, each name once in turn.
TEST_F(RemarkOracleTest, TheCommonRemarksOfAnAppendedBlockJoinThoseOfTheFirst)
{
    const std::string kind = "<WrongInventoryCombination>";
    const std::string kindEnd = "</WrongInventoryCombination>";
    scene.game.data.Write("xml/text_project.xml",
                          zyn::test::TextDocument("<Remarks>" + Texts() + "</Remarks><Remarks><common>" + kind +
                                                  RemarkText("d", "Not like that") + RemarkText("b", "Not that way") +
                                                  kindEnd + kind + RemarkText("e", "Try again") + kindEnd +
                                                  "</common></Remarks>"));
    zyn::ResourceLoader::Instance().ClearCache();
    const std::vector<std::string> remarks = {"No", "Not that way", "Never", "Not like that", "Try again"};
    std::set<std::string> heard;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        zyn::Random::Seed(seed);
        const std::string expected = remarks[static_cast<unsigned>(zyn::Random::Next()) % remarks.size()];
        zyn::Random::Seed(seed);
        Drop("rope", {"table"});
        const std::string said = Said();
        EXPECT_EQ(said, expected) << "seed " << seed;
        heard.insert(said);
    }
    EXPECT_EQ(heard, std::set<std::string>(remarks.begin(), remarks.end()));
}

// Without the common remarks' document, or with a broken one, a failed drop is logged and
// play goes on in silence.
TEST_F(RemarkOracleTest, AMissingOrBrokenCommonRemarksDocumentIsLoggedAndSilent)
{
    for (const char * content : {"", "<Texts><Remarks>"}) {
        const std::string path = scene.game.data.Path() + "/GameData/xml/text_project.xml";
        if (*content) {
            scene.game.data.Write("xml/text_project.xml", content);
        } else {
            std::remove(path.c_str());
        }
        zyn::ResourceLoader::Instance().ClearCache();
        zyn::test::LogCapture log;
        EXPECT_NO_THROW(Drop("rope", {"table"}));
        EXPECT_EQ(Said(), "");
        EXPECT_EQ(log.Count(zyn::e_LogRecord::Error), 1u) << content;
    }
}

// The text tables and the common remarks each read text_project.xml into a document of their
// own: a mistake in it is logged once however many of them load it, and once again only when
// the data is read anew.
TEST_F(RemarkOracleTest, AMistakeInATextDocumentOfTwoReadersIsLoggedOnce)
{
    const std::string odd = "<Odd size=\"9\"><EN>x</EN></Odd>";
    scene.game.data.Write("xml/text_project.xml", zyn::test::TextDocument("<Remarks>" + Texts() + "</Remarks>" + odd));
    const auto mistakes = [](const zyn::test::LogCapture & log) {
        std::vector<std::string> found;
        for (const std::string & text : log.Texts(zyn::e_LogRecord::Warning)) {
            if (text.find("xml/text_project.xml, line") == 0 && text.find("size") != std::string::npos) {
                found.push_back(text);
            }
        }
        return found;
    };
    zyn::test::LogCapture log;
    for (int reading = 0; reading < 2; ++reading) {
        zyn::ResourceLoader::Instance().ClearCache();
        Drop("rope", {"table"});
        EXPECT_NE(Said(), "");
        EXPECT_EQ(zyn::ResourceLoader::Instance().Text().Project().GetText("Odd"), "x");
        EXPECT_EQ(mistakes(log).size(), reading + 1u) << "reading " << reading;
    }
    ASSERT_EQ(mistakes(log).size(), 2u);
    EXPECT_EQ(mistakes(log)[0], mistakes(log)[1]);
}

// A search object that the click finds takes the click: the oracle hears nothing of it. A
// listener that marks the click handled silences it too.
TEST_F(RemarkOracleTest, AClickThatASearchObjectTookNeverSpeaks)
{
    Object("cup").GetActionRemarks()[""] = {"table"};
    static_cast<zyn::test::TestLocObject &>(Object("cup")).GetTestState().SetActive(true);
    glade.ClickUp(List({"cup"}), zyn::PointT<int>(450, 50));
    EXPECT_EQ(Said(), "");
    EXPECT_TRUE(Object("cup").GetGameState().IsFound());

    struct Handler : LocationEventSink {
        void OnObjectClicked(Location &, ObjectClickInfo * info) override { info->handled = true; }
    } handler;
    Object("table").GetActionRemarks()[""] = {"table"};
    glade.ClickUp(List({"table"}), zyn::PointT<int>(10, 10));
    EXPECT_EQ(Said(), "A table");
    scene.State().GetLocationRelay().AddSink(handler);
    glade.ClickUp(List({"table"}), zyn::PointT<int>(10, 10));
    EXPECT_EQ(Said(), "");
    scene.State().GetLocationRelay().RemoveSink(handler);
}

} // namespace
} // namespace TarnelCore
