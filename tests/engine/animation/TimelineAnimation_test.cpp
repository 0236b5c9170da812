/*
 * Unit tests for TimelineAnimation and its tracks, without a screen. A new timeline has ten frames
 * and a speed track whose one key frame gives each frame one second. Animate(dt) turns seconds
 * into frames through that track and the speed multiplier, then clamps, loops or waits.
 * TimelineObjectAnimation keeps key frames per type, sorted by frame, and writes the interpolated
 * value into its sprite under one value term whenever the frame or a key frame's value changes.
 * Clone rebuilds the settings and tracks on another sprite and effect.
 */
#include "TimelineTestObjects.h"
#include "engine/animation/KeyFrames.h"
#include "engine/animation/TimelineAnimation.h"
#include "engine/runtime/Random.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

using test::BoxSprite;
using test::RecordingEffect;

// A forward run stops 0.00001 short of the frame count, and a reversed one stops at 0.00001.
constexpr float c_End = 10 - 0.00001f;

TEST(TimelinePlayback, ANewTimelineRunsTenOneSecondFramesAndStops)
{
    RefCounterPtr<TimelineAnimation> timeline = new TimelineAnimation;
    EXPECT_EQ(timeline->GetFrameCount(), 10.0f);
    timeline->Animate(2.5f);
    EXPECT_FLOAT_EQ(timeline->GetFrame(), 2.5f);
    EXPECT_FALSE(timeline->IsAnimationOver());
    // 20 s is twice the length; without a loop the frame is clamped at c_End, and the timeline is
    // over but not waiting.
    timeline->Animate(20);
    EXPECT_FLOAT_EQ(timeline->GetFrame(), c_End);
    EXPECT_TRUE(timeline->IsAnimationOver());
    EXPECT_FALSE(timeline->IsWaiting());
}

TEST(TimelinePlayback, ALoopSpendsTheLeftoverTimeInTheNextCycle)
{
    RefCounterPtr<TimelineAnimation> timeline = new TimelineAnimation;
    timeline->SetLoop(true);
    timeline->SetFrame(9.5f);
    // From 9.5, 0.5 s reaches the end, and the other 1.0 s is spent from frame 0.
    timeline->Animate(1.5f);
    EXPECT_FLOAT_EQ(timeline->GetFrame(), 1.0f);
    EXPECT_FALSE(timeline->IsAnimationOver()) << "a loop is never over";
    // 1.0 + 35 = 36 s of one-second frames, and 36 mod 10 = 6.
    timeline->Animate(35);
    EXPECT_NEAR(timeline->GetFrame(), 6.0f, 1e-4) << "three whole cycles and 5 s";
}

TEST(TimelinePlayback, TheWaitBeforeStartComesBeforeTheFirstCycleOnly)
{
    RefCounterPtr<TimelineAnimation> timeline = new TimelineAnimation;
    // Equal bounds make the wait exactly 2 s; GetDuration(true) counts it, so 2 + 10 = 12.
    timeline->SetWaitBeforeStart(2, 2);
    timeline->SetLoop(true);
    timeline->RestartAnimation();
    EXPECT_TRUE(timeline->IsWaiting());
    EXPECT_FLOAT_EQ(timeline->GetDuration(true), 12.0f);
    // These 1.5 s are all wait; the next 1.0 s ends the last 0.5 s of the wait and plays 0.5
    // frames.
    timeline->Animate(1.5f);
    EXPECT_EQ(timeline->GetFrame(), 0.0f);
    timeline->Animate(1.0f);
    EXPECT_FLOAT_EQ(timeline->GetFrame(), 0.5f);
    EXPECT_FALSE(timeline->IsWaiting());
    // From 0.5, 10 s wraps once back to 0.5, with no second wait.
    timeline->Animate(10.0f);
    EXPECT_FLOAT_EQ(timeline->GetFrame(), 0.5f) << "the second cycle starts at once";
    timeline->RestartAnimation();
    timeline->Animate(1.0f);
    EXPECT_EQ(timeline->GetFrame(), 0.0f) << "a restart draws a new wait";
}

TEST(TimelinePlayback, WaitsAreDrawnWithTheEnginesGenerator)
{
    // Seeding the same way twice lets the test predict the draws: the first Next is the
    // constructor's draw, the second the restart's, mapped by Next / 32767 onto the range 1 to 3.
    Random::Seed(7);
    Random::Next();
    const float expected = 1 + 2 * (Random::Next() / 32767.0f);
    Random::Seed(7);
    RefCounterPtr<TimelineAnimation> timeline = new TimelineAnimation;
    timeline->SetWaitBeforeStart(1, 3);
    timeline->RestartAnimation();
    EXPECT_FLOAT_EQ(timeline->GetDuration(true) - timeline->GetDuration(false), expected)
        << "the constructor takes one number, the restart the next";
}

TEST(TimelinePlayback, TheWaitAfterPlayPausesEachLoopAtItsEnd)
{
    RefCounterPtr<TimelineAnimation> timeline = new TimelineAnimation;
    timeline->SetLoop(true);
    timeline->SetWaitAfterPlay(1, 1);
    timeline->RestartAnimation();
    // 10 s reaches the end and the remaining 0.5 s is spent waiting at c_End; of the next 1.0 s,
    // 0.5 s ends the wait and 0.5 s plays.
    timeline->Animate(10.5f);
    EXPECT_FLOAT_EQ(timeline->GetFrame(), c_End);
    EXPECT_TRUE(timeline->IsWaiting());
    timeline->Animate(1.0f);
    EXPECT_FLOAT_EQ(timeline->GetFrame(), 0.5f);
}

TEST(TimelinePlayback, AReversedTimelineRunsDownToItsEnd)
{
    RefCounterPtr<TimelineAnimation> timeline = new TimelineAnimation;
    timeline->SetReversedDirection(true);
    timeline->SetLoop(true);
    // Reversed, a restart puts the frame at c_End and time runs it down: 4 s gives 6, and 7 s more
    // passes frame 0 and wraps to 9.
    timeline->RestartAnimation();
    EXPECT_FLOAT_EQ(timeline->GetFrame(), c_End);
    timeline->Animate(4);
    EXPECT_NEAR(timeline->GetFrame(), 6.0f, 1e-4);
    timeline->Animate(7);
    EXPECT_NEAR(timeline->GetFrame(), 9.0f, 1e-4) << "6 s to the end, 1 s into the next backward run";

    timeline->SetLoop(false);
    // Without the loop, running down stops at 0.00001 and the timeline is over.
    timeline->Animate(100);
    EXPECT_FLOAT_EQ(timeline->GetFrame(), 0.00001f);
    EXPECT_TRUE(timeline->IsAnimationOver());
}

TEST(TimelinePlayback, SpeedMultiplierEditorModeAndFrameTime)
{
    RefCounterPtr<TimelineAnimation> timeline = new TimelineAnimation;
    // Zero and negative multipliers are ignored, so 2 stays, and 1 s plays 2 frames.
    timeline->SetSpeedMultiplier(2);
    timeline->SetSpeedMultiplier(0);
    timeline->SetSpeedMultiplier(-1);
    EXPECT_EQ(timeline->GetSpeedMultiplier(), 2.0f);
    timeline->Animate(1);
    EXPECT_FLOAT_EQ(timeline->GetFrame(), 2.0f);

    // In editor mode Animate does nothing; EditorAnimate moves one frame per second and ignores
    // the multiplier of 2.
    timeline->SetEditorMode(true);
    timeline->Animate(1);
    EXPECT_FLOAT_EQ(timeline->GetFrame(), 2.0f);
    EXPECT_FALSE(timeline->IsWaiting());
    timeline->EditorAnimate(1);
    EXPECT_FLOAT_EQ(timeline->GetFrame(), 3.0f) << "the editor steps without the multiplier";
    timeline->SetEditorMode(false);

    // A frame time of 0.1 s: ten frames a second.
    auto & speedTrack = *timeline->GetObjectAnimations()[0];
    // With multiplier 1, 0.5 s at 0.1 s per frame plays 5 frames: 3 + 5 = 8.
    static_cast<SpeedKeyFrame &>(*speedTrack.GetKeyFrames(e_KeyFrameType::Speed)[0]).SetValue(0.1f);
    timeline->SetSpeedMultiplier(1);
    timeline->Animate(0.5f);
    EXPECT_FLOAT_EQ(timeline->GetFrame(), 8.0f);
}

TEST(TimelinePlayback, DurationFollowsTheSpeedTrack)
{
    RefCounterPtr<TimelineAnimation> timeline = new TimelineAnimation;
    TimelineObjectAnimation & speed = *timeline->GetObjectAnimations()[0];
    auto & first = static_cast<SpeedKeyFrame &>(*speed.GetKeyFrames(e_KeyFrameType::Speed)[0]);
    EXPECT_FLOAT_EQ(timeline->GetDuration(false), 10.0f);
    // The key frame's value is seconds per frame: 0.5 × 10 frames = 5 s.
    first.SetValue(0.5f);
    EXPECT_FLOAT_EQ(timeline->GetDuration(false), 5.0f);
    first.SetValue(1.0f);
    // A second key frame at frame 10 with the same 1 s keeps the duration at 10 s.
    speed.InsertKeyFrame(*new SpeedKeyFrame(10, 1.0f));
    EXPECT_FLOAT_EQ(timeline->GetDuration(false), 10.0f);

    // 1 s frames to frame 5, then 0.5 s: harmonic means of the segment ends.
    static_cast<SpeedKeyFrame &>(*speed.GetKeyFrames(e_KeyFrameType::Speed)[1]).SetValue(0.5f);
    // With ends of 1 and 0.5 this gives 10 × 2 / (1 + 2), about 6.67 s.
    EXPECT_FLOAT_EQ(timeline->GetDuration(false), 10 * 2 / (1 / 1.0f + 1 / 0.5f));
}

TEST(TimelinePlayback, DurationUsesThePlaybackFloorOfTheFrameTime)
{
    RefCounterPtr<TimelineAnimation> timeline = new TimelineAnimation;
    TimelineObjectAnimation & speed = *timeline->GetObjectAnimations()[0];
    // Values of 0 and -2 both fall below the floor, so the 10 frames take 0.01 s in all, and
    // Animate given exactly that much ends the timeline.
    static_cast<SpeedKeyFrame &>(*speed.GetKeyFrames(e_KeyFrameType::Speed)[0]).SetValue(0);
    speed.InsertKeyFrame(*new SpeedKeyFrame(5, -2.0f));
    const float duration = timeline->GetDuration(false);
    EXPECT_FLOAT_EQ(duration, 10 * 0.001f) << "every frame lasts the floor of 0.001 s";
    timeline->Animate(duration);
    EXPECT_TRUE(timeline->IsAnimationOver()) << "playback agrees with the duration";
}

TEST(TimelinePlayback, AZeroFrameLoopReturns)
{
    for (bool reversed : {false, true}) {
        RefCounterPtr<TimelineAnimation> timeline = new TimelineAnimation;
        // A zero-frame loop must return from Animate at frame 0 in both directions, and a
        // 0.000001-frame loop given 1e6 s must end within its length.
        timeline->SetFrameCount(0);
        timeline->SetLoop(true);
        timeline->SetReversedDirection(reversed);
        timeline->RestartAnimation();
        timeline->Animate(1.0f);
        EXPECT_EQ(timeline->GetFrame(), 0.0f);
        timeline->SetFrameCount(0.000001f);
        timeline->Animate(1e6f);
        EXPECT_LE(timeline->GetFrame(), 0.000001f);
    }
}

TEST(TimelinePlayback, FrameDisplayScaleIsClamped)
{
    RefCounterPtr<TimelineAnimation> timeline = new TimelineAnimation;
    // For 10 frames a scale of 5 is raised to 20, 50 is kept and 20000 is cut to 10000; for 0.5
    // frames a scale of 5 is raised to 200.
    const struct {
        float frameCount, scale, stored;
    } cases[] = {{10, 5, 20}, {0.5f, 5, 200}, {10, 50, 50}, {10, 20000, 10000}};
    for (const auto & c : cases) {
        timeline->SetFrameCount(c.frameCount);
        timeline->SetFrameDisplayScale(c.scale);
        EXPECT_EQ(timeline->GetFrameDisplayScale(), c.stored) << c.frameCount << " " << c.scale;
    }
}

TEST(TimelineTracks, LinesRunOnPastTheLastKeyFrameAndTermOneIsWritten)
{
    BoxSprite box;
    // The timeline is made for Term3, yet the sprite track that SetSprite adds writes Term1, and
    // the box's Term3 stays at 0,0.
    RefCounterPtr<TimelineAnimation> timeline = new TimelineAnimation(e_ValueTerm::Term3);
    timeline->SetSprite(*box.sprite);
    // SetSprite takes the plain sprite's single frame as the frame count; 10 is set after it.
    EXPECT_EQ(timeline->GetFrameCount(), 1.0f) << "a plain sprite has one frame";
    timeline->SetFrameCount(10);
    TimelineObjectAnimation & tracks = *timeline->GetObjectAnimations()[1];
    EXPECT_EQ(tracks.GetValueTerm(), e_ValueTerm::Term1);
    // Keys at (0,0) on frame 0 and (50,10) on frame 5 form a line of (10,2) per frame, which at
    // frame 8 gives (80,16), past the last key frame.
    tracks.InsertKeyFrames({new PositionKeyFrame(0, PointT<float>(0, 0)), new PositionKeyFrame(5, PointT<float>(50, 10)),
                            new AlphaKeyFrame(2, 0.5f)});
    timeline->SetFrame(8);
    EXPECT_EQ(box.box->Placement().GetPositionTerm(e_ValueTerm::Term1), PointT<float>(80, 16));
    EXPECT_EQ(box.box->Placement().GetPositionTerm(e_ValueTerm::Term3), PointT<float>(0, 0));
    EXPECT_EQ(box.box->GetAlpha(e_ValueTerm::Term1), 0.5f) << "a single key frame holds its value";
    // Frame 1 comes before the alpha key at 2, so the 0.5 written at frame 8 remains.
    timeline->SetFrame(1);
    EXPECT_EQ(box.box->GetAlpha(e_ValueTerm::Term1), 0.5f) << "before a track the value stays as it was";
}

TEST(TimelineTracks, InsertRemoveFindAndValueChanges)
{
    BoxSprite box;
    RefCounterPtr<TimelineObjectAnimation> tracks = new TimelineObjectAnimation(e_ValueTerm::Term1, *box.sprite);
    RefCounterPtr<RotationKeyFrame> a = new RotationKeyFrame(2, 10);
    RefCounterPtr<RotationKeyFrame> b = new RotationKeyFrame(2, 20);
    RefCounterPtr<RotationKeyFrame> c = new RotationKeyFrame(1, 30);
    // Inserted out of order, the track sorts by frame: c at 1 comes first, then a and b, both at
    // 2, in insertion order.
    tracks->InsertKeyFrames({a, b, c});
    const auto & track = tracks->GetKeyFrames(e_KeyFrameType::Rotation);
    ASSERT_EQ(track.size(), 3u);
    EXPECT_EQ(track[0], c);
    EXPECT_EQ(track[1], a) << "equal frames keep their insertion order";
    EXPECT_EQ(track[2], b);
    // FindKeyFrame needs an exact frame: at 2 it returns the first match, a; at 1.5 it returns
    // none.
    EXPECT_EQ(tracks->FindKeyFrame(e_KeyFrameType::Rotation, 2), a.Get());
    EXPECT_EQ(tracks->FindKeyFrame(e_KeyFrameType::Rotation, 1.5f), nullptr);

    tracks->RemoveKeyFrame(*b);
    ASSERT_EQ(track.size(), 2u);
    EXPECT_EQ(track[1], a);

    // At frame 3 the track extends the line through c (1, 30) and a (2, 50): 50 + 20 = 70, and
    // changing a's value rewrites the angle at once.
    tracks->SetFrame(3);
    a->SetValue(50);
    EXPECT_FLOAT_EQ(box.box->GetRotationAngle(e_ValueTerm::Term1), 70) << "applied again at once; line through 30, 50";
    // Dropping the last reference destroys the set, and after that a's changes no longer reach the
    // box.
    tracks = nullptr;
    a->SetValue(0);
    EXPECT_FLOAT_EQ(box.box->GetRotationAngle(e_ValueTerm::Term1), 70) << "a destroyed set no longer listens";

    RefCounterPtr<TimelineObjectAnimation> other = new TimelineObjectAnimation(e_ValueTerm::Term1, *box.sprite);
    RefCounterPtr<PivotKeyFrame> pivot = new PivotKeyFrame(0, PointT<float>(1, 1));
    // The box sprite's graphic takes no pivot, so the pivot key frame is not stored.
    other->InsertKeyFrame(*pivot);
    EXPECT_TRUE(other->GetKeyFrames(e_KeyFrameType::Pivot).empty()) << "a capable graphic has no pivot";
}

TEST(TimelineTracks, ASpeedTrackKeepsItsZeroKeyFrame)
{
    RefCounterPtr<TimelineAnimation> timeline = new TimelineAnimation;
    TimelineObjectAnimation & speed = *timeline->GetObjectAnimations()[0];
    ASSERT_EQ(speed.GetKeyFrames(e_KeyFrameType::Speed).size(), 1u);
    // The speed track is made with one key frame, which IsZeroKeyFrame reports as the zero one; a
    // later key frame is not.
    RefCounterPtr<KeyFrame> zero = speed.GetKeyFrames(e_KeyFrameType::Speed)[0];
    EXPECT_TRUE(speed.IsZeroKeyFrame(*zero));
    RefCounterPtr<SpeedKeyFrame> later = new SpeedKeyFrame(4, 1);
    speed.InsertKeyFrame(*later);
    EXPECT_FALSE(speed.IsZeroKeyFrame(*later));
}

TEST(TimelineCloning, CopiesSettingsAndKeyFramesOntoNewObjects)
{
    BoxSprite source;
    RefCounterPtr<RecordingEffect> effect = new RecordingEffect;
    RefCounterPtr<TimelineAnimation> timeline = new TimelineAnimation;
    timeline->SetSprite(*source.sprite);
    timeline->SetEffect(*effect);
    timeline->SetFrameCount(8);
    timeline->SetLoop(true);
    timeline->SetWaitAfterPlay(1, 2);
    timeline->SetSpeedMultiplier(3);
    timeline->GetObjectAnimations()[1]->InsertKeyFrames(
        {new PositionKeyFrame(0, PointT<float>(0, 0)), new PositionKeyFrame(8, PointT<float>(80, 0))});
    timeline->SetFrame(4);

    BoxSprite target;
    RefCounterPtr<RecordingEffect> targetEffect = new RecordingEffect;
    // Clones onto the target's sprite and effect, with Term2 passed as the value term.
    RefCounterPtr<TimelineAnimation> copy = timeline->Clone(target.sprite.Get(), targetEffect.Get(), e_ValueTerm::Term2);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetFrameCount(), 8.0f);
    EXPECT_TRUE(copy->GetLoop());
    EXPECT_EQ(copy->GetSpeedMultiplier(), 3.0f);
    float maximum = 0;
    copy->GetWaitAfterPlay(nullptr, &maximum);
    EXPECT_EQ(maximum, 2.0f);
    // Settings are copied but the frame is not, and the copy keeps three tracks with its sprite
    // track bound to the target.
    EXPECT_EQ(copy->GetFrame(), 0.0f) << "the frame is not copied";
    ASSERT_EQ(copy->GetObjectAnimations().size(), 3u);
    EXPECT_EQ(&copy->GetObjectAnimations()[1]->GetObject(), target.sprite.Get());
    // The line from 0 to 80 over 8 frames moves 10 per frame: frame 2 of the copy puts the target
    // at 20, still in Term1, while the source keeps the 40 from its frame 4.
    copy->SetFrame(2);
    EXPECT_EQ(target.box->Placement().GetPositionTerm(e_ValueTerm::Term1), PointT<float>(20, 0));
    EXPECT_EQ(source.box->Placement().GetPositionTerm(e_ValueTerm::Term1), PointT<float>(40, 0));

    RefCounterPtr<TimelineAnimation> plain = new TimelineAnimation;
    // A timeline with no sprite track clones to null.
    EXPECT_FALSE(plain->Clone(target.sprite.Get(), nullptr, e_ValueTerm::Term1))
        << "no sprite track set to copy from";
}

} // namespace
} // namespace zyn
