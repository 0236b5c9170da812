/*
 * Tests the hidden-object collectors: the search-pool word list, the word-task collector, and the
 * factory that makes neither for an unknown task type. CollectorLog turns each sink event into a
 * text line so that tests can compare event sequences exactly. EffectMaker counts the effects it
 * is asked for, and StrangeTask reports a type no collector takes. The fixture's Start builds a
 * fresh scene from project XML, activates every item, and only then attaches the log and clears
 * it, so activation events never appear in the lines. The tests drive the collector through wrong
 * scenery clicks at given times, object clicks and direct calls, then check events, counts, scores
 * and the special object.
 */
#include "game/search/HOCollector.h"

#include "engine/runtime/Random.h"
#include "game/flow/GameState.h"
#include "game/locations/LocSearchGameState.h"
#include "game/search/HOBinding.h"
#include "game/search/SearchPoolHOCollector.h"
#include "game/search/WordTaskHOCollector.h"

#include "support/SearchScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using ::testing::ElementsAre;
using zyn::RefCounterPtr;
using zyn::test::SearchScene;

class CollectorLog : public HOCollectorEventSink {
public:
    // Each event becomes a line such as "activated 3" or "collected 0", with the item index; the
    // collector reference is ignored.
    void OnSearchItemActivated(HOCollector &, int item) override { lines.push_back("activated " + std::to_string(item)); }
    void OnSearchObjectCollected(HOCollector &, int item) override { lines.push_back("collected " + std::to_string(item)); }
    void OnTaskFinished(HOCollector &) override { lines.push_back("finished"); }
    void OnClickPenalty(HOCollector &) override { lines.push_back("penalty"); }

    // Counts lines equal to the whole text, so "collected 1" does not match "collected 10".
    int Count(const std::string & line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }

    std::vector<std::string> lines;
};

// Makes an effect of its own for every binding it is asked for.
class EffectMaker : public HOBinding {
public:
    // The binding is ignored; each call replaces the effect with a new counter and counts the
    // call.
    void MakeEffect(RefCounterPtr<zyn::RefCounter> & effect, PositionBinding * /*binding*/) override
    {
        effect = new zyn::RefCounter;
        ++made;
    }

    int made = 0;
};

// A task of a type that no collector follows.
class StrangeTask : public HOTask {
public:
    // Type 9 is used by OnlyKnownTaskTypesGetACollector to reach the factory's unknown-type path.
    int GetTaskType() const override { return 9; }
    void Save(zyn::XmlNode &, zyn::XmlNode &) const override {}
    void Load(const zyn::XmlNode &, const zyn::XmlNode &) override {}
};

// A running word list on the scene, its items all activated and its events logged.
class CollectorTest : public ::testing::Test {
protected:
    void Start(const std::string & projectBody = std::string())
    {
        // Start can run several times in one test, as the case table does; the log is taken off
        // the old collector before it is dropped.
        TearDown();
        collector = nullptr;
        // The collector is released before its scene. Resetting first destroys the old scene
        // before the new one is built, which reset(new ...) alone would do the other way round.
        scene.reset();
        scene.reset(new SearchScene(projectBody));
        collector = scene->StartTask();
        pool = dynamic_cast<SearchPoolHOCollector *>(collector.Get());
        ASSERT_NE(pool, nullptr);
        for (int item = 0; item < pool->GetItemCount(); ++item) {
            pool->ActivateItem(nullptr, item, nullptr);
        }
        // The sink is added after activation. The lines are cleared because the log outlives each
        // Start.
        collector->AddSink(log);
        log.lines.clear();
    }
    void TearDown() override
    {
        // collector is null if no test step ever set it.
        if (collector) {
            collector->RemoveSink(log);
        }
    }
    // Wrong clicks at the times given, in seconds from the start.
    void WrongClicksAt(const std::vector<float> & times) const
    {
        for (float time : times) {
            // StepTo takes an absolute time in seconds from the start, and the click on scenery is
            // a wrong click.
            scene->StepTo(time);
            scene->ClickScenery();
        }
    }
    // -1 for an object that has no entry on the list.
    int ItemOf(int object) const { return pool->FindItemIndex(scene->Object(object)); }
    // The objects whose entries are on the list, each once.
    std::vector<int> ListedObjects() const
    {
        // Scene indices are kept in ascending order.
        std::vector<int> listed;
        for (int k = 0; k < SearchScene::c_ObjectCount; ++k) {
            if (ItemOf(k) >= 0) {
                listed.push_back(k);
            }
        }
        return listed;
    }

    std::unique_ptr<SearchScene> scene;
    RefCounterPtr<HOCollector> collector;
    SearchPoolHOCollector * pool = nullptr;
    CollectorLog log;
};

TEST_F(CollectorTest, TheClickPenaltyCountsWrongClicksWithinItsTimeFrame)
{
    const std::string window = "<GameParameters><ClickPenalty><TimeFrame>3</TimeFrame></ClickPenalty></GameParameters>";
    // By default any pace counts, and five wrong clicks make one penalty (ten make two). With a 3
    // s frame, a click exactly 3 s old still counts, but one 4.5 s old does not. With a negative
    // count, each of two clicks draws a penalty.
    const struct {
        const char * name;
        std::string project;
        std::vector<float> times;
        int penalties;
    } cases[] = {
        {"any pace by default", "", {0.0f, 10.0f, 20.0f, 100.0f, 1000.0f}, 1},
        {"five within the frame", window, {0.0f, 0.5f, 1.0f, 1.5f, 2.0f}, 1},
        {"the oldest expired", window, {0.0f, 1.0f, 2.0f, 4.0f, 4.5f}, 0},
        {"exactly the frame keeps the oldest", window, {0.0f, 1.0f, 2.0f, 2.5f, 3.0f}, 1},
        {"ten by default", "", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 2},
        {"a negative count", "<GameParameters><ClickPenalty><WrongClicksCount>-3</WrongClicksCount></ClickPenalty>"
                             "</GameParameters>",
         {0.0f, 1.0f}, 2},
    };
    for (const auto & item : cases) {
        SCOPED_TRACE(item.name);
        Start(item.project);
        WrongClicksAt(item.times);
        // The count covers only this case's run, since Start cleared the log.
        EXPECT_EQ(log.Count("penalty"), item.penalties);
    }
}

TEST_F(CollectorTest, CollectingResetsTheWrongClicksAndAFinishedTaskCountsNone)
{
    Start();
    // Four wrong clicks, one short of the default five.
    WrongClicksAt({0, 1, 2, 3});
    // An object of no entry vanishing keeps the count.
    scene->Object(16).GetGameState().SetFound(true, false, std::string());
    const std::vector<int> listed = ListedObjects();
    // Collecting an entry's object resets the wrong-click count; its "collected" line is the only
    // event so far.
    scene->ClickObject(listed[0]);
    EXPECT_THAT(log.lines, ElementsAre("collected " + std::to_string(ItemOf(listed[0]))));
    WrongClicksAt({4, 5, 6, 7});
    EXPECT_EQ(log.Count("penalty"), 0);
    // The fifth wrong click since the reset draws the penalty.
    WrongClicksAt({8});
    EXPECT_EQ(log.Count("penalty"), 1);

    // While the explorer tool runs nothing counts; afterwards the count starts from zero.
    WrongClicksAt({9, 10});
    // Clicks 9 and 10 count two. If the count were not restarted, those two plus clicks 16 to 19
    // would make six and a second penalty.
    collector->SetClickPenaltyOn(false);
    WrongClicksAt({11, 12, 13, 14, 15});
    collector->SetClickPenaltyOn(true);
    WrongClicksAt({16, 17, 18, 19});
    EXPECT_EQ(log.Count("penalty"), 1);

    // Once the task is finished, even six wrong clicks draw nothing.
    collector->FindAll();
    EXPECT_TRUE(collector->IsFinished());
    WrongClicksAt({20, 21, 22, 23, 24, 25});
    EXPECT_EQ(log.Count("penalty"), 1);
}

TEST_F(CollectorTest, AnEntryOfThreeObjectsIsDoneWhenTheThirdHasVanished)
{
    Start();
    // Objects 0, 1 and 2 share the "cup" entry.
    const int cup = ItemOf(0);
    ASSERT_GE(cup, 0);
    EXPECT_EQ(pool->GetRemainingCount(SearchId::FromTextId("cup")), 3);
    EXPECT_EQ(pool->GetItemCount(), 12);
    // 12 entries, one of them covering three objects, match 12 + 2 = 14 objects.
    EXPECT_EQ(pool->GetListObjectCount(), 14);
    EXPECT_EQ(pool->GetTotalObjectCount(), 14);
    for (int object : {0, 1}) {
        scene->ClickObject(object);
        EXPECT_FALSE(pool->IsItemDone(cup));
    }
    scene->ClickObject(2);
    EXPECT_TRUE(pool->IsItemDone(cup));
    const std::string collected = "collected " + std::to_string(cup);
    EXPECT_THAT(log.lines, ElementsAre(collected, collected, collected));
    // 14 − 3 = 11 objects remain once the cups are collected.
    EXPECT_EQ(pool->GetRemainingObjectCount(), 11);
    // Object 17 has no entry on the list.
    EXPECT_EQ(pool->FindItemIndex(scene->Object(17)), -1);
}

TEST_F(CollectorTest, AnItemsPictureIsTheFirstThatExists)
{
    Start();
    // Only cup2 exists in the data, so the cup entry skips cup1 and takes cup2.
    scene->game.data.Write("pictures/cup2.png", "picture");
    scene->Object(0).SetThumbnailName("pictures/cup1.png");
    scene->Object(1).SetThumbnailName("pictures/cup2.png");
    EXPECT_EQ(pool->GetItemPicture(ItemOf(0)), "pictures/cup2.png");
    // Without a picture set, one is named after the location and the design; none exists.
    EXPECT_EQ(pool->GetItemPicture(ItemOf(ListedObjects().back())), "");
    // An index past the items gives an empty name.
    EXPECT_EQ(pool->GetItemPicture(99), "");
}

TEST_F(CollectorTest, FinishingRecordsTheResultsOnceAndPaysTheScore)
{
    Start();
    zyn::test::GameStateLog coins;
    scene->State().AddSink(coins);
    const std::vector<int> listed = ListedObjects();
    for (int object : listed) {
        scene->ClickObject(object);
    }
    scene->State().RemoveSink(coins);
    EXPECT_EQ(log.Count("finished"), 1);
    EXPECT_EQ(log.lines.back(), "finished");
    const LevelGameState & level = scene->Forest().GetGameState().GetLevelGameState("Hunt");
    EXPECT_TRUE(level.solved);
    EXPECT_EQ(level.timeLimit, 60);
    EXPECT_EQ(level.timeLeft, 60);
    // 60 s left, 14 objects and the expert star, which a play time of 0 reaches.
    EXPECT_THAT(level.starReached, ElementsAre(false, false, true));
    EXPECT_EQ(level.numberOfStars, 1);
    // Time 60 × 5 = 300, objects 14 × 10 = 140 and one star × 50 give 490, which is also the coins
    // paid.
    EXPECT_EQ(level.bestScore, 300 + 140 + 50);
    EXPECT_THAT(coins.lines, ElementsAre("Coins 490"));
    EXPECT_FALSE(scene->Forest().GetGameState().IsSearchInProgress());
}

TEST_F(CollectorTest, TheScoreOfTwelveObjectsAndTwoStarsIsPaidAsCoins)
{
    scene.reset(new SearchScene);
    // Two of the three cups hidden: the list matches 12 objects.
    scene->Object(1).GetGameState().SetHidden(true);
    scene->Object(2).GetGameState().SetHidden(true);
    collector = scene->StartTask();
    pool = dynamic_cast<SearchPoolHOCollector *>(collector.Get());
    ASSERT_EQ(pool->GetListObjectCount(), 12);
    LevelGameState & level = scene->Forest().GetGameState().GetLevelGameState("Hunt");
    level.timeLeft = 30;
    level.starReached = {true, true, false};
    zyn::test::GameStateLog coins;
    scene->State().AddSink(coins);
    pool->ApplyScoreFormula();
    // Time 30 × 5 = 150, objects 12 × 10 = 120, two stars × 50 = 100: 370 in all.
    EXPECT_EQ(level.timeScore, 150);
    EXPECT_EQ(level.objectScore, 120);
    EXPECT_EQ(level.starScore, 100);
    EXPECT_EQ(level.achievementScore, 0);
    EXPECT_EQ(level.bestScore, 370);
    // A second, lower finish keeps the best score and still pays.
    level.timeLeft = 0;
    pool->ApplyScoreFormula();
    scene->State().RemoveSink(coins);
    EXPECT_EQ(level.bestScore, 370);
    // With no time left the second finish scores 0 + 120 + 100 = 220. That is below 370 and does
    // not replace the best score, but it is still paid.
    EXPECT_THAT(coins.lines, ElementsAre("Coins 370", "Coins 220"));
}

TEST_F(CollectorTest, TheSpecialObjectIsUniqueAndOffTheList)
{
    Start();
    // Unique text ids off the list: the two never listed and the two "t" entries not drawn.
    std::set<std::string> unique;
    // The scene has 18 objects, and those without an entry are the candidates.
    for (int k = 0; k < 18; ++k) {
        if (ItemOf(k) < 0) {
            unique.insert(scene->Object(k).GetName());
        }
    }
    ASSERT_EQ(unique.size(), 4u);
    std::set<std::string> picked;
    // Forty seeded picks are enough here to reach each of the four candidates.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        zyn::Random::Seed(seed);
        collector->PickSpecialObject();
        ASSERT_NE(collector->GetSpecialObject(), nullptr);
        picked.insert(collector->GetSpecialObject()->GetName());
    }
    // Never a twin nor a listed object.
    EXPECT_EQ(picked, unique);
    auto & special = static_cast<LocSearchGameState &>(collector->GetSpecialObject()->GetGameState());
    EXPECT_TRUE(special.IsActive());
    EXPECT_TRUE(special.IsSpecial());
    LocObjectList hint;
    // While a special object is set, each hint pick appends it again.
    collector->PickActiveSearchObject(hint);
    collector->PickActiveSearchObject(hint);
    EXPECT_EQ(hint.size(), 2u);
    EXPECT_EQ(hint[0].Get(), collector->GetSpecialObject());
    EXPECT_EQ(hint[1].Get(), collector->GetSpecialObject());

    // Clearing resets both the active and the special flag.
    collector->ClearSpecialObject();
    EXPECT_FALSE(special.IsActive());
    EXPECT_FALSE(special.IsSpecial());
    EXPECT_EQ(collector->GetSpecialObject(), nullptr);
    // None once the unique ones are found.
    for (const std::string & name : unique) {
        scene->Object(std::stoi(name.substr(1))).GetGameState().SetFound(true, false, std::string());
    }
    // With every candidate found, no special object is picked.
    collector->PickSpecialObject();
    EXPECT_EQ(collector->GetSpecialObject(), nullptr);
}

TEST_F(CollectorTest, WithoutActiveObjectsNoHintTargetIsPicked)
{
    scene.reset(new SearchScene);
    collector = scene->StartTask();
    LocObjectList hint;
    // With no active object, the hint list stays empty.
    collector->PickActiveSearchObject(hint);
    EXPECT_TRUE(hint.empty());
    EffectMaker maker;
    // Activation asks the binding for exactly one effect and puts it on the object.
    collector->ActivateObject(scene->Object(5), &maker, nullptr);
    EXPECT_EQ(maker.made, 1);
    EXPECT_NE(scene->Object(5).GetActiveEffect(), nullptr);
    collector->PickActiveSearchObject(hint);
    ASSERT_EQ(hint.size(), 1u);
    EXPECT_EQ(hint[0].Get(), &scene->Object(5));
}

TEST_F(CollectorTest, AWordTaskCountsHiddenObjectsAndTellsItsEndAgain)
{
    scene.reset(new SearchScene);
    // Word-task collector from "Words": object 1 belongs to item 0, object 4 to item 1, and object
    // 5 to no item.
    collector = scene->StartTask(1, "Words");
    auto * words = dynamic_cast<WordTaskHOCollector *>(collector.Get());
    ASSERT_NE(words, nullptr);
    collector->AddSink(log);
    EXPECT_EQ(words->GetItemCount(), 2);
    EXPECT_EQ(words->FindItemIndex(scene->Object(1)), 0);
    EXPECT_EQ(words->FindItemIndex(scene->Object(4)), 1);
    EXPECT_EQ(words->FindItemIndex(scene->Object(5)), -1);
    // A hidden object of the block still has to be found.
    scene->Object(3).GetGameState().SetHidden(true);
    for (int object : {0, 1, 2, 4}) {
        scene->Object(object).GetGameState().SetFound(true, false, std::string());
    }
    // Found objects vanish through their effects in the screen's next step.
    scene->screen->CalcScene();
    // Item 0 waits for the hidden object 3, while item 1 is done after object 4.
    EXPECT_FALSE(words->IsItemDone(0));
    EXPECT_TRUE(words->IsItemDone(1));
    EXPECT_TRUE(words->IsItemDone(7));
    scene->Object(3).GetGameState().SetFound(true, false, std::string());
    scene->screen->CalcScene();
    EXPECT_TRUE(collector->IsFinished());
    // Objects 0, 1 and 2 are collected for item 0 and object 4 for item 1; object 3 then completes
    // item 0 and the task.
    EXPECT_THAT(log.lines, ElementsAre("collected 0", "collected 0", "collected 0", "collected 1", "collected 0",
                                       "finished"));
    // Still finished: every later collected object tells it again; no score is paid.
    scene->Object(5).GetGameState().SetFound(true, false, std::string());
    scene->Object(0).GetGameState().SetFound(true, false, std::string());
    scene->screen->CalcScene();
    // Objects 5 and 0 each send "finished" once more. The level is not marked solved, so no score
    // is paid.
    EXPECT_EQ(log.Count("finished"), 2);
    EXPECT_FALSE(scene->Forest().GetGameState().GetLevelGameState("Hunt").solved);
}

TEST_F(CollectorTest, OnlyKnownTaskTypesGetACollector)
{
    scene.reset(new SearchScene);
    RefCounterPtr<StrangeTask> strange = new StrangeTask;
    collector = scene->StartTask();
    // StartTask set collector just before; Create leaves it empty for a task of type 9.
    HOCollector::Create(*strange, scene->State(), scene->Forest(), collector);
    EXPECT_FALSE(collector);
}

} // namespace
} // namespace TarnelCore
