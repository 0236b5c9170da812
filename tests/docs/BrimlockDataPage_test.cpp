// The page of the game's own data, docs/brimlock-data.md, against the game's readers: its
// catalogue, unlock settings, levels, trophies and location settings load as it says.
#include "game/flow/BoxManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LocationManager.h"
#include "game/flow/LocationTree.h"
#include "game/locations/LocationSettings.h"
#include "game/search/SearchPoolBaseHOTask.h"
#include "game/trophies/TrophyList.h"

#include "support/DocsPage.h"
#include "support/LocationData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::test::DocsPage;

// Each test indexes the page's XML examples by their order on the page: 0 is the catalogue, 1 the
// unlock settings, 2 the levels, 3 the trophies and 4 the location settings.
class BrimlockDataPageTest : public ::testing::Test {
protected:
    BrimlockDataPageTest() : m_Examples(DocsPage("brimlock-data.md").Blocks("xml"))
    {
        // A page with more or fewer examples fails here. The resize then pads or trims the list to
        // five, so the tests still index safely and report their own failures.
        EXPECT_EQ(m_Examples.size(), 5u);
        m_Examples.resize(5);
    }

    // The catalogue with a description for each of its names, and the unlock settings.
    void WriteCatalogue()
    {
        m_Data.WriteDocument("xml/locations.xml", m_Examples[0]);
        m_Data.WriteDocument("xml/project.xml", m_Examples[1]);
        // The catalogue names these three locations, and each needs a description document. A bare
        // Folder group is enough for each.
        for (const char * name : {"box_pond", "pond", "reeds"}) {
            m_Data.WriteDocument(std::string("xml/locations/") + name + ".xml",
                                 std::string("<Location><Group><Type>Folder</Type><Name>") + name +
                                     "</Name></Group></Location>");
        }
    }

    std::vector<std::string> m_Examples;
    // Documents written through this folder are the ones the managers and lists built in each test
    // read.
    zyn::test::LocationDataFolder m_Data;
};

// The catalogue example should give one box, box_pond, with its image, the levels pond and reeds,
// an unlock cost of 250, and pond as the start location.
TEST_F(BrimlockDataPageTest, TheCatalogueMakesOneBoxOfTwoLevelsWithItsPrice)
{
    WriteCatalogue();
    const LocationManager locations(zyn::ProgressInfo::NoProgress());
    // The box manager is built from the location manager, so the locations are read first.
    const BoxManager boxes(zyn::ProgressInfo::NoProgress(), locations);
    ASSERT_EQ(boxes.GetBoxCount(), 1);
    EXPECT_EQ(boxes.GetBoxName(0), "box_pond");
    EXPECT_EQ(boxes.GetBoxImageName(0), "gfx/boxes/box_pond");
    EXPECT_EQ(boxes.GetBoxLevels(0), (std::vector<std::string>{"pond", "reeds"}));
    EXPECT_EQ(boxes.GetBoxUnlockCost(0), 250);
    EXPECT_EQ(GetStartLocationName(), "pond");
}

TEST_F(BrimlockDataPageTest, TheLevelsExampleReadsIntoItsSearchPool)
{
    m_Data.WriteDocument("xml/levels.xml", m_Examples[2]);
    // The levels example needs a text counterpart with matching paths. A single Location1/Level1
    // with an empty HOTask is enough here.
    m_Data.WriteDocument("xml/text_levels.xml",
                         "<Levels><Location1><Level1><HOTask/></Level1></Location1></Levels>");
    const LevelManager levels(zyn::ProgressInfo::NoProgress());
    const LevelScript * level = levels.FindLevelScript("pond", "WordListLevel");
    ASSERT_NE(level, nullptr);
    // A null result means the level's task is not one of the search-pool tasks, and the test stops
    // there.
    const auto * task = dynamic_cast<const SearchPoolBaseHOTask *>(level->GetTask());
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetTaskType(), HOTask::WordList);
    SearchPool pool;
    task->GetSearchPool(pool);
    EXPECT_EQ(pool.totalCount, 3);
    ASSERT_EQ(pool.blocks.size(), 2u);
    const SearchIdList & first = pool.blocks[0]->GetSearchIds();
    ASSERT_EQ(first.size(), 3u);
    // Pool entries can name an object by its text id or by its ExtractId; the first block holds
    // both kinds.
    EXPECT_EQ(first[0], SearchId::FromTextId("pond_duck"));
    EXPECT_EQ(first[2], SearchId::FromExtractId(5));
    EXPECT_EQ(pool.blocks[1]->GetDrawnCount(), 1);
    EXPECT_NE(level->GetLuaScript().find("RunHOTask()"), std::string::npos) << level->GetLuaScript();
}

// Collects the names of the trophies of one kind, in the order the list gives them.
template <class Kind>
std::vector<std::string> NamesOfKind(const TrophyList & trophies)
{
    std::vector<std::string> names;
    for (const auto & trophy : trophies.GetTrophiesOfKind<Kind>()) {
        names.push_back(trophy->GetName());
    }
    return names;
}

TEST_F(BrimlockDataPageTest, TheTrophiesExampleMakesATrophyOfEachKind)
{
    // The trophies example is a fragment of project.xml, so it is wrapped in a project root before
    // it is written.
    m_Data.WriteDocument("xml/project.xml", "<project>" + m_Examples[3] + "</project>");
    // The list is built after the document is written, since the test expects it to hold exactly
    // the example's two trophies.
    const zyn::RefCounterPtr<TrophyList> trophies = new TrophyList;
    EXPECT_EQ(trophies->GetTrophies().size(), 2u);
    EXPECT_EQ(NamesOfKind<TrophyInfoHOSpeed>(*trophies), std::vector<std::string>{"Swift"});
    EXPECT_EQ(NamesOfKind<TrophyInfoLevelStars>(*trophies), std::vector<std::string>{"Perfect"});
}

TEST_F(BrimlockDataPageTest, TheSettingsExampleGivesTheOriginalDimensions)
{
    m_Data.WriteDocument("xml/locations/pond_settings.xml", m_Examples[4]);
    LocationSettings pond("pond");
    pond.Load();
    // The settings example gives the same 1360 x 800 for both the dimensions and the original
    // dimensions.
    EXPECT_EQ(pond.GetDimensions(), zyn::PointT<float>(1360.0f, 800.0f));
    EXPECT_EQ(pond.GetOriginalDimensions(), zyn::PointT<float>(1360.0f, 800.0f));
}

} // namespace
} // namespace TarnelCore
