// The locations page, docs/locations.md, against the location readers: its description,
// settings and project examples load as it says, and its tables name keys the code reads.
#include "engine/resources/ResourceLoader.h"
#include "game/locations/LocLayer.h"
#include "game/locations/LocWarningList.h"
#include "game/locations/Location.h"
#include "game/locations/LocationSettings.h"

#include "support/DocsPage.h"
#include "support/LocationData.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::test::DocsPage;

const char c_Page[] = "locations.md";

// The page's examples: the description, the settings, the project settings and the packed
// index.
class LocationsPageTest : public ::testing::Test {
protected:
    LocationsPageTest() : m_Examples(DocsPage(c_Page).Blocks("xml"))
    {
        EXPECT_EQ(m_Examples.size(), 4u);
        m_Examples.resize(4);
        m_Data.WriteDocument("xml/locations/attic.xml", m_Examples[0]);
        m_Data.WriteDocument("xml/locations/attic_settings.xml", m_Examples[1]);
        m_Data.WriteDocument("xml/project.xml", m_Examples[2]);
    }

    std::vector<std::string> m_Examples;
    zyn::test::LocationDataFolder m_Data;
};

TEST_F(LocationsPageTest, TheDescriptionLoadsIntoItsLayerTree)
{
    const zyn::RefCounterPtr<LocWarningList> warnings = new LocWarningList;
    const zyn::RefCounterPtr<LocLayer> root = Location::LoadDescription("attic", warnings.Get());
    // The image directly inside the level folder is a search object.
    EXPECT_EQ(zyn::test::DescribeLayerTree(*root),
              "Folder \"attic\" ~0 [0,0,1360,800]\n"
              "  Folder \"Level 1\" ~1 [0,0,0,0]\n"
              "    Background \"beams\" ~2 [0,0,1360,800] source=gfx/locations/attic/beams\n"
              "    SearchObject \"lantern\" ~3 [400,300,460,380] source=gfx/locations/attic/lantern\n"
              "    SearchObject \"spoon\" ~4 [700,500,730,520] source=gfx/locations/attic/spoon\n"
              "    LocationPassage \"hatch\" ~5 [1100,600,1300,780] source=gfx/locations/attic/hatch\n");
}

TEST_F(LocationsPageTest, TheSettingsAndTheSearchTimesReadAsDescribed)
{
    LocationSettings attic("attic");
    attic.Load();
    EXPECT_EQ(attic.GetDimensions(), zyn::PointT<float>(1600.0f, 800.0f));
    EXPECT_EQ(attic.GetOriginalDimensions(), zyn::PointT<float>(1600.0f, 800.0f));
    EXPECT_FALSE(attic.IsZoomEnabled());
    EXPECT_TRUE(attic.IsNightMode());
    EXPECT_EQ(attic.GetCadiEnvironment(), "attic_wind");
    zyn::RefCounterPtr<zyn::XmlNode> passage;
    ASSERT_TRUE(attic.GetChild(zyn::XmlPath(MakeObjectSettingsName(5)), passage));
    EXPECT_EQ(passage->GetString("GotoLocation", std::string()), "hall");
    zyn::RefCounterPtr<zyn::XmlNode> sample;
    ASSERT_TRUE(attic.GetChild(zyn::XmlPath("Particles/ParticleSample"), sample));
    EXPECT_EQ(sample->GetString("File", std::string()), "dust.pyro");

    // One number serves both lists; another location takes the default pair.
    int seconds = 0;
    std::vector<int> times;
    for (const char * location : {"attic", "cellar"}) {
        const LocationSettings settings(location);
        for (int taskType : {0, 2}) {
            EXPECT_TRUE(settings.GetLevelExpirationTime(taskType, seconds));
            times.push_back(seconds);
        }
    }
    EXPECT_EQ(times, (std::vector<int>{45, 45, 90, 120}));
}

// The page's words on times that do not read: an empty key of the location, and an item that
// is no whole number.
TEST_F(LocationsPageTest, AnEmptyKeyAndAnItemThatDoesNotReadTakeSixty)
{
    struct Case {
        const char * attic;
        int wordList;
        int pictureList;
    };
    for (const Case & c : {Case{"<attic/>", 60, 60}, Case{"<attic>45, abc</attic>", 45, 60}}) {
        std::string project = m_Examples[2];
        project.replace(project.find("<attic>45</attic>"), std::string("<attic>45</attic>").size(), c.attic);
        m_Data.WriteDocument("xml/project.xml", project);
        zyn::ResourceLoader::Instance().ClearCache();
        const LocationSettings settings("attic");
        int seconds = 0;
        EXPECT_TRUE(settings.GetLevelExpirationTime(0, seconds));
        EXPECT_EQ(seconds, c.wordList) << c.attic;
        EXPECT_TRUE(settings.GetLevelExpirationTime(2, seconds));
        EXPECT_EQ(seconds, c.pictureList) << c.attic;
    }
}

// The page's packed index beside its description: each Group reaches the layer of its place,
// the layers without one keep their own pictures, and nothing is named. An index of the
// game-wide form is named element by element and packs nothing.
TEST_F(LocationsPageTest, ThePackedIndexReachesTheLayersByTheirPlace)
{
    const std::string quads = "gfx/locations/attic/packed_PC/quads.xml";
    m_Data.WriteDocument(quads, m_Examples[3]);
    zyn::test::LogCapture log;
    zyn::RefCounterPtr<LocLayer> root = Location::LoadDescription("attic", nullptr);
    Location::LoadPackedQuads("attic", *root);
    const std::string atlas = " packed=gfx/locations/attic/packed_PC/atlas rects=";
    EXPECT_EQ(zyn::test::DescribeLayerTree(*root),
              "Folder \"attic\" ~0 [0,0,1360,800]\n"
              "  Folder \"Level 1\" ~1 [0,0,0,0]\n"
              "    Background \"beams\" ~2 [0,0,1360,800] source=gfx/locations/attic/beams" +
                  atlas + "1360 800 1 (0 1 (0 0 0 1360 0 800 1))\n"
                  "    SearchObject \"lantern\" ~3 [400,300,460,380] source=gfx/locations/attic/lantern" +
                  atlas + "60 80 1 (0 1 (0 0 0 60 800 880 1))\n"
                  "    SearchObject \"spoon\" ~4 [700,500,730,520] source=gfx/locations/attic/spoon\n"
                  "    LocationPassage \"hatch\" ~5 [1100,600,1300,780] source=gfx/locations/attic/hatch\n");
    EXPECT_EQ(log.Texts(zyn::e_LogRecord::Warning), std::vector<std::string>());

    m_Data.WriteDocument(quads, "<Packed>\n<Image>\n<Source>gfx/locations/attic/beams</Source>\n<Atlas>atlas</Atlas>\n"
                                "<PackedRects>1360 800 1 (0 1 (0 0 0 1360 0 800 1))</PackedRects>\n</Image>\n</Packed>");
    zyn::ResourceLoader::Instance().ClearCache();
    root = Location::LoadDescription("attic", nullptr);
    Location::LoadPackedQuads("attic", *root);
    EXPECT_EQ(zyn::test::DescribeLayerTree(*root).find("packed="), std::string::npos);
    const std::vector<std::string> warnings = log.Texts(zyn::e_LogRecord::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].find(quads + ", line 2: the element Image of Packed is not known"), 0u) << warnings[0];
}

} // namespace
} // namespace TarnelCore
