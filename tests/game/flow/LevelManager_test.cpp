/*
 * Checks LevelManager, which reads xml/levels.xml together with its counterpart
 * xml/text_levels.xml into a map from location name to that location's LevelScript list in
 * document order. Each test writes the documents into data, constructs the manager or calls Load
 * again, and checks what it holds: level names, Lua and cheat scripts, hidden-object tasks,
 * lookups by name, the message of each structural error, warnings for levels that are never
 * played, and the names given to added levels. Elements count as locations or levels by the start
 * of their element names, and a reload discards whatever was added since.
 */
#include "game/flow/LevelManager.h"
#include "game/search/SearchPoolBaseHOTask.h"
#include "game/search/WordTaskHOTask.h"

#include "support/CatalogueData.h"
#include "support/LogCapture.h"
#include "support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TarnelCore {
namespace {

// Keeps list order, so comparisons also check the document order.
std::vector<std::string> LevelNames(const LevelManager::Levels & levels)
{
    std::vector<std::string> names;
    for (const auto & level : levels) {
        names.push_back(level->GetName());
    }
    return names;
}

class LevelManagerTest : public ::testing::Test {
protected:
    // Each test writes its documents here before constructing a LevelManager.
    zyn::test::LocationDataFolder data;
};

TEST_F(LevelManagerTest, ReadsLocationAndLevelElementsByPrefix)
{
    // The shared test data gives glade three levels and creek one.
    zyn::test::WriteCatalogueData(data);
    const LevelManager levels(zyn::ProgressInfo::NoProgress());
    ASSERT_EQ(levels.GetLocations().size(), 2u);
    EXPECT_EQ(LevelNames(levels.GetLocations().at("glade")),
              (std::vector<std::string>{"~init", "WordListLevel", "PictureListLevel"}));
    EXPECT_EQ(LevelNames(levels.GetLocations().at("creek")), std::vector<std::string>{"WordTask"});
    EXPECT_EQ(levels.GetLocations().count("cave"), 0u);

    const LevelScript * init = levels.FindLevelScript("glade", "~init");
    ASSERT_NE(init, nullptr);
    // The initial level ~init carries no task and no cheat script.
    EXPECT_EQ(init->GetTask(), nullptr);
    EXPECT_EQ(init->GetCheatLuaScript(), "");
    const LevelScript * words = levels.FindLevelScript("glade", "WordListLevel");
    ASSERT_NE(words, nullptr);
    ASSERT_NE(words->GetTask(), nullptr);
    EXPECT_EQ(words->GetTask()->GetTaskType(), HOTask::WordList);
    // The cheat script is kept as the document writes it.
    EXPECT_EQ(words->GetCheatLuaScript(), "return \"PictureListLevel\"");
    EXPECT_EQ(words->GetLuaScript().substr(0, 15), "local found = 0");
    EXPECT_EQ(levels.FindLevelScript("glade", "PictureListLevel")->GetTask()->GetTaskType(), HOTask::PictureList);

    // A wordtask level's task is a WordTaskHOTask, whose singular texts come from the text
    // document.
    const auto * wordTask = dynamic_cast<const WordTaskHOTask *>(levels.FindLevelScript("creek", "WordTask")->GetTask());
    ASSERT_NE(wordTask, nullptr);
    EXPECT_EQ(wordTask->GetSingularTexts()[0].at("Fish"), "a fish");
    // Lookups compare names exactly: a different case finds nothing, as does an unknown location.
    EXPECT_EQ(levels.FindLevelScript("creek", "wordtask"), nullptr);
    EXPECT_EQ(levels.FindLevelScript("nowhere", "WordTask"), nullptr);
}

TEST_F(LevelManagerTest, MissingDocumentGivesEmptyCatalogue)
{
    // Only levels.xml is written; with no text counterpart the manager loads nothing instead of
    // throwing.
    data.WriteDocument("xml/levels.xml", "<Levels><Location1><LocationName>a</LocationName></Location1></Levels>");
    LevelManager levels(zyn::ProgressInfo::NoProgress());
    EXPECT_TRUE(levels.GetLocations().empty());
    // With no levels for location a, the first free number is 1.
    EXPECT_EQ(levels.NewLevelName("a"), "1_level");
}

TEST_F(LevelManagerTest, BrokenStructureNamesTheMissingChild)
{
    // Each row gives the two document bodies and the message Load must throw: a missing
    // counterpart names text_levels.xml, a missing child or bad value names levels.xml. Locations
    // and Level_word count as a location and a level only because their names start with Location
    // and Level; task types match in lower case only, and a picturelist task needs a SearchPool.
    const struct {
        std::string levels;
        std::string texts;
        std::string message;
    } cases[] = {
        {"<Location1><LocationName>a</LocationName></Location1><Location2><LocationName>b</LocationName></Location2>",
         "<Location1/>",
         "xml/text_levels.xml: the element Levels/Location2 is missing; every element of xml/levels.xml needs its "
         "counterpart there."},
        {"<Locations><Level1><LevelName>x</LevelName></Level1></Locations>", "<Locations/>",
         "xml/levels.xml: XML node error: Levels/Locations. Missing or invalid child: LocationName"},
        {"<Location1><LocationName>a</LocationName><Level_word><LevelName>x</LevelName></Level_word></Location1>",
         "<Location1><Level1/></Location1>",
         "xml/text_levels.xml: the element Levels/Location1/Level_word is missing; every element of xml/levels.xml needs "
         "its counterpart there."},
        {"<Location1><LocationName>a</LocationName><Level1><LuaScript>x</LuaScript></Level1></Location1>",
         "<Location1><Level1/></Location1>",
         "xml/levels.xml: XML node error: Levels/Location1/Level1. Missing or invalid child: LevelName"},
        {"<Location1><LocationName>a</LocationName><Level1><LevelName>x</LevelName><HOTask/></Level1></Location1>",
         "<Location1><Level1/></Location1>",
         "xml/text_levels.xml: the element Levels/Location1/Level1/HOTask is missing; every element of xml/levels.xml "
         "needs its counterpart there."},
        {"<Location1><LocationName>a</LocationName><Level1><LevelName>x</LevelName><HOTask/></Level1></Location1>",
         "<Location1><Level1><HOTask/></Level1></Location1>",
         "xml/levels.xml: XML node error: Levels/Location1/Level1/HOTask. Missing or invalid child: TaskType"},
        {"<Location1><LocationName>a</LocationName><Level1><LevelName>x</LevelName>"
         "<HOTask><TaskType>WordList</TaskType></HOTask></Level1></Location1>",
         "<Location1><Level1><HOTask/></Level1></Location1>",
         "xml/levels.xml: Invalid HOTask type: Levels/Location1/Level1/HOTask/TaskType is 'WordList', not one of "
         "wordlist, wordtask, picturelist."},
        {"<Location1><LocationName>a</LocationName><Level1><LevelName>x</LevelName>"
         "<HOTask><TaskType>picturelist</TaskType></HOTask></Level1></Location1>",
         "<Location1><Level1><HOTask/></Level1></Location1>",
         "xml/levels.xml: XML node error: Levels/Location1/Level1/HOTask has no SearchPool; a wordlist or picturelist "
         "task lists the objects to find there."},
    };
    // A valid first load gives a manager to reload; each row then overwrites both documents.
    zyn::test::WriteLevelDocuments(data, "<Location1><LocationName>a</LocationName></Location1>", "<Location1/>");
    LevelManager levels(zyn::ProgressInfo::NoProgress());
    for (const auto & c : cases) {
        zyn::test::WriteLevelDocuments(data, c.levels, c.texts);
        EXPECT_EQ(zyn::test::ThrownMessage([&levels] { levels.Load(zyn::ProgressInfo::NoProgress()); }), c.message)
            << c.levels;
        // After a failed load the catalogue is empty, not left with the previous contents.
        EXPECT_TRUE(levels.GetLocations().empty());
    }
}

// The game plays its list levels and the first run's level by name; any other name is read
// but never reached, and so is a second level of a name, and the log names each with its place
// in the document.
TEST_F(LevelManagerTest, ALevelOfANameTheGameNeverPlaysIsNamedInTheLog)
{
    zyn::test::WriteLevelDocuments(
        data,
        "<Location1><LocationName>mill</LocationName><Level1><LevelName>~init</LevelName></Level1>"
        "<Level2><LevelName>WordListLevel</LevelName></Level2><Level3><LevelName>PictureListLevel</LevelName></Level3>"
        "<Level4><LevelName>wordlistlevel</LevelName></Level4><Level5><LevelName>Bonus</LevelName></Level5>"
        "<Level6><LevelName>WordListLevel</LevelName></Level6></Location1>",
        "<Location1><Level1/><Level2/><Level3/><Level4/><Level5/><Level6/></Location1>");
    zyn::test::LogCapture log;
    const LevelManager levels(zyn::ProgressInfo::NoProgress());
    // All six levels are kept; the warnings remove none of them.
    EXPECT_EQ(LevelNames(levels.GetLocations().at("mill")).size(), 6u);
    const std::vector<std::string> warnings = log.Texts(zyn::e_LogRecord::Warning);
    const std::string played = " is never played; the game plays WordListLevel, PictureListLevel and ~init.";
    // The name check is case-sensitive: 'wordlistlevel' gets the never-played warning, while the
    // repeated 'WordListLevel' gets the earlier-level one, each with its element path.
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "xml/levels.xml: the LevelName 'wordlistlevel' of Levels/Location1/Level4" + played,
                            "xml/levels.xml: the LevelName 'Bonus' of Levels/Location1/Level5" + played,
                            "xml/levels.xml: the LevelName 'WordListLevel' of Levels/Location1/Level6 is that of an "
                            "earlier level of the location too; only the first is played."}));
}

TEST_F(LevelManagerTest, FindLevelTakesLocationsInNameOrder)
{
    // Place does not start with Location and is skipped, so aaa never exists; the two zoo elements
    // merge into one location holding Shared then Own.
    zyn::test::WriteLevelDocuments(
        data,
        "<Location1><LocationName>zoo</LocationName><Level1><LevelName>Shared</LevelName></Level1></Location1>"
        "<Place><LocationName>aaa</LocationName><Level1><LevelName>Shared</LevelName></Level1></Place>"
        "<Location2><LocationName>mill</LocationName><Level1><LevelName>Shared</LevelName></Level1>"
        "<Level2><LevelName>Own</LevelName></Level2></Location2>"
        "<Location3><LocationName>zoo</LocationName><Level1><LevelName>Own</LevelName></Level1></Location3>",
        "<Location1><Level1/></Location1><Location2><Level1/><Level2/></Location2><Location3><Level1/></Location3>");
    const LevelManager levels(zyn::ProgressInfo::NoProgress());
    std::string location;
    LevelScript * script = nullptr;
    // Shared is in mill and zoo; mill comes first by name, though zoo comes first in the document.
    ASSERT_TRUE(levels.FindLevel("Shared", location, script));
    EXPECT_EQ(location, "mill");
    EXPECT_EQ(script, levels.FindLevelScript("mill", "Shared"));
    EXPECT_EQ(LevelNames(levels.GetLocations().at("zoo")), (std::vector<std::string>{"Shared", "Own"}));
    EXPECT_FALSE(levels.FindLevel("None", location, script));
    // A failed search leaves location as the previous call set it.
    EXPECT_EQ(location, "mill");
}

TEST_F(LevelManagerTest, AddedLevelsTakeTheFirstFreeNumberUntilReload)
{
    // mill's numbered levels are 1 and 3, leaving 2 free.
    zyn::test::WriteLevelDocuments(
        data,
        "<Location1><LocationName>mill</LocationName><Level1><LevelName>1_level</LevelName></Level1>"
        "<Level3><LevelName>3_level</LevelName></Level3></Location1>",
        "<Location1><Level1/><Level3/></Location1>");
    LevelManager levels(zyn::ProgressInfo::NoProgress());
    EXPECT_EQ(levels.NewLevelName("mill"), "2_level");
    EXPECT_EQ(levels.NewLevelName("barn"), "1_level");
    LevelScript & added = levels.AddLevel("mill");
    EXPECT_EQ(added.GetName(), "2_level");
    EXPECT_EQ(added.GetTask(), nullptr);
    EXPECT_EQ(added.GetLuaScript(), "");
    // Traced: 1, 2 and 3 are now taken, so the next free number is 4; barn has nothing yet and
    // gets 1_level, which also creates barn.
    EXPECT_EQ(levels.AddLevel("mill").GetName(), "4_level");
    EXPECT_EQ(levels.AddLevel("barn").GetName(), "1_level");
    // Added levels go to the back of their location's list.
    EXPECT_EQ(levels.FindLevelScript("mill", "4_level"), levels.GetLocations().at("mill").back().Get());

    // Load reads the documents again, so the added levels and the barn location disappear.
    levels.Load(zyn::ProgressInfo::NoProgress());
    EXPECT_EQ(levels.FindLevelScript("mill", "2_level"), nullptr);
    EXPECT_EQ(levels.GetLocations().count("barn"), 0u);
}

} // namespace
} // namespace TarnelCore
