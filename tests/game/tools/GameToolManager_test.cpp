// The tool table, amounts and the tools over the real search, interface screen and cue engine.
#include "game/tools/GameToolManager.h"

#include "engine/particles/TParticleEmitter.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"
#include "engine/screens/GameContext.h"
#include "engine/sound/CadiSoundEngine.h"
#include "engine/sound/GameSound.h"
#include "engine/tobjects/TImage.h"
#include "game/flow/GameState.h"
#include "game/locations/LevelGameState.h"
#include "game/locations/LocationNightDrawer.h"
#include "game/play/GameRunner.h"
#include "game/play/GameScreen.h"
#include "game/search/GameStarSupport.h"
#include "game/search/SearchPoolHOCollector.h"
#include "game/locations/effects/LocHintEffect.h"
#include "game/ui/GameUIScreen.h"
#include "game/ui/ToolRow.h"
#include "game/ui/UIPanel.h"

#include "support/FixtureGame.h"
#include "support/GameStateFixture.h"
#include "support/GameUIData.h"
#include "support/ScriptLevels.h"
#include "support/SearchScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using ::testing::ElementsAre;
using zyn::RefCounterPtr;
using zyn::test::SearchScene;

// The tool table handed to the scene as project text: eight tools in this order, then an Effects
// section that gives a hint particle source only to tool_2. Keys a tool leaves out take defaults.
// tool_2 has no Cost and the table test expects 100 for it. It has no InitialAmount either, so it
// starts at 0. ShowObjectsCountTest rewrites only its ShowObjectsCount of 3.
const char c_Tools[] = "<Tools>"
                       "<tool_1><Cost>50</Cost><InitialAmount>2</InitialAmount></tool_1>"
                       "<tool_2><ShowObjectsCount>3</ShowObjectsCount><TimeLimit>1</TimeLimit></tool_2>"
                       "<tool_3><Cost>0</Cost><InitialAmount>1</InitialAmount><TimeLimit>10</TimeLimit></tool_3>"
                       "<tool_4><TimeLimit>1</TimeLimit></tool_4>"
                       "<tool_5><RemoveObjectsCount>2</RemoveObjectsCount><StartDelay>0.5</StartDelay></tool_5>"
                       "<tool_6><TimeLimit>1</TimeLimit></tool_6>"
                       "<tool_7/>"
                       "<tool_8><NightOnly>true</NightOnly><BlockedBy>tool_4, tool_6</BlockedBy></tool_8>"
                       "</Tools>"
                       "<Effects><HintEffect><tool_2><Source>gfx/effects/spark.pyro</Source></tool_2></HintEffect>"
                       "</Effects>";

// The cue events the scene's sound engine is set up with. The tests look for these names among the
// running or finishing sounds to see which cue a tool started or ended.
const std::vector<std::string> c_Cues = {"hint_action", "explorer_tool", "explorer_tool_end", "timelapse",
                                         "timefreeze",  "timefreeze_end", "bomb",             "magicwand",
                                         "flashlight",  "flashlight_end"};

// Writes each tool application and each click penalty as a text line in the order they arrive, so
// one list shows how the two kinds of event interleave.
class ToolLog : public GameToolManagerEventSink, public HOCollectorEventSink {
public:
    void OnToolApplied(GameToolManager &, const std::string & tool) override { lines.push_back("applied " + tool); }
    void OnClickPenalty(HOCollector &) override { lines.push_back("penalty"); }

    std::vector<std::string> lines;
};

// The interface that keeps every hint effect it made, with the name of its object.
class HintingUIScreen : public GameUIScreen {
public:
    using GameUIScreen::GameUIScreen;

    // Lets the base screen build the effect, then keeps it only if one was made. The count of kept
    // effects is then the count of objects actually hinted, and their emitters can be read later.
    void CreateHintEffect(LocObject & object, RefCounterPtr<LocHintEffect> & out, const std::string & name) override
    {
        GameUIScreen::CreateHintEffect(object, out, name);
        if (out) {
            hints.push_back(out);
            hinted.push_back(object.GetName() + " " + name);
        }
    }

    // Parallel to hinted: entry i of each belongs to the same effect, in creation order.
    std::vector<RefCounterPtr<LocHintEffect>> hints;
    std::vector<std::string> hinted;
};

// A word list running on the search scene under the interface screen, its collector given
// to the interface and to the tool manager.
class GameToolManagerTest : public ::testing::Test {
protected:
    GameToolManagerTest() : GameToolManagerTest(c_Tools) {}
    // The tools' table given as a text of "project/Tools".
    explicit GameToolManagerTest(const std::string & tools) : scene(tools, zyn::test::GameUIScreenXml(), c_Cues)
    {
        zyn::test::WriteGameUIData(scene.game.data);
        ui = new GameUIScreen(scene.State(), *scene.manager, zyn::ProgressInfo::NoProgress());
        // The collector of the task just started is shared: the interface and the tool manager
        // each get the same raw pointer, while this fixture holds the reference to it.
        collector = scene.StartTask();
        ui->SetHOCollector(collector.Get());
        Tools().SetCollector(collector.Get());
        // The log listens to both the tool manager and the collector, so applications and
        // penalties land in one ordered list.
        Tools().AddSink(log);
        collector->AddSink(log);
    }
    // Undoes the constructor's links before the members go. log is declared last and so destroyed
    // first, and by then the manager and collector must no longer hold it as a sink.
    ~GameToolManagerTest() override
    {
        collector->RemoveSink(log);
        Tools().RemoveSink(log);
        Tools().SetCollector(nullptr);
        ui->SetHOCollector(nullptr);
    }

    // The manager belongs to the scene's game state, not to this fixture, so amounts and active
    // tools live as long as the scene.
    GameToolManager & Tools() const { return scene.State().GetToolManager(); }
    zyn::CadiSoundEngine & Cues() const { return scene.setup.context->GetSound().CadiEngine(); }
    // The cues playing and not on their way out, and those stopped.
    std::vector<std::string> Cues(bool finishing) const
    {
        std::vector<std::string> events;
        // Cues(false) gives the cues still playing, Cues(true) those already finishing, each in
        // the engine's order.
        for (const auto & cue : Cues().GetRunningSounds()) {
            if (cue->IsFinishing() == finishing) {
                events.push_back(cue->GetEvent());
            }
        }
        return events;
    }
    // 100 coins cover the cost of each tool the tests buy. ASSERT_TRUE in a void helper only
    // leaves the helper, so the calling test goes on after a failed purchase and fails at its own
    // later checks.
    void Give(const std::string & tool)
    {
        scene.State().ChangeCoins(100);
        ASSERT_TRUE(Tools().BuyTool(tool));
    }
    std::vector<std::string> ActiveTools() const
    {
        std::vector<std::string> names;
        // Names come in the manager's order, and a tool applied twice shows twice.
        for (const auto & tool : Tools().GetActiveTools()) {
            names.push_back(tool->GetName());
        }
        return names;
    }
    int FoundCount() const
    {
        int found = 0;
        // Counts found objects across all c_ObjectCount objects of the scene, whether the player,
        // a bomb or a wand found them.
        for (int k = 0; k < SearchScene::c_ObjectCount; ++k) {
            found += scene.Object(k).GetGameState().IsFound() ? 1 : 0;
        }
        return found;
    }
    // The player finds the first active object.
    void PlayerFinds() const
    {
        LocObjectList active;
        collector->GetActiveSearchObjects(active);
        // ASSERT_FALSE returns from this helper only, when the collector has no active object
        // left.
        ASSERT_FALSE(active.empty());
        active.front()->GetGameState().SetFound(true, false, std::string());
        // Found objects vanish through their effects in the screen's next step.
        scene.screen->CalcScene();
    }
    // The interface that keeps the hint effects it makes, in place of the plain one.
    HintingUIScreen * UseHintingUI()
    {
        // The old screen is unhooked from the collector before it is replaced. Assigning ui then
        // drops the fixture's reference to it, and the returned pointer stays valid while ui holds
        // the new screen.
        ui->SetHOCollector(nullptr);
        zyn::ScreenRefCounterPtr<HintingUIScreen> hinting(
            new HintingUIScreen(scene.State(), *scene.manager, zyn::ProgressInfo::NoProgress()));
        ui = hinting.Get();
        ui->SetHOCollector(collector.Get());
        return hinting.Get();
    }
    // The running level's play time, the clock the time tools slow or stop, as opposed to the game
    // time kept by the state.
    float PlayTime() const { return FindRunningLevelState(scene.State())->playTime; }
    bool IsShown(const std::string & element) const
    {
        RefCounterPtr<zyn::TImage> image;
        // False both when no TImage of that name exists anywhere under the screen and when it
        // exists but is disabled.
        return ui->GetObjects().FindTypedObjectDeep(element, image) && image->IsEnabled();
    }

    bool IsActiveEffectOn(const std::string & tool) const
    {
        // Reads the active effect of the tool's entry in the interface's tool row. The tool must
        // have an entry there, as FindEntry's result is used straight away.
        return ui->GetUIPanel().GetToolRow().FindEntry(tool)->active->GetEmitter().IsEmitting();
    }

    SearchScene scene;
    zyn::ScreenRefCounterPtr<GameUIScreen> ui;
    RefCounterPtr<HOCollector> collector;
    ToolLog log;
};

TEST_F(GameToolManagerTest, TheTableIsReadInOrderAndAFullRestartGivesTheInitialAmounts)
{
    const std::vector<GameToolRecord> & table = Tools().GetTools();
    ASSERT_EQ(table.size(), 8u);
    EXPECT_EQ(table[0].name, "tool_1");
    EXPECT_EQ(table[0].cost, 50);
    // tool_2 has no Cost key yet reports 100.
    EXPECT_EQ(table[1].cost, 100);
    EXPECT_TRUE(table[7].nightOnly);
    EXPECT_THAT(table[7].blockedBy, ElementsAre("tool_4", "tool_6"));

    EXPECT_EQ(Tools().GetToolAmount("tool_1"), 2);
    EXPECT_EQ(Tools().GetToolAmount("tool_3"), 1);
    EXPECT_EQ(Tools().GetToolAmount("tool_2"), 0);
    EXPECT_EQ(Tools().GetToolAmount("tool_9"), 0);
    // A restart with false keeps the bought unit of tool_2. One with true sets tool_2 back to its
    // initial 0.
    Give("tool_2");
    scene.State().RestartGame(false);
    EXPECT_EQ(Tools().GetToolAmount("tool_2"), 1);
    scene.State().RestartGame(true);
    EXPECT_EQ(Tools().GetToolAmount("tool_2"), 0);
}

TEST_F(GameToolManagerTest, BuyingTakesExactlyTheCostAndACostOfNothingNeverSells)
{
    zyn::test::GameStateLog coins;
    scene.State().AddSink(coins);
    // Trace: 50 coins buy tool_1 at 50, leaving 0 and raising 2 to 3, and the next purchase fails
    // with no coins. With 500 coins tool_3 (Cost 0) and the unknown tool_9 are both refused. The
    // coin log shows only the three real changes, none for refusals.
    scene.State().ChangeCoins(50);
    EXPECT_TRUE(Tools().BuyTool("tool_1"));
    EXPECT_EQ(scene.State().GetCoinBalance(), 0);
    EXPECT_EQ(Tools().GetToolAmount("tool_1"), 3);
    EXPECT_FALSE(Tools().BuyTool("tool_1"));

    scene.State().ChangeCoins(500);
    EXPECT_FALSE(Tools().BuyTool("tool_3"));
    EXPECT_FALSE(Tools().BuyTool("tool_9"));
    EXPECT_EQ(scene.State().GetCoinBalance(), 500);
    scene.State().RemoveSink(coins);
    EXPECT_THAT(coins.lines, ElementsAre("Coins 50", "Coins -50", "Coins 500"));
}

// An amount one below the end of its row takes one more purchase; at the end it takes none,
// and the coins are not taken for what cannot be added. The amount stays there, also saved.
TEST_F(GameToolManagerTest, AnAmountAtTheEndOfItsRowRefusesAPurchaseAndKeepsTheCoins)
{
    RefCounterPtr<zyn::XmlNode> node;
    zyn::XmlFactory::CreateNewRoot("Tools", node);
    // 2147483646 is one below the largest int. The first purchase brings it to 2147483647 and
    // takes 50 of the 500 coins. The second finds the amount full and takes nothing, leaving 450.
    node->SetString("tool_1", "2147483646");
    Tools().Load(node.Get());
    scene.State().ChangeCoins(500);
    zyn::test::GameStateLog coins;
    scene.State().AddSink(coins);
    EXPECT_FALSE(Tools().IsToolAmountFull("tool_1"));
    EXPECT_TRUE(Tools().BuyTool("tool_1"));
    EXPECT_TRUE(Tools().IsToolAmountFull("tool_1"));
    EXPECT_FALSE(Tools().BuyTool("tool_1"));
    scene.State().RemoveSink(coins);
    EXPECT_EQ(Tools().GetToolAmount("tool_1"), 2147483647);
    EXPECT_EQ(scene.State().GetCoinBalance(), 450);
    EXPECT_THAT(coins.lines, ElementsAre("Coins -50"));
    RefCounterPtr<zyn::XmlNode> saved;
    zyn::XmlFactory::CreateNewRoot("Tools", saved);
    Tools().Save(*saved);
    EXPECT_EQ(saved->GetString("tool_1", std::string()), "2147483647");
}

TEST_F(GameToolManagerTest, AmountsOfNothingAreNotSavedOthersAreCutToTheirRowAndANullNodeLoadsNothing)
{
    // Using tool_3's only unit leaves it at 0. The save then writes tool_1 alone, since every
    // other tool stands at 0 here.
    Tools().ApplyTool("tool_3");
    RefCounterPtr<zyn::XmlNode> node;
    zyn::XmlFactory::CreateNewRoot("Tools", node);
    Tools().Save(*node);
    RefCounterPtr<zyn::XmlNode> child;
    EXPECT_FALSE(node->GetChild("tool_3", child));
    EXPECT_EQ(node->GetChildrenCount(false), 1u);
    EXPECT_EQ(node->GetString("tool_1", std::string()), "2");

    // An amount that is not a number loads as 0. Tools absent from the node, like tool_3, load as
    // 0 too, while tool_1's saved 2 comes back.
    node->SetString("tool_5", "many");
    Tools().Load(node.Get());
    EXPECT_EQ(Tools().GetToolAmount("tool_1"), 2);
    EXPECT_EQ(Tools().GetToolAmount("tool_3"), 0);
    EXPECT_EQ(Tools().GetToolAmount("tool_5"), 0);
    // A saved amount outside its row is cut to it: none below 0, and one too large for the
    // count is the most it holds, not nothing.
    node->SetString("tool_1", "-4");
    node->SetString("tool_5", "99999999999");
    Tools().Load(node.Get());
    EXPECT_EQ(Tools().GetToolAmount("tool_1"), 0);
    EXPECT_EQ(Tools().GetToolAmount("tool_5"), 2147483647);
    // Nothing is loaded from a null node, and tool_1 stays at the 0 the load before left it at.
    Tools().Load(nullptr);
    EXPECT_EQ(Tools().GetToolAmount("tool_1"), 0);
}

TEST_F(GameToolManagerTest, TwoHintsApplyOneAfterTheOtherAndBothRun)
{
    // Each use takes one of tool_1's two units and starts its own instance, so the active list
    // holds the name twice and the log has two lines.
    Tools().ApplyTool("tool_1");
    Tools().ApplyTool("tool_1");
    EXPECT_THAT(ActiveTools(), ElementsAre("tool_1", "tool_1"));
    EXPECT_EQ(Tools().GetToolAmount("tool_1"), 0);
    EXPECT_THAT(log.lines, ElementsAre("applied tool_1", "applied tool_1"));
    EXPECT_FALSE(Tools().CanApplyTool("tool_1"));

    // Without hint particles there is nothing to show: both end at their first update.
    Tools().Update(0.1f);
    EXPECT_TRUE(ActiveTools().empty());
}

TEST_F(GameToolManagerTest, ANightToolIsRefusedByDayAndBlockedToolsWait)
{
    // It is day in this scene, so the night-only tool_8 cannot be applied: the call does nothing,
    // its unit stays and no tool becomes active.
    Give("tool_8");
    EXPECT_FALSE(Tools().CanApplyTool("tool_8"));
    Tools().ApplyTool("tool_8");
    EXPECT_EQ(Tools().GetToolAmount("tool_8"), 1);
    EXPECT_TRUE(ActiveTools().empty());

    Give("tool_4");
    // tool_4 is allowed only while the manager has a user interface, and giving the fixture's
    // screen back allows it again.
    Tools().SetUserInterface(nullptr);
    EXPECT_FALSE(Tools().CanApplyTool("tool_4"));
    Tools().SetUserInterface(ui.Get());
    EXPECT_TRUE(Tools().CanApplyTool("tool_4"));
}

TEST_F(GameToolManagerTest, ABombWithNothingLeftToFindKeepsItsUnit)
{
    // With every object found the bomb has nothing to take, so it keeps its unit, starts nothing
    // and sends no signal.
    Give("tool_5");
    collector->FindAll();
    Tools().ApplyTool("tool_5");
    EXPECT_EQ(Tools().GetToolAmount("tool_5"), 1);
    EXPECT_TRUE(ActiveTools().empty());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(GameToolManagerTest, ABombFindsItsCountOfObjectsOneIntervalApart)
{
    Give("tool_5");
    // Timeline: at 0.1 s the first object is found and the bomb cue plays, and at 0.4 s there is
    // still one. By 0.7 s the second is found, more than 0.3 s and at most 0.6 s after the first.
    // With its two objects taken the bomb is no longer active.
    Tools().ApplyTool("tool_5");
    EXPECT_EQ(Tools().GetToolAmount("tool_5"), 0);
    Tools().Update(0.1f);
    EXPECT_EQ(FoundCount(), 1);
    EXPECT_THAT(Cues(false), ElementsAre("bomb"));
    Tools().Update(0.3f);
    EXPECT_EQ(FoundCount(), 1);
    Tools().Update(0.3f);
    EXPECT_EQ(FoundCount(), 2);
    EXPECT_TRUE(ActiveTools().empty());
}

TEST_F(GameToolManagerTest, TheLevelClockRunsSlowOrStopsWhileTheGameTimeRunsOn)
{
    struct Case {
        const char * tool;
        float playTime;
        const char * bar;
        const char * cue;
        bool cueStopped;
    };
    // A second of tool time ends in the middle of the second frame of 0.6 s.
    const Case cases[] = {{"tool_4", 0.3f + (0.6f - 0.4f * 0.5f), "TimeProgressBarSlow", "timelapse", true},
                          {"tool_6", 0.0f + (0.6f - 0.4f), "TimeProgressBarFreeze", "timefreeze_end", false}};
    for (const Case & c : cases) {
        SCOPED_TRACE(c.tool);
        // Play time is reset per case so each starts from 0, while game time is only compared as a
        // difference.
        FindRunningLevelState(scene.State())->playTime = 0.0f;
        const double gameTime = scene.State().GetGameTime();
        Give(c.tool);
        Tools().ApplyTool(c.tool);
        // While a time tool is active, its own progress bar replaces the full one and the tool's
        // row effect emits. After it ends, all three turn back.
        EXPECT_TRUE(IsShown(c.bar));
        EXPECT_FALSE(IsShown("TimeProgressBarFull"));
        EXPECT_TRUE(IsActiveEffectOn(c.tool));
        Tools().Update(0.6f);
        Tools().Update(0.6f);
        EXPECT_NEAR(PlayTime(), c.playTime, 1e-5f);
        EXPECT_NEAR(scene.State().GetGameTime() - gameTime, 1.2, 1e-5);
        EXPECT_TRUE(ActiveTools().empty());
        EXPECT_TRUE(IsShown("TimeProgressBarFull"));
        EXPECT_FALSE(IsShown(c.bar));
        EXPECT_FALSE(IsActiveEffectOn(c.tool));
        // tool_4's timelapse cue is expected among those finishing, tool_6's timefreeze_end among
        // those still playing.
        const std::vector<std::string> cues = Cues(c.cueStopped);
        EXPECT_NE(std::find(cues.begin(), cues.end(), c.cue), cues.end());
    }
}

TEST_F(GameToolManagerTest, TheWandFindsOneObjectForEachObjectThePlayerFinds)
{
    Give("tool_7");
    // tool_7 has no TimeLimit in c_Tools and stays active. Each object the player finds brings one
    // more found by the wand: 1 + 1 = 2, then two more make 4.
    Tools().ApplyTool("tool_7");
    EXPECT_THAT(Cues(false), ElementsAre("magicwand"));
    PlayerFinds();
    EXPECT_EQ(FoundCount(), 2);
    PlayerFinds();
    EXPECT_EQ(FoundCount(), 4);
    EXPECT_THAT(ActiveTools(), ElementsAre("tool_7"));
}

TEST_F(GameToolManagerTest, TheExplorerStopsTheClickPenaltyAndItsCountStartsAnewAfterIt)
{
    for (int click = 0; click < 3; ++click) {
        scene.ClickScenery();
    }
    // The three clicks before the explorer have brought no penalty yet, and applying it turns the
    // penalty off.
    Tools().ApplyTool("tool_3");
    EXPECT_FALSE(collector->IsClickPenaltyOn());
    EXPECT_THAT(Cues(false), ElementsAre("explorer_tool"));
    // Six clicks while the explorer runs bring no penalty.
    for (int click = 0; click < 6; ++click) {
        scene.ClickScenery();
    }
    EXPECT_THAT(log.lines, ElementsAre("applied tool_3"));

    // tool_3's TimeLimit of 10 s is over within this 11 s step. The tool is gone and the penalty
    // is back, and its cue is on its way out while the end cue plays.
    Tools().Update(11.0f);
    EXPECT_TRUE(ActiveTools().empty());
    EXPECT_TRUE(collector->IsClickPenaltyOn());
    EXPECT_THAT(Cues(true), ElementsAre("explorer_tool"));
    EXPECT_THAT(Cues(false), ElementsAre("explorer_tool_end"));
    // The count starts from zero when the explorer ends: four clicks bring nothing and the fifth
    // brings the penalty. Clicks before or during the tool do not add up.
    for (int click = 0; click < 4; ++click) {
        scene.ClickScenery();
    }
    EXPECT_THAT(log.lines, ElementsAre("applied tool_3"));
    scene.ClickScenery();
    EXPECT_THAT(log.lines, ElementsAre("applied tool_3", "penalty"));
}

TEST_F(GameToolManagerTest, AHintShowsTheSpecialObjectFirstThenOthersOneDelayApartUntilItsTimeIsOver)
{
    collector->PickSpecialObject();
    LocObject * special = collector->GetSpecialObject();
    ASSERT_NE(special, nullptr);
    HintingUIScreen * hinting = UseHintingUI();
    Give("tool_2");
    Tools().ApplyTool("tool_2");

    // ShowObjectsCount 3 gives three effects. Their start delays step by 0.2 s from 0, and all
    // three are emitting at once.
    ASSERT_EQ(hinting->hints.size(), 3u);
    EXPECT_EQ(hinting->hinted.front(), special->GetName() + " tool_2");
    std::vector<float> delays;
    for (const auto & hint : hinting->hints) {
        delays.push_back(hint->GetEmitter().GetStartDelay());
        EXPECT_TRUE(hint->GetEmitter().IsEmitting());
    }
    EXPECT_THAT(delays, ElementsAre(0.0f, 0.2f, 0.4f));
    EXPECT_THAT(Cues(false), ElementsAre("hint_action"));

    // tool_2's TimeLimit is 1 s. At 0.5 s the last spark still emits, and at 1.1 s emission has
    // stopped but the tool stays active. After three more frames, by 2.9 s, it has ended.
    Tools().Update(0.5f);
    EXPECT_THAT(ActiveTools(), ElementsAre("tool_2"));
    EXPECT_TRUE(hinting->hints.back()->GetEmitter().IsEmitting());
    Tools().Update(0.6f);
    EXPECT_FALSE(hinting->hints.back()->GetEmitter().IsEmitting());
    // The sparks already out live their second.
    EXPECT_THAT(ActiveTools(), ElementsAre("tool_2"));
    for (int frame = 0; frame < 3; ++frame) {
        Tools().Update(0.6f);
    }
    EXPECT_TRUE(ActiveTools().empty());
}

// A hint shows as many objects as its "ShowObjectsCount" says, none for less than 0.
struct ShownObjects {
    // name labels the test instance, written is put into tool_2's ShowObjectsCount, and used is
    // the number of hint effects expected.
    const char * name;
    const char * written;
    std::size_t used;
};

// Lets gtest print a case by its name rather than by its raw bytes.
std::ostream & operator<<(std::ostream & out, const ShownObjects & written)
{
    return out << written.name;
}

class ShowObjectsCountTest : public GameToolManagerTest, public ::testing::WithParamInterface<ShownObjects> {
protected:
    // The rewritten table must reach the base constructor, where the scene is built from it.
    // GetParam is usable this early in a TEST_P fixture.
    ShowObjectsCountTest() : GameToolManagerTest(ToolsWith(GetParam().written)) {}
    static std::string ToolsWith(const std::string & count)
    {
        std::string tools = c_Tools;
        const std::string given = "<ShowObjectsCount>3</ShowObjectsCount>";
        // Replaces the first ShowObjectsCount element of c_Tools, which is tool_2's, and keeps the
        // rest of the table as it is.
        return tools.replace(tools.find(given), given.size(), "<ShowObjectsCount>" + count + "</ShowObjectsCount>");
    }
};

TEST_P(ShowObjectsCountTest, HintsTheObjectsItSays)
{
    HintingUIScreen * hinting = UseHintingUI();
    Give("tool_2");
    Tools().ApplyTool("tool_2");
    EXPECT_EQ(hinting->hints.size(), GetParam().used);
}

// The lambda names the instances BelowZero, Zero and Two after each case's name field.
INSTANTIATE_TEST_SUITE_P(Written, ShowObjectsCountTest,
                         ::testing::Values(ShownObjects{"BelowZero", "-2", 0}, ShownObjects{"Zero", "0", 0},
                                           ShownObjects{"Two", "2", 2}),
                         [](const ::testing::TestParamInfo<ShownObjects> & info) { return std::string(info.param.name); });

// Drops the collector when the task is finished, as the game screen does between tasks.
class CollectorDropper : public HOCollectorEventSink {
public:
    explicit CollectorDropper(GameToolManager & tools) : m_Tools(tools) {}
    // Runs while the task finishes, which can happen during a tool update or the scene step after
    // it. From then on the manager has no collector.
    void OnTaskFinished(HOCollector &) override { m_Tools.SetCollector(nullptr); }

private:
    GameToolManager & m_Tools;
};

TEST_F(GameToolManagerTest, AToolThatFinishesTheTaskSurvivesTheToolsBeingDroppedMeanwhile)
{
    LocObjectList active;
    collector->GetActiveSearchObjects(active);
    LocObjectList listed;
    // All listed objects but the first active one are marked found, leaving exactly one to find.
    // The reference cast throws std::bad_cast if the collector is not a SearchPoolHOCollector.
    dynamic_cast<SearchPoolHOCollector &>(*collector).GetListObjects(listed);
    for (const auto & object : listed) {
        if (object != active.front()) {
            object->GetGameState().SetFound(true, false, std::string());
        }
    }
    CollectorDropper dropper(Tools());
    collector->AddSink(dropper);
    Give("tool_5");
    Give("tool_7");
    // The wand and the bomb both wait on the last object. The bomb's first update finds it and the
    // screen step lets it vanish. The task then finishes and the dropper clears the manager's
    // collector, after which no tool may be left running.
    Tools().ApplyTool("tool_7");
    Tools().ApplyTool("tool_5");
    Tools().Update(0.1f);
    scene.screen->CalcScene();
    collector->RemoveSink(dropper);
    EXPECT_TRUE(collector->IsFinished());
    EXPECT_EQ(Tools().GetCollector(), nullptr);
    EXPECT_TRUE(ActiveTools().empty());
}

TEST(GameToolsWithoutSoundTest, ToolsRunSilentlyWhenTheGameHasNoSound)
{
    // Built without the cue list, so the context has no sound. The explorer must still take its
    // unit, run and end within its 10 s.
    SearchScene scene(c_Tools, zyn::test::GameUIScreenXml());
    zyn::test::WriteGameUIData(scene.game.data);
    ASSERT_FALSE(scene.setup.context->HasSound());
    zyn::ScreenRefCounterPtr<GameUIScreen> ui(
        new GameUIScreen(scene.State(), *scene.manager, zyn::ProgressInfo::NoProgress()));
    const RefCounterPtr<HOCollector> collector = scene.StartTask();
    GameToolManager & tools = scene.State().GetToolManager();
    tools.SetCollector(collector.Get());
    tools.ApplyTool("tool_3");
    tools.Update(11.0f);
    EXPECT_EQ(tools.GetToolAmount("tool_3"), 0);
    EXPECT_TRUE(tools.GetActiveTools().empty());
    tools.SetCollector(nullptr);
}

// The flashlight lifts the night of a night location at once and keeps it lifted when the
// next task starts; once the tool is gone, the next task brings the night back.
TEST(GameToolFlashlightTest, TheNightStaysLiftedAcrossTheNextTaskWhileTheFlashlightShines)
{
    zyn::test::FixtureGame::Options options;
    // One room in night mode, with tool_8 as the only tool, night-only and without a Cost, bought
    // below for 100 coins.
    options.rooms[0].settings = "<NightMode>1</NightMode>";
    options.projectSettings = "<Tools><tool_8><NightOnly>true</NightOnly></tool_8></Tools>";
    zyn::test::SetScriptLevels(options, {{"room1", "WordListLevel", "", "", "a,b"}});
    zyn::test::FixtureGame game(options);
    zyn::test::PlayScriptLevel(game, "room1", "WordListLevel");
    game.runner->UpdateLocationScreen(zyn::ProgressInfo::NoProgress());
    game.gameScreen->SetLocationScreen(game.runner->GetLocationScreen());
    // The night drawer checked below belongs to the location screen just built and handed to the
    // game screen.
    const LocationNightDrawer & night = game.runner->GetLocationScreen()->GetNightDrawer();
    GameToolManager & tools = game.State().GetToolManager();

    game.StartLevelTask();
    ASSERT_TRUE(night.IsNightOn());
    game.State().ChangeCoins(100);
    ASSERT_TRUE(tools.BuyTool("tool_8"));
    tools.ApplyTool("tool_8");
    ASSERT_EQ(tools.GetActiveTools().size(), 1u);
    EXPECT_FALSE(night.IsNightOn());
    game.StartLevelTask();
    EXPECT_FALSE(night.IsNightOn()) << "a task started while the flashlight shines";

    // Clearing the list GetActiveTools gives removes the flashlight without going through the
    // manager.
    tools.GetActiveTools().clear();
    EXPECT_FALSE(night.IsNightOn()) << "the light outlives the tool until the next task";
    game.StartLevelTask();
    EXPECT_TRUE(night.IsNightOn()) << "a task started without a flashlight";
    // The game screen lets go of the location screen before the fixture game is destroyed.
    game.gameScreen->SetLocationScreen(nullptr);
}

} // namespace
} // namespace TarnelCore
