// The first-location tutorial, docs/first-location.md, played: its files and its commands
// alone turn a copy of the game and its demonstration data into a game of one new location,
// which the page's input scripts play to the end in both list modes, offscreen. The same
// small game, with each silent mistake of a game maker planted in it, says so in its log.
#include "support/BuildFolder.h"
#include "support/DocsPage.h"
#include "support/GamePositions.h"
#include "support/HangGuard.h"
#include "support/OutsideTools.h"
#include "support/ScopedDataLocation.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zyn {
namespace {

namespace fs = std::filesystem;

const char c_Page[] = "first-location.md";
const char c_Objects[][5] = {"duck", "frog", "boot", "lily"};

using test::BuildFolder;

fs::path Guide()
{
    return fs::path(VELMO_DOCS_DIR) / "first-location";
}

// A copy of the game program and its demonstration data in a folder of the test, made into
// the tutorial's game by the page's commands, and run offscreen with a data home of its own.
// The page's commands make the same game each time: a test program runs them once, and each
// game after the first is a copy of that one's program and data.
class TutorialGame {
public:
    TutorialGame()
    {
        static std::optional<test::TempFolder> s_Made;
        if (s_Made) {
            EXPECT_EQ(test::RunCommand("cp -a " + test::QuoteForShell(*s_Made / "game/.") + " " +
                                       test::QuoteForShell(m_Folder.Path())),
                      0);
            return;
        }
        fs::create_directories(m_Folder / "frontend");
        fs::copy(BuildFolder() / "brimdata", m_Folder / "brimdata", fs::copy_options::recursive);
        for (const char * file : {"brimlock", "ResourceLoader.xml", "libvelmometrics.so"}) {
            fs::copy(BuildFolder() / "frontend" / file, fs::path(m_Folder / "frontend") / file);
        }
        const std::vector<std::string> commands = test::DocsPage(c_Page).Blocks("sh");
        EXPECT_EQ(commands.size(), 1u);
        for (const std::string & block : commands) {
            RunInData(block);
        }
        if (::testing::Test::HasFailure()) {
            return;
        }
        s_Made.emplace();
        EXPECT_EQ(test::RunCommand("mkdir " + test::QuoteForShell(*s_Made / "game") + " && cp -a " +
                                   test::QuoteForShell(m_Folder / "brimdata") + " " +
                                   test::QuoteForShell(m_Folder / "frontend") + " " + test::QuoteForShell(*s_Made / "game")),
                  0);
    }

    // Runs the commands with sh -e in the data folder, with the guide's folder as GUIDE and the
    // build's velmopak on the path.
    void RunInData(const std::string & commands) const
    {
        const std::string tools = fs::path(test::VelmopakPath()).parent_path().string();
        EXPECT_EQ(test::RunCommand("cd " + test::QuoteForShell(Data().string()) + " && PATH=" +
                                   test::QuoteForShell(tools) + ":\"$PATH\" GUIDE=" + test::QuoteForShell(Guide().string()) +
                                   " sh -e -c " + test::QuoteForShell(commands)),
                  0)
            << commands;
    }

    fs::path Data() const { return fs::path(m_Folder / "brimdata"); }
    fs::path Xml(const std::string & name) const { return Data() / "GameData/xml" / name; }

    // Plays the input script to its end; answers the exit code. Killed if it runs for minutes.
    int Play(const std::string & script)
    {
        test::WriteFileBytes(m_Folder / "script.txt", script);
        return test::RunCommand("cd " + test::QuoteForShell(m_Folder.Path()) + " && env XDG_DATA_HOME=" +
                                test::QuoteForShell(m_Folder / "home") + " XDG_RUNTIME_DIR=" +
                                test::QuoteForShell(m_Folder.Path()) +
                                " SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null VELMO_FRAME_TIME=0.0166667 VELMO_SEED=1 "
                                "VELMO_FRAMES_DIR=frames VELMO_INPUT_SCRIPT=script.txt " + test::TimeoutCommand(300) + "frontend/brimlock "
                                ">output.txt 2>&1");
    }

    std::string Log() const
    {
        return test::ReadWholeFile(m_Folder / "home/Velmocore/Brimlock/ProgramLog/Current/zyn1-debug.log");
    }
    std::string Output() const { return test::ReadWholeFile(m_Folder / "output.txt"); }

private:
    test::TempFolder m_Folder;
};

// The lines of the log in order, each after the one before; fails naming the first missing.
void ExpectInOrder(const std::string & log, const std::vector<std::string> & lines)
{
    std::size_t at = 0;
    for (const std::string & line : lines) {
        const std::size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << "after byte " << at << ": " << line << "\n" << log;
        at = found;
    }
}

// The log of a run of the page's scripts: the pond's level from the choice of the box to the
// level-solved popup, after the new player's answer to the tutorial question.
void ExpectPlayedToTheEnd(const std::string & log, bool newPlayer)
{
    std::vector<std::string> lines;
    if (newPlayer) {
        // The new player answers the tutorial question where positions.json puts its "No".
        lines.push_back("TButton click. Mouse: Left. Id: framework/Popups/Message/TObjects/TButton/No");
    }
    lines.insert(lines.end(), {"TScreen show. Id: project/Screens/ChooseBox",
                               "TScreen show. Id: project/Screens/ChooseLevel",
                               "BEGIN GameState::SetCurrentLocation: pond"});
    for (const char * object : c_Objects) {
        lines.push_back(std::string("SIGNAL OnObjectFound: Level 1/") + object);
    }
    lines.push_back("TScreen show. Id: project/Popups/LevelSolved");
    ExpectInOrder(log, lines);
}

// The first text from the anchor on becomes the other.
void Edit(const fs::path & file, const std::string & anchor, const std::string & from, const std::string & to)
{
    std::string text = test::ReadWholeFile(file.string());
    const std::size_t at = text.find(from, text.find(anchor));
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    text.replace(at, from.size(), to);
    test::WriteFileBytes(file.string(), text);
}

// The page's first script up to the word-list level, which it shows for a while.
std::string IntoTheWordListLevel()
{
    const std::string newPlayer = test::DocsPage(c_Page).Blocks("text").at(0);
    return newPlayer.substr(0, newPlayer.find("\n800 ") + 1) + "900 shot level\n";
}

// The page shows every XML file of the example whole, in this order.
TEST(FirstLocationPageTest, ThePageShowsEveryFileOfTheExample)
{
    const std::vector<std::string> blocks = test::DocsPage(c_Page).Blocks("xml");
    const std::vector<std::string> files = {"locations.xml", "locations/box_pond.xml", "locations/box_pond_settings.xml",
                                            "locations/pond.xml", "locations/pond_settings.xml", "levels.xml",
                                            "text_levels.xml", "text_objects.xml"};
    ASSERT_EQ(blocks.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(blocks[i], test::ReadWholeFile(Guide() / "xml" / files[i])) << files[i];
    }
}

// The page's scripts click the menus where positions.json puts the buttons it names.
TEST(FirstLocationPageTest, TheScriptsClickWherePositionsJsonPutsTheButtons)
{
    const std::map<std::string, std::string> centres = test::ReadPositions();
    const std::vector<std::string> scripts = test::DocsPage(c_Page).Blocks("text");
    ASSERT_EQ(scripts.size(), 2u);
    const struct {
        std::size_t script;
        const char * button;
    } clicks[] = {{0, "MainMenu/Play"},      {0, "NewPlayer/OK"},      {0, "TutorialQuestion/No"},
                  {0, "ChooseBox/box_mill"}, {0, "ChooseLevel/mill"},  {1, "MainMenu/Play"},
                  {1, "ChooseBox/box_mill"}, {1, "ChooseLevel/mill"}};
    for (const auto & click : clicks) {
        ASSERT_EQ(centres.count(click.button), 1u) << click.button;
        const std::string press = " press " + centres.at(click.button) + "\n";
        EXPECT_NE(scripts[click.script].find(press), std::string::npos) << click.button << press;
    }
}

// A new player plays the pond's word list to its end, and the next start its picture list.
TEST(FirstLocationPageTest, TheGuidesGameIsPlayedToTheEndInBothListModes)
{
    TutorialGame game;
    const std::vector<std::string> scripts = test::DocsPage(c_Page).Blocks("text");
    ASSERT_EQ(scripts.size(), 2u);
    for (std::size_t mode = 0; mode < scripts.size(); ++mode) {
        SCOPED_TRACE(mode == 0 ? "word list" : "picture list");
        ASSERT_EQ(game.Play(scripts[mode]), 0) << game.Output();
        const std::string log = game.Log();
        ExpectPlayedToTheEnd(log, mode == 0);
        // The guide's game is whole: none of the game maker's mistakes is reported.
        for (const char * mistake : {"has no location description", "is never played", "names no object",
                                     "The picture-list picture", "the choose-level background", "no OriginalDimensions"}) {
            EXPECT_EQ(log.find(mistake), std::string::npos) << mistake << "\n" << log;
        }
    }
    const std::string user = (game.Data().parent_path() / "home/Velmocore/Brimlock/UserData/").string();
    std::string player = test::StandardOutput("xmllint --xpath 'string(/PlayerManager/ActivePlayer)' " +
                                              test::QuoteForShell(user + "PlayerManager.xml"));
    player = player.substr(0, player.find('\n'));
    // A level counts as solved in the saved game once it has a score.
    const std::string save = user + player + "/save1.dat";
    for (const char * level : {"WordListLevel", "PictureListLevel"}) {
        const std::string score = test::StandardOutput(
            "xmllint --xpath 'string(/GameState/Loc_pond/LevelStates/Level[LevelName=\"" + std::string(level) +
            "\"]/BestScore)' " + test::QuoteForShell(save));
        EXPECT_GT(std::atoi(score.c_str()), 0) << level << "\n" << test::ReadWholeFile(save);
    }
}

// The guide's game packed by the recipe of making-a-game.md, which velmopak(1) shows too: its
// loose folders go into the demonstration's packages beside their records, a second run
// changes nothing, and the game, now from packages alone, is played to the end.
TEST(FirstLocationPageTest, ThePackedGuidesGameIsPlayedToTheEnd)
{
    const std::vector<std::string> recipes = test::DocsPage("making-a-game.md").Blocks("sh");
    ASSERT_EQ(recipes.size(), 1u);
    std::string manual = test::DocsPage("man/velmopak.1").Text();
    manual = manual.substr(manual.find("\n.nf\n") + 5);
    manual = manual.substr(0, manual.find(".fi\n"));
    for (std::size_t at = manual.find("\\-"); at != std::string::npos; at = manual.find("\\-", at)) {
        manual.erase(at, 1);
    }
    EXPECT_EQ(manual.substr(0, recipes[0].size()), recipes[0]) << manual;

    TutorialGame game;
    game.RunInData(recipes[0]);
    EXPECT_TRUE(fs::is_empty(game.Data() / "GameData"));
    // A second run finds nothing loose: it succeeds and leaves the packages as they are, with
    // no package or folder named after the unmatched pattern.
    const std::uintmax_t packed = fs::file_size(game.Data() / "gfx.pak");
    game.RunInData(recipes[0]);
    EXPECT_EQ(fs::file_size(game.Data() / "gfx.pak"), packed);
    EXPECT_FALSE(fs::exists(game.Data() / "*.pak"));
    EXPECT_FALSE(fs::exists(game.Data() / "*.packing"));
    // The demonstration's pictures and the guide's are in the one package.
    const std::string records = test::StandardOutput(test::QuoteForShell(test::VelmopakPath()) + " list " +
                                                     test::QuoteForShell((game.Data() / "gfx.pak").string()));
    for (const char * record : {"fonts/Main", "locations/pond/water.png", "locations/pond/duck.png"}) {
        EXPECT_NE(records.find(record), std::string::npos) << record << "\n" << records;
    }
    const std::string script = test::DocsPage(c_Page).Blocks("text").at(0);
    ASSERT_EQ(game.Play(script), 0) << game.Output();
    ExpectPlayedToTheEnd(game.Log(), true);
}

// Each mistake that would otherwise only show as something missing in the game is named in the
// log with its file and its key: the small game with all of them planted, played into its
// picture list.
TEST(FirstLocationPageTest, EverySilentMistakeIsNamedInTheLog)
{
    TutorialGame game;
    const auto edit = Edit;
    // A box of the catalogue without its description; an entry with a blank after "," and one
    // that names nothing, in the picture list; a picture-list picture and the box's background
    // gone; a level of a name the game never plays; no OriginalDimensions.
    edit(game.Xml("locations.xml"), "", "</Locations>",
         "  <Location><Name>box_reeds</Name><Source>gfx/boxes/box_pond</Source></Location>\n</Locations>");
    edit(game.Xml("levels.xml"), "PictureListLevel", "pond_duck,pond_frog,pond_boot,pond_lily",
         "pond_duck, pond_frog,pond_boot,pond_lily,pond_heron");
    edit(game.Xml("levels.xml"), "", "    </Level2>\n",
         "    </Level2>\n    <Level3><LevelName>BonusLevel</LevelName></Level3>\n");
    edit(game.Xml("text_levels.xml"), "", "    </Level2>\n", "    </Level2>\n    <Level3 />\n");
    ASSERT_TRUE(fs::remove(game.Data() / "GameData/gfx/project/game/picturemasks/pond/lily.png"));
    ASSERT_TRUE(fs::remove(game.Data() / "GameData/gfx/chooselevel/bg_pond.png"));
    edit(game.Xml("locations/pond_settings.xml"), "", "  <OriginalDimensions>1360, 800</OriginalDimensions>\n", "");

    // The page's first script up to the choice of the box, then the box, the picture-list
    // switch and the level.
    const std::string newPlayer = test::DocsPage(c_Page).Blocks("text").at(0);
    const std::string script = newPlayer.substr(0, newPlayer.find("\n490 ") + 1) +
                               "490 press 400 220\n491 release 400 220\n590 press 442 508\n591 release 442 508\n"
                               "680 press 200 188\n681 release 200 188\n900 shot level\n";
    ASSERT_EQ(game.Play(script), 0) << game.Output();
    const std::string log = game.Log();
    for (const char * warning :
         {"xml/locations.xml: the Name 'box_reeds' has no location description xml/locations/box_reeds.xml; the location "
          "is left out.",
          "xml/levels.xml: the LevelName 'BonusLevel' of Levels/Location1/Level3 is never played",
          "/Source: the choose-level background gfx/chooselevel/bg_pond of the box 'box_pond' is missing.",
          "xml/locations/pond_settings.xml: no OriginalDimensions;",
          "xml/levels.xml: the SearchIds entry ' pond_frog' of the location 'pond' names no object; it is left out of the "
          "list. Entries are separated by \",\" alone, without blanks.",
          "xml/levels.xml: the SearchIds entry 'pond_heron' of the location 'pond' names no object; it is left out of the "
          "list.",
          "The picture-list picture gfx/project/game/picturemasks/pond/lily of the object 'Level 1/lily' of the location "
          "'pond' is missing; its entry shows no picture."}) {
        EXPECT_NE(log.find(warning), std::string::npos) << warning << "\n" << log;
    }
    EXPECT_EQ(log.find("the picture-list picture gfx/project/game/picturemasks/pond/duck"), std::string::npos);
}

// How a planted mistake is played: alone, to the game's start or into the level, or stopping
// the game; or together with the others of its kind in one game, into the level.
enum e_Run { Start, Level, Stop, Together };

// A mistake planted in the guide's game by replacing from by to in the file, after the first
// anchor; the log (or the game's error) says the warning.
struct PlantedMistake {
    const char * mistake;
    const char * file;
    const char * anchor;
    const char * from;
    const char * to;
    e_Run run;
    const char * warning;
    // Run in the data folder instead of the edit, when file is null.
    const char * command = nullptr;
};

const PlantedMistake c_Mistakes[] = {
    // Each costs a level without a word.
    {"a misspelt Position", "locations/pond.xml", "pond/duck", "<Position>300, 380, 150, 230</Position>",
     "<Positon>300, 380, 150, 230</Positon>", Start,
     "xml/locations/pond.xml: the object 'Level 1/duck' has no Position that reads"},
    {"a missing picture", "locations/pond.xml", "", "gfx/locations/pond/duck", "gfx/locations/pond/duk", Start,
     "xml/locations/pond.xml: the object 'Level 1/duck' has no picture gfx/locations/pond/duk; it is not drawn."},
    {"an object outside the world", "locations/pond.xml", "pond/frog", "600, 680, 300, 380",
     "1400, 1480, 300, 380", Start,
     "xml/locations/pond.xml: the object 'Level 1/frog' lies outside the location's world (its Dimensions, 1360 x "
     "800); it can never be found."},
    {"an object outside the view", "locations/pond.xml", "pond/boot", "900, 980, 120, 200", "20, 100, 120, 200",
     Level,
     "xml/locations/pond.xml: the search object 'Level 1/boot' lies outside the part of the world that the "
     "location screen shows; it can never be found."},
    {"an object under the panel", "locations/pond.xml", "pond/lily", "1050, 1130, 380, 460",
     "1050, 1130, 700, 780", Level,
     "xml/locations/pond.xml: the search object 'Level 1/lily' lies wholly under the in-game panel; it can never "
     "be found."},
    {"a picture smaller than its Position", "locations/pond.xml", "pond/lily", "1050, 1130, 380, 460",
     "1040, 1140, 370, 470", Level,
     "xml/locations/pond.xml: the object 'Level 1/lily' has a picture of 80 x 80 for its Position of 100 x 100; "
     "it is drawn at its own size about its Position's middle"},
    {"an object outside the level folders", "locations/pond.xml", "", "    </Group>\n  </Group>\n</Location>",
     "    </Group>\n    <Group>\n      <Type>SearchObject</Type>\n      <Name>heron</Name>\n"
     "      <ExtractId>7</ExtractId>\n      <Source>gfx/locations/pond/duck</Source>\n"
     "      <Position>500, 580, 500, 580</Position>\n    </Group>\n  </Group>\n</Location>",
     Start,
     "xml/locations/pond.xml: heron: the object is outside the level folders (the Folders directly under the "
     "root Group); it is left out."},
    {"an ExtractId twice", "locations/pond.xml", "<Name>boot</Name>", "<ExtractId>5</ExtractId>",
     "<ExtractId>4</ExtractId>", Start,
     "xml/locations/pond.xml: Level 1/boot: the ExtractId 4 is that of 'Level 1/frog' too; both read the settings "
     "Object4 of xml/locations/pond_settings.xml."},
    {"a misspelt TextId", "locations/pond_settings.xml", "", "<Object4><TextId>pond_frog</TextId></Object4>",
     "<Object4><TextID>pond_frog</TextID></Object4>", Level,
     "xml/levels.xml: the SearchIds entry 'pond_frog' of the location 'pond' names no object; it is left out of "
     "the list. xml/locations/pond_settings.xml: Object4/TextID holds it, but a text id is read from "
     "Object4/TextId alone."},
    {"settings of an ExtractId no object has", "locations/pond_settings.xml", "",
     "<Object6><TextId>pond_lily</TextId></Object6>", "<Object9><TextId>pond_lily</TextId></Object9>", Level,
     "xml/levels.xml: the SearchIds entry 'pond_lily' of the location 'pond' names no object; it is left out of "
     "the list. xml/locations/pond_settings.xml: Object9 gives it, but no search object in a level folder of "
     "xml/locations/pond.xml has the ExtractId 9."},
    {"a misspelt SearchIds", "levels.xml", "WordListLevel", "<SearchIds>pond_duck,pond_frog,pond_boot,pond_lily</SearchIds>",
     "<SearchId>pond_duck,pond_frog,pond_boot,pond_lily</SearchId>", Start,
     "xml/levels.xml: Levels/Location1/Level1/HOTask/SearchPool/SearchBlock has no SearchIds"},
    {"an id twice in one SearchIds", "levels.xml", "WordListLevel", "pond_boot,pond_lily",
     "pond_boot,pond_lily,pond_duck", Start,
     "xml/levels.xml: the SearchIds entry 'pond_duck' of SearchBlock 1 of Levels/Location1/Level1/HOTask/SearchPool "
     "is listed before in the pool; it is left out, as an object is found once."},
    {"an id in two SearchBlocks", "levels.xml", "PictureListLevel", "</SearchBlock>",
     "</SearchBlock>\n          <SearchBlock><SearchIds>pond_lily,pond_frog</SearchIds></SearchBlock>", Start,
     "xml/levels.xml: the SearchIds entry 'pond_frog' of SearchBlock 2 of Levels/Location1/Level2/HOTask/SearchPool "
     "is listed before in the pool;"},
    {"two levels of one LevelName", "levels.xml", "", "<LevelName>PictureListLevel</LevelName>",
     "<LevelName>WordListLevel</LevelName>", Start,
     "xml/levels.xml: the LevelName 'WordListLevel' of Levels/Location1/Level2 is that of an earlier level of the "
     "location too; only the first is played."},
    {"a LocationName of no location", "levels.xml", "", "<LocationName>pond</LocationName>",
     "<LocationName>pnd</LocationName>", Start,
     "xml/levels.xml: the LocationName 'pnd' names no location of xml/locations.xml; its levels are never played."},
    {"a script that begins with a comment", "levels.xml", "WordListLevel", "<LuaScript>FadeOut(0.1)",
     "<LuaScript>-- the pond, in words\nFadeOut(0.1)", Start,
     "xml/levels.xml: the LuaScript of Levels/Location1/Level1 is read as one line"},
    {"a remark without its text", "levels.xml", "WordListLevel", "RunHOTask()", "Remark('pond_welcome')\nRunHOTask()",
     Level, "xml/text_project.xml: the remark 'pond_welcome' has no text Remarks/pond_welcome; it shows its key."},
    {"a missing LevelName", "levels.xml", "", "<LevelName>WordListLevel</LevelName>", "", Stop,
     "xml/levels.xml: XML node error: Levels/Location1/Level1. Missing or invalid child: LevelName"},
    {"a misspelt LocationName element", "levels.xml", "", "<LocationName>pond</LocationName>",
     "<LocationNam>pond</LocationNam>", Stop,
     "xml/levels.xml: XML node error: Levels/Location1. Missing or invalid child: LocationName"},
    {"a TaskType of no task", "levels.xml", "", "<TaskType>wordlist</TaskType>", "<TaskType>wordslist</TaskType>",
     Stop,
     "xml/levels.xml: Invalid HOTask type: Levels/Location1/Level1/HOTask/TaskType is 'wordslist', not one of "
     "wordlist, wordtask, picturelist."},
    // The level does not open: a message says why.
    {"a GIF picture", nullptr, nullptr, nullptr, nullptr, Level,
     "/GameData/gfx/locations/pond/duck.gif\". Reason: no decoder for image format \"gif\".",
     "cd GameData/gfx/locations/pond && convert duck.png duck.gif && rm duck.png"},
    // Named by the readers of the documents, planted all at once.
    {"a misspelt LuaScript", "levels.xml", "WordListLevel", "<LuaScript>", "<LuaScirpt>", Together,
     "xml/levels.xml, line 16: the element LuaScirpt of Level1 is not known; did you mean LuaScript? It is not "
     "read."},
    {"its end tag", "levels.xml", "WordListLevel", "</LuaScript>", "</LuaScirpt>", Together,
     "xml/levels.xml: Levels/Location1/Level1 ('WordListLevel') has no LuaScript; it runs the LuaScript of "
     "project/AllLevelsScript."},
    {"a TotalCount above the ids listed", "levels.xml", "WordListLevel", "<TotalCount>4</TotalCount>",
     "<TotalCount>6</TotalCount>", Together,
     "xml/levels.xml, line 10: TotalCount holds '6', which is not a count of at most the 4 objects that its "
     "SearchBlocks list; the list holds no more than those."},
    {"a TotalCount that is no number", "levels.xml", "PictureListLevel", "<TotalCount>4</TotalCount>",
     "<TotalCount>four</TotalCount>", Together,
     "xml/levels.xml, line 29: TotalCount holds 'four', which is not a whole number; it is not read."},
    {"a Source in lower case", "locations/pond.xml", "<Name>duck</Name>",
     "<Source>gfx/locations/pond/duck</Source>", "<source>gfx/locations/pond/duck</source>", Together,
     "xml/locations/pond.xml, line 22: the element source of Group is not known; did you mean Source? It is not "
     "read."},
    {"an attribute no reader reads", "locations/pond.xml", "pond/frog", "<Position>", "<Position unit=\"px\">",
     Together, "xml/locations/pond.xml, line 30: the attribute unit of Position is not known; it is not read."},
    {"a missing picture of the level", "locations/pond.xml", "", "gfx/locations/pond/boot",
     "gfx/locations/pond/bot", Together,
     "xml/locations/pond.xml: the object 'Level 1/boot' has no picture gfx/locations/pond/bot; it is not drawn."},
    {"a reversed Position", "locations/pond.xml", "pond/lily", "1050, 1130, 380, 460", "1130, 1050, 380, 460",
     Together, "xml/locations/pond.xml: the object 'Level 1/lily' has a Position whose right is less than its left"},
    {"a misspelt InitiallyExisting", "locations/pond_settings.xml", "", "<TextId>pond_duck</TextId>",
     "<TextId>pond_duck</TextId><InitialyExisting>true</InitialyExisting>", Together,
     "xml/locations/pond_settings.xml, line 6: the element InitialyExisting of Object3 is not known; did you mean "
     "InitiallyExisting? It is not read."},
    {"a flag written no", "locations/pond_settings.xml", "", "<ZoomEnabled>false</ZoomEnabled>",
     "<ZoomEnabled>no</ZoomEnabled>", Together,
     "xml/locations/pond_settings.xml, line 5: ZoomEnabled holds 'no', which is not a flag (true or false); it reads as false."},
    {"a StartLocation naming nothing", "locations.xml", "", "<StartLocation>pond</StartLocation>",
     "<StartLocation>pnd</StartLocation>", Together,
     "xml/locations.xml, line 3: StartLocation holds 'pnd', which names no location; did you mean pond?"},
    {"a trophy defined twice", "project.xml", "<Trophies>", "<Trophies>",
     "<Trophies><Swift><IsModal>1</IsModal></Swift>", Together,
     "xml/project.xml: the trophy project/Trophies/Swift is defined before; only the first definition counts."},
    {"a trophy's box that is no box", "project.xml", "<Miller>", "<SolvedBoxName>box_mill</SolvedBoxName>",
     "<SolvedBoxName>box_pnd</SolvedBoxName>", Together,
     ": SolvedBoxName holds 'box_pnd', which names no box; did you mean box_pond?"},
    {"a trophy's tool that is no tool", "project.xml", "<Helper>", "<UsedTool>tool_1</UsedTool>",
     "<UsedTool>tool_11</UsedTool>", Together, ": UsedTool holds 'tool_11', which names no tool; did you mean tool_1?"},
    {"a misspelt sound key", "sfx.xml", "<choose_menu>", "<File1>choose_menu.ogg</File1>",
     "<Flie1>choose_menu.ogg</Flie1>", Together,
     "xml/sfx.xml, line 4: the element Flie1 of choose_menu is not known; did you mean File1? It is not read."},
    {"a decimal comma", "animations.xml", "<Name>PopIn</Name>", "<FrameTime>0.3</FrameTime>",
     "<FrameTime>0,3</FrameTime>", Together,
     "xml/animations.xml, line 14: FrameTime holds '0,3', which is not a number; it is not read."},
    {"a character the font lacks", "text_objects.xml", "", "<EN>Duck</EN>", "<EN>Duck \xE2\x98\x83</EN>",
     Together, "has no character U+2603; it is drawn as the font's stand-in"},
    {"a language in lower case", "text_objects.xml", "", "<EN>Lily</EN>", "<En>Lily</En>", Together,
     "xml/text_objects.xml, line 6: the element En of pond_lily is not known; did you mean EN? It is not read."},
    {"a Latin-1 byte in a UTF-8 file", "text_objects.xml", "", "<DE>Frosch</DE>", "<DE>Fr\xF6sch</DE>", Together,
     "text_objects.xml, line 4: a byte that is not UTF-8; the document is read as UTF-8"},
};

// Each mistake that would cost a level without a word, planted alone in the guide's game: the
// log names the file and the item. Mistakes found when the game loads need only its start;
// those of the search need the level; those that stop the game name them in its error.
TEST(FirstLocationPageTest, EachMistakeThatCostsALevelIsNamed)
{
    for (const PlantedMistake & planted : c_Mistakes) {
        if (planted.run == Together) {
            continue;
        }
        SCOPED_TRACE(planted.mistake);
        TutorialGame game;
        if (planted.file) {
            Edit(game.Xml(planted.file), planted.anchor, planted.from, planted.to);
        } else {
            game.RunInData(planted.command);
        }
        const int code = game.Play(planted.run == Level ? IntoTheWordListLevel() : "100 shot start\n");
        if (planted.run == Stop) {
            EXPECT_NE(code, 0);
        } else {
            ASSERT_EQ(code, 0) << game.Output();
        }
        const std::string said = game.Output() + game.Log();
        EXPECT_NE(said.find(planted.warning), std::string::npos) << planted.warning << "\n" << said;
    }
}

// What a data reader does not understand, planted all at once in the guide's game, each in a
// place of its own: every one is named in the log with its file (and line, where the mistake
// is in the markup), and no reader asks a document for a name that its schema leaves out.
// Warnings that a mistake used to set off wrongly stay away.
TEST(FirstLocationPageTest, WhatAReaderDoesNotUnderstandIsNamed)
{
    std::vector<const PlantedMistake *> cases;
    for (const PlantedMistake & planted : c_Mistakes) {
        if (planted.run == Together) {
            cases.push_back(&planted);
        }
    }
    TutorialGame game;
    for (const PlantedMistake * planted : cases) {
        Edit(game.Xml(planted->file), planted->anchor, planted->from, planted->to);
    }
    ASSERT_EQ(game.Play(IntoTheWordListLevel()), 0) << game.Output();
    const std::string log = game.Log();
    for (const PlantedMistake * planted : cases) {
        EXPECT_NE(log.find(planted->warning), std::string::npos) << planted->mistake << ": " << planted->warning
                                                                 << "\n" << log;
    }
    for (const char * wrong : {"which the document's schema does not describe", "'Level 1/lily' lies outside",
                               "'Level 1/lily' has a picture of", "'Level 1/boot' has a picture of"}) {
        EXPECT_EQ(log.find(wrong), std::string::npos) << wrong << "\n" << log;
    }
}

// A list task without its SearchPool would end its level at once with every star missed: the
// game stops with an error that names the level.
TEST(FirstLocationPageTest, AListTaskWithoutSearchPoolIsAnErrorNamingTheLevel)
{
    TutorialGame game;
    std::string levels = test::ReadWholeFile(game.Xml("levels.xml").string());
    const std::size_t begin = levels.find("<SearchPool>");
    levels.erase(begin, levels.find("</SearchPool>") + std::string("</SearchPool>").size() - begin);
    test::WriteFileBytes(game.Xml("levels.xml").string(), levels);
    EXPECT_NE(game.Play("100 shot start\n"), 0);
    const std::string said = game.Output() + game.Log();
    EXPECT_NE(said.find("xml/levels.xml: XML node error: Levels/Location1/Level1/HOTask has no SearchPool"),
              std::string::npos)
        << said;
}

// A level without a LuaScript runs the project's script for all levels, as level-scripts.md
// says: the guide's word list, its script taken out, is played to the end.
TEST(FirstLocationPageTest, ALevelWithoutAScriptIsPlayed)
{
    TutorialGame game;
    std::string levels = test::ReadWholeFile(game.Xml("levels.xml").string());
    for (std::size_t begin = levels.find("<LuaScript>"); begin != std::string::npos;
         begin = levels.find("<LuaScript>")) {
        levels.erase(begin, levels.find("</LuaScript>", begin) + std::string("</LuaScript>").size() - begin);
    }
    test::WriteFileBytes(game.Xml("levels.xml").string(), levels);
    ASSERT_EQ(game.Play(test::DocsPage(c_Page).Blocks("text").at(0)), 0) << game.Output();
    const std::string log = game.Log();
    ExpectPlayedToTheEnd(log, true);
    EXPECT_NE(log.find("xml/levels.xml: Levels/Location1/Level1 ('WordListLevel') has no LuaScript"), std::string::npos)
        << log;
}

// A picture larger than its Position is drawn about the Position's middle at its own size;
// a click counts where the picture is drawn. The duck's Position shrinks to 16 x 16 about the
// same middle, where its picture's corner is transparent: the page's script still finds it.
TEST(FirstLocationPageTest, APictureLargerThanItsPositionIsFoundWhereItIsDrawn)
{
    TutorialGame game;
    Edit(game.Xml("locations/pond.xml"), "pond/duck", "<Position>300, 380, 150, 230</Position>",
         "<Position>332, 348, 182, 198</Position>");
    ASSERT_EQ(game.Play(test::DocsPage(c_Page).Blocks("text").at(0)), 0) << game.Output();
    const std::string log = game.Log();
    ExpectPlayedToTheEnd(log, true);
    const std::string warning = "xml/locations/pond.xml: the object 'Level 1/duck' has a picture of 80 x 80 for its "
                                "Position of 16 x 16; it is drawn at its own size about its Position's middle, and "
                                "clicks count on the picture as drawn.";
    EXPECT_NE(log.find(warning), std::string::npos) << log;
}

// A layer without its Type stops the game with an error that names the description and the
// layer, not only the element's path, which is the same for every object.
TEST(FirstLocationPageTest, ALayerWithoutTypeNamesItsFileAndLayer)
{
    TutorialGame game;
    Edit(game.Xml("locations/pond.xml"), "", "<Type>SearchObject</Type>\n        <Name>frog</Name>", "<Name>frog</Name>");
    EXPECT_NE(game.Play("100 shot start\n"), 0);
    const std::string said = game.Output() + game.Log();
    EXPECT_NE(said.find("xml/locations/pond.xml: XML node error: Location/Group/Group/Group, the layer "
                        "'pond/Level 1/frog'. Missing or invalid child: Type"),
              std::string::npos)
        << said;
}

// A level whose counterpart text_levels.xml lacks: the error names that document, not
// levels.xml, whose paths are the same.
TEST(FirstLocationPageTest, AMissingTextLevelsElementNamesItsDocument)
{
    TutorialGame game;
    test::WriteFileBytes(game.Xml("text_levels.xml").string(),
                         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Levels>\n  <Location1>\n    <Level1>\n"
                         "      <HOTask />\n    </Level1>\n  </Location1>\n</Levels>\n");
    EXPECT_NE(game.Play("200 press 400 137\n201 release 400 137\n300 shot menu\n"), 0);
    const std::string said = game.Output() + game.Log();
    EXPECT_NE(said.find("xml/text_levels.xml: the element Levels/Location1/Level2 is missing"), std::string::npos)
        << said;
}

} // namespace
} // namespace zyn
