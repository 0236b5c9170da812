#include "game/ui/LevelSolvedPopup.h"

#include "engine/graphics/fonts/Text.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/sound/GameSound.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"
#include "game/locations/Location.h"
#include "game/ui/ArgbColor.h"

#include "support/GameStateFixture.h"
#include "support/InGamePopupData.h"
#include "support/ScreenSetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::RefCounterPtr;

constexpr float c_Frame = 1.0f / 60;

struct Result {
    std::int32_t star, objects, time, achievements;
    std::int32_t timeLeft = 30;
    std::int32_t timeLimit = 60;
    std::array<bool, 3> stars{};
};

// The level solved popup of the in-game data over the catalogue's game state, on the level of
// "glade", with a sound catalogue of the popup's cues.
class LevelSolvedPopupTest : public ::testing::Test, public zyn::test::GameStateFixture {
protected:
    explicit LevelSolvedPopupTest(const std::string & properties = std::string())
    {
        zyn::test::WriteInGamePopupData(data, std::string(), properties);
        zyn::test::WriteSoundCatalogue(data, {"points_display", "points_count", "points_final"});
        setup.reset(new zyn::test::ScreenSetup);
        Build().SetCurrentLocation("glade");
        popup = new LevelSolvedPopup(*setup->context, *state,
                                     zyn::TScreenSettings(zyn::XmlPath("project/Popups/LevelSolved"), zyn::e_TScreenType::Popup, nullptr),
                                     zyn::ProgressInfo::NoProgress());
        recorder.reset(new zyn::test::CueRecorder(setup->context->GetSound().CadiEngine()));
    }

    // Shows the result in a new loop of the popup.
    void Show(const Result & result)
    {
        LevelGameState & level = state->GetCurrentLocation().GetGameState().GetCurrentLevelGameState();
        level.starScore = result.star;
        level.objectScore = result.objects;
        level.timeScore = result.time;
        level.achievementScore = result.achievements;
        level.timeLeft = result.timeLeft;
        level.timeLimit = result.timeLimit;
        level.starReached = result.stars;
        if (popup->IsScreenLoopRunning()) {
            popup->QuitScreenLoop();
        }
        popup->InitScreenLoop(false);
        popup->SetActive(true);
        recorder->Poll();
    }
    void Frame()
    {
        setup->AdvanceClocks(c_Frame);
        popup->CalcScene();
        recorder->Poll();
    }
    // The points counted in each frame until the last bonus point; the final score shows in
    // the frame after.
    std::vector<std::int32_t> CountAll()
    {
        std::vector<std::int32_t> steps;
        while (popup->GetBonusToCount() >= 0 && steps.size() < 10000) {
            const std::int32_t before = popup->GetDisplayedScore();
            Frame();
            steps.push_back(popup->GetDisplayedScore() - before);
        }
        return steps;
    }
    template <class T>
    RefCounterPtr<T> Object(const std::string & name) const
    {
        RefCounterPtr<T> object;
        popup->GetObjects().GetTypedObject(name, object);
        return object;
    }
    std::string TextOf(const std::string & name) const { return Object<zyn::TText>(name)->GetText().GetText(); }
    zyn::Color ColorOf(const std::string & name) const { return Object<zyn::TText>(name)->GetText().GetColor(); }
    bool Shown(const std::string & name) const { return Object<zyn::TObject>(name)->IsEnabled(); }
    int BarWidth() const { return Object<zyn::TImage>("TimeProgressBarFull")->GetSprite()->GetClipRect().right; }

    std::unique_ptr<zyn::test::ScreenSetup> setup;
    RefCounterPtr<LevelSolvedPopup> popup;
    std::unique_ptr<zyn::test::CueRecorder> recorder;
};

// At 60 frames a second the whole total takes the count-down time of 3 seconds, whatever its
// share per bonus; a total below the frames of that time counts a point a frame.
TEST_F(LevelSolvedPopupTest, TheTotalIsCountedInTheCountDownTime)
{
    struct Case {
        Result result;
        std::size_t frames;
    };
    for (const Case & c : {Case{{100, 120, 80, 0}, 180}, Case{{0, 299, 0, 1}, 180}, Case{{20, 0, 30, 0}, 50}}) {
        const std::int32_t total = c.result.star + c.result.objects + c.result.time + c.result.achievements;
        SCOPED_TRACE(total);
        Show(c.result);
        const std::vector<std::int32_t> steps = CountAll();
        EXPECT_NEAR(static_cast<double>(steps.size()), static_cast<double>(c.frames), 1.0);
        EXPECT_EQ(popup->GetDisplayedScore(), total);
        EXPECT_EQ(TextOf("FinalScoreValue"), std::to_string(total));
        if (total < 180) {
            EXPECT_TRUE(std::all_of(steps.begin(), steps.end(), [](std::int32_t step) { return step == 1; }));
        }
    }
}

// Thousands are separated, each phase names its bonus, and the label goes when counting ends.
TEST_F(LevelSolvedPopupTest, PhasesNameTheirBonusAndTheFinalScoreShowsAtTheEnd)
{
    Show({0, 0, 1500, 1500});
    EXPECT_EQ(popup->GetPhase(), 2);
    EXPECT_EQ(TextOf("Bonus"), "Time");
    EXPECT_FALSE(Shown("FinalScore"));
    Frame();
    // 3000 points in 180 frames: 16 and two thirds a frame.
    EXPECT_EQ(TextOf("BonusValue"), "1,484");
    while (popup->GetPhase() == 2) {
        Frame();
    }
    EXPECT_EQ(TextOf("Bonus"), "Awards");
    CountAll();
    EXPECT_EQ(TextOf("FinalScoreValue"), "3,000");
    EXPECT_FALSE(Shown("FinalScore"));
    Frame();
    EXPECT_TRUE(Shown("FinalScore"));
    EXPECT_FALSE(Shown("Bonus"));
    EXPECT_FALSE(Shown("BonusValue"));
}

// All bonuses 0: the final score at once and its cue once; showing again counts from 0 again.
TEST_F(LevelSolvedPopupTest, NothingToCountShowsTheFinalScoreAtOnce)
{
    Show({0, 0, 0, 0});
    Frame();
    EXPECT_TRUE(Shown("FinalScore"));
    EXPECT_EQ(TextOf("FinalScoreValue"), "0");
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    EXPECT_EQ(recorder->heard, (std::vector<std::string>{"points_display", "points_final"}));

    Show({5, 0, 0, 0});
    EXPECT_EQ(popup->GetDisplayedScore(), 0);
    EXPECT_FALSE(Shown("FinalScore"));
    CountAll();
    Frame();
    EXPECT_EQ(popup->GetDisplayedScore(), 5);
    const auto & heard = recorder->heard;
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "points_final"), 2);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "points_count"), 1);
}

// Half the time left lights half the bar of 200 pixels, which stands still through the star and
// objects bonuses and runs down to empty with the time bonus.
TEST_F(LevelSolvedPopupTest, TheTimeBarRunsDownOnlyWithTheTimeBonus)
{
    Show({60, 60, 60, 0});
    std::vector<int> widths[3];
    while (popup->GetBonusToCount() >= 0) {
        const int phase = popup->GetPhase();
        Frame();
        widths[phase].push_back(BarWidth());
    }
    for (int phase : {0, 1}) {
        EXPECT_TRUE(std::all_of(widths[phase].begin(), widths[phase].end(), [](int w) { return w == 100; })) << phase;
    }
    EXPECT_TRUE(std::is_sorted(widths[2].rbegin(), widths[2].rend()));
    EXPECT_LT(widths[2].front(), 100);
    EXPECT_EQ(widths[2].back(), 0);
}

// Stars take their "Won" or "NotWon" text with the won colour (star 1's own, yellow) or the
// not-won colour (opaque blue); a star without such texts keeps its own. The word list shows
// the won star's word-list picture, the picture list its picture. Shown again, the suffix
// comes from the object's own id, never doubled.
TEST_F(LevelSolvedPopupTest, StarsShowWhetherTheyWereWon)
{
    const std::string thirdText = TextOf("Star3");
    const zyn::Color thirdColour = ColorOf("Star3");
    state->SetCurrentTaskType(0);
    Show({0, 0, 0, 0, 30, 60, {true, false, false}});
    EXPECT_EQ(TextOf("Star1"), "Star one");
    EXPECT_EQ(ColorOf("Star1"), zyn::Color::Yellow());
    EXPECT_EQ(TextOf("Star2"), "No star two");
    EXPECT_EQ(ColorOf("Star2"), zyn::Color::Blue());
    EXPECT_EQ(TextOf("Star3"), thirdText);
    EXPECT_EQ(ColorOf("Star3"), thirdColour);
    EXPECT_TRUE(Shown("StarWordList1"));
    EXPECT_FALSE(Shown("StarPicture1"));

    state->SetCurrentTaskType(2);
    Show({0, 0, 0, 0, 30, 60, {false, true, false}});
    EXPECT_EQ(TextOf("Star1"), "No star one");
    EXPECT_EQ(ColorOf("Star1"), zyn::Color::Blue());
    EXPECT_EQ(TextOf("Star2"), "Star two");
    EXPECT_FALSE(Shown("StarWordList1"));
    EXPECT_FALSE(Shown("StarPicture1"));
    Show({0, 0, 0, 0, 30, 60, {true, true, true}});
    EXPECT_EQ(TextOf("Star1"), "Star one");
    EXPECT_TRUE(Shown("StarPicture1"));
}

// A time limit of 0 or less shows an empty bar instead of an endless or undefined fraction.
TEST_F(LevelSolvedPopupTest, NoTimeLimitGivesAnEmptyTimeBar)
{
    for (const std::int32_t limit : {0, -10}) {
        Show({0, 0, 40, 0, 30, limit});
        EXPECT_EQ(BarWidth(), 0) << limit;
        CountAll();
        EXPECT_EQ(BarWidth(), 0) << limit;
        EXPECT_EQ(popup->GetDisplayedScore(), 40);
    }
    Show({0, 0, 40, 0, 90, 60});
    EXPECT_EQ(BarWidth(), 200);
}

class NoCountDownTest : public LevelSolvedPopupTest {
protected:
    NoCountDownTest() : LevelSolvedPopupTest("<TimeForBonusCountDown>0</TimeForBonusCountDown>") {}
};

// A count-down time of 0 counts each bonus in one frame instead of dividing by it.
TEST_F(NoCountDownTest, EachBonusIsCountedInOneFrame)
{
    Show({100, 0, 250, 7});
    const std::vector<std::int32_t> steps = CountAll();
    EXPECT_EQ(steps, (std::vector<std::int32_t>{100, 250, 7}));
}

TEST(ArgbColorTest, TheTopByteIsAlpha)
{
    EXPECT_EQ(ColorFromArgb(0xFF0000FFu), zyn::Color::Blue());
    EXPECT_EQ(ColorFromArgb(0x80102030u), zyn::Color(0x10, 0x20, 0x30, 0x80));
}

// Decimal or "0x" hexadecimal, all of the text, within 32 bits.
TEST(ArgbColorTest, ParsesDecimalAndHexadecimalOnly)
{
    struct Case {
        const char * text;
        bool ok;
        std::uint32_t value;
    };
    for (const Case & c : {Case{"4278190335", true, 0xFF0000FFu}, Case{"0xFF0000FF", true, 0xFF0000FFu},
                           Case{"0X10", true, 16}, Case{"010", true, 10}, Case{"0", true, 0},
                           Case{"4294967296", false, 0}, Case{"-1", false, 0}, Case{" 5", false, 0},
                           Case{"5 ", false, 0}, Case{"0x", false, 0}, Case{"0x-5", false, 0},
                           Case{"blue", false, 0}, Case{"", false, 0}}) {
        std::uint32_t value = 0;
        EXPECT_EQ(ParseArgb(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

} // namespace
} // namespace TarnelCore
