// The first-location tutorial, docs/first-location.md, played: its files and its commands
// alone turn a copy of the game and its demonstration data into a game of one new location,
// which the page's input scripts play to the end in both list modes, offscreen. The same
// small game, with each silent mistake of a game maker planted in it, says so in its log.
#include "support/BuildFolder.h"
#include "support/DocsPage.h"
#include "support/HangGuard.h"
#include "support/OutsideTools.h"
#include "support/ScopedDataLocation.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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
class TutorialGame {
public:
    TutorialGame()
    {
        fs::create_directories(m_Folder / "frontend");
        fs::copy(BuildFolder() / "brimdata", m_Folder / "brimdata", fs::copy_options::recursive);
        for (const char * file : {"brimlock", "ResourceLoader.xml", "libvelmometrics.so"}) {
            fs::copy(BuildFolder() / "frontend" / file, fs::path(m_Folder / "frontend") / file);
        }
        const std::vector<std::string> commands = test::DocsPage(c_Page).Blocks("sh");
        EXPECT_EQ(commands.size(), 1u);
        for (const std::string & block : commands) {
            EXPECT_EQ(test::RunCommand("cd " + test::QuoteForShell(Data().string()) + " && GUIDE=" +
                                       test::QuoteForShell(Guide().string()) + " sh -e -c " + test::QuoteForShell(block)),
                      0)
                << block;
        }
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
        std::vector<std::string> lines;
        if (mode == 0) {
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

// Each mistake that would otherwise only show as something missing in the game is named in the
// log with its file and its key: the small game with all of them planted, played into its
// picture list.
TEST(FirstLocationPageTest, EverySilentMistakeIsNamedInTheLog)
{
    TutorialGame game;
    // The first text from the anchor on becomes the other.
    const auto edit = [](const fs::path & file, const std::string & anchor, const std::string & from,
                         const std::string & to) {
        std::string text = test::ReadWholeFile(file.string());
        const std::size_t at = text.find(from, text.find(anchor));
        ASSERT_NE(at, std::string::npos) << from << " in " << file;
        text.replace(at, from.size(), to);
        test::WriteFileBytes(file.string(), text);
    };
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
