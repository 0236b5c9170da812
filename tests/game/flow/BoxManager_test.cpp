#include "game/flow/BoxManager.h"
#include "game/flow/LocationManager.h"

#include "support/CatalogueData.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

// The catalogue fixture: box 0 forest (glade, creek, cave), box 1 harbour (pier,
// lighthouse, market without description). Extra entries may follow the fixture's.
class BoxManagerTest : public ::testing::Test {
protected:
    void Build(const std::string & extraEntries = std::string(), const std::string & project = std::string())
    {
        zyn::test::WriteCatalogueData(data);
        data.WriteDocument("xml/locations.xml",
                           "<Locations>" + zyn::test::CatalogueLocationsBody() + extraEntries + "</Locations>");
        data.WriteProjectSettings(project);
        locations.reset(new LocationManager(zyn::ProgressInfo::NoProgress()));
        boxes.reset(new BoxManager(zyn::ProgressInfo::NoProgress(), *locations));
    }

    bool Enabled(const std::string & name) const
    {
        return locations->FindLocation(name)->GetGameState().IsEnabled();
    }

    LevelGameState & Level(const std::string & location, const std::string & level) const
    {
        return locations->FindLocation(location)->GetGameState().GetLevelGameState(level);
    }

    zyn::test::LocationDataFolder data;
    std::unique_ptr<LocationManager> locations;
    std::unique_ptr<BoxManager> boxes;
};

TEST_F(BoxManagerTest, BoxesAreTheTopLevel)
{
    Build();
    ASSERT_EQ(boxes->GetBoxCount(), 2);
    EXPECT_EQ(boxes->GetBoxName(1), "harbour");
    EXPECT_EQ(boxes->GetBoxImageName(1), "box_harbour");
    EXPECT_EQ(boxes->GetBoxLevels(0), (std::vector<std::string>{"glade", "creek", "cave"}));
    EXPECT_TRUE(boxes->GetBoxLevels(2).empty());
    EXPECT_TRUE(boxes->GetBoxLevels(-1).empty());
    EXPECT_EQ(boxes->FindBoxIndex("harbour"), 1);
    EXPECT_EQ(boxes->FindBoxIndex("glade"), -1);
    EXPECT_EQ(boxes->GetLastEnabledLevel(5), "");

    // An index outside the list names no box, whatever asks.
    for (const int index : {2, -2}) {
        EXPECT_EQ(boxes->GetBoxName(index), "");
        EXPECT_EQ(boxes->GetBoxImageName(index), "");
        boxes->SetBoxUnlocked(index, true);
        EXPECT_FALSE(boxes->IsBoxUnlocked(index));
        EXPECT_EQ(boxes->GetBoxUnlockCost(index), 0);
        boxes->ResetBox(index);
    }
}

TEST_F(BoxManagerTest, UnlockingOpensTheBoxAndItsFirstLevel)
{
    Build();
    EXPECT_FALSE(boxes->IsBoxUnlocked(BoxManager::c_AllBoxes));
    boxes->SetBoxUnlocked(1, true);
    EXPECT_TRUE(boxes->IsBoxUnlocked(1));
    EXPECT_FALSE(boxes->IsBoxUnlocked(0));
    EXPECT_TRUE(Enabled("harbour"));
    EXPECT_TRUE(Enabled("pier"));
    EXPECT_FALSE(Enabled("lighthouse"));
    EXPECT_FALSE(boxes->IsBoxUnlocked(BoxManager::c_AllBoxes));
    EXPECT_EQ(boxes->GetLastEnabledLevel(1), "pier");

    // The level without a description reads as locked and is passed over.
    locations->FindLocation("lighthouse")->GetGameState().SetEnabled(true);
    EXPECT_EQ(boxes->GetLastEnabledLevel(1), "lighthouse");

    boxes->SetBoxUnlocked(0, true);
    EXPECT_TRUE(boxes->IsBoxUnlocked(BoxManager::c_AllBoxes));

    boxes->SetBoxUnlocked(1, false);
    for (const char * name : {"harbour", "pier", "lighthouse"}) {
        EXPECT_FALSE(Enabled(name)) << name;
    }
    EXPECT_EQ(boxes->GetLastEnabledLevel(1), "");
    EXPECT_TRUE(Enabled("glade"));
}

TEST_F(BoxManagerTest, BoxWithoutDescriptionReadsAsLocked)
{
    Build("<Location><Name>attic</Name><Source>box_attic</Source>"
          "<Location><Name>trunk</Name><Source>pic_trunk</Source></Location></Location>");
    const int attic = boxes->FindBoxIndex("attic");
    ASSERT_EQ(attic, 2);
    boxes->SetBoxUnlocked(attic, true);
    EXPECT_FALSE(boxes->IsBoxUnlocked(attic));
    EXPECT_EQ(boxes->GetLastEnabledLevel(attic), "");
    boxes->ResetBox(attic);
    boxes->SetBoxUnlocked(0, true);
    boxes->SetBoxUnlocked(1, true);
    EXPECT_FALSE(boxes->IsBoxUnlocked(BoxManager::c_AllBoxes));
}

// A catalogue name without its description is left out, which leaves its box locked for
// good: the log names the name and the file that is missing, for that name alone.
TEST_F(BoxManagerTest, ANameWithoutItsDescriptionIsNamedInTheLog)
{
    zyn::test::LogCapture log;
    Build();
    EXPECT_FALSE(locations->FindLocation("market"));
    // The catalogue's warnings about its entries; those of its markup (the fixture's elements
    // that are not "Location") name a line.
    std::vector<std::string> warnings;
    for (const auto & record : log.Records()) {
        if (record.first == zyn::e_LogRecord::Warning && record.second.rfind("xml/locations.xml: ", 0) == 0) {
            warnings.push_back(record.second);
        }
    }
    EXPECT_EQ(warnings, std::vector<std::string>{"xml/locations.xml: the Name 'market' has no location description "
                                                 "xml/locations/market.xml; the location is left out."});
}

TEST_F(BoxManagerTest, EmptyCatalogueHasEveryBoxUnlocked)
{
    LocationManager none(zyn::ProgressInfo::NoProgress());
    const BoxManager empty(zyn::ProgressInfo::NoProgress(), none);
    EXPECT_EQ(empty.GetBoxCount(), 0);
    EXPECT_TRUE(empty.IsBoxUnlocked(BoxManager::c_AllBoxes));
}

TEST_F(BoxManagerTest, UnlockCostFallsBackToDefault)
{
    // Settings are read once per data folder: the attic box has no key of its own.
    Build("<Location><Name>attic</Name><Source>box_attic</Source></Location>",
          "<GameParameters><BoxUnlockCost><forest>120</forest><harbour>99999999999</harbour>"
          "<Default>300</Default></BoxUnlockCost></GameParameters>");
    EXPECT_EQ(boxes->GetBoxUnlockCost(0), 120);
    EXPECT_EQ(boxes->GetBoxUnlockCost(1), 300) << "a price that does not read is named; the default stands";
    EXPECT_EQ(boxes->GetBoxUnlockCost(2), 300);
}

TEST_F(BoxManagerTest, UnlockCostWithoutSettingsIsZero)
{
    Build();
    EXPECT_EQ(boxes->GetBoxUnlockCost(0), 0);
}

TEST_F(BoxManagerTest, LevelCountsSumTheStarsOfEnabledLevels)
{
    Build();
    Level("glade", "PictureListLevel").numberOfStars = 2;
    Level("glade", "WordListLevel").numberOfStars = 3;
    Level("creek", "WordListLevel").numberOfStars = 1;
    Level("cave", "WordListLevel").numberOfStars = 3;
    std::int32_t pictures = -1;
    std::int32_t words = -1;
    boxes->GetBoxLevelCounts(0, pictures, words);
    EXPECT_EQ(pictures, 0);
    EXPECT_EQ(words, 0);

    boxes->SetBoxUnlocked(0, true);
    locations->FindLocation("creek")->GetGameState().SetEnabled(true);
    boxes->GetBoxLevelCounts(0, pictures, words);
    EXPECT_EQ(pictures, 2);
    EXPECT_EQ(words, 4);
}

TEST_F(BoxManagerTest, ResetBoxForgetsProgress)
{
    Build();
    boxes->SetBoxUnlocked(0, true);
    for (const char * name : {"glade", "creek", "cave"}) {
        LocationGameState & state = locations->FindLocation(name)->GetGameState();
        state.SetEnabled(true);
        state.SetCurrentLevel("WordListLevel");
        state.GetLevelGameState("WordListLevel").bestScore = 500;
    }
    boxes->ResetBox(0);
    EXPECT_TRUE(Enabled("glade"));
    EXPECT_FALSE(Enabled("creek"));
    EXPECT_FALSE(Enabled("cave"));
    for (const char * name : {"glade", "creek", "cave"}) {
        const LocationGameState & state = locations->FindLocation(name)->GetGameState();
        EXPECT_EQ(state.GetCurrentLevel(), "") << name;
        EXPECT_TRUE(state.GetLevelStates().empty()) << name;
    }

    // A locked box keeps even its first level closed.
    boxes->ResetBox(1);
    EXPECT_FALSE(Enabled("pier"));
    EXPECT_TRUE(boxes->IsBoxUnlocked(0));
}

// The game ends with the message for every star only when each level of each box holds all
// three stars of both modes: one mode's stars alone, or one star short anywhere, is not every
// star, and neither is a locked box, whose stars do not count.
TEST_F(BoxManagerTest, EveryStarMeansAllStarsOfBothModesInEveryLevel)
{
    // Here the market has a description, so that every level of both boxes can be played.
    zyn::test::WritePlainLocation(data, "market");
    Build();
    const std::vector<std::string> levels = {"glade", "creek", "cave", "pier", "lighthouse", "market"};
    struct Case {
        const char * name;
        int pictureStars;
        int wordStars;
        // One level's stars of one mode, one fewer than the others'.
        const char * shortLevel;
        const char * shortMode;
        bool harbourLocked;
        bool everyStar;
    };
    const Case cases[] = {
        {"no star", 0, 0, "", "", false, false},
        {"every picture star, no word star", 3, 0, "", "", false, false},
        {"every word star, no picture star", 0, 3, "", "", false, false},
        {"every picture star, two word stars each", 3, 2, "", "", false, false},
        {"every star of both modes", 3, 3, "", "", false, true},
        {"one word star short in the last level", 3, 3, "market", "WordListLevel", false, false},
        {"one picture star short in the first level", 3, 3, "glade", "PictureListLevel", false, false},
        {"every star, the second box locked", 3, 3, "", "", true, false},
    };
    for (const Case & c : cases) {
        boxes->SetBoxUnlocked(0, true);
        boxes->SetBoxUnlocked(1, true);
        for (const std::string & name : levels) {
            locations->FindLocation(name)->GetGameState().SetEnabled(true);
            Level(name, "PictureListLevel").numberOfStars = c.pictureStars;
            Level(name, "WordListLevel").numberOfStars = c.wordStars;
        }
        if (*c.shortLevel) {
            --Level(c.shortLevel, c.shortMode).numberOfStars;
        }
        if (c.harbourLocked) {
            boxes->SetBoxUnlocked(1, false);
        }
        EXPECT_EQ(boxes->HasEveryStar(), c.everyStar) << c.name;
    }
}

} // namespace
} // namespace TarnelCore
