#include "frontend/BrimChooseBoxScreen.h"

#include "engine/controls/TButton.h"
#include "engine/graphics/drawables/CapableGraphic.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/particles/TParticleEmitter.h"
#include "engine/resources/players/PlayerDataStorage.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TPackedImage.h"
#include "engine/tobjects/TText.h"
#include "game/flow/BoxManager.h"
#include "game/locations/LevelGameState.h"
#include "game/locations/Location.h"
#include "game/trophies/TrophyList.h"

#include "support/ChooseBoxScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Brim {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using zyn::RefCounterPtr;

constexpr float c_Frame = 1.0f / 32.0f;

float AlphaOf(const zyn::TObject & object, zyn::e_ValueTerm term = zyn::e_ValueTerm::Term0)
{
    return dynamic_cast<const zyn::CapableGraphic *>(object.GetGraphic())->GetAlpha(term);
}

bool IsListed(const zyn::Screen & screen, const zyn::TObjectBase * object)
{
    const auto & objects = dynamic_cast<const zyn::TScreen &>(screen).GetObjects().GetObjectVector();
    return std::any_of(objects.begin(), objects.end(),
                       [object](const RefCounterPtr<zyn::TObjectBase> & listed) { return listed.Get() == object; });
}

zyn::test::ChooseBoxOptions Options(const std::string & properties, const std::string & parameters = std::string(),
                                    const std::string & costs = std::string())
{
    zyn::test::ChooseBoxOptions options;
    options.chooseBoxProperties = properties;
    options.parameters = parameters;
    options.unlockCosts = costs;
    return options;
}

class BoxUnlockingTest : public ::testing::Test {
protected:
    template <class T>
    T & Object(const std::string & name) const
    {
        RefCounterPtr<T> object;
        scene->screen->GetObjects().GetTypedObject(name, object);
        return *object;
    }
    TarnelCore::BoxManager & Boxes() const { return scene->state->GetBoxManager(); }
    // A box locked, or unlocked since the last visit: a new game marks the effects of the
    // boxes it unlocks as shown.
    void Change(int box, bool unlocked) const
    {
        Boxes().SetBoxUnlocked(box, unlocked);
        scene->state->SetStateFlag("UnlockShown_" + Boxes().GetBoxName(box), false);
    }
    // Opens the screen on the box after the change.
    BrimChooseBoxScreen & OpenOn(int box, bool unlocked)
    {
        Change(box, unlocked);
        scene->state->SetCurrentBox(Boxes().GetBoxName(box));
        BrimChooseBoxScreen & screen = scene->Open();
        // The boxes tutorial, offered at the first opening.
        scene->closer.messages.clear();
        return screen;
    }

    std::unique_ptr<zyn::test::ChooseBoxScene> scene;
};

// A locked box is dimmed under its lock. At rest under it the offer fades in within
// "UpgradeFadeTime" and its caption shows the cost with the thousands separator, or nothing
// for a cost of 0; a box of the no-offer list shows no offer.
TEST_F(BoxUnlockingTest, ALockedBoxShowsItsLockAndItsOfferAtRest)
{
    struct Case {
        int box;
        const char * caption;
        bool offer;
    };
    for (const Case & c : {Case{1, "Unlock 12,500", true}, Case{2, "Unlock ", true}, Case{0, "Unlock 12,500", false}}) {
        SCOPED_TRACE(c.box);
        scene.reset();
        scene = std::make_unique<zyn::test::ChooseBoxScene>(
            Options("<InactiveAlpha>0.4</InactiveAlpha>",
                    "<FreemiumUnlockedBoxes>box0</FreemiumUnlockedBoxes>", "<box2>0</box2>"));
        BrimChooseBoxScreen & screen = OpenOn(c.box, false);
        EXPECT_FLOAT_EQ(AlphaOf(*screen.GetBoxImages()[static_cast<std::size_t>(c.box)]), 0.4f);
        ASSERT_NE(screen.GetLock(c.box), nullptr);
        EXPECT_TRUE(IsListed(screen, screen.GetLock(c.box)));
        EXPECT_EQ(screen.GetFirstEffect(c.box), nullptr);

        zyn::TButton & offer = Object<zyn::TButton>("UnlockForCoins");
        EXPECT_FLOAT_EQ(AlphaOf(offer), 0.0f);
        scene->Frame(0.03f);
        EXPECT_EQ(AlphaOf(offer) > 0.0f && AlphaOf(offer) < 1.0f, c.offer);
        scene->Frame(0.03f);
        EXPECT_FLOAT_EQ(AlphaOf(offer), c.offer ? 1.0f : 0.0f);
        EXPECT_EQ(offer.IsEnabled(), c.offer);
        EXPECT_FLOAT_EQ(AlphaOf(Object<zyn::TText>("UnlockForCoins")), c.offer ? 1.0f : 0.0f);
        EXPECT_EQ(offer.GetCaption()->GetText().GetText(), c.caption);
    }
}

// "Upgrade" ends the loop with its name when the coins cover the cost; otherwise the
// not-enough-coins message shows and the screen stays.
TEST_F(BoxUnlockingTest, TheOfferAnswersUpgradeOnlyWithEnoughCoins)
{
    scene = std::make_unique<zyn::test::ChooseBoxScene>();
    BrimChooseBoxScreen & screen = OpenOn(1, false);
    scene->Frame(0.1f);
    ASSERT_TRUE(scene->state->ChangeCoins(12499));
    screen.OnButtonClick(Object<zyn::TButton>("UnlockForCoins"));
    EXPECT_THAT(scene->closer.messages, ElementsAre("Not enough coins"));
    EXPECT_TRUE(screen.IsScreenLoopRunning());

    ASSERT_TRUE(scene->state->ChangeCoins(1));
    screen.OnButtonClick(Object<zyn::TButton>("UnlockForCoins"));
    EXPECT_EQ(screen.GetModalResult().GetName(), "Upgrade");
    EXPECT_EQ(scene->closer.messages.size(), 1u);
}

// A box unlocked since its last visit plays "RemoveBoxLock" with "location_unlocked" once the
// row rests on it, then "RemoveBoxLock2" while the lock fades over "LockFadeTime"; when that
// has died away the lock and the effects are gone, also on the next visit.
TEST_F(BoxUnlockingTest, ANewlyUnlockedBoxPlaysItsEffectsOnce)
{
    scene = std::make_unique<zyn::test::ChooseBoxScene>(Options("<LockFadeTime>0.1</LockFadeTime>"));
    BrimChooseBoxScreen & screen = OpenOn(1, true);
    scene->TakeCues();
    ASSERT_NE(screen.GetFirstEffect(1), nullptr);
    zyn::TPackedImage * lock = screen.GetLock(1);
    zyn::TParticleEmitter * first = screen.GetFirstEffect(1);
    zyn::TParticleEmitter * second = screen.GetSecondEffect(1);
    EXPECT_FALSE(first->GetEmitter().IsEmitting());
    EXPECT_FALSE(scene->state->GetStateFlag("UnlockShown_box1"));

    scene->Frame(c_Frame);
    EXPECT_TRUE(first->GetEmitter().IsEmitting());
    EXPECT_FALSE(second->GetEmitter().IsEmitting());
    EXPECT_TRUE(scene->state->GetStateFlag("UnlockShown_box1"));
    EXPECT_THAT(scene->TakeCues(), ElementsAre("location_unlocked"));

    float fadeStart = -1.0f;
    float lastAlpha = 1.0f;
    float t = c_Frame;
    while (screen.GetFirstEffect(1) && t < 2.0f) {
        scene->Frame(c_Frame);
        t += c_Frame;
        if (!screen.GetFirstEffect(1)) {
            break;
        }
        if (fadeStart < 0.0f && second->GetEmitter().IsEmitting()) {
            fadeStart = t - c_Frame;
            EXPECT_FALSE(first->GetEmitter().IsAlive());
        }
        const float expected = fadeStart < 0.0f ? 1.0f : std::max(0.0f, 1.0f - (t - fadeStart) / 0.1f);
        EXPECT_NEAR(AlphaOf(*lock), expected, 1e-4f) << "at " << t;
        lastAlpha = AlphaOf(*lock);
    }
    EXPECT_GT(fadeStart, 0.1f);
    EXPECT_FLOAT_EQ(lastAlpha, 0.0f);
    EXPECT_EQ(screen.GetLock(1), nullptr);
    EXPECT_EQ(screen.GetSecondEffect(1), nullptr);
    for (const zyn::TObjectBase * gone : {static_cast<const zyn::TObjectBase *>(lock), static_cast<const zyn::TObjectBase *>(first),
                                          static_cast<const zyn::TObjectBase *>(second)}) {
        EXPECT_FALSE(IsListed(screen, gone));
    }
    EXPECT_THAT(scene->TakeCues(), IsEmpty());

    screen.QuitScreenLoop();
    screen.InitScreenLoop(false);
    EXPECT_EQ(screen.GetLock(1), nullptr);
    EXPECT_EQ(screen.GetFirstEffect(1), nullptr);
}

// Sliding past a box with a pending effect does not start it; box 0 never has one.
TEST_F(BoxUnlockingTest, EffectsWaitForTheRowToRest)
{
    scene = std::make_unique<zyn::test::ChooseBoxScene>();
    Change(1, true);
    BrimChooseBoxScreen & screen = OpenOn(0, true);
    EXPECT_EQ(screen.GetLock(0), nullptr);
    screen.SelectBox(2, false);
    scene->Frame(c_Frame);
    EXPECT_FALSE(screen.GetFirstEffect(1)->GetEmitter().IsEmitting());
    screen.SelectBox(1, false);
    while (screen.IsSliding()) {
        EXPECT_FALSE(screen.GetFirstEffect(1)->GetEmitter().IsEmitting());
        scene->Frame(c_Frame);
    }
    scene->Frame(c_Frame);
    EXPECT_TRUE(screen.GetFirstEffect(1)->GetEmitter().IsEmitting());
}

// A gift box shows the gift notice instead of the offer and unlocks when the screen opens
// after its trophy was collected.
TEST_F(BoxUnlockingTest, AGiftBoxUnlocksOnceItsTrophyIsCollected)
{
    scene = std::make_unique<zyn::test::ChooseBoxScene>(
        Options(std::string(), "<GiftBoxes>box2</GiftBoxes>", "<box2>Medal</box2>"));
    BrimChooseBoxScreen & screen = OpenOn(2, false);
    scene->Frame(0.1f);
    EXPECT_FALSE(Boxes().IsBoxUnlocked(2));
    EXPECT_FLOAT_EQ(AlphaOf(Object<zyn::TText>("UnlockGift")), 1.0f);
    EXPECT_FLOAT_EQ(AlphaOf(Object<zyn::TPackedImage>("GiftDisplay")), 1.0f);
    EXPECT_FLOAT_EQ(AlphaOf(Object<zyn::TButton>("UnlockForCoins")), 0.0f);

    scene->state->GetTrophyList().CollectTrophy("Medal");
    screen.QuitScreenLoop();
    screen.InitScreenLoop(false);
    EXPECT_TRUE(Boxes().IsBoxUnlocked(2));
    EXPECT_NE(screen.GetFirstEffect(2), nullptr);
    scene->Frame(0.1f);
    EXPECT_FLOAT_EQ(AlphaOf(Object<zyn::TText>("UnlockGift")), 0.0f);
}

// The debug words change the saved game, and the next frame rebuilds the locks; a name of
// no box changes and saves nothing.
TEST_F(BoxUnlockingTest, DebugWordsSaveTheBoxesAndRebuildTheLocks)
{
    scene = std::make_unique<zyn::test::ChooseBoxScene>();
    Change(2, false);
    BrimChooseBoxScreen & screen = OpenOn(0, true);
    const auto saved = [&] {
        const RefCounterPtr<TarnelCore::GameState> loaded(
            new TarnelCore::GameState(zyn::ProgressInfo::NoProgress(), scene->factory));
        loaded->LoadGameState();
        return loaded;
    };

    screen.ExecuteDebugWord("unlocknothing");
    EXPECT_FALSE(zyn::ActivePlayerDataStorage().IsExist("save1"));

    screen.ExecuteDebugWord("unlockbox2");
    EXPECT_TRUE(saved()->GetBoxManager().IsBoxUnlocked(2));
    EXPECT_EQ(screen.GetFirstEffect(2), nullptr);
    scene->Frame(c_Frame);
    EXPECT_NE(screen.GetFirstEffect(2), nullptr);

    const RefCounterPtr<TarnelCore::Location> level = scene->state->GetLocationManager().FindLocation("box1_level0");
    level->GetGameState().GetLevelGameState("WordListLevel").numberOfStars = 3;
    screen.ExecuteDebugWord("resetallboxes");
    EXPECT_FALSE(scene->state->GetStateFlag("UnlockShown_box1"));
    EXPECT_EQ(level->GetGameState().GetLevelGameState("WordListLevel").numberOfStars, 0);
    EXPECT_FALSE(saved()->GetStateFlag("UnlockShown_box1"));
    scene->Frame(c_Frame);
    EXPECT_NE(screen.GetFirstEffect(1), nullptr);

    // Words the screen does not know go to the game's debug cheats.
    const std::int32_t balance = scene->state->GetCoinBalance();
    screen.ExecuteDebugWord("bulgor");
    EXPECT_EQ(saved()->GetCoinBalance(), balance + 100000);
}

// The boxes tutorial is offered when the screen shows, and only once.
TEST_F(BoxUnlockingTest, TheBoxesTutorialShowsOnce)
{
    scene = std::make_unique<zyn::test::ChooseBoxScene>();
    BrimChooseBoxScreen & screen = scene->Open();
    EXPECT_THAT(scene->closer.messages, ElementsAre("All boxes"));
    EXPECT_TRUE(scene->state->GetStateFlag("tutorial_boxes_shown"));
    screen.ShowBoxesTutorial();
    scene->Open();
    EXPECT_EQ(scene->closer.messages.size(), 1u);
}

} // namespace
} // namespace Brim
