/*
 * Checks SpriteAnimation, which advances a sprite's frame, scale, position, rotation and alpha by
 * elapsed time and also steps any added SpriteAnimator objects. It also checks AnimateTraveling,
 * which moves a sprite through waypoints at a fixed speed. The fixture gives every test a sprite
 * of four frames. AnimateTraveling::Animate returns false once a finished path has nothing left to
 * do, and it may let a TravelingPathCensor replace a step's target.
 */
#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/sprites/AnimateTraveling.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/sprites/SpriteAnimation.h"
#include "engine/runtime/Random.h"
#include "support/RecordingFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zyn {
namespace {

class SpriteAnimationTest : public ::testing::Test {
protected:
    SpriteAnimationTest()
    {
        RefCounterPtr<Image> image = new Image(40, 10, e_PixelType::RGBA8);
        CreateSprite(*setup.renderer, 0, *image, 4u, sprite);
    }

    test::RecordingSetup setup;
    RefCounterPtr<Sprite> sprite;
};

TEST_F(SpriteAnimationTest, AnAnimationPlayedOnceEndsOnTheLastFrame)
{
    SpriteAnimation animation(*sprite);
    animation.SetFrameRate(8);
    animation.SetFrameLoop(false, 0, 0);
    // At 8 frames a second, 0.25 s advances 2 frames.
    animation.Animate(0.25f);
    EXPECT_EQ(sprite->GetFrameIndex(), 2u);
    EXPECT_FALSE(animation.IsAnimationOver());
    animation.Animate(0.25f);
    EXPECT_EQ(sprite->GetFrameIndex(), 3u);
    // Playing once stops just below the frame count, at 4 - 0.00001, so the index stays on the
    // last frame, 3, instead of wrapping to 0.
    EXPECT_NEAR(sprite->GetFrame(), 4 - 0.00001f, 1e-5);
    EXPECT_TRUE(animation.IsAnimationOver());
    animation.Animate(1);
    EXPECT_EQ(sprite->GetFrameIndex(), 3u) << "an ended animation stays put";

    // Reset goes back to frame 0 and clears the ended state.
    animation.Reset();
    EXPECT_EQ(sprite->GetFrameIndex(), 0u);
    EXPECT_FALSE(animation.IsAnimationOver());
}

TEST_F(SpriteAnimationTest, LoopsPauseForARandomTimeThenGoOn)
{
    SpriteAnimation animation(*sprite);
    animation.SetFrameRate(8);
    // A looping animation pauses at each wrap for at least 1 s; the extra time is random.
    animation.SetFrameLoop(true, 1, 3);
    Random::Seed(1);
    animation.Animate(0.5625f); // 4.5 frames: past the end, wrapped to 0.5
    EXPECT_FLOAT_EQ(sprite->GetFrame(), 0.5f);
    // The first value after seed 1 is 41: a pause of 1 + 2 x 41 / 32767 s.
    animation.Animate(0.9f);
    EXPECT_FLOAT_EQ(sprite->GetFrame(), 0.5f);
    animation.Animate(0.1f);
    EXPECT_FLOAT_EQ(sprite->GetFrame(), 0.5f) << "still 0.0025 s to wait";
    animation.Animate(0.125f);
    // This step ends the pause and moves one frame, 0.125 s x 8, from 0.5 to 1.5.
    EXPECT_FLOAT_EQ(sprite->GetFrame(), 1.5f);
    EXPECT_FALSE(animation.IsAnimationOver());
}

TEST_F(SpriteAnimationTest, SpeedsDriveTheirTermsAndOnlyMovesNeverEnd)
{
    SpriteAnimation animation(*sprite);
    // By default scaling is unchanged and there is no movement.
    EXPECT_EQ(animation.GetScaleSpeed(), PointT<float>(1, 1));
    EXPECT_EQ(animation.GetMoveSpeed(), PointT<float>());
    animation.SetRotateSpeed(90);
    animation.SetAlphaChangeSpeed(-0.25f);
    EXPECT_TRUE(animation.IsAnimationOver()) << "rotation and fading alone never hold an animation";
    animation.SetScaleSpeed(2, 2);
    // With a scale speed of 2 the animation is no longer over.
    EXPECT_FALSE(animation.IsAnimationOver());
    animation.SetMoveSpeed(10, 0);

    animation.Animate(1);
    animation.Animate(3);
    // Scale speed multiplies each second, 2 x 2 x 2 x 2 = 16 over 4 s. Movement is 10 x 4 = 40,
    // rotation is 90 x 4 = 360, which wraps to 0, and alpha is 1 - 0.25 x 4 = 0.
    EXPECT_EQ(sprite->GetScaling(e_ValueTerm::Term0), PointT<float>(16, 16));
    EXPECT_EQ(sprite->Placement().GetPositionTerm(e_ValueTerm::Term0), PointT<float>(40, 0));
    EXPECT_FLOAT_EQ(sprite->GetRotationAngle(e_ValueTerm::Term0), 0) << "four quarter turns";
    EXPECT_FLOAT_EQ(sprite->GetAlpha(e_ValueTerm::Term0), 0);

    animation.SetPause(true);
    // While paused, Animate moves nothing.
    animation.Animate(1);
    EXPECT_EQ(sprite->Placement().GetPositionTerm(e_ValueTerm::Term0), PointT<float>(40, 0));
    animation.Reset();
    // Reset restores alpha to 1.
    EXPECT_FLOAT_EQ(sprite->GetAlpha(e_ValueTerm::Term0), 1);
}

// Counts how often SpriteAnimation initialises and steps it; over sets what IsOver reports.
class CountingAnimator : public SpriteAnimator {
public:
    void Init(Sprite &) override { ++inits; }
    void Reset(Sprite &) override {}
    bool IsOver() const override { return over; }
    void Animate(Sprite &, float) override { ++steps; }

    int inits = 0;
    int steps = 0;
    bool over = false;
};

TEST_F(SpriteAnimationTest, AddedAnimatorsReuseFreedEntries)
{
    SpriteAnimation animation(*sprite);
    CountingAnimator first;
    CountingAnimator second;
    CountingAnimator third;
    animation.AddAnimator(first);
    animation.AddAnimator(second);
    animation.RemoveAnimator(first);
    animation.AddAnimator(third);
    // Removing first again, when it is already gone, has no effect.
    animation.RemoveAnimator(first);
    animation.Animate(0.1f);
    EXPECT_EQ(first.steps, 0);
    EXPECT_EQ(second.steps, 1);
    EXPECT_EQ(third.steps, 1);
    // AddAnimator calls Init once on the animator being added.
    EXPECT_EQ(third.inits, 1);
    EXPECT_FALSE(animation.IsAnimationOver());
    second.over = third.over = true;
    // The animation counts as over once both remaining animators report over.
    EXPECT_TRUE(animation.IsAnimationOver());

    // Owners may delete added animators through the interface.
    SpriteAnimator * owned = new CountingAnimator();
    animation.AddAnimator(*owned);
    animation.RemoveAnimator(*owned);
    delete owned;
}

class TravelingTest : public SpriteAnimationTest {
protected:
    // The sum of all position terms.
    PointT<float> Position() const { return sprite->Placement().GetPositionTerm(e_ValueTerm::Combined); }

    void ExpectAt(const PointT<float> & expected, const char * when) const
    {
        EXPECT_NEAR(Position().x, expected.x, 1e-3) << when;
        EXPECT_NEAR(Position().y, expected.y, 1e-3) << when;
    }
};

TEST_F(TravelingTest, TwoWayGoesThereAndBackThenStops)
{
    // A two-way trip at 50 units a second, out to (100, 0) and back.
    AnimateTraveling travel(StringToTravelMode("twoway"), PointT<float>(), 50, {PointT<float>(100, 0)});
    EXPECT_TRUE(travel.Animate(*sprite, 1, nullptr));
    ExpectAt(PointT<float>(50, 0), "after 1 s");
    EXPECT_TRUE(travel.Animate(*sprite, 1, nullptr));
    ExpectAt(PointT<float>(100, 0), "after 2 s");
    EXPECT_TRUE(travel.Animate(*sprite, 1, nullptr));
    EXPECT_TRUE(travel.Animate(*sprite, 1, nullptr));
    EXPECT_TRUE(travel.Animate(*sprite, 1, nullptr));
    ExpectAt(PointT<float>(), "back at the start");
    // Back at the start, the path is finished and every further step returns false.
    EXPECT_FALSE(travel.Animate(*sprite, 1, nullptr));
    EXPECT_FALSE(travel.Animate(*sprite, 1, nullptr));
}

TEST_F(TravelingTest, OneFramePassesSeveralWaypoints)
{
    AnimateTraveling travel(e_TravelMode::Once, PointT<float>(), 50, {PointT<float>(100, 0), PointT<float>(0, 100)});
    // Waypoints are offsets from the previous point, so the second target is (100, 100). In 3 s
    // the sprite covers 150 units: 100 reach the first waypoint and 50 go towards the second.
    EXPECT_TRUE(travel.Animate(*sprite, 3, nullptr));
    ExpectAt(PointT<float>(100, 50), "2 s on the first step, 1 s on the second");
    // A single travel returns false on the step that reaches its end.
    EXPECT_FALSE(travel.Animate(*sprite, 5, nullptr)) << "the end of a single travel";
    ExpectAt(PointT<float>(100, 100), "at the end");
    EXPECT_TRUE(travel.IsPathOver());
    EXPECT_FALSE(travel.Animate(*sprite, 1, nullptr));
}

TEST_F(TravelingTest, ACycleHeadsStraightBackToTheStart)
{
    AnimateTraveling travel(StringToTravelMode("cycle"), PointT<float>(), 50, {PointT<float>(100, 0), PointT<float>(0, 100)});
    // 4 s cover 100 + 100 units, reaching (100, 100).
    travel.Animate(*sprite, 4, nullptr);
    ExpectAt(PointT<float>(100, 100), "second waypoint");
    travel.Animate(*sprite, 0.01f, nullptr); // turns to the start
    travel.Animate(*sprite, 1, nullptr);
    // Heading back to (0, 0) along the diagonal, 50 units split equally between x and y.
    const float diagonal = 50.0f / std::sqrt(2.0f);
    ExpectAt(PointT<float>(100 - diagonal, 100 - diagonal), "one second along the diagonal");
}

TEST_F(TravelingTest, AMoveFromOutsideTurnsTowardsTheTarget)
{
    AnimateTraveling travel(e_TravelMode::Once, PointT<float>(), 10, {PointT<float>(100, 0)});
    travel.Animate(*sprite, 1, nullptr);
    ExpectAt(PointT<float>(10, 0), "on the way");
    // Moving the sprite off the path makes the next step head straight from (100, 30) to the
    // target (100, 0), 10 units closer.
    sprite->Placement().SetPosition(100, 30, e_ValueTerm::Term0);
    travel.Animate(*sprite, 1, nullptr);
    ExpectAt(PointT<float>(100, 20), "straight towards (100, 0)");
}

TEST_F(TravelingTest, TinySpeedsAndEmptyPathsChangeNothing)
{
    // 0.000005 units a second for 10 s is too little to move the sprite, yet the path still
    // reports it is running.
    AnimateTraveling slow(e_TravelMode::Once, PointT<float>(), 0.000005f, {PointT<float>(100, 0)});
    EXPECT_TRUE(slow.Animate(*sprite, 10, nullptr));
    AnimateTraveling empty(e_TravelMode::Once, PointT<float>(), 50, {});
    EXPECT_TRUE(empty.Animate(*sprite, 10, nullptr));
    ExpectAt(PointT<float>(), "not moved");
    // Name matching is case-sensitive, and an unrecognised name gives Once.
    EXPECT_EQ(StringToTravelMode("Cycle"), e_TravelMode::Once);
    EXPECT_EQ(StringToTravelMode("twowaycycle"), e_TravelMode::TwoWayCycle);
}

class DetourCensor : public TravelingPathCensor {
public:
    // Replaces the first step's target with (0, 80) and returns true. It returns false for other
    // steps, or when the target is already (0, 80), so the replacement is made only once.
    bool AdjustTarget(AnimateTraveling &, int stepIndex, int, PointT<float> & target) override
    {
        if (stepIndex != 0 || target == PointT<float>(0, 80)) {
            return false;
        }
        target = PointT<float>(0, 80);
        return true;
    }
};

TEST_F(TravelingTest, ACensorCanReplaceTheTarget)
{
    AnimateTraveling travel(e_TravelMode::Once, PointT<float>(), 40, {PointT<float>(100, 0)});
    DetourCensor censor;
    travel.Animate(*sprite, 1.5f, &censor);
    // 1.5 s at 40 units a second is 60 units towards (0, 80).
    ExpectAt(PointT<float>(0, 60), "towards the replaced target");
}

} // namespace
} // namespace zyn
