#include "frontend/BrimChooseBoxScreen.h"

#include "engine/controls/TButton.h"
#include "engine/graphics/drawables/CapableGraphic.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/particles/TParticleEmitter.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TPackedImage.h"
#include "engine/tobjects/TText.h"
#include "engine/shell/MouseInput.h"
#include "engine/shell/Window.h"
#include "game/flow/BoxManager.h"
#include "game/services/GameExtraSettingsObserver.h"

#include "support/ChooseBoxScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Brim {
namespace {

using zyn::RefCounterPtr;

float AlphaOf(const zyn::TObject & object)
{
    return dynamic_cast<const zyn::CapableGraphic *>(object.GetGraphic())->GetAlpha(zyn::e_ValueTerm::Term0);
}

template <class T>
T & Object(const BrimChooseBoxScreen & screen, const std::string & name)
{
    RefCounterPtr<T> object;
    screen.GetObjects().GetTypedObject(name, object);
    return *object;
}

// A press still held when the boxes show (the one that brought them up, say) makes their
// tutorial wait, as a tip opened under it would take its release: it shows at the first
// frame after the release, and once.
TEST(BrimChooseBoxScreenTest, TheTutorialThatWaitedForAHeldPressShowsAfterItsRelease)
{
    zyn::test::ChooseBoxScene scene;
    TarnelCore::GameExtraSettingsObserver & settings = TarnelCore::GameExtraSettingsObserver::Instance();
    const bool tutorials = settings.IsTutorialEnabled();
    settings.SetTutorialEnabled(true);
    zyn::MouseInput & mouse = scene.GetWindow().GetMouseInput();
    scene.EnterAt(zyn::PointT<int>(5, 5));
    mouse.FireMouseButtonDown(zyn::e_MouseButton::Left);
    scene.Open();
    for (int frame = 0; frame < 3; ++frame) {
        scene.Frame(1.0f / 32.0f);
    }
    EXPECT_THAT(scene.closer.messages, ::testing::IsEmpty());
    mouse.FireMouseButtonUp(zyn::e_MouseButton::Left);
    for (int frame = 0; frame < 3; ++frame) {
        scene.Frame(1.0f / 32.0f);
    }
    EXPECT_THAT(scene.closer.messages, ::testing::ElementsAre("All boxes"));
    settings.SetTutorialEnabled(tutorials);
}

// Slide, lock fade and offer fade times of 0 make their changes at once, also on frames of no
// time, where a division would give positions and alphas that are not numbers.
TEST(BrimChooseBoxScreenTest, TimesOfZeroChangeAtOnce)
{
    zyn::test::ChooseBoxOptions options;
    options.chooseBoxProperties = "<BoxSlideTime>0</BoxSlideTime><LockFadeTime>0</LockFadeTime>"
                                  "<UpgradeFadeTime>-1</UpgradeFadeTime>";
    zyn::test::ChooseBoxScene scene(options);
    TarnelCore::BoxManager & boxes = scene.state->GetBoxManager();
    boxes.SetBoxUnlocked(1, false);
    boxes.SetBoxUnlocked(2, true);
    scene.state->SetStateFlag("UnlockShown_box2", false);
    BrimChooseBoxScreen & screen = scene.Open();

    screen.SelectBox(1, false);
    EXPECT_FALSE(screen.IsSliding());
    scene.Frame(0.0f);
    const float row = screen.GetBoxImages().front()->GetGraphic()->Placement().GetTranslationTerm(zyn::e_ValueTerm::Term0).x;
    EXPECT_FLOAT_EQ(row, -650.0f);
    EXPECT_FLOAT_EQ(AlphaOf(Object<zyn::TButton>(screen, "UnlockForCoins")), 1.0f);

    screen.SelectBox(2, false);
    scene.Frame(0.0f);
    EXPECT_FLOAT_EQ(AlphaOf(Object<zyn::TButton>(screen, "UnlockForCoins")), 0.0f);
    zyn::TPackedImage * lock = screen.GetLock(2);
    ASSERT_NE(lock, nullptr);
    while (screen.GetLock(2) && !screen.GetSecondEffect(2)->GetEmitter().IsEmitting()) {
        scene.Frame(1.0f / 32);
    }
    ASSERT_NE(screen.GetLock(2), nullptr);
    EXPECT_FLOAT_EQ(AlphaOf(*lock), 0.0f);
    EXPECT_FALSE(std::isnan(AlphaOf(*lock)));
}

// Without boxes there is no row to show or choose; browsing, Enter and the offer do nothing
// and "Close" still answers "Back".
TEST(BrimChooseBoxScreenTest, WithoutBoxesOnlyCloseWorks)
{
    zyn::test::ChooseBoxOptions options;
    options.boxes = 0;
    zyn::test::ChooseBoxScene scene(options);
    BrimChooseBoxScreen & screen = scene.Open();
    EXPECT_TRUE(screen.GetBoxImages().empty());
    EXPECT_FALSE(Object<zyn::TImage>(screen, "ActiveDot").IsEnabled());
    EXPECT_EQ(Object<zyn::TText>(screen, "StarsTotal").GetText().GetText(), "0 / 0");

    scene.Press(zyn::e_Key::Right);
    scene.Press(zyn::e_Key::End);
    scene.Press(zyn::e_Key::Return);
    scene.ClickAt(zyn::PointT<int>(400, 200));
    screen.OnButtonClick(Object<zyn::TButton>(screen, "UnlockForCoins"));
    scene.Frame(1.0f / 32);
    EXPECT_TRUE(screen.IsScreenLoopRunning());
    EXPECT_EQ(screen.GetCurrentBox(), 0);

    screen.OnButtonClick(Object<zyn::TButton>(screen, "Close"));
    EXPECT_EQ(screen.GetModalResult().GetName(), "Back");
}

// A box whose picture is missing shows the crossed placeholder in its stead, which chooses the
// box as its picture would, also in its middle, where the strokes of the cross meet.
TEST(BrimChooseBoxScreenTest, TheCrossedPlaceholderOfAMissingPictureChoosesItsBox)
{
    zyn::test::ChooseBoxOptions options;
    options.boxes = 1;
    zyn::test::ChooseBoxScene scene(options);
    std::filesystem::remove(scene.data.Path() + "/GameData/gfx/box0.png");
    BrimChooseBoxScreen & screen = scene.Open();
    scene.TakeCues();
    scene.ClickAt(zyn::PointT<int>(350, 150));
    EXPECT_FALSE(screen.IsScreenLoopRunning());
    EXPECT_EQ(screen.GetModalResult().GetName(), "BoxSelect");
    EXPECT_THAT(scene.TakeCues(), ::testing::ElementsAre("choose_menu"));
}

// Beside a box that has its picture, the placeholder of a missing one takes the picture's size:
// it stands where its picture would, and a click anywhere there (its middle, where a player
// and the positions of the boxes aim, or a corner) chooses it.
TEST(BrimChooseBoxScreenTest, TheMissingPicturesPlaceholderStandsWhereThePictureWould)
{
    for (const zyn::PointT<int> point : {zyn::PointT<int>(400, 200), zyn::PointT<int>(490, 290), zyn::PointT<int>(310, 110)}) {
        zyn::test::ChooseBoxOptions options;
        options.boxes = 2;
        zyn::test::ChooseBoxScene scene(options);
        std::filesystem::remove(scene.data.Path() + "/GameData/gfx/box0.png");
        BrimChooseBoxScreen & screen = scene.Open();
        ASSERT_TRUE(screen.GetBoxImages()[0]->IsPictureMissing());
        ASSERT_FALSE(screen.GetBoxImages()[1]->IsPictureMissing());
        scene.TakeCues();
        scene.ClickAt(point);
        EXPECT_FALSE(screen.IsScreenLoopRunning()) << point.x << ", " << point.y;
        EXPECT_EQ(screen.GetModalResult().GetName(), "BoxSelect");
    }
}

// Both choose screens are left only through their buttons: no key ends their loops or opens
// anything, Escape included.
TEST(BrimChooseBoxScreenTest, NoKeyLeavesEitherChooseScreen)
{
    zyn::test::ChooseBoxScene scene;
    const std::vector<zyn::e_Key> keys = {zyn::e_Key::Escape, zyn::e_Key::Backspace, zyn::e_Key::Space,
                                          zyn::e_Key::Q,      zyn::e_Key::F4,        zyn::e_Key::Tab};
    const std::vector<std::pair<const char *, std::function<zyn::TModalScreen &()>>> screens = {
        {"choose box", [&]() -> zyn::TModalScreen & { return scene.Open(); }},
        {"choose level", [&]() -> zyn::TModalScreen & { return scene.OpenLevels(); }},
    };
    for (const auto & [name, open] : screens) {
        SCOPED_TRACE(name);
        zyn::TModalScreen & screen = open();
        // What opening shows (a tutorial) is not what this test looks at.
        scene.closer.closed = 0;
        for (const zyn::e_Key key : keys) {
            scene.Press(key);
            scene.Frame(1.0f / 32);
            EXPECT_TRUE(screen.IsScreenLoopRunning()) << static_cast<int>(key);
        }
        EXPECT_EQ(scene.closer.closed, 0);
    }
}

} // namespace
} // namespace Brim
