/*
 * Round-trips an object's action remarks through its saved game state and a file on disk. A
 * one-object fixture location is built and remarks are set on that object. Its state is saved into
 * an XML root, written to a temporary folder, and checked with xmllint for well-formedness and for
 * the text of two remark entries. The file is then loaded back into the object and compared with
 * the original remarks.
 */
#include "game/flow/GameState.h"
#include "game/locations/LocObject.h"
#include "game/locations/LocObjectGameState.h"

#include "engine/runtime/XmlFactory.h"

#include "support/GameStateFixture.h"
#include "support/OutsideTools.h"
#include "support/TempFolder.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <string>

namespace TarnelCore {
namespace {

// An object's saved state keeps its action remarks with ":" inside each remark line, as
// xmllint reads the written file, and loading it gives the same remarks back.
TEST(ActionRemarksSaveTest, TheSavedStateKeepsEachRemarkLinesPieces)
{
    zyn::test::GameStateFixture fixture;
    // One folder, glade, with a single Background layer, so collecting its first level folder
    // yields exactly one object.
    fixture.data.WriteDescription("glade", zyn::test::LayerXml("Folder", "glade")
                                               .Add(zyn::test::LayerXml("Background", "table")
                                                        .Key("Position", zyn::test::PositionText(0, 9, 0, 9))));
    fixture.Build();
    LocObjectList objects;
    Location::CollectFolderObjects(*fixture.Find("glade").GetLevelFolders()[0], objects);
    ASSERT_EQ(objects.size(), 1u);
    LocObject & table = *objects[0];
    // Within a line each comma is written as ':', and lines are joined with ','. So
    // {"hello,face1","bye"} becomes "hello:face1,bye", and "fit, face2, Wide, ding" becomes "fit:
    // face2: Wide: ding".
    const ActionRemarks remarks{{"", {"hello,face1", "bye"}}, {"key", {"fit, face2, Wide, ding"}}};
    table.GetActionRemarks() = remarks;
    const zyn::RefCounterPtr<zyn::XmlNode> saved = zyn::test::NewXmlRoot("Object");
    table.GetGameState().Save(*saved);
    zyn::test::TempFolder folder;
    const std::string file = folder / "object.xml";
    zyn::XmlFactory::SaveToFile(file, *saved);

    const std::string quoted = zyn::test::QuoteForShell(file);
    EXPECT_EQ(zyn::test::RunCommand("xmllint --noout " + quoted), 0);
    EXPECT_EQ(zyn::test::StandardOutput("xmllint --xpath \"string(/Object/Remarks/Remarks[Action='key']/Ids)\" " + quoted),
              "fit: face2: Wide: ding\n");
    EXPECT_EQ(zyn::test::StandardOutput("xmllint --xpath \"string(/Object/Remarks/Remarks[Action='']/Ids)\" " + quoted),
              "hello:face1,bye\n");

    // Clearing first makes the final comparison prove the remarks came from the loaded file rather
    // than from what was left in memory.
    table.GetActionRemarks().clear();
    zyn::RefCounterPtr<zyn::XmlNode> read;
    zyn::XmlFactory::LoadFromFile(file, read);
    table.GetGameState().Load(*read);
    EXPECT_EQ(table.GetActionRemarks(), remarks);
}

} // namespace
} // namespace TarnelCore
