/*
 * Checks how a location's layer tree is read: Location::LoadDescription reads
 * xml/locations/<name>.xml plus an optional extension document, and LoadPackedQuads adds packed
 * sources and rectangles to that tree. It then checks LocFolder, which groups the layers into
 * folders and objects and records warnings in a LocWarningList. The garden test compares text
 * dumps of both trees. The other tests check that a location without extension or quads still
 * loads, and that error messages name the file, the XML node path and the layer path.
 */
#include "game/locations/LocFolder.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocWarningList.h"
#include "game/locations/Location.h"

#include "support/LocationData.h"
#include "support/TestLocObjects.h"
#include "support/ThrownMessage.h"

#include <gtest/gtest.h>

namespace TarnelCore {
namespace {

using zyn::RefCounterPtr;
using zyn::test::LayerXml;
using zyn::test::NamedGroupXml;
using zyn::test::XmlElementText;

class LocationDescriptionTest : public ::testing::Test {
protected:
    zyn::test::LocationDataFolder m_Data;
};

TEST_F(LocationDescriptionTest, GardenLoadsIntoTheExpectedTrees)
{
    zyn::test::WriteGardenLocation(m_Data);
    RefCounterPtr<LocWarningList> warnings = new LocWarningList;
    // The same warning list is passed here and to the folder build, and the warnings of both steps
    // are checked together afterwards.
    const RefCounterPtr<LocLayer> root = Location::LoadDescription("garden", warnings.Get());
    // Quads are added to the tree that was already loaded, so this call comes after
    // LoadDescription.
    Location::LoadPackedQuads("garden", *root);

    // The extension inserts "drawer shadow" before "note" (found without letter case) and
    // appends "bird", whose two-name path names no direct child; the second "Level 1" of the
    // extension and "nothing" change nothing. The quads reach sky, cup 1 and cup 2 only.
    EXPECT_EQ(zyn::test::DescribeLayerTree(*root),
              "Folder \"garden\" ~0 [0,0,1360,800]\n"
              "  Folder \"Level 1\" ~1 [0,0,0,0] packed=gfx/locations/garden/packed_PC/level1\n"
              "    Background \"sky\" ~2 [0,0,1360,800] source=gfx/locations/garden/sky rects=0,0,1360,800\n"
              "    SearchObject \"cup 1\" ~3 [100,200,140,260] multi rects=1,2,3,4 automask=gfx/masks/cup\n"
              "    SearchObject \"cup 2\" ~4 [500,300,540,360] multi optional\n"
              "    SearchObject \"key\" ~5 [700,100,720,130]\n"
              "    Closeup \"Drawer\" ~6 [0,0,0,0] clonable\n"
              "      Background \"drawer shadow\" ~0 [880,580,960,660]\n"
              "      Image \"note\" ~7 [0,0,0,0]\n"
              "      Inventory \"coin\" ~8 [900,600,930,630]\n"
              "    LocationPassage \"door\" ~9 [1200,100,1300,500]\n"
              "      Mask \"door mask\" ~10 [0,0,0,0]\n"
              "    Animation \"bird\" ~0 [0,0,0,0]\n");

    const RefCounterPtr<LocFolder> folders = new LocFolder(*root, warnings.Get(), zyn::test::TestLocObjectFactory());
    // The closeup becomes a folder named by its path, "Level 1/Drawer", with its own object list;
    // the image "note" gets no object and gives a warning instead.
    EXPECT_EQ(zyn::test::DescribeFolderTree(*folders),
              "folder \"garden\"\n"
              "  folder \"Level 1\"\n"
              "    object sky\n"
              "    object cup\n"
              "    object key\n"
              "    object door\n"
              "    object bird\n"
              "    folder \"Level 1/Drawer\"\n"
              "      object drawer\n"
              "      object coin\n");
    EXPECT_EQ(warnings->GetWarnings(),
              (std::vector<std::string>{"Layer 'lamp' has no picture.", "Level 1/Drawer/note: Layer is ignored."}));

    // The game's factory makes every kind, the door a passage; the bird, an animation without
    // frames, ends the build.
    EXPECT_EQ(zyn::test::ThrownMessage([&root] { new LocFolder(*root, nullptr); }),
              "There are no frames in animation: Level 1/bird.");
}

TEST_F(LocationDescriptionTest, ExtensionAndQuadsAreOptional)
{
    m_Data.WriteDescription("plain", LayerXml("Folder", "plain").Add(LayerXml("Background", "sky")));
    const RefCounterPtr<LocLayer> root = Location::LoadDescription("plain", nullptr);
    Location::LoadPackedQuads("plain", *root);
    // With neither extension nor quads, both layers keep the zero rectangle and get no packed
    // source.
    EXPECT_EQ(zyn::test::DescribeLayerTree(*root), "Folder \"plain\" ~0 [0,0,0,0]\n  Background \"sky\" ~0 [0,0,0,0]\n");
}

TEST_F(LocationDescriptionTest, FailureTexts)
{
    // A root that holds a bare Layer instead of groups is rejected as a whole, with a message that
    // has no node path.
    m_Data.WriteDocument("xml/locations/empty.xml", "<Location><Layer/></Location>");
    // Layer types are matched with letter case, so "folder" counts as a missing Type.
    m_Data.WriteDescription("lowercase", LayerXml("Folder", "root").Add(LayerXml("folder", "level")));
    // An empty name counts as a missing Name, and the layer path shows "?" in its place.
    m_Data.WriteDescription("nameless", LayerXml("Folder", "root").Add(LayerXml("Background", "")));
    m_Data.WriteDescription("extension", LayerXml("Folder", "root"));
    // For a node error in the extension, the message still begins with the description's path, but
    // the node path starts at LocationExt.
    m_Data.WriteExtension("extension", NamedGroupXml("root").Add(XmlElementText("GroupExt").Key("Type", "Folder")));

    // load returns a callable, so each load runs inside ThrownMessage; a null warning list is
    // accepted.
    const auto load = [](const char * name) { return [name] { Location::LoadDescription(name, nullptr); }; };
    EXPECT_EQ(zyn::test::ThrownMessage(load("empty")), "Not a valid location description file.");
    EXPECT_EQ(zyn::test::ThrownMessage(load("lowercase")),
              "xml/locations/lowercase.xml: XML node error: Location/Group/Group, the layer 'root/level'. Missing or "
              "invalid child: Type");
    EXPECT_EQ(zyn::test::ThrownMessage(load("nameless")),
              "xml/locations/nameless.xml: XML node error: Location/Group/Group, the layer 'root/?'. Missing or invalid "
              "child: Name");
    EXPECT_EQ(zyn::test::ThrownMessage(load("extension")),
              "xml/locations/extension.xml: XML node error: LocationExt/Group/GroupExt, the layer 'root/?'. Missing or "
              "invalid child: Name");
    const std::string missing = zyn::test::ThrownMessage(load("nowhere"));
    // For a missing file, the test checks only that the message contains the path it looked for.
    EXPECT_NE(missing.find("xml/locations/nowhere"), std::string::npos) << missing;
}

TEST_F(LocationDescriptionTest, BrokenDocumentsNameTheirFile)
{
    m_Data.WriteDescription("torn", LayerXml("Folder", "root"));
    // The extension is cut off inside an element, so parsing it fails, and the message must name
    // the extension's own file.
    m_Data.WriteDocument("xml/locations/torn_ext.xml", "<LocationExt><Group>");
    const std::string message = zyn::test::ThrownMessage([] { Location::LoadDescription("torn", nullptr); });
    EXPECT_NE(message.find("torn_ext"), std::string::npos) << message;
}

} // namespace
} // namespace TarnelCore
