/*
 * Tests the three star goals of the game state (frenzy, special search and expert time) against a
 * search scene's word list. The fixture's Start builds the scene from optional project XML and
 * starts its task. It can activate every list item, records which scene objects have entries, then
 * starts each star and hands it the collector. TearDown takes the collector back from every star.
 * Pass adds game time and then updates each star by the same step, and FindAfter clicks the next
 * listed object after such a step, so each test plays out frames and finds in order.
 */
#include "engine/runtime/Random.h"
#include "game/flow/GameState.h"
#include "game/search/GameStarExpertTime.h"
#include "game/search/GameStarFrenzy.h"
#include "game/search/GameStarSpecialSearch.h"
#include "game/search/SearchPoolHOCollector.h"

#include "support/LogCapture.h"
#include "support/SearchScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::RefCounterPtr;
using zyn::test::SearchScene;

// The scene's word list running with the three goals of its game state started on it.
class GameStarsTest : public ::testing::Test {
protected:
    // Must run before any accessor below. With activate false no item is activated, which the
    // special search tests use as the case of few active objects.
    void Start(const std::string & projectBody = std::string(), bool activate = true)
    {
        scene.reset(new SearchScene(projectBody));
        collector = scene->StartTask();
        // A reference dynamic_cast throws std::bad_cast, failing the test, if the task's collector
        // is not a search pool.
        auto & pool = dynamic_cast<SearchPoolHOCollector &>(*collector);
        for (int item = 0; activate && item < pool.GetItemCount(); ++item) {
            pool.ActivateItem(nullptr, item, nullptr);
        }
        // Scene indices are visited in ascending order, so FindAfter clicks the listed objects in
        // that order.
        for (int k = 0; k < SearchScene::c_ObjectCount; ++k) {
            if (pool.FindItemIndex(scene->Object(k)) >= 0) {
                listed.push_back(k);
            }
        }
        // Each star is started first and then given the collector; TearDown clears it again so no
        // star keeps the collector after the fixture.
        for (const auto & star : scene->State().GetStars()) {
            star->Start();
            star->SetCollector(collector.Get());
        }
    }
    void TearDown() override
    {
        // scene is still null if Start never ran, and then there are no stars to detach.
        if (scene) {
            for (const auto & star : scene->State().GetStars()) {
                star->SetCollector(nullptr);
            }
        }
    }
    // Indices 0, 1 and 2 follow the order the first test checks; a star of another type throws
    // std::bad_cast.
    GameStarFrenzy & Frenzy() const { return dynamic_cast<GameStarFrenzy &>(*scene->State().GetStars()[0]); }
    GameStarSpecialSearch & Special() const
    {
        return dynamic_cast<GameStarSpecialSearch &>(*scene->State().GetStars()[1]);
    }
    GameStarExpertTime & Expert() const { return dynamic_cast<GameStarExpertTime &>(*scene->State().GetStars()[2]); }
    // The "Hunt" level state holds the counters the stars write or read: currentChain,
    // frenzyFinds, specialFinds and playTime.
    LevelGameState & Level() const { return scene->Forest().GetGameState().GetLevelGameState("Hunt"); }
    // Lets the game time pass, as the frames of the game screen do.
    void Pass(float seconds) const
    {
        // Game time is advanced before any star's Update, so each update runs on the time of the
        // frame it handles.
        scene->State().AddGameTime(seconds);
        for (const auto & star : scene->State().GetStars()) {
            star->Update(seconds);
        }
    }
    // Finds the next listed object, after the gap in game time.
    void FindAfter(float gap)
    {
        Pass(gap);
        // Each call uses up one listed object; a test must not find more objects than listed
        // holds.
        scene->ClickObject(listed[found++]);
    }

    std::unique_ptr<SearchScene> scene;
    RefCounterPtr<HOCollector> collector;
    std::vector<int> listed;
    // Index into listed of the object the next FindAfter clicks.
    std::size_t found = 0;
};

TEST_F(GameStarsTest, TheGameStateKeepsTheThreeGoalsInTheOrderOfTheStars)
{
    Start();
    ASSERT_EQ(scene->State().GetStars().size(), 3u);
    Frenzy();
    Special();
    Expert();
}

TEST_F(GameStarsTest, SixFindsThreeSecondsApartStartAFrenzy)
{
    Start();
    // The first find counts 0; a gap above 3 s starts the chain anew.
    for (float gap : {0.0f, 3.0f, 3.0f, 3.5f}) {
        FindAfter(gap);
    }
    // The 3.5 s gap broke the chain, so the fourth find begins a new one, counted as 0.
    EXPECT_EQ(Frenzy().GetChain(), 0);
    // Gaps of 1, 2 and 3 s all stay within the 3 s time frame, so the chain grows to 3.
    for (float gap : {1.0f, 2.0f, 3.0f}) {
        FindAfter(gap);
    }
    EXPECT_EQ(Frenzy().GetChain(), 3);
    EXPECT_EQ(Level().currentChain, 3);
    // Progress is the chain over the frenzy's 5 objects: 3 / 5 = 0.6.
    EXPECT_FLOAT_EQ(Frenzy().GetProgress(), 3.0f / 5.0f);
    Pass(1.5f);
    // With 1.5 of the 3 s time frame gone since the last find, progress is scaled by the half
    // left: 0.6 × 0.5 = 0.3.
    EXPECT_FLOAT_EQ(Frenzy().GetProgress(), 3.0f / 5.0f * 0.5f);
    FindAfter(0.0f);
    // The find 1.5 s after the last makes the chain 4; this one, 3 s later, makes it 5 and starts
    // the frenzy.
    FindAfter(3.0f);
    EXPECT_TRUE(Frenzy().IsAchieved());
    EXPECT_TRUE(Frenzy().IsFrenzyRunning());
    EXPECT_FLOAT_EQ(Frenzy().GetProgress(), 1.0f);
    EXPECT_EQ(Level().frenzyFinds, 0);
    // Every find while the frenzy's 5 s run counts.
    FindAfter(2.0f);
    FindAfter(2.0f);
    EXPECT_EQ(Level().frenzyFinds, 2);
    // Two gaps of 2 s plus this second make the frenzy's 5 s; it stops running, but the star stays
    // achieved.
    Pass(1.0f);
    EXPECT_FALSE(Frenzy().IsFrenzyRunning());
    EXPECT_TRUE(Frenzy().IsAchieved());
    // A find after the frenzy is not added to frenzyFinds, and the chain reads 0 again.
    FindAfter(0.5f);
    EXPECT_EQ(Level().frenzyFinds, 2);
    EXPECT_EQ(Frenzy().GetChain(), 0);
}

TEST_F(GameStarsTest, AChainWhoseNextFindIsOverdueEndsInTheUpdate)
{
    Start();
    FindAfter(0.0f);
    FindAfter(1.0f);
    EXPECT_EQ(Frenzy().GetChain(), 1);
    // 3.5 s without a find exceeds the 3 s time frame, so Update alone resets the chain and its
    // progress.
    Pass(3.5f);
    EXPECT_EQ(Frenzy().GetChain(), 0);
    EXPECT_FLOAT_EQ(Frenzy().GetProgress(), 0.0f);
}

TEST_F(GameStarsTest, FewActiveObjectsStartTheSpecialSearchInTheFirstFrame)
{
    Start(std::string(), false);
    // With no item activated, the first 0.5 s frame already picks a special object.
    Pass(0.5f);
    ASSERT_NE(collector->GetSpecialObject(), nullptr);
    // Half a second of the 10 s search time is gone: 9.5 / 10 = 0.95.
    EXPECT_FLOAT_EQ(Special().GetProgress(), 0.95f);
    // Object names hold a one-character prefix before the scene index, so substr(1) gives the
    // index to click.
    scene->ClickObject(std::stoi(collector->GetSpecialObject()->GetName().substr(1)));
    EXPECT_TRUE(Special().IsAchieved());
    EXPECT_EQ(Level().specialFinds, 1);
}

TEST_F(GameStarsTest, ASpecialObjectNotFoundInTimeIsDroppedAndNotReplaced)
{
    Start(std::string(), false);
    Pass(0.5f);
    ASSERT_NE(collector->GetSpecialObject(), nullptr);
    // The first frame picked the object; 19 more frames of 0.5 s make 10 s in all, the search
    // time, and it is dropped.
    for (int frame = 0; frame < 19; ++frame) {
        Pass(0.5f);
    }
    EXPECT_EQ(collector->GetSpecialObject(), nullptr);
    // A further frame picks no replacement.
    Pass(0.5f);
    EXPECT_EQ(collector->GetSpecialObject(), nullptr);
    EXPECT_FALSE(Special().IsAchieved());
    EXPECT_FLOAT_EQ(Special().GetProgress(), 0.0f);
}

TEST_F(GameStarsTest, ManyActiveObjectsWaitForTheCountdown)
{
    Start();
    // Seeded: the countdown is 50 s times a draw.
    const float countdown = Special().GetCountdown();
    ASSERT_GT(countdown, 1.0f);
    ASSERT_LT(countdown, 50.0f);
    // The countdown is above 1 s, so this step is positive. Half a second before it ends nothing
    // is picked; one second later, past it, an object is.
    Pass(countdown - 0.5f);
    EXPECT_EQ(collector->GetSpecialObject(), nullptr);
    Pass(1.0f);
    EXPECT_NE(collector->GetSpecialObject(), nullptr);
}

TEST_F(GameStarsTest, TheExpertStarNeedsPlayTimeBelowTheExpertTime)
{
    Start("<GameParameters><LevelExpirationTime><forest>40</forest></LevelExpirationTime></GameParameters>");
    EXPECT_FLOAT_EQ(Expert().GetExpertTime(), 40.0f);
    // Progress is the share of expert time still left: (40 − 10) / 40 = 0.75.
    Level().playTime = 10.0f;
    EXPECT_FLOAT_EQ(Expert().GetProgress(), 0.75f);
    EXPECT_TRUE(Expert().IsAchieved());
    // A play time equal to the expert time already fails the star and gives progress 0.
    Level().playTime = 40.0f;
    EXPECT_FALSE(Expert().IsAchieved());
    EXPECT_FLOAT_EQ(Expert().GetProgress(), 0.0f);
}

TEST_F(GameStarsTest, ALevelScriptOverrideZeroesTheTimedProgress)
{
    Start(std::string(), false);
    Pass(0.5f);
    // The first frame has picked a special object, so its progress is above 0 before the override.
    ASSERT_GT(Special().GetProgress(), 0.0f);
    scene->State().SetLevelScriptOverride(scene->State().FindLevelScript("forest", "Hunt"));
    EXPECT_FLOAT_EQ(Expert().GetProgress(), 0.0f);
    EXPECT_FALSE(Expert().IsAchieved());
    EXPECT_FLOAT_EQ(Special().GetProgress(), 0.0f);
    // The special search stands still meanwhile: its time would be long over.
    Pass(20.0f);
    // 20 s is twice the 10 s search time, yet the object is still set.
    EXPECT_NE(collector->GetSpecialObject(), nullptr);
}

TEST_F(GameStarsTest, DivisorsNotAboveZeroTakeTheirDefaultsNamedOnceWithTheirLine)
{
    zyn::test::LogCapture capture;
    Start("<GameParameters><SpecialSearchTime>0</SpecialSearchTime><Frenzy><Objects>-2</Objects>"
          "<TimeFrame>0</TimeFrame><Duration>-1</Duration></Frenzy>"
          "<LevelExpirationTime><forest>0</forest></LevelExpirationTime></GameParameters>");
    // Both invalid values fall back: the search time to 10 s and the forest's expiration time to
    // 60 s.
    EXPECT_FLOAT_EQ(Special().GetSpecialSearchTime(), 10.0f);
    EXPECT_FLOAT_EQ(Expert().GetExpertTime(), 60.0f);
    const std::vector<std::string> warnings = capture.Texts(zyn::e_LogRecord::Warning);
    // One line for each, with its file and line, saying the default that is used: the
    // readers say no second thing.
    const struct {
        const char * key;
        const char * said;
    } cases[] = {
        {"SpecialSearchTime", "holds '0', which is not a number above 0, at most 86400; 10 is used"},
        {"Objects", "holds '-2', which is not a whole number from 1 to 1000; 5 is used"},
        {"TimeFrame", "holds '0', which is not a number above 0, at most 60; 3 is used"},
        {"Duration", "holds '-1', which is not a number above 0, at most 60; 5 is used"},
        {"forest", "holds '0', which is not a whole number from 1 to 86400; 60 is used"},
    };
    // Each key must appear in exactly one warning that says " is used". On failure the last
    // matching line is printed.
    for (const auto & c : cases) {
        SCOPED_TRACE(c.key);
        std::vector<std::string> naming;
        std::copy_if(warnings.begin(), warnings.end(), std::back_inserter(naming),
                     [&c](const std::string & line) {
                         return line.find(c.key) != std::string::npos && line.find(" is used") != std::string::npos;
                     });
        ASSERT_EQ(naming.size(), 1u) << (naming.empty() ? std::string() : naming.back());
        // rfind at position 0 checks that the line begins with the file and line prefix.
        EXPECT_EQ(naming[0].rfind("xml/project.xml, line ", 0), 0u) << naming[0];
        EXPECT_NE(naming[0].find(std::string(c.key) + " " + c.said + " for 0 or less, a larger one as written."),
                  std::string::npos)
            << naming[0];
    }
    // Six quick finds still make a frenzy of 5 objects.
    for (int find = 0; find < 6; ++find) {
        // Gaps of 1 s stay within the default 3 s frame. The first find counts 0, so the sixth
        // brings the chain to the default 5 objects.
        FindAfter(1.0f);
    }
    EXPECT_TRUE(Frenzy().IsAchieved());
    EXPECT_FLOAT_EQ(Frenzy().GetProgress(), 1.0f);
}

} // namespace
} // namespace TarnelCore
