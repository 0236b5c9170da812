// A described screen's animations played in an OpenGL window: what they draw, frame by frame,
// with the cue and the particle copy that an effect key frame brings.
#include "engine/animation/ScreenAnimationPlayer.h"
#include "engine/particles/TParticleEmitter.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/screens/TScreen.h"
#include "engine/sound/GameSound.h"
#include "engine/tobjects/TObjectList.h"
#include "engine/tobjects/TPanel.h"

#include "support/GLSetup.h"
#include "support/GameDataFolder.h"
#include "support/OggBytes.h"
#include "support/ParticleEffectFiles.h"
#include "support/ScreenAnimationData.h"
#include "support/ScreenSetup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace zyn {
namespace {

using ::testing::ElementsAre;

// A disabled Puff emitter, which the effect key frame copies, and two 40 by 40 panels: red A at
// (100,100) and green B at (100,300); probes at 120 fall inside them and 170 outside until A
// slides.
const char c_Screens[] = R"(<screens><Scene><TObjects>
  <TParticleEmitter><Puff><Source>fx/a.pyro</Source><Enabled>0</Enabled></Puff></TParticleEmitter>
  <TPanel>
    <A><Width>40</Width><Height>40</Height><Position>abs 100, abs 100</Position><BackgroundColor>FF0000</BackgroundColor></A>
    <B><Width>40</Width><Height>40</Height><Position>abs 100, abs 300</Position><BackgroundColor>00FF00</BackgroundColor></B>
  </TPanel>
</TObjects></Scene></screens>)";

// Keeps only the names of animations as they start, in order.
class Names : public ScreenAnimationPlayerEventSink {
public:
    void OnScreenAnimationStarted(ScreenAnimationPlayer &, const ScreenAnimation & animation) override
    {
        started.push_back(animation.GetName());
    }
    std::vector<std::string> started;
};

class ScreenAnimationsTest : public ::testing::Test {
protected:
    // Writes the data that the screen, sound and particle loaders read, before the context and the
    // screen are built from it.
    void SetUp() override
    {
        VELMO_REQUIRE_GL(gl);
        const std::vector<unsigned char> tone = test::EncodeOggTone(1.0f, 440.0f, 8000);
        data.Write("sfx/hum.ogg", std::string(tone.begin(), tone.end()));
        data.Write("xml/sfx.xml", "<sfx><Hum><File1>hum.ogg</File1></Hum></sfx>");
        data.Write("xml/framework.xml", "<framework/>");
        data.Write("xml/screens.xml", c_Screens);
        data.Write("fx/a.pyro", test::PyroFile(test::EffectEmitter("puff", {"burst 5", "rate 0", "life 1 1", "speed 0 0"})));
        const std::string onShow = "<StartCondition>OnScreenShow</StartCondition>";
        // Slide on A carries an effect track that plays the Hum cue and copies Puff; Follow on B
        // starts when Slide is over; Jump_Android targets B on show but is disabled here.
        data.Write("xml/animations.xml",
                   "<animations><ScreenAnimation><ScreenName>screens/Scene</ScreenName>" +
                       test::AnimationElement("Slide", "A", onShow + test::SlideFadeTimeline(test::EffectTrack(
                                                                        0.2f, {{"cadi", "Hum"}, {"particle", "Puff"}}))) +
                       test::AnimationElement("Follow", "B",
                                              "<StartCondition>OnAnimationOver</StartCondition>"
                                              "<StartConditionParam>Slide</StartConditionParam>" +
                                                  test::SlideFadeTimeline()) +
                       test::AnimationElement("Jump_Android", "B", onShow + test::SlideFadeTimeline()) +
                       "</ScreenAnimation></animations>");

        context = new GameContext(*gl.renderer);
        screen = new TScreen(*context, ProgressInfo::NoProgress(),
                             TScreenSettings(XmlPath("screens/Scene"), e_TScreenType::Screen, nullptr));
        player = std::make_unique<ScreenAnimationPlayer>(*screen);
        player->AddSink(names);
        // Fills a with panel A, the object the particle copy's position is compared against.
        screen->GetObjects().GetTypedObject("A", a);
    }
    void TearDown() override
    {
        if (player) {
            player->RemoveSink(names);
        }
        player.reset();
    }

    void Step(float dt)
    {
        // Only the renderer clocks and the screen's own pass run here; no frame-pass signal is
        // sent.
        test::AdvanceClocks(*gl.renderer, dt);
        screen->CalcScene();
    }

    // Draws the screen on black and compares probes; each channel may be off by two.
    void ExpectFrame(const char * what, const std::initializer_list<std::pair<PointT<int>, Color>> & probes)
    {
        // Renders the scene into a fresh image through the GL setup, then samples that image at
        // each probe.
        const RefCounterPtr<Image> shot = gl.Frame([&] { screen->RenderScene(); });
        for (const auto & probe : probes) {
            const Color pixel = shot->GetPixelColor(probe.first);
            const Color & expected = probe.second;
            EXPECT_TRUE(std::abs(pixel.r - expected.r) <= 2 && std::abs(pixel.g - expected.g) <= 2 &&
                        std::abs(pixel.b - expected.b) <= 2)
                << what << " at " << probe.first.x << "," << probe.first.y << ": " << int(pixel.r) << " "
                << int(pixel.g) << " " << int(pixel.b);
        }
    }

    std::vector<std::string> Cues() const
    {
        std::vector<std::string> events;
        // The event names of the cue sounds the sound engine still has running.
        for (const RefCounterPtr<CadiSound> & cue : context->GetSound().CadiEngine().GetRunningSounds()) {
            events.push_back(cue->GetEvent());
        }
        return events;
    }

    // The particle objects of the screen after the original.
    std::vector<RefCounterPtr<TParticleEmitter>> Copies() const
    {
        std::vector<RefCounterPtr<TParticleEmitter>> copies;
        for (const RefCounterPtr<TObjectBase> & object : screen->GetObjects().GetObjectVector()) {
            // Puff itself is loaded with Enabled 0, so an enabled emitter here is a copy made by
            // the effect key frame.
            if (TParticleEmitter * emitter = dynamic_cast<TParticleEmitter *>(object.Get()); emitter && emitter->IsEnabled()) {
                copies.push_back(emitter);
            }
        }
        return copies;
    }

    test::GameDataFolder data;
    test::GLSetup gl{PointT<int>(640, 480)};
    RefCounterPtr<GameContext> context;
    RefCounterPtr<TScreen> screen;
    std::unique_ptr<ScreenAnimationPlayer> player;
    Names names;
    RefCounterPtr<TPanel> a;
};

const Color c_Black(0, 0, 0, 255);
const Color c_Red(255, 0, 0, 255);
const Color c_Green(0, 255, 0, 255);

TEST_F(ScreenAnimationsTest, ASlideAndFadeThenTheNextWithItsEffects)
{
    ASSERT_TRUE(context->HasSound());
    // Showing the screen through a full open transition starts Slide; Step(0) updates without
    // moving time, so the first frame has both panels in place.
    RefCounterPtr<ScreenTransition> open = new ScreenTransition(*screen, true);
    open->CallScreenTransitionStarted();
    open->CallScreenTransitionOver();
    Step(0.0f);
    ExpectFrame("shown", {{{120, 120}, c_Red}, {{120, 320}, c_Green}, {{170, 120}, c_Black}});
    EXPECT_TRUE(Cues().empty());

    Step(0.25f);
    // At 0.25 s A has moved 50, to x 150, and is half faded: (120,120) is now black and (170,120)
    // is red at about 128.
    ExpectFrame("a quarter second", {{{120, 120}, c_Black}, {{170, 120}, Color(128, 0, 0, 255)}, {{120, 320}, c_Green}});
    EXPECT_THAT(Cues(), ElementsAre("Hum")) << "the effect key frame at 0.1 s";
    ASSERT_EQ(Copies().size(), 1u);
    const RefCounterPtr<TParticleEmitter> copy = Copies().front();
    // The copy's offset from the panel, kept to check that the copy moves with A.
    const PointT<float> offset = copy->GetEmitter().Placement().GetPosition(true) - a->Placement().GetPosition(true);

    Step(0.25f);
    // At 0.5 s A spans 200 to 240 and has faded out, so even (220,120) is black.
    ExpectFrame("half a second", {{{170, 120}, c_Black}, {{220, 120}, c_Black}, {{120, 320}, c_Green}});
    EXPECT_EQ(copy->GetEmitter().Placement().GetPosition(true) - a->Placement().GetPosition(true), offset)
        << "the copy follows the moving panel";
    // After the full slide the panel's x is 100 + 100 = 200.
    EXPECT_EQ(copy->GetEmitter().Placement().GetPosition(true).x - offset.x, 200.0f);

    // Slide is over at 1 s; its end starts Follow, which gets no time in that update.
    Step(0.5f);
    EXPECT_THAT(names.started, ElementsAre("Slide", "Follow")) << "the Android animation never starts";
    Step(0.25f);
    // One more 0.25 s moves B by 50 and fades it to half, as A was at 0.25 s.
    ExpectFrame("the next one", {{{120, 320}, c_Black}, {{170, 320}, Color(0, 128, 0, 255)}});

    // Allows at most ten quarter seconds for the copy's particles to die and the copy to be
    // removed.
    for (int frame = 0; frame < 10 && !Copies().empty(); ++frame) {
        Step(0.25f);
    }
    EXPECT_TRUE(Copies().empty()) << "the copy went when its emitter died";
}

} // namespace
} // namespace zyn
