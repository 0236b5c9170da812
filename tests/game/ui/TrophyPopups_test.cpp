/*
 * Tests two trophy popups: the small icon popup that a screen manager shows for a trophy, and the
 * modal award popup with its timed text fades, its open and show animations and its close on
 * release. Each fixture writes fresh trophy data through TrophyScene, builds its screens over that
 * context, then drives them by advancing the clocks a fixed step and calling CalcScene.
 * IconPopupWatch hears the manager's show events to catch the popups that Show creates, which
 * differ from the template, and then hears each popup's own events to count its calculations.
 * Build must run before any Frame, and the fixtures detach their sinks and release their screens
 * in their destructors.
 */
#include "game/ui/GameAwardPopup.h"
#include "game/ui/TrophyIconPopup.h"

#include "engine/animation/TimelineAnimation.h"
#include "engine/graphics/fonts/Text.h"
#include "engine/particles/TParticleEmitter.h"
#include "engine/screens/ScreenManager.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TText.h"
#include "game/trophies/TrophyList.h"

#include "support/ScreenSetup.h"
#include "support/ThrownMessage.h"
#include "support/TrophyScreenData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace TarnelCore {
namespace {

using zyn::RefCounterPtr;

// A frame time that adds up without rounding.
constexpr float c_Frame = 0.125f;

// The trophy data in a fresh data folder with a context over it and the trophy list.
struct TrophyScene {
    // The data files are written first; only then are the setup and the trophy list made, in that
    // order.
    explicit TrophyScene(const zyn::test::TrophyScreenOptions & options = zyn::test::TrophyScreenOptions())
    {
        zyn::test::WriteTrophyScreenData(data, options);
        setup = std::make_unique<zyn::test::ScreenSetup>();
        trophies = new TrophyList;
    }
    // at() throws std::out_of_range for an index past the list; the stored pointer is
    // dereferenced, so the reference lives only as long as the list.
    const TrophyInfo & Trophy(int index) const { return *trophies->GetTrophies().at(index); }

    // Declared first, so it is destroyed last, after the list and the setup built over its files;
    // members are destroyed in reverse order of declaration.
    zyn::test::GameDataFolder data;
    std::unique_ptr<zyn::test::ScreenSetup> setup;
    RefCounterPtr<TrophyList> trophies;
};

// Collects the icon popups that the manager shows, and counts the calculations of each.
class IconPopupWatch : public zyn::ScreenEventSink {
public:
    // Detaches from every popup it joined before its references are dropped, so no popup keeps a
    // sink to a destroyed watch.
    ~IconPopupWatch() override
    {
        for (const RefCounterPtr<TrophyIconPopup> & popup : popups) {
            popup->GetEvents().RemoveSink(*this);
        }
    }
    void OnScreenShow(zyn::Screen & screen) override
    {
        // Other screens shown by the manager, such as the root, give a null cast and are ignored.
        auto * popup = dynamic_cast<TrophyIconPopup *>(&screen);
        // A popup shown twice is recorded once, and popups and calculations grow together, so one
        // index addresses both.
        if (popup && Find(popup) == popups.end()) {
            popups.emplace_back(popup);
            calculations.push_back(0);
            popup->GetEvents().AddSink(*this);
        }
    }
    // Only popups already caught by OnScreenShow are counted; the frame time is not used.
    void OnScreenCalcScene(zyn::Screen & screen, float) override
    {
        const auto found = Find(&screen);
        if (found != popups.end()) {
            // The iterator's distance from the start is the popup's index, which is also its slot
            // in calculations.
            ++calculations[static_cast<std::size_t>(found - popups.begin())];
        }
    }

    std::vector<RefCounterPtr<TrophyIconPopup>> popups;
    std::vector<int> calculations;

private:
    // Matches by address: the popup pointer is compared with the screen pointer, so only the very
    // same object is found.
    std::vector<RefCounterPtr<TrophyIconPopup>>::const_iterator Find(const zyn::Screen * screen) const
    {
        return std::find_if(popups.begin(), popups.end(),
                            [screen](const RefCounterPtr<TrophyIconPopup> & popup) { return popup.Get() == screen; });
    }
};

class TrophyIconPopupTest : public ::testing::Test {
protected:
    // The watch is added to the manager before any Show, so the first popup's show event is
    // already heard. The template is loaded from c_Path as a popup and is only copied by Show,
    // never shown itself.
    void Build(const std::string & properties)
    {
        zyn::test::TrophyScreenOptions options;
        options.iconProperties = properties;
        scene = std::make_unique<TrophyScene>(options);
        manager = new zyn::ScreenManager(*scene->setup->context, nullptr);
        manager->GetScreenEvents().AddSink(watch);
        templatePopup = new TrophyIconPopup(*scene->setup->context, zyn::ProgressInfo::NoProgress(),
                                            zyn::TScreenSettings(zyn::XmlPath(TrophyIconPopup::c_Path),
                                                                 zyn::e_TScreenType::Popup, nullptr));
    }
    // The manager is null when a test fails before Build, hence the check; the sink is removed
    // before the screens are released.
    ~TrophyIconPopupTest() override
    {
        if (manager) {
            manager->GetScreenEvents().RemoveSink(watch);
            manager->ReleaseScreens();
        }
    }
    // Clocks first, then the root screen's calculation, which carries the shown popups with it.
    void Frame() const
    {
        scene->setup->AdvanceClocks(c_Frame);
        manager->GetRootScreen()->CalcScene();
    }
    // Frames until the first popup has closed itself; its own clock then.
    float RunUntilClosed() const
    {
        // At most 1000 frames, 125 seconds at c_Frame; -1 means the first popup never freed its
        // id.
        for (int frame = 0; frame < 1000; ++frame) {
            Frame();
            // A popup frees its screen id once it has closed, which is the sign looked for here.
            if (!watch.popups.empty() && watch.popups[0]->GetScreenId().IsFree()) {
                // The popup's own clock, not the setup's, so the time it stood open is measured.
                return watch.popups[0]->GetClock().GetTime();
            }
        }
        return -1.0f;
    }

    std::unique_ptr<TrophyScene> scene;
    RefCounterPtr<zyn::ScreenManager> manager;
    RefCounterPtr<TrophyIconPopup> templatePopup;
    IconPopupWatch watch;
};

TEST_F(TrophyIconPopupTest, WithoutShowTimeThePopupClosesAfterTwoSecondsOfItsFrames)
{
    Build(std::string());
    TrophyIconPopup::Show(scene->Trophy(3), *templatePopup, *manager);
    // One frame lets the manager show the popup and raise the event the watch catches.
    Frame();
    ASSERT_EQ(watch.popups.size(), 1u);
    const zyn::ScreenId id = watch.popups[0]->GetScreenId();
    EXPECT_TRUE(manager->IsPopupShown(id));
    // Two seconds are exactly 16 frames of 0.125, so the float comparison has no rounding to
    // absorb.
    EXPECT_FLOAT_EQ(RunUntilClosed(), 2.0f);
    const TrophyIconPopup & popup = *watch.popups[0];
    // Show puts up a new popup made from the template, never the template itself.
    EXPECT_NE(&popup, templatePopup.Get());
    // The icon, the sprite "_a" of the placeholder's atlas, stands last: over the frame.
    const zyn::TObjectList::Objects & objects = popup.GetObjects().GetObjectVector();
    ASSERT_EQ(objects.size(), 2u);
    const auto * icon = dynamic_cast<const zyn::TImage *>(objects.back().Get());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetSpriteName(), "T3_a");
    EXPECT_EQ(icon->GetSource(), "gfx/trophies_a");
    EXPECT_EQ(icon->GetSprite()->GetWidth(), 40);
    // It leaves the popup layer with its close transition.
    for (int frame = 0; frame < 4; ++frame) {
        Frame();
    }
    EXPECT_FALSE(manager->IsPopupShown(id));
}

TEST_F(TrophyIconPopupTest, ShowTimeZeroClosesThePopupOnItsFirstUpdate)
{
    // A ShowTime of 0 closes the popup on its first calculation, so the count below is exactly 1.
    Build("<ShowTime>0</ShowTime>");
    TrophyIconPopup::Show(scene->Trophy(0), *templatePopup, *manager);
    // The returned time is not checked here; only how often the popup was calculated matters.
    RunUntilClosed();
    ASSERT_EQ(watch.calculations.size(), 1u);
    EXPECT_EQ(watch.calculations[0], 1);
}

TEST_F(TrophyIconPopupTest, TrophiesCollectedTogetherStandInPopupsOfTheirOwn)
{
    Build("<ShowTime>1</ShowTime>");
    TrophyIconPopup::Show(scene->Trophy(0), *templatePopup, *manager);
    // Both Shows come before any frame, so the two trophies arrive together.
    TrophyIconPopup::Show(scene->Trophy(1), *templatePopup, *manager);
    Frame();
    ASSERT_EQ(watch.popups.size(), 2u);
    for (const RefCounterPtr<TrophyIconPopup> & popup : watch.popups) {
        EXPECT_TRUE(manager->IsPopupShown(popup->GetScreenId()));
    }
    EXPECT_NE(watch.popups[0]->GetScreenId(), watch.popups[1]->GetScreenId());
    // With the first frame, 11 frames make 1.375 seconds, more than the ShowTime of 1, so both
    // popups close.
    for (int frame = 0; frame < 10; ++frame) {
        Frame();
    }
    for (const RefCounterPtr<TrophyIconPopup> & popup : watch.popups) {
        EXPECT_TRUE(popup->GetScreenId().IsFree());
    }
}

// The award popup of the data for trophy 2, its loop running.
class GameAwardPopupTest : public ::testing::Test {
protected:
    // The popup is released before the scene, since it was built over the scene's context; the
    // default sample keys come from fresh options.
    void Build(const std::string & properties, const std::string & sampleKeys = zyn::test::TrophyScreenOptions().sampleKeys)
    {
        zyn::test::TrophyScreenOptions options;
        options.awardProperties = properties;
        options.sampleKeys = sampleKeys;
        popup = nullptr;
        scene.reset();
        scene = std::make_unique<TrophyScene>(options);
        // Trophy 2 is the one every test of this fixture awards.
        popup = new GameAwardPopup(*scene->setup->context, scene->Trophy(2));
        popup->SetActive(true);
        popup->InitScreenLoop(false);
    }
    void Frame(float dt = c_Frame) const
    {
        scene->setup->AdvanceClocks(dt);
        // The popup is calculated directly, with no manager over it.
        popup->CalcScene();
    }
    template <class T>
    RefCounterPtr<T> Object(const std::string & name) const
    {
        RefCounterPtr<T> object;
        popup->GetObjects().GetTypedObject(name, object);
        return object;
    }
    float AlphaOf(const std::string & name) const
    {
        // Reads the Term0 alpha of the named text; a missing object is dereferenced without a
        // check.
        return Object<zyn::TText>(name)->GetText().GetAlpha(zyn::e_ValueTerm::Term0);
    }
    bool IsParticlesShown() const { return Object<zyn::TParticleEmitter>("NewTrophy")->IsEnabled(); }

    std::unique_ptr<TrophyScene> scene;
    RefCounterPtr<GameAwardPopup> popup;
};

TEST_F(GameAwardPopupTest, TimingIsCutOrFilledToThreeValues)
{
    struct Case {
        const char * timing;
        std::array<float, 3> expected;
    };
    // Values past the third are cut, missing ones become 0, and a value that is not a number ("x")
    // becomes 0 while later values keep their places.
    const Case cases[] = {
        {"1,2,3,4", {1.0f, 2.0f, 3.0f}},
        {"0.5", {0.5f, 0.0f, 0.0f}},
        {"", {0.0f, 0.0f, 0.0f}},
        {"x, 2", {0.0f, 2.0f, 0.0f}},
    };
    for (const Case & c : cases) {
        Build(std::string("<Timing>") + c.timing + "</Timing>");
        // std::array compares element by element; the timing text is printed on failure.
        EXPECT_EQ(popup->GetTiming(), c.expected) << c.timing;
    }
}

// The texts rise from the alpha of their description (0) at the speed of the fade; "Timing"
// 0.5 starts them at half a second, and the hint at once.
TEST_F(GameAwardPopupTest, TheTextsFadeInOverTheFadeDuration)
{
    // A fade of 2 seconds raises alpha by dt / 2 each frame: 0.0625 at c_Frame.
    Build("<Timing>0.5</Timing><TextFadeDuration>2</TextFadeDuration>");
    Frame();
    Frame();
    Frame();
    // Three frames, 0.375 seconds, are still short of the Timing of 0.5, so the caption has not
    // begun.
    EXPECT_FLOAT_EQ(AlphaOf("Caption"), 0.0f);
    EXPECT_TRUE(Object<zyn::TText>("HowToClose")->IsEnabled());
    EXPECT_FLOAT_EQ(AlphaOf("HowToClose"), 3 * c_Frame / 2);
    Frame();
    // The fourth frame reaches 0.5 seconds and gives the caption its first step of 0.0625.
    EXPECT_FLOAT_EQ(AlphaOf("Caption"), c_Frame / 2);
    EXPECT_FLOAT_EQ(AlphaOf("AwardName"), c_Frame / 2);
    for (int frame = 0; frame < 14; ++frame) {
        Frame();
    }
    // Fifteen frames of fade: 15 x 0.0625 = 0.9375.
    EXPECT_FLOAT_EQ(AlphaOf("Caption"), 15 * c_Frame / 2);
    Frame();
    // The sixteenth step brings it to exactly 1.0.
    EXPECT_FLOAT_EQ(AlphaOf("Caption"), 1.0f);
    EXPECT_EQ(Object<zyn::TText>("AwardName")->GetText().GetText(), "A") << "the trophy's title";
}

// A fade of no time shows the texts at once, also on a frame that takes no time.
TEST_F(GameAwardPopupTest, AFadeDurationOfZeroOrLessShowsTheTextsAtOnce)
{
    for (const char * duration : {"0", "-1"}) {
        // Both 0 and -1 are tried, each on a freshly built popup.
        Build(std::string("<TextFadeDuration>") + duration + "</TextFadeDuration>");
        Frame(0.0f);
        for (const char * text : {"Caption", "AwardName", "HowToClose"}) {
            // Compared exactly, not with FLOAT_EQ: the texts must be fully shown even though no
            // time passed.
            EXPECT_EQ(AlphaOf(text), 1.0f) << text << " at " << duration;
        }
    }
}

// The open animation (one second) runs first and hides the particles; the show animation
// starts on the frame the open one ends.
TEST_F(GameAwardPopupTest, TheShowAnimationFollowsTheOpenAnimation)
{
    Build(std::string());
    const RefCounterPtr<zyn::TImage> icon(&popup->GetIcon());
    EXPECT_EQ(icon->GetSpriteName(), "T2_a");
    const zyn::TObjectList::Objects & objects = popup->GetObjects().GetObjectVector();
    // The emitter is looked up by name and located in the drawing order.
    const auto particles = std::find(objects.begin(), objects.end(), Object<zyn::TObjectBase>("NewTrophy"));
    // Checked so that particles[-1] below stays inside the vector.
    ASSERT_NE(particles, objects.begin());
    EXPECT_EQ(particles[-1].Get(), icon.Get()) << "the icon is drawn just before the particles";

    zyn::TimelineAnimation & show = *popup->GetShowAnimation();
    // Seven frames are 0.875 seconds, still inside the one-second open animation, so the particles
    // stay hidden and the show animation has not moved.
    for (int frame = 0; frame < 7; ++frame) {
        Frame();
        EXPECT_TRUE(popup->HasOpenAnimation());
        EXPECT_FALSE(IsParticlesShown());
    }
    EXPECT_FLOAT_EQ(show.GetFrame(), 0.0f);
    // The eighth frame reaches 1.0 second: the open animation ends, the particles appear and the
    // show animation already advances by this frame, 0.125 / 0.5 = 0.25 of its frames.
    Frame();
    EXPECT_FALSE(popup->HasOpenAnimation());
    EXPECT_TRUE(IsParticlesShown());
    EXPECT_FLOAT_EQ(show.GetFrame(), c_Frame / 0.5f) << "frames of half a second";
}

TEST_F(GameAwardPopupTest, WithoutAnOpenAnimationTheShowAnimationAndTheParticlesStartAtOnce)
{
    // The open animation names "Missing", so the popup has none from construction on.
    Build(std::string(), "<ShowAnimation>Show</ShowAnimation><OpenAnimation>Missing</OpenAnimation>");
    EXPECT_FALSE(popup->HasOpenAnimation());
    Frame();
    EXPECT_TRUE(IsParticlesShown());
    // One frame of 0.125 is a quarter of a half-second animation frame, 0.25.
    EXPECT_FLOAT_EQ(popup->GetShowAnimation()->GetFrame(), c_Frame / 0.5f);
    // The animation moves the icon along its path.
    EXPECT_FLOAT_EQ(popup->GetIcon().GetGraphic()->Placement().GetPositionTerm(zyn::e_ValueTerm::Term1).x, 25.0f);
}

// Any release ends the award with ok, also in the middle of the open animation; Escape does
// not.
TEST_F(GameAwardPopupTest, AnyReleaseEndsTheAwardWithOk)
{
    Build(std::string());
    zyn::test::ScreenSetup & setup = *scene->setup;
    Frame();
    // Escape is fired as a key down and leaves the loop running.
    setup.window->GetKeyboardInput().FireKeyDown(zyn::e_Key::Escape, false);
    EXPECT_TRUE(popup->IsScreenLoopRunning());
    // The release below falls while the open animation still runs.
    ASSERT_TRUE(popup->HasOpenAnimation());
    zyn::MouseInput & mouse = setup.window->GetMouseInput();
    // All buttons are up when the mouse enters, so only the right button's press and release
    // follow.
    const bool released[zyn::MouseInput::c_ButtonCount] = {};
    mouse.FireMouseEnter(zyn::PointT<int>(5, 5), released);
    mouse.FireMouseButtonDown(zyn::e_MouseButton::Right);
    mouse.FireMouseButtonUp(zyn::e_MouseButton::Right);
    EXPECT_FALSE(popup->IsScreenLoopRunning());
    EXPECT_EQ(popup->GetModalResult().GetCode(), zyn::e_ModalResult::Ok);

    // The loop is started again, so the touch release is judged on its own.
    popup->InitScreenLoop(false);
    setup.window->GetTouchInput().FireTouchesEnded({zyn::TouchInfo(zyn::PointT<int>(5, 5), zyn::e_TouchPhase::Ended)});
    EXPECT_FALSE(popup->IsScreenLoopRunning());
    EXPECT_EQ(popup->GetModalResult().GetCode(), zyn::e_ModalResult::Ok);
}

TEST(GameAwardPopupDescriptionTest, AMissingHowToCloseFailsTheConstruction)
{
    zyn::test::TrophyScreenOptions options;
    options.withHowToClose = false;
    TrophyScene scene(options);
    const std::string message =
        zyn::test::ThrownMessage([&scene] { GameAwardPopup(*scene.setup->context, scene.Trophy(0)); });
    // rfind from position 0 finds the text only at the start, so this checks that the message
    // begins with it.
    EXPECT_EQ(message.rfind("T-object was not found: check the object name and type. ObjectName = HowToClose (class "
                            "zyn::TText). It is missing from project/Popups/GameAward (",
                            0),
              0u)
        << message;
    // The message also names the data file and a line within it.
    EXPECT_NE(message.find("xml/project.xml, line "), std::string::npos) << message;
}

} // namespace
} // namespace TarnelCore
