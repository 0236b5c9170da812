// A level played in a real window through the in-game interface: the search list on its
// panel, the click penalty after quick wrong clicks, and the level's end.
#include "game/ui/GameUIScreen.h"

#include "engine/screens/ScreenEventSink.h"
#include "engine/screens/ScreenManager.h"
#include "engine/tobjects/TPanel.h"
#include "game/flow/GameState.h"
#include "game/search/HOPanel.h"
#include "game/ui/ClickPenaltyPopup.h"
#include "game/ui/LevelSolvedPopup.h"

#include "support/FixtureGame.h"
#include "support/ScriptedPopups.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace TarnelCore {
namespace {

using zyn::test::FixtureGame;

// Notes the frame at which the penalty popup shows.
class PenaltyWatch : public zyn::ScreenEventSink {
public:
    explicit PenaltyWatch(const FixtureGame & game) : m_Game(game) {}
    void OnScreenShow(zyn::Screen & screen) override
    {
        if (dynamic_cast<ClickPenaltyPopup *>(&screen)) {
            shownAt.push_back(m_Game.GetFrameCount());
        }
    }
    std::vector<int> shownAt;

private:
    const FixtureGame & m_Game;
};

TEST(GameUIScreenPlayTest, QuickWrongClicksBringThePenaltyAndTheLevelStillEnds)
{
    if (!std::getenv("DISPLAY")) {
        GTEST_SKIP() << "no X display";
    }
    FixtureGame::Options options;
    options.realWindow = true;
    options.gameParameters = "<ClickPenalty><TimeFrame>2</TimeFrame><WrongClicksCount>3</WrongClicksCount>"
                             "<PenaltyTime>1</PenaltyTime></ClickPenalty>";
    FixtureGame game(options);
    if (!game.IsReady()) {
        GTEST_SKIP() << "no OpenGL context: " << game.GetError();
    }
    GameUIScreen & ui = game.gameScreen->GetGameUI();
    PenaltyWatch watch(game);
    game.manager->GetScreenEvents().AddSink(watch);
    game.State().SetCurrentLocation("room1");
    bool panelShown = false;
    int step = 0;
    int found = 0;
    game.onFrame = [&](FixtureGame & played) {
        ++step;
        if (played.LevelSolved()->IsActive()) {
            played.ClickButton(zyn::test::ButtonOf(*played.LevelSolved(), "NextLevel"));
            return;
        }
        if (step == 1) {
            played.StartLevelTask();
        } else if (step == 5) {
            panelShown = ui.GetCurrentPanel() && ui.GetCurrentPanel()->GetPanel().IsEnabled();
        } else if (step == 10 || step == 12 || step == 14) {
            played.ClickAt(zyn::PointT<int>(400, 150));
        } else if (step >= 150 && step % 10 == 0 && found < FixtureGame::c_ObjectCount) {
            // The penalty of one second is over: the location takes clicks again.
            played.ClickAt(FixtureGame::ObjectPoint(found++));
        }
    };
    EXPECT_EQ(game.helper->PlayLevel(false), 14);
    game.manager->GetScreenEvents().RemoveSink(watch);
    EXPECT_TRUE(panelShown);
    ASSERT_EQ(watch.shownAt.size(), 1u);
    EXPECT_LT(watch.shownAt[0], 20);
    EXPECT_EQ(game.State().GetCurrentLocationName(), "room2");
}

} // namespace
} // namespace TarnelCore
