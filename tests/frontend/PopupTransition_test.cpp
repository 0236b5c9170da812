/*
 * Tests the popupfx screen transition that `PopupTransitionFactory` builds from a settings node,
 * using popup descriptions and scale timelines written into the test data. Each test makes a
 * `TScreen` popup or a message box from that data and asks the factory for an opening or closing
 * transition. It then checks which graphics the resulting `PopupTransition` animates and in what
 * order, how long each animation and the whole transition last, how the custom transition registry
 * picks the effect, how particle emitters restart on closing, and how a message box's two
 * background pictures scale together.
 */
#include "frontend/PopupTransition.h"
#include "frontend/PopupTransitionFactory.h"

#include "engine/animation/TimelineAnimation.h"
#include "engine/animation/TimelineSpriteCapableGraphic.h"
#include "engine/particles/TParticleEmitter.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/screens/ScreenManager.h"
#include "engine/screens/ScreenTransitionFade.h"
#include "engine/standard_screens/MessageScreen.h"
#include "engine/standard_screens/StandardScreens.h"
#include "engine/tobjects/TImage.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TPanel.h"

#include "support/ParticleEffectFiles.h"
#include "support/ScreenSetup.h"
#include "support/StandardScreenData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Brim {
namespace {

using namespace zyn;
using ::testing::ElementsAre;

// One frame of 1/32 s; `FramesToEnd` advances the clocks by this step, so 8 frames make a quarter
// second.
constexpr float c_Frame = 1.0f / 32.0f;

// A timeline that scales its graphic from `from` to 1 in `seconds`.
std::string ScaleAnimation(const std::string & name, float seconds, float from)
{
    const auto key = [](float frame, float scale) {
        return "<KeyFrame><Type>scale</Type><Frame>" + std::to_string(frame) + "</Frame><Scale>" +
               std::to_string(scale) + ", " + std::to_string(scale) + "</Scale></KeyFrame>";
    };
    // Scale keys sit at frames 0 and 1, and the speed key gives frame 1 a time of `seconds`.
    // "Grow" below therefore goes from 0 to 1 in half a second, and "Shrink" from 2 to 1 in a
    // quarter.
    return "<Animation><Name>" + name + "</Name><TimelineAnimation><FrameCount>1</FrameCount>"
           "<ObjectAnimation><ObjectId>TimelineSpeed</ObjectId><KeyFrame><Type>speed</Type><Frame>0</Frame>"
           "<FrameTime>" + std::to_string(seconds) + "</FrameTime></KeyFrame></ObjectAnimation>"
           "<ObjectAnimation><ObjectId>TimelineSprite</ObjectId>" + key(0.0f, from) + key(1.0f, 1.0f) +
           "</ObjectAnimation></TimelineAnimation></Animation>";
}

// "Box" animates its background and elements with Grow on opening and Shrink on closing, but its
// Title names its own Spin for opening, and its OK image sits inside a panel. "Plain" has no
// animations at all. "Sparks" has a disabled emitter, plus emitters inside an enabled panel and
// inside a disabled one.
const char c_Popups[] = R"(<?xml version="1.0"?>
<popups>
  <Box>
    <Transition><Type>popupfx</Type><Duration>0.25</Duration>
      <InAnimations><Background>Grow</Background><Element>Grow</Element></InAnimations>
      <OutAnimations><Background>Shrink</Background><Element>Shrink</Element></OutAnimations>
    </Transition>
    <TObjects>
      <TImage>
        <Background><Source>gfx/message/top</Source></Background>
        <Title><Source>gfx/buttons/yes_s</Source><Position>abs 20, abs 20</Position>
          <OpenTransitionAnimation>Spin</OpenTransitionAnimation></Title>
      </TImage>
      <TPanel><Panel><Width>100</Width><Height>50</Height>
        <TObjects><TImage><OK><Source>gfx/buttons/ok_s</Source></OK></TImage></TObjects></Panel></TPanel>
    </TObjects>
  </Box>
  <Plain><Transition><Type>popupfx</Type><Duration>0.25</Duration></Transition></Plain>
  <Sparks>
    <Transition><Type>popupfx</Type><Duration>0.25</Duration></Transition>
    <TObjects>
      <TParticleEmitter>
        <Shown><Source>fx/a.pyro</Source><EmitterName>stream</EmitterName></Shown>
        <Hidden><Source>fx/a.pyro</Source><EmitterName>stream</EmitterName><Enabled>0</Enabled></Hidden>
      </TParticleEmitter>
      <TPanel>
        <Open><TObjects><TParticleEmitter><InOpen><Source>fx/a.pyro</Source><EmitterName>stream</EmitterName>
          </InOpen></TParticleEmitter></TObjects></Open>
        <Shut><Enabled>0</Enabled><TObjects><TParticleEmitter><InShut><Source>fx/a.pyro</Source>
          <EmitterName>stream</EmitterName></InShut></TParticleEmitter></TObjects></Shut>
      </TPanel>
    </TObjects>
  </Sparks>
</popups>)";

class PopupTransitionTest : public ::testing::Test {
protected:
    PopupTransitionTest()
    {
        game.data.Write("xml/popups.xml", c_Popups);
        game.data.Write("xml/animations.xml",
                        "<animations><ScreenAnimation><ScreenName>development/Screens/PopupTransition</ScreenName>" +
                            ScaleAnimation("Grow", 0.5f, 0.0f) + ScaleAnimation("Spin", 1.0f, 0.5f) +
                            ScaleAnimation("Shrink", 0.25f, 2.0f) + "</ScreenAnimation></animations>");
        game.data.Write("fx/a.pyro", test::PyroFile(test::EffectEmitter("stream", {"rate 20", "duration 0"})));
        // The data files are rewritten for each test, so cached loads from an earlier test must
        // not be reused.
        ResourceLoader::Instance().ClearCache();
        factory = new PopupTransitionFactory;
    }

    RefCounterPtr<TScreen> Popup(const std::string & name) const
    {
        // Builds the popup from its "popups/<name>" node as a popup-type screen.
        return new TScreen(*setup.context, ProgressInfo::NoProgress(),
                           TScreenSettings(XmlPath("popups/" + name), e_TScreenType::Popup, nullptr));
    }

    RefCounterPtr<ScreenTransition> Make(Screen & screen, bool open, const std::string & node) const
    {
        RefCounterPtr<ScreenTransition> out;
        const RefCounterPtr<SettingsNode> settings = EasySettings(XmlPath(node));
        // Every transition here asks for a quarter-second duration; the node's animations may run
        // longer than that.
        factory->CreateTransition(screen, open, nullptr, 0.25f, settings.Get(), out);
        return out;
    }

    // The graphics the animations drive, in order, and their durations.
    static std::vector<CapableGraphic *> Animated(const ScreenTransition & transition)
    {
        std::vector<CapableGraphic *> graphics;
        // A reference `dynamic_cast` throws `std::bad_cast` if the factory produced anything other
        // than a `PopupTransition`. Graphics are listed animation by animation, then object by
        // object within each animation.
        for (const auto & animation : dynamic_cast<const PopupTransition &>(transition).GetAnimations()) {
            std::vector<RefCounterPtr<TimelineObject>> objects;
            animation->GetObjects(objects);
            for (const RefCounterPtr<TimelineObject> & object : objects) {
                if (auto * sprite = dynamic_cast<TimelineSpriteCapableGraphic *>(object.Get())) {
                    graphics.push_back(&sprite->GetGraphic());
                }
            }
        }
        return graphics;
    }
    static std::vector<float> Durations(const ScreenTransition & transition)
    {
        std::vector<float> durations;
        for (const auto & animation : dynamic_cast<const PopupTransition &>(transition).GetAnimations()) {
            // The length of each animation, in the same order as the graphics `Animated` returns.
            durations.push_back(animation->GetDuration(false));
        }
        return durations;
    }

    // The frames until the transition is over.
    int FramesToEnd(ScreenTransition & transition) const
    {
        // Counts frames starting from 1 and returns the frame on which the transition first
        // reports it is over; it gives -1 if that does not happen within 999 frames.
        for (int frame = 1; frame < 1000; ++frame) {
            setup.AdvanceClocks(c_Frame);
            transition.CalcScene();
            if (transition.IsTransitionOver()) {
                return frame;
            }
        }
        return -1;
    }

    // The top of the graphic as drawn, with its scaling about its pivot.
    static float ScaledTop(const CapableGraphic & graphic)
    {
        float scale = 1.0f;
        // The drawn scale is the product of the y scaling across every value term, so a scale set
        // on any one term counts.
        for (std::size_t term = 0; term < c_ValueTermCount; ++term) {
            scale *= graphic.GetScaling(static_cast<e_ValueTerm>(term)).y;
        }
        const float height = graphic.GetPlacementRect(false).GetHeight();
        // The pivot stays fixed and the top moves toward it. For example, with position y 100,
        // centre y 0.5, height 40 and scale 0.5, the top is 100 - 0.5*40*0.5 = 90.
        return graphic.Placement().GetPosition(true).y - graphic.Placement().GetCenter().y * height * scale;
    }

    template <class T>
    static RefCounterPtr<T> Find(const TScreen & screen, const std::string & name)
    {
        RefCounterPtr<T> object;
        // Searches nested objects too, so objects inside panels, such as OK and InOpen, are found.
        screen.GetObjects().FindTypedObjectDeep(name, object);
        return object;
    }

    test::StandardScreenData game;
    test::ScreenSetup setup{PointT<int>(640, 480)};
    RefCounterPtr<PopupTransitionFactory> factory;
};

// The background first, then the other objects in order; panels are entered, not animated.
TEST_F(PopupTransitionTest, BackgroundAndObjectsAnimateInOrder)
{
    const RefCounterPtr<TScreen> popup = Popup("Box");
    const RefCounterPtr<ScreenTransition> opening = Make(*popup, true, "popups/Box/Transition");
    const auto graphic = [&](const std::string & name) {
        return dynamic_cast<CapableGraphic *>(Find<TObject>(*popup, name)->GetGraphic());
    };
    EXPECT_THAT(Animated(*opening), ElementsAre(graphic("Background"), graphic("Title"), graphic("OK")));
    // Background and OK use the node's 0.5 s Grow, while Title's own 1 s Spin replaces it.
    EXPECT_THAT(Durations(*opening), ElementsAre(0.5f, 1.0f, 0.5f)) << "the title's own Spin opens it";
    const RefCounterPtr<ScreenTransition> closing = Make(*popup, false, "popups/Box/Transition");
    // Closing has no per-object override, so all three use the 0.25 s Shrink.
    EXPECT_THAT(Durations(*closing), ElementsAre(0.25f, 0.25f, 0.25f)) << "the node's Shrink closes it";
    EXPECT_TRUE(opening->IsTransparent());
    EXPECT_FALSE(opening->IsWaitForPreviousOver());

    // Scaling acts about each object's centre, which stays in place.
    const auto rect = [&] { return Find<TImage>(*popup, "Title")->GetSprite()->GetScaledRect(true); };
    // Title's unscaled rect runs from 20 to 100 across, so it is 80 wide.
    const RectT<float> before = RectT<float>(20.0f, 20.0f, 100.0f, 50.0f);
    setup.AdvanceClocks(0.5f);
    opening->CalcScene();
    const RectT<float> half = rect();
    EXPECT_FLOAT_EQ(half.left + half.right, before.left + before.right);
    // Half a second into Spin's one second is halfway from 0.5 to 1, a scale of 0.75. The width
    // becomes 60, while left+right stays 120, so the centre does not move.
    EXPECT_FLOAT_EQ(half.GetWidth(), before.GetWidth() * 0.75f);
}

TEST_F(PopupTransitionTest, TheTransitionOutlastsItsAnimationsAndItsTimedPart)
{
    const RefCounterPtr<TScreen> plain = Popup("Plain");
    const RefCounterPtr<ScreenTransition> bare = Make(*plain, true, "popups/Plain/Transition");
    EXPECT_TRUE(Animated(*bare).empty());
    const RefCounterPtr<ScreenTransition> fade(new ScreenTransitionFade(*plain, true, 0.25f));
    const int timed = FramesToEnd(*fade);
    // A quarter second is 8 frames of 1/32 s; the fade reports itself over two frames later.
    EXPECT_EQ(timed, 8 + 2) << "two frames after the progress ends";
    // A popupfx transition with no animations ends on the same frame as a plain timed fade of its
    // duration.
    EXPECT_EQ(FramesToEnd(*bare), timed);

    const RefCounterPtr<TScreen> box = Popup("Box");
    const RefCounterPtr<ScreenTransition> opening = Make(*box, true, "popups/Box/Transition");
    // Spin's one second equals 32 frames, which outlasts the 0.25 s duration, so the transition
    // waits for the animation.
    EXPECT_EQ(FramesToEnd(*opening), 32) << "the title's animation lasts a second";
}

// The registered effect is used by descriptions; made in code, without a node, it fades.
TEST_F(PopupTransitionTest, TheRegisteredEffectServesDescriptions)
{
    CustomTransitionRegistry::Instance().Register(factory.Get());
    const RefCounterPtr<TScreen> popup = Popup("Box");
    RefCounterPtr<ScreenTransition> out;
    // The screen's Open transition is described by the Box node, and the registered factory turns
    // that description into a `PopupTransition`.
    popup->GetTransition(e_Transition::Open).CreateTransition(*popup, true, nullptr, out);
    EXPECT_NE(dynamic_cast<PopupTransition *>(out.Get()), nullptr);
    // Asking by name alone gives the factory no settings node, and then it produces a fade.
    TransitionInfo(PopupTransitionFactory::c_Name, 0.25f).CreateTransition(*popup, false, nullptr, out);
    EXPECT_NE(dynamic_cast<ScreenTransitionFade *>(out.Get()), nullptr);
    EXPECT_EQ(dynamic_cast<PopupTransition *>(out.Get()), nullptr);
    // The registry is a single shared instance, so the factory is removed to keep later tests from
    // finding it.
    CustomTransitionRegistry::Instance().Unregister(PopupTransitionFactory::c_Name);
    EXPECT_TRUE(CustomTransitionRegistry::Instance().FindFactory(PopupTransitionFactory::c_Name).IsNull());
}

// Closing starts the visible emitters again; hidden ones, also by their panel, stay.
TEST_F(PopupTransitionTest, ClosingRestartsTheVisibleEmitters)
{
    const RefCounterPtr<TScreen> popup = Popup("Sparks");
    const char * const names[] = {"Shown", "Hidden", "InOpen", "InShut"};
    const auto times = [&] {
        std::vector<float> values;
        for (const char * name : names) {
            values.push_back(Find<TParticleEmitter>(*popup, name)->GetEmitter().GetEffectTime());
        }
        return values;
    };
    for (const char * name : names) {
        // Every emitter, disabled ones included, is first run half a second so that a restart
        // shows up as a time of 0.
        Find<TParticleEmitter>(*popup, name)->GetEmitter().Animate(0.5f);
    }
    // The transitions are discarded; only the effect of creating them on the emitters is checked.
    Make(*popup, true, "popups/Sparks/Transition");
    EXPECT_THAT(times(), ElementsAre(0.5f, 0.5f, 0.5f, 0.5f)) << "opening leaves them";
    Make(*popup, false, "popups/Sparks/Transition");
    // Shown and InOpen restart. Hidden, disabled itself, and InShut, whose Shut panel is disabled,
    // keep their 0.5.
    EXPECT_THAT(times(), ElementsAre(0.0f, 0.5f, 0.0f, 0.5f));
}

// The message box's two pictures scale as one about the middle of the shown top part, so
// that their seam stays closed.
TEST_F(PopupTransitionTest, AMessageScalesItsBackgroundsAsOne)
{
    const RefCounterPtr<ScreenManager> manager(new ScreenManager(*setup.context, nullptr));
    ScreenRefCounterPtr<MessageScreen> prototype;
    ASSERT_TRUE(manager->GetStandardScreens().GetScreen(e_StandardScreenType::Message, prototype));
    const RefCounterPtr<MessageScreen> message = prototype->CreateInstance(
        MessageDefinition("Title", "Hello", {e_MessageButton::Ok}, e_MessageButton::Ok, nullptr, ""), 2);
    message->CalcScene();
    RefCounterPtr<SpriteBase> top;
    RefCounterPtr<SpriteBase> bottom;
    message->GetBackground(top, bottom);
    ASSERT_TRUE(top && bottom);
    const float seam = ScaledTop(*bottom);
    // Before any transition, the top picture's shown part ends exactly at the bottom picture's
    // top.
    EXPECT_FLOAT_EQ(ScaledTop(*top) + static_cast<float>(top->GetClipRect().GetHeight()), seam);
    const RefCounterPtr<SettingsNode> node = EasySettings(XmlPath("popups/Box/Transition"));
    RefCounterPtr<ScreenTransition> opening;
    factory->CreateTransition(*message, true, nullptr, 0.25f, node.Get(), opening);
    const std::vector<CapableGraphic *> animated = Animated(*opening);
    // The first animated graphic is the background, as the order checked in the first test shows;
    // scaling it is expected to move both pictures.
    ASSERT_FALSE(animated.empty());
    const float shown = static_cast<float>(top->GetClipRect().GetHeight());
    for (const float scale : {1.0f, 0.5f, 0.0f}) {
        animated.front()->SetScaling(scale, scale, e_ValueTerm::Term1);
        // At every scale, the top's shown part, scaled, still ends at the bottom picture's top, so
        // no gap opens.
        EXPECT_FLOAT_EQ(ScaledTop(*top) + shown * scale, ScaledTop(*bottom)) << scale;
        // The middle of the shown part stays fixed at seam - shown/2. For example, with shown 100
        // and seam 200, scale 0.5 puts the top at 125 and the bottom at 175, and scale 0 puts both
        // at 150.
        EXPECT_FLOAT_EQ(ScaledTop(*top), seam - shown * (1.0f + scale) / 2.0f) << scale;
    }
    // The manager's screens are released before the manager and the message pointers go out of
    // scope.
    manager->ReleaseScreens();
}

} // namespace
} // namespace Brim
