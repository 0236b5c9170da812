// A level without a script played through in a real window, frame by frame: the word list
// found by clicks, the level-solved popup answered with "NextLevel".
#include "game/play/BrimGameHelper.h"

#include "engine/controls/TButton.h"
#include "game/flow/GameState.h"
#include "game/flow/LevelScript.h"
#include "game/locations/Location.h"
#include "game/ui/GameUIScreen.h"
#include "game/ui/LevelSolvedPopup.h"

#include "support/FixtureGame.h"
#include "support/LogCapture.h"
#include "support/ScriptedPopups.h"
#include "support/SkipGuards.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using ::testing::Contains;
using ::testing::Pair;
using zyn::test::FixtureGame;

class PlayLevelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VELMO_REQUIRE_DISPLAY();
        FixtureGame::Options options;
        options.realWindow = true;
        game = std::make_unique<FixtureGame>(options);
        if (!game->IsReady()) {
            GTEST_SKIP() << "no OpenGL context: " << game->GetError();
        }
    }

    std::unique_ptr<FixtureGame> game;
};

// Plays the part of the player while the level's default script runs its task: an object is
// clicked every tenth frame, and "NextLevel" of the level-solved popup is clicked in every
// frame in which the popup is active (the button takes the pointer in the first, the click
// in the next).
class Player {
public:
    void operator()(FixtureGame & game)
    {
        LevelSolvedPopup * popup = game.LevelSolved();
        if (popup->IsActive()) {
            game.ClickButton(zyn::test::ButtonOf(*popup, "NextLevel"));
            ++answers;
            return;
        }
        if (clicked < FixtureGame::c_ObjectCount && game.GetFrameCount() % 10 == 0) {
            game.ClickAt(FixtureGame::ObjectPoint(clicked++));
        }
    }

    int clicked = 0;
    int answers = 0;
};

TEST_F(PlayLevelTest, WordListLevelPlaysToTheAwardAndTheNextLevel)
{
    zyn::test::LogCapture log;
    game->State().SetCurrentLocation("room1");
    Player player;
    game->onFrame = std::ref(player);

    EXPECT_EQ(game->helper->PlayLevel(false), 14);

    EXPECT_EQ(player.clicked, FixtureGame::c_ObjectCount);
    EXPECT_GE(player.answers, 1);
    EXPECT_EQ(game->State().GetCurrentLocationName(), "room2");
    EXPECT_EQ(game->helper->GetLevelScript()->GetName(), "WordListLevel");
    EXPECT_THAT(log.Records(), Contains(Pair(zyn::e_LogRecord::Info,
                                             "LogEvent: 'box1 box progress' with parameters: room1,WordListLevel")));
}

// Writes the names of the interface's clicked controls.
class ClickedNames : public GameUIEventSink {
public:
    void OnUIElementClicked(const std::string & name) override { names.push_back(name); }
    std::vector<std::string> names;
};

TEST_F(PlayLevelTest, TheInterfacesButtonsEndTheLevelWithTheirCodes)
{
    struct Case {
        const char * button;
        int result;
        const char * location;
    };
    const Case cases[] = {{"Restart", 14, "room1"}, {"ChooseLevel", 17, "room1"}, {"SkipLevel", 0, "room2"}};
    GameUIScreen & ui = game->gameScreen->GetGameUI();
    ClickedNames clicked;
    ui.AddSink(clicked);
    for (const Case & c : cases) {
        game->State().SetCurrentLocation("room1");
        // The button takes the pointer in one frame and the click in the next.
        game->onFrame = [&ui, &c](FixtureGame & played) { played.ClickButton(zyn::test::ButtonOf(ui, c.button)); };
        EXPECT_EQ(game->helper->PlayLevel(false), c.result) << c.button;
        EXPECT_EQ(game->State().GetCurrentLocationName(), c.location) << c.button;
    }
    ui.RemoveSink(clicked);
    EXPECT_EQ(clicked.names, (std::vector<std::string>{"Restart", "ChooseLevel", "SkipLevel"}));
}

} // namespace
} // namespace TarnelCore
