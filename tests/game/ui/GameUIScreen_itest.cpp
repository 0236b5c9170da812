// A level played in a real window through the in-game interface: the search list on its
// panel, the click penalty after quick wrong clicks, the award of a trophy before the
// level-solved popup, and pictures of both moments.
#include "game/ui/GameUIScreen.h"

#include "engine/screens/ScreenEventSink.h"
#include "engine/screens/ScreenManager.h"
#include "engine/tobjects/TPanel.h"
#include "game/flow/GameState.h"
#include "game/search/HOPanel.h"
#include "engine/resources/ResourceLoader.h"
#include "game/trophies/TrophyList.h"
#include "game/ui/ClickPenaltyPopup.h"
#include "game/ui/GameAwardPopup.h"
#include "game/ui/LevelSolvedPopup.h"

#include "support/FixtureGame.h"
#include "support/OutsideTools.h"
#include "support/ScreenPictures.h"
#include "support/ScriptedPopups.h"
#include "support/SkipGuards.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace TarnelCore {
namespace {

using ::testing::ElementsAre;
using zyn::test::FixtureGame;

// Notes the frame at which the penalty popup shows, and the order of the award and
// level-solved popups.
class PopupWatch : public zyn::ScreenEventSink {
public:
    explicit PopupWatch(const FixtureGame & game) : m_Game(game) {}
    void OnScreenShow(zyn::Screen & screen) override
    {
        if (dynamic_cast<ClickPenaltyPopup *>(&screen)) {
            shownAt.push_back(m_Game.GetFrameCount());
        } else if (auto * popup = dynamic_cast<GameAwardPopup *>(&screen)) {
            award = popup;
            order.push_back("award");
        } else if (dynamic_cast<LevelSolvedPopup *>(&screen)) {
            order.push_back("solved");
        }
    }
    std::vector<int> shownAt;
    std::vector<std::string> order;
    zyn::ScreenRefCounterPtr<GameAwardPopup> award;

private:
    const FixtureGame & m_Game;
};

// The award popup of a trophy: its texts and the trophy's icon, a red square.
void AddAwardPopup(FixtureGame & game)
{
    const std::string project = game.game.data.Path() + "/GameData/xml/project.xml";
    std::string xml = zyn::test::ReadFileBytes(project);
    const std::string shade = "<GameAwardShade/>";
    const std::size_t at = xml.find(shade);
    ASSERT_NE(at, std::string::npos);
    xml.insert(at + shade.size(),
               "<GameAward><Width>400</Width><Height>300</Height><Position>center</Position><Center>center</Center>"
               "<Sample><Trophy><Source>gfx/arrow</Source><Position>left 180, top 130</Position></Trophy></Sample>"
               "<TObjects><TText>"
               "<Caption><Source>gfx/fonts/Fixed</Source><Position>left 10, top 10</Position><Text>Award</Text>"
               "</Caption>"
               "<AwardName><Source>gfx/fonts/Fixed</Source><Position>left 10, top 40</Position></AwardName>"
               "<HowToClose><Source>gfx/fonts/Fixed</Source><Position>left 10, top 250</Position><Text>Click</Text>"
               "</HowToClose></TText></TObjects></GameAward>");
    zyn::test::WriteFileBytes(project, xml);
    zyn::ResourceLoader::Instance().ClearCache();
}

// A frame of the whole window, kept as a PNG in the folder.
std::string Shoot(FixtureGame & game, const zyn::test::TempFolder & folder, const std::string & name)
{
    const std::string path = folder / (name + ".png");
    zyn::test::SaveScreenshot(*game.gl, *game.manager->GetRootScreen(), 800, 600, path);
    return path;
}

std::string RedSquare(int left, int top)
{
    return " -fill 'rgb(255,0,0)' -draw 'rectangle " + std::to_string(left) + "," + std::to_string(top) + " " +
           std::to_string(left + 19) + "," + std::to_string(top + 19) + "'";
}

// The pixels of the shot's crop (ImageMagick geometry) that differ from the drawing on black
// of the crop's size.
long CropDifference(const std::string & shot, const std::string & crop, const std::string & drawing)
{
    const std::string cropped = shot + ".crop.png";
    const std::string reference = shot + ".reference.png";
    const std::string size = crop.substr(0, crop.find('+'));
    if (zyn::test::RunCommand("convert " + zyn::test::QuoteForShell(shot) + " -crop " + crop + " +repage " +
                              zyn::test::QuoteForShell(cropped)) != 0 ||
        zyn::test::RunCommand("convert -size " + size + " xc:black +antialias" + drawing +
                              " -depth 8 -type TrueColor " + zyn::test::QuoteForShell(reference)) != 0) {
        return -1;
    }
    return zyn::test::CountDifferentPixels(cropped, reference);
}

TEST(GameUIScreenPlayTest, QuickWrongClicksBringThePenaltyAndTheAwardComesBeforeTheLevelSolvedPopup)
{
    VELMO_REQUIRE_DISPLAY();
    FixtureGame::Options options;
    options.realWindow = true;
    options.gameParameters = "<ClickPenalty><TimeFrame>2</TimeFrame><WrongClicksCount>3</WrongClicksCount>"
                             "<PenaltyTime>1</PenaltyTime></ClickPenalty>";
    options.projectSettings = "<Trophies><modal><IsModal>1</IsModal></modal></Trophies>";
    FixtureGame game(options);
    if (!game.IsReady()) {
        GTEST_SKIP() << "no OpenGL context: " << game.GetError();
    }
    GameUIScreen & ui = game.gameScreen->GetGameUI();
    AddAwardPopup(game);
    PopupWatch watch(game);
    game.manager->GetScreenEvents().AddSink(watch);
    game.State().SetCurrentLocation("room1");
    zyn::test::TempFolder folder;
    std::string runningShot;
    std::string solvedShot;
    bool panelShown = false;
    int step = 0;
    int found = 0;
    int awardFrames = 0;
    game.onFrame = [&](FixtureGame & played) {
        ++step;
        if (played.LevelSolved()->IsActive()) {
            if (solvedShot.empty()) {
                solvedShot = Shoot(played, folder, "solved");
            }
            played.ClickButton(zyn::test::ButtonOf(*played.LevelSolved(), "NextLevel"));
            return;
        }
        if (watch.award && watch.award->IsActive()) {
            // Any click closes the award once it has stood a while.
            if (++awardFrames == 30) {
                played.ClickAt(zyn::PointT<int>(400, 300));
            }
            return;
        }
        if (step == 1) {
            played.StartLevelTask();
        } else if (step == 5) {
            panelShown = ui.GetCurrentPanel() && ui.GetCurrentPanel()->GetPanel().IsEnabled();
            played.State().GetTrophyList().CollectTrophy("modal");
            runningShot = Shoot(played, folder, "running");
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
    EXPECT_THAT(watch.order, ElementsAre("award", "solved"));
    // The loop buttons of the interface over the running level, and the level-solved popup's
    // bar and "NextLevel" button, as ImageMagick draws them.
    EXPECT_EQ(CropDifference(runningShot, "230x100+570+0",
                             RedSquare(50, 10) + RedSquare(110, 10) + RedSquare(170, 10)),
              0)
        << runningShot;
    EXPECT_EQ(CropDifference(solvedShot, "340x40+195+390",
                             " -fill 'rgb(0,0,255)' -draw 'rectangle 10,10 202,29'" + RedSquare(305, 10)),
              0)
        << solvedShot;
}

} // namespace
} // namespace TarnelCore
