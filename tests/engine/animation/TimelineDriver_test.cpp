// Loads a timeline from XML onto a sprite of the recording renderer and steps it at 60 Hz,
// checking per step what the renderer receives and which effects fire.
#include "TimelineTestObjects.h"
#include "engine/animation/TimelineAnimation.h"
#include "engine/animation/TimelineSpriteImpl.h"
#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/renderer/VertexFormat.h"
#include "support/RecordingFixture.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zyn {
namespace {

// Four sprite frames at a frame time of 0.1 s: six 60 Hz steps per frame, 24 per run. The
// position runs from (0, 0) at frame 0 to (100, 0) at frame 2 and on along that line; alpha
// fades from 1 to 0 over the run; sprite frames follow the default track (0, 0) to (3, 3).
const char * const c_Timeline = R"(<Timeline>
  <FrameCount>4</FrameCount>
  <ObjectAnimation>
    <ObjectId>TimelineSpeed</ObjectId>
    <KeyFrame><Type>speed</Type><Frame>0</Frame><FrameTime>0.1</FrameTime></KeyFrame>
  </ObjectAnimation>
  <ObjectAnimation>
    <ObjectId>TimelineSprite</ObjectId>
    <KeyFrame><Type>position</Type><Frame>0</Frame><Position>0, 0</Position></KeyFrame>
    <KeyFrame><Type>position</Type><Frame>2</Frame><Position>100,0</Position></KeyFrame>
    <KeyFrame><Type>alpha</Type><Frame>0</Frame><Alpha>1</Alpha></KeyFrame>
    <KeyFrame><Type>alpha</Type><Frame>4</Frame><Alpha>0</Alpha></KeyFrame>
    <KeyFrame><Type>spriteframe</Type><Frame>0</Frame><FrameIndex>0</FrameIndex></KeyFrame>
    <KeyFrame><Type>spriteframe</Type><Frame>3</Frame><FrameIndex>3</FrameIndex></KeyFrame>
  </ObjectAnimation>
  <ObjectAnimation>
    <ObjectId>TimelineEffect</ObjectId>
    <KeyFrame><Type>effect</Type><Frame>0</Frame>
      <Effects><Effect><EffectType>cadi</EffectType><EffectString>start</EffectString></Effect></Effects>
    </KeyFrame>
    <KeyFrame><Type>effect</Type><Frame>2.05</Frame>
      <Effects><Effect><EffectType>particle</EffectType><EffectString>burst</EffectString></Effect></Effects>
    </KeyFrame>
  </ObjectAnimation>
</Timeline>)";

class TimelineDriver : public ::testing::Test {
protected:
    TimelineDriver()
    {
        RefCounterPtr<Image> image = new Image(40, 10, e_PixelType::RGBA8);
        CreateSprite(*setup.renderer, 0, *image, 4u, sprite);
        object = new TimelineSpriteImpl(*sprite, nullptr);
        effect = new test::RecordingEffect;
        timeline = new TimelineAnimation;
        timeline->SetSprite(*object);
        timeline->SetEffect(*effect);
        timeline->Load(*test::ParseXml(c_Timeline));
    }

    // One 60 Hz frame: the timeline steps, the sprite draws; the sprite's draw, null when a
    // transparent sprite drew nothing.
    const impl::DrawRecord * Step()
    {
        timeline->Animate(1.0f / 60);
        setup.renderer->ClearLogs();
        setup.renderer->BeginScene();
        sprite->Render();
        setup.renderer->EndScene();
        const auto & draws = setup.renderer->GetDrawLog();
        return draws.empty() ? nullptr : &draws[0];
    }

    test::RecordingSetup setup;
    RefCounterPtr<Sprite> sprite;
    RefCounterPtr<TimelineSpriteImpl> object;
    RefCounterPtr<test::RecordingEffect> effect;
    RefCounterPtr<TimelineAnimation> timeline;
};

TEST_F(TimelineDriver, EachStepDrawsTheFramePositionAndAlphaOfTheKeyFrames)
{
    EXPECT_EQ(timeline->GetFrameCount(), 4.0f);
    EXPECT_FLOAT_EQ(timeline->GetDuration(false), 0.4f);
    for (int step = 1; step <= 30; ++step) {
        const impl::DrawRecord * draw = Step();
        const float frame = std::min(step / 6.0f, 4 - 0.00001f);
        ASSERT_NEAR(timeline->GetFrame(), frame, 1e-4) << "step " << step;
        const float alpha = 1 - frame / 4;
        if (alpha * 255 < 0.5f) {
            EXPECT_FALSE(draw) << "step " << step;
            continue;
        }
        ASSERT_TRUE(draw) << "step " << step;
        // The whole sprite frame below the timeline frame (which lands on either side of a
        // whole number after six steps of a sixth).
        EXPECT_EQ(draw->params.texture1Piece, static_cast<unsigned>(std::floor(timeline->GetFrame())))
            << "step " << step;
        // The bottom-left corner's x is the position's.
        EXPECT_NEAR(draw->VertexAt<SpriteVertex>(0).x, 50 * frame, 2e-3) << "step " << step;
        EXPECT_NEAR(draw->params.color.a, 255 * alpha, 1.0) << "step " << step;

        const std::vector<std::string> fired = step < 13 ? std::vector<std::string>{"start"}
                                                         : std::vector<std::string>{"start", "burst"};
        EXPECT_EQ(effect->executed, fired) << "step " << step;
    }
    EXPECT_TRUE(timeline->IsAnimationOver());
    EXPECT_NEAR(sprite->Placement().GetPositionTerm(e_ValueTerm::Term1).x, 200, 1e-2)
        << "the position ran on along the line of its last segment";
}

TEST_F(TimelineDriver, ALoopingRunFiresItsEffectsAgainInEveryCycle)
{
    timeline->SetLoop(true);
    timeline->RestartAnimation();
    for (int step = 1; step <= 50; ++step) {
        Step();
    }
    EXPECT_NEAR(timeline->GetFrame(), 2 / 6.0f, 1e-3) << "two whole runs and two steps";
    const std::vector<std::string> fired = {"start", "burst", "start", "burst", "start"};
    EXPECT_EQ(effect->executed, fired);
    EXPECT_FALSE(timeline->IsAnimationOver());
}

} // namespace
} // namespace zyn
