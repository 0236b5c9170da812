/*
 * Tests how a LocFolder is built from a parsed layer tree and how it is searched. Build parses the
 * XML into a root LocLayer kept in m_Root, then makes a folder that reports into the shared
 * m_Warnings list and creates objects through the test object factory. The tests check the order
 * of forward and reverse visitor walks and the merging of multi-position objects across
 * subfolders. They also check warnings for layers that yield nothing, event sinks registered on
 * the root reaching nested objects, and the collecting find operations together with
 * FindObjectByExtractId.
 */
#include "game/locations/LocFolder.h"

#include "game/locations/LocFindObjectsOperations.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocWarningList.h"
#include "support/LocationXml.h"
#include "support/TestLocObjects.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::RefCounterPtr;
using zyn::test::LayerXml;
using zyn::test::TestLocObject;
using zyn::test::XmlElementText;

class LocFolderTest : public ::testing::Test {
protected:
    // Each call replaces m_Root, so the layer tree of the previous Build is released unless
    // something else holds it; warnings from every build pile up in the same m_Warnings list.
    RefCounterPtr<LocFolder> Build(const XmlElementText & root)
    {
        m_Root = new LocLayer(*zyn::test::ParseXml(root.Text()), nullptr);
        return new LocFolder(*m_Root, m_Warnings.Get(), zyn::test::TestLocObjectFactory());
    }

    // Joins names with single spaces and no leading or trailing space, so an empty list gives ""
    // and one object gives just its name.
    static std::string Names(const LocObjectList & objects)
    {
        std::string names;
        for (const auto & object : objects) {
            names += (names.empty() ? "" : " ") + object->GetName();
        }
        return names;
    }

    RefCounterPtr<LocLayer> m_Root;
    RefCounterPtr<LocWarningList> m_Warnings = new LocWarningList;
};

// Records visit order in the same space-separated form as Names, so walks can be compared as plain
// strings.
class NameCollector : public LocObjectOperation {
public:
    void Visit(LocObject & object) override { names += (names.empty() ? "" : " ") + object.GetName(); }

    std::string names;
};

TEST_F(LocFolderTest, ReverseWalkIsTheForwardWalkBackwards)
{
    const auto folder = Build(LayerXml("Folder", "root")
                                  .Add(LayerXml("Background", "A"))
                                  .Add(LayerXml("Folder", "sub").Add(LayerXml("Background", "C")))
                                  .Add(LayerXml("Background", "B")));
    // The folder's own objects A and B come before C from the subfolder, although "sub" stands
    // between them in the XML.
    NameCollector forward;
    folder->Accept(forward, false);
    EXPECT_EQ(forward.names, "A B C");
    NameCollector reverse;
    folder->Accept(reverse, true);
    EXPECT_EQ(reverse.names, "C B A");
}

TEST_F(LocFolderTest, LaterPositionsJoinTheFirstMultiPositionObjectAnywhere)
{
    const auto folder = Build(LayerXml("Folder", "root")
                                  .Add(LayerXml("Folder", "one")
                                           .Add(LayerXml("SearchObject", "cup 1").Key("MultiPosition", "true"))
                                           .Add(LayerXml("SearchObject", "cup 2").Key("MultiPosition", "true"))
                                           .Add(LayerXml("Inventory", "cup 3").Key("MultiPosition", "true"))
                                           .Add(LayerXml("SearchObject", "cup 4")))
                                  .Add(LayerXml("Folder", "two")
                                           .Add(LayerXml("SearchObject", "cup 5").Key("MultiPosition", "true"))
                                           .Add(LayerXml("SearchObject", "cupboard").Key("MultiPosition", "true"))));
    // The first subfolder keeps three objects named "cup": the merged multi-position object first,
    // then cup 3 and cup 4.
    const auto & one = folder->GetSubFolders()[0]->GetObjects();
    // cup 3 differs in type, cup 4 is no position, cupboard differs in base name.
    EXPECT_EQ(Names(one), "cup cup cup");
    // cup 5 joined the object in folder "one", so folder "two" keeps only cupboard.
    EXPECT_EQ(Names(folder->GetSubFolders()[1]->GetObjects()), "cupboard");
    std::vector<std::string> positions;
    // one[0] is the merged object; its positions keep walk order across folders and are named by
    // full path below the root.
    const LocObjectMultiPos & cup = *one[0]->GetMultiPos();
    for (int position = 0; position < cup.GetPositionCount(); ++position) {
        positions.push_back(cup.GetPositionLayer(position).GetName(true));
    }
    EXPECT_EQ(positions, (std::vector<std::string>{"one/cup 1", "one/cup 2", "two/cup 5"}));
}

TEST_F(LocFolderTest, LayersThatBecomeNothingAreReportedWithTheirPath)
{
    const auto folder = Build(LayerXml("Folder", "root")
                                  .Add(LayerXml("Image", "loose"))
                                  .Add(LayerXml("Closeup", "box")
                                           .Add(LayerXml("Image", " lid "))
                                           .Add(LayerXml("Drag", "hand"))
                                           .Add(LayerXml("Closeup", "inner").Add(LayerXml("Image", "bead")))));
    // "loose" lies directly under a Folder and is a search object; Drag makes no test object.
    EXPECT_EQ(Names(folder->GetObjects()), "loose");
    // The warning path uses the trimmed name, so " lid " shows as "lid", and a nested Closeup adds
    // its own name to the path. The Drag layer gives no warning.
    EXPECT_EQ(m_Warnings->GetWarnings(),
              (std::vector<std::string>{"box/lid: Layer is ignored.", "box/inner/bead: Layer is ignored."}));
}

// Adds a space after every name, so the expected string ends with a space.
class ChangeRecorder : public LocObjectEventSink {
public:
    void OnObjectChanged(LocObject & object) override { names += object.GetName() + " "; }

    std::string names;
};

TEST_F(LocFolderTest, ObjectsSinkReachesEveryObjectOfTheTree)
{
    const auto folder = Build(LayerXml("Folder", "root")
                                  .Add(LayerXml("Background", "A"))
                                  .Add(LayerXml("Closeup", "sub").Add(LayerXml("Animation", "C"))));
    ChangeRecorder recorder;
    // The sink is registered on the root folder only, yet it must also hear C, which lies in the
    // Closeup subfolder.
    folder->AddObjectsSink(recorder);
    LocObjectList objects = folder->GetObjects();
    objects.push_back(folder->GetSubFolders()[0]->GetObjects()[0]);
    for (const auto & object : objects) {
        object->GetObjectEvents().Signal(&LocObjectEventSink::OnObjectChanged, *object);
    }
    // After removal the second round of signals must add nothing, so each name appears once.
    folder->RemoveObjectsSink(recorder);
    for (const auto & object : objects) {
        object->GetObjectEvents().Signal(&LocObjectEventSink::OnObjectChanged, *object);
    }
    EXPECT_EQ(recorder.names, "A C ");
}

TEST_F(LocFolderTest, FindVisitors)
{
    const auto folder = Build(LayerXml("Folder", "root")
                                  .Add(LayerXml("Folder", "one")
                                           .Add(LayerXml("Background", "wall").Key("ExtractId", "7"))
                                           .Add(LayerXml("SearchObject", "cup").Key("ExtractId", "7"))
                                           .Add(LayerXml("Inventory", "coin").Key("ExtractId", "8")))
                                  .Add(LayerXml("Folder", "two")
                                           .Add(LayerXml("Animation", "bird").Key("ExtractId", "9"))
                                           .Add(LayerXml("SearchObject", "Cup").Key("ExtractId", "7"))));
    const LocFolder::SubFolders & levels = folder->GetSubFolders();
    const auto & one = levels[0]->GetObjects();
    // one[1] is "cup" and one[2] is "coin". In folder "two", objects[1] is "Cup", since "bird"
    // comes first.
    static_cast<TestLocObject &>(*one[1]).SetTextId("ID3");
    static_cast<TestLocObject &>(*one[2]).SetTextId("ID8");
    static_cast<TestLocObject &>(*levels[1]->GetObjects()[1]).SetTextId("ID3");

    const auto run = [&](LocCollectObjectsOperation && operation) {
        folder->Accept(operation, false);
        return Names(operation.GetObjects());
    };
    // Only the two SearchObject layers match the search type; Inventory "coin" does not.
    EXPECT_EQ(run(LocFindObjectsByTypeOperation(LocObjectSearch)), "cup Cup");
    EXPECT_EQ(run(LocFindObjectsByTypeOperation(LocObjectPassage)), "");
    EXPECT_EQ(run(LocFindObjectsByTextIdOperation("ID3")), "cup Cup");
    // An empty text id matches nothing, not even "wall" and "bird", whose text ids were never set.
    EXPECT_EQ(run(LocFindObjectsByTextIdOperation("")), "");
    // Mode 0 matches by text id alone, so "ID8" finds only "coin".
    EXPECT_EQ(run(LocFindObjectsBySearchIdOperation(0, "ID8", 0)), "coin");
    // Mode 1 compares ExtractIds of search and inventory objects only: "wall" has 7 too.
    EXPECT_EQ(run(LocFindObjectsBySearchIdOperation(1, "", 7)), "cup Cup");
    EXPECT_EQ(run(LocFindObjectsBySearchIdOperation(2, "ID3", 7)), "");
    // Name lookup is case-sensitive: "cup" misses "Cup", and "BIRD" finds nothing. "~9" finds
    // "bird", whose ExtractId is 9.
    EXPECT_EQ(run(LocFindObjectsForScriptOperation("cup")), "cup");
    EXPECT_EQ(run(LocFindObjectsForScriptOperation("ID8")), "coin");
    EXPECT_EQ(run(LocFindObjectsForScriptOperation("~9")), "bird");
    EXPECT_EQ(run(LocFindObjectsForScriptOperation("BIRD")), "");
    // Active search and inventory objects, found or not; an active background does not count.
    EXPECT_EQ(run(LocFindActiveSearchObjectsOperation()), "");
    // Activates "wall" (a background), "coin" and "Cup"; "Cup" is then also marked found.
    for (LocObject * object : {one[0].Get(), one[2].Get(), levels[1]->GetObjects()[1].Get()}) {
        static_cast<TestLocObject &>(*object).GetTestState().SetActive(true);
    }
    levels[1]->GetObjects()[1]->GetGameState().SetFound(true, false, "");
    EXPECT_EQ(run(LocFindActiveSearchObjectsOperation()), "coin Cup");

    // The last match of the walk over all level folders wins.
    EXPECT_EQ(LocFolder::FindObjectByExtractId(levels, 7)->GetName(), "Cup");
    EXPECT_EQ(LocFolder::FindObjectByExtractId(levels, 8)->GetName(), "coin");
    EXPECT_FALSE(LocFolder::FindObjectByExtractId(levels, 1));
    // With level "one" alone, the last ExtractId 7 match is "cup".
    EXPECT_EQ(LocFolder::FindObjectByExtractId({levels[0]}, 7)->GetName(), "cup");
}

} // namespace
} // namespace TarnelCore
