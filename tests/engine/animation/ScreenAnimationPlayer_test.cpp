/*
 * Unit tests for ScreenAnimationPlayer. A fixture writes an animations description, makes a screen
 * from it and attaches a player with a logging sink. Each test drives time through Step, which
 * advances the clocks, runs the screen's pass and then signals the frame pass to the EventJunction
 * source. It then checks the started and over lines the sink recorded and the panel positions the
 * timelines wrote. The slide moves a panel's x at 200 units a second, so a reading such as 50
 * after 0.25 s shows how much time an animation was given.
 */
#include "ScreenAnimationFixture.h"

#include "engine/animation/ScreenAnimationPlayer.h"
#include "engine/animation/TimelineAnimation.h"
#include "engine/runtime/EventJunction.h"
#include "engine/runtime/PlatformWildcard.h"
#include "engine/screens/ScreenManager.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>

namespace zyn {
namespace {

using ::testing::ElementsAre;

// Writes "started NAME" and "over NAME"; the hooks let a test act from within an event.
class PlayerLog : public ScreenAnimationPlayerEventSink {
public:
    // Records the line before running the hook, so a start made from inside the hook is logged
    // after the animation that caused it.
    void OnScreenAnimationStarted(ScreenAnimationPlayer & player, const ScreenAnimation & animation) override
    {
        lines.push_back("started " + animation.GetName());
        if (onStarted) {
            onStarted(player, animation);
        }
    }
    void OnScreenAnimationOver(ScreenAnimationPlayer &, const ScreenAnimation & animation) override
    {
        lines.push_back("over " + animation.GetName());
    }
    // Returns what was gathered and leaves the list empty, so each expectation sees only what
    // happened since the previous Take.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }

    std::vector<std::string> lines;
    // May stay empty, in which case the sink only logs.
    std::function<void(ScreenAnimationPlayer &, const ScreenAnimation &)> onStarted;
};

class ScreenAnimationPlayerTest : public test::ScreenAnimationFixture {
protected:
    // Detaches the sink while the player still exists, and drops the player before the manager
    // releases the screens it was built on.
    ~ScreenAnimationPlayerTest() override
    {
        if (player) {
            player->RemoveSink(log);
        }
        player.reset();
        manager->ReleaseScreens();
        OverridePlatform(static_cast<e_Platform>(-1));
    }

    // Writes the given animation elements, builds a fresh screen and a player on it, then
    // registers log; the screen is not shown yet, so OnScreenShow animations wait for Show.
    void Play(const std::string & animations)
    {
        WriteAnimations(animations);
        screen = MakeScreen();
        player = std::make_unique<ScreenAnimationPlayer>(*screen);
        player->AddSink(log);
    }

    // One frame of dt: the screen's own pass on its clock, then the frame's pass.
    void Step(float dt)
    {
        setup.AdvanceClocks(dt);
        screen->CalcScene();
        impl::EventJunction::Instance().GetEventSource().Signal(&impl::EventJunctionEventSink::OnSuperCalcScene,
                                                               *manager, dt);
    }

    // The x that the slide key frames write into the named panel's timeline position.
    float X(const std::string & object) const { return TimelinePosition(*Object<TPanel>(*screen, object)).x; }

    RefCounterPtr<ScreenManager> manager{new ScreenManager(*setup.context, nullptr)};
    RefCounterPtr<TScreen> screen;
    std::unique_ptr<ScreenAnimationPlayer> player;
    PlayerLog log;
};

std::string Animation(const std::string & name, const std::string & object, const std::string & keys)
{
    return test::AnimationElement(name, object, keys + test::SlideFadeTimeline());
}

const char c_OnShow[] = "<StartCondition>OnScreenShow</StartCondition>";

TEST_F(ScreenAnimationPlayerTest, ADelayedStartAdvancesByItsOvershoot)
{
    Play(Animation("A", "A", std::string(c_OnShow) + "<StartDelay>0.5</StartDelay>"));
    Show(*screen);
    Step(0.2f);
    Step(0.2f);
    EXPECT_TRUE(log.Take().empty());
    // The 0.2 s steps reach the 0.5 s delay only on the third, at 0.6 s; the 0.1 s left over is
    // played at once (x = 20), and 0.3 s more makes 0.4 s, x = 80.
    Step(0.2f);
    EXPECT_THAT(log.Take(), ElementsAre("started A"));
    EXPECT_NEAR(X("A"), 20.0f, 0.01f) << "0.1 s past the delay";
    Step(0.3f);
    EXPECT_NEAR(X("A"), 80.0f, 0.01f);
    EXPECT_NEAR(Object<TPanel>(*screen, "A")->GetAlpha(e_ValueTerm::Term1), 0.2f, 0.001f);
    // 0.4 + 0.7 = 1.1 s, past the 1 s end.
    Step(0.7f);
    EXPECT_THAT(log.Take(), ElementsAre("over A"));
    EXPECT_FALSE(player->IsPlaying("A"));
}

TEST_F(ScreenAnimationPlayerTest, TheMultipliersCombine)
{
    Play(Animation("A", "A", c_OnShow));
    // The player's and the collection's multipliers multiply: 2 × 0.5 = 1, so 0.25 s gives x = 50;
    // later 4 × 0.5 = 2, so 0.125 s plays 0.25 s and x reaches 100.
    player->SetSpeedMultiplier(2.0f);
    player->GetAnimations().SetSpeedMultiplier(0.5f);
    Show(*screen);
    Step(0.25f);
    EXPECT_NEAR(X("A"), 50.0f, 0.01f);
    player->SetSpeedMultiplier(4.0f);
    Step(0.125f);
    EXPECT_NEAR(X("A"), 100.0f, 0.01f);
}

TEST_F(ScreenAnimationPlayerTest, TriggersStartTheirAnimations)
{
    Play(Animation("Show", "A", c_OnShow) +
         Animation("Open", "B", "<StartCondition>OnOpenTransitionStart</StartCondition>") +
         Animation("Event", "A", "<StartConditionParam>go</StartConditionParam>") +
         Animation("Named", "B", "<StartCondition>OnAnimationOver</StartCondition>"));
    // Starting a closing transition starts neither the OnOpenTransitionStart nor the OnScreenShow
    // animation.
    RefCounterPtr<ScreenTransition> close = new ScreenTransition(*screen, false);
    close->CallScreenTransitionStarted();
    EXPECT_TRUE(log.Take().empty()) << "closing starts nothing";
    Show(*screen);
    EXPECT_THAT(log.Take(), ElementsAre("started Open", "started Show"));
    // Event has only a StartConditionParam; neither a different case nor an empty string starts
    // it.
    player->ExternalEvent("Go");
    player->ExternalEvent("");
    EXPECT_TRUE(log.Take().empty()) << "events compare exactly";
    player->ExternalEvent("go");
    // Named waits on OnAnimationOver with no param, yet a direct start runs it; an unknown name
    // starts and logs nothing.
    player->StartAnimation("Named");
    player->StartAnimation("Nothing");
    EXPECT_THAT(log.Take(), ElementsAre("started Event", "started Named"));
}

TEST_F(ScreenAnimationPlayerTest, AnEndStartsTheNextLinkOfAChainOnePerUpdate)
{
    Play(Animation("A", "A", c_OnShow) +
         Animation("B", "B", "<StartCondition>OnAnimationOver</StartCondition><StartConditionParam>A</StartConditionParam>") +
         Animation("C", "A", "<StartCondition>OnAnimationOver</StartCondition><StartConditionParam>B</StartConditionParam>"
                             "<StartDelay>0.25</StartDelay>"));
    Show(*screen);
    Step(1.0f);
    // The whole second ends A and A's end starts B, but B gets none of that update's time: B's x
    // stays 0, and the next 0.5 s takes it to 100.
    EXPECT_THAT(log.Take(), ElementsAre("started A", "over A", "started B"));
    EXPECT_EQ(X("B"), 0.0f) << "B advances from the next update on";
    Step(0.5f);
    EXPECT_EQ(X("B"), 100.0f);
    Step(0.5f);
    // C starts inside this 0.5 s update: 0.25 s goes to its delay and the other 0.25 s to its
    // timeline, so A's x is 50.
    EXPECT_THAT(log.Take(), ElementsAre("over B", "started C")) << "a delay is counted down in the same update";
    EXPECT_NEAR(X("A"), 50.0f, 0.01f) << "C advanced by the 0.25 s past its delay";
}

TEST_F(ScreenAnimationPlayerTest, PlayOnceHoldsFromTheFirstTriggerEvenWhileDelayed)
{
    Play(Animation("Once", "A", std::string(c_OnShow) + "<PlayOnce>1</PlayOnce><StartDelay>0.5</StartDelay>") +
         Animation("Always", "B", c_OnShow));
    Show(*screen);
    Show(*screen);
    // The second Show neither restarts nor requeues Once, which is still in its 0.5 s delay.
    EXPECT_THAT(log.Take(), ElementsAre("started Always", "started Always"));
    Step(0.5f);
    Step(1.0f);
    // Once has already played, so this Show starts only Always.
    Show(*screen);
    Step(1.0f);
    EXPECT_THAT(log.Take(), ElementsAre("started Once", "over Always", "over Once", "started Always", "over Always"));
}

TEST_F(ScreenAnimationPlayerTest, RestartingAPlayingAnimationKeepsOneEntry)
{
    Play(Animation("A", "A", c_OnShow));
    Show(*screen);
    Step(0.5f);
    // The restart at 0.5 s sends A back to its start; the next 0.25 s gives x = 50, not 100, and
    // the log shows two starts but one over.
    player->StartAnimation("A");
    Step(0.25f);
    EXPECT_NEAR(X("A"), 50.0f, 0.01f) << "advanced once, from the start";
    Step(0.75f);
    EXPECT_THAT(log.Take(), ElementsAre("started A", "started A", "over A"));
}

TEST_F(ScreenAnimationPlayerTest, OnlyAlwaysActiveAnimationsRunWhileTheScreenIsInactive)
{
    Play(Animation("Screen", "A", c_OnShow) + Animation("Always", "B", std::string(c_OnShow) +
                                                                           "<AlwaysActive>1</AlwaysActive>"));
    Show(*screen);
    Step(0.25f);
    // While the screen is inactive only B, marked AlwaysActive, advances: 0.25 + 0.25 s take it to
    // 100, and A stays at 50 until the screen is active again.
    screen->SetActive(false);
    Step(0.25f);
    EXPECT_NEAR(X("A"), 50.0f, 0.01f);
    EXPECT_NEAR(X("B"), 100.0f, 0.01f);
    screen->SetActive(true);
    Step(0.25f);
    EXPECT_NEAR(X("A"), 100.0f, 0.01f) << "continued where it was";
}

TEST_F(ScreenAnimationPlayerTest, StoppingLeavesTheTimelineAndPendingStarts)
{
    Play(Animation("A", "A", c_OnShow) + Animation("B", "B", "<StartDelay>0.5</StartDelay>"));
    Show(*screen);
    player->StartAnimation("B");
    Step(0.25f);
    // Stopping A leaves its x at 50 and logs no over; stopping B does not cancel its pending
    // delayed start, which still fires at 0.5 s.
    player->StopAnimation("A");
    player->StopAnimation("B");
    Step(0.25f);
    EXPECT_NEAR(X("A"), 50.0f, 0.01f);
    EXPECT_THAT(log.Take(), ElementsAre("started A", "started B")) << "B's delayed start was not stopped";
    // StopAllAnimations ends B without an over line, so a full second later the log is empty.
    player->StopAllAnimations();
    Step(1.0f);
    EXPECT_TRUE(log.Take().empty());
    EXPECT_FALSE(player->IsPlaying("B"));
}

TEST_F(ScreenAnimationPlayerTest, SinksMayStartAndStopFromWithinTheirEvents)
{
    Play(Animation("A", "A", c_OnShow) + Animation("B", "B", "<StartDelay>0.25</StartDelay>") +
         Animation("C", "A", "<StartDelay>0.25</StartDelay>"));
    // In one 0.5 s step B's 0.25 s delay runs out; B's start stops everything, ending A, and
    // starts C, whose 0.25 s delay uses up the rest of the same step.
    log.onStarted = [](ScreenAnimationPlayer & player, const ScreenAnimation & animation) {
        if (animation.GetName() == "A") {
            player.StartAnimation("B");
        }
        if (animation.GetName() == "B") {
            player.StopAllAnimations();
            player.StartAnimation("C");
        }
    };
    Show(*screen);
    Step(0.5f);
    EXPECT_THAT(log.Take(), ElementsAre("started A", "started B", "started C"));
    EXPECT_FALSE(player->IsPlaying("A"));
}

TEST_F(ScreenAnimationPlayerTest, PlatformSuffixes)
{
    struct Case {
        const char * name;
        e_Platform platform;
        bool enabled;
    };
    // A name with no platform suffix runs everywhere; suffixes match without regard to case;
    // Intro_Android_PC runs on PC; a single suffix for another platform disables the name.
    const Case cases[] = {
        {"Intro", e_Platform::PC, true},          {"Intro_PC", e_Platform::PC, true},
        {"Intro_Android", e_Platform::PC, false}, {"Intro_iOS", e_Platform::PC, false},
        {"Intro_pc", e_Platform::PC, true},       {"Intro_Android_PC", e_Platform::PC, true},
        {"Intro_iOS", e_Platform::iOS, true},     {"Intro_PC", e_Platform::Android, false},
    };
    for (const Case & c : cases) {
        OverridePlatform(c.platform);
        EXPECT_EQ(ScreenAnimationPlayer::IsPlatformEnabled(c.name), c.enabled)
            << c.name << " on " << PlatformIdString(c.platform);
    }
    OverridePlatform(static_cast<e_Platform>(-1));

    // A_Android asks for early binding, but as it is disabled here its timeline is never built and
    // panel A never moves.
    Play(Animation("A_Android", "A", c_OnShow + std::string("<EarlyBinding>1</EarlyBinding>")) +
         Animation("A_PC", "B", c_OnShow));
    EXPECT_FALSE(player->GetAnimations().Get("A_Android")->IsTimelineBuilt()) << "not bound for another platform";
    Show(*screen);
    Step(1.0f);
    EXPECT_THAT(log.Take(), ElementsAre("started A_PC", "over A_PC"));
    EXPECT_EQ(X("A"), 0.0f);
}

TEST_F(ScreenAnimationPlayerTest, EarlyBindingBuildsTimelinesWithThePlayer)
{
    // EarlyBinding builds the timeline when the player is constructed; without it the timeline is
    // still unbuilt at that point.
    Play(Animation("Early", "A", "<EarlyBinding>1</EarlyBinding>") + Animation("Late", "B", ""));
    EXPECT_TRUE(player->GetAnimations().Get("Early")->IsTimelineBuilt());
    EXPECT_FALSE(player->GetAnimations().Get("Late")->IsTimelineBuilt());
}

} // namespace
} // namespace zyn
