/*
 * Tests the key-frame layer of the timeline animation: the interpolation helper, the kinds' texts,
 * factory and defaults, clamping and cloning of values, reading values from animated objects, and
 * how a TimelineObjectAnimation drives sprite frames and fires effect key frames as its frame
 * moves. Each test builds its own key frames and objects; the sprite tests make their sprites
 * through the RecordingSetup renderer that the SpriteFrames fixture holds.
 */
#include "TimelineTestObjects.h"
#include "engine/animation/KeyFrames.h"
#include "engine/animation/TimelineObjectAnimation.h"
#include "engine/animation/TimelineSpeed.h"
#include "engine/animation/TimelineSpriteImpl.h"
#include "engine/graphics/pictures/Image.h"
#include "support/RecordingFixture.h"

#include <gtest/gtest.h>

namespace zyn {
namespace {

using test::BoxSprite;
using test::RecordingEffect;

TEST(KeyFrameLerp, FollowsTheLineThroughBothKeyFramesAndGuardsNearlyEqualOperands)
{
    struct Case {
        float f, f0, f1, y0, y1, expected;
    };
    const Case cases[] = {
        {5, 0, 10, 0, 100, 50},
        {15, 0, 10, 0, 100, 150},   // extrapolated, not held
        {-5, 0, 10, 0, 100, -50},
        {3, 0, 0.000005f, 7, 100, 7}, // key frames closer than 0.00001: the first value
        {3, 0, 10, 7, 7.000005f, 7},  // values closer than 0.00001: the first value exactly
        {2.5f, 0, 5, 5, 0, 2.5f},
    };
    for (const Case & c : cases) {
        EXPECT_FLOAT_EQ(LerpKeyFrameValue(c.f, c.f0, c.f1, c.y0, c.y1), c.expected) << c.f << " " << c.f1;
    }
    // The point overload keeps y0 when both coordinates differ by under 0.00001, and otherwise
    // extrapolates each coordinate alone: x runs 0 to 100 over frames 0 to 10, so frame 15 gives
    // 150 while y stays 3.
    EXPECT_EQ(LerpKeyFrameValue(5, 0, 10, PointT<float>(1, 2), PointT<float>(1.000001f, 2.000001f)),
              PointT<float>(1, 2));
    EXPECT_EQ(LerpKeyFrameValue(15, 0, 10, PointT<float>(0, 3), PointT<float>(100, 3)), PointT<float>(150, 3));
}

TEST(KeyFrameKinds, TextsCreationAndDefaults)
{
    // Every kind below c_KeyFrameTypeCount must round-trip through its text and be made by Create
    // at the given frame, and Speed is the only kind that asks for a zero key frame.
    for (int i = 0; i < c_KeyFrameTypeCount; ++i) {
        const auto type = static_cast<e_KeyFrameType>(i);
        e_KeyFrameType read = e_KeyFrameType::Effect;
        ASSERT_TRUE(FromString(ToString(type), read)) << i;
        EXPECT_EQ(read, type);
        RefCounterPtr<KeyFrame> created = KeyFrame::Create(type, 4.5f);
        ASSERT_TRUE(created);
        EXPECT_EQ(created->GetType(), type);
        EXPECT_EQ(created->GetFrame(), 4.5f);
        EXPECT_EQ(created->IsZeroKeyFrameNeeded(), type == e_KeyFrameType::Speed);
    }
    e_KeyFrameType unchanged = e_KeyFrameType::Alpha;
    // The text "Speed" is no kind's text, so FromString fails and leaves its target as it was.
    EXPECT_FALSE(FromString("Speed", unchanged));
    EXPECT_EQ(unchanged, e_KeyFrameType::Alpha);
    // The value 8 is expected to have no text and to get no key frame from Create.
    EXPECT_EQ(ToString(static_cast<e_KeyFrameType>(8)), "");
    EXPECT_FALSE(KeyFrame::Create(static_cast<e_KeyFrameType>(8), 0));

    // Defaults of the factory: speed 1, scale (1, 1) and alpha 1.
    EXPECT_EQ(static_cast<SpeedKeyFrame &>(*KeyFrame::Create(e_KeyFrameType::Speed, 0)).GetValue(), 1.0f);
    EXPECT_EQ(static_cast<ScaleKeyFrame &>(*KeyFrame::Create(e_KeyFrameType::Scale, 0)).GetValue(),
              PointT<float>(1, 1));
    EXPECT_EQ(static_cast<AlphaKeyFrame &>(*KeyFrame::Create(e_KeyFrameType::Alpha, 0)).GetValue(), 1.0f);
}

TEST(KeyFrameKinds, AlphaIsKeptBetweenZeroAndOne)
{
    // Alpha clamps both in the constructor and in SetValue: 1.5 becomes 1, -0.2 becomes 0, and
    // 0.25 is kept.
    RefCounterPtr<AlphaKeyFrame> alpha = new AlphaKeyFrame(0, 1.5f);
    EXPECT_EQ(alpha->GetValue(), 1.0f);
    alpha->SetValue(-0.2f);
    EXPECT_EQ(alpha->GetValue(), 0.0f);
    alpha->SetValue(0.25f);
    EXPECT_EQ(alpha->GetValue(), 0.25f);
}

TEST(KeyFrameKinds, ClonesCarryKindAndValueToTheNewFrame)
{
    RefCounterPtr<PositionKeyFrame> position = new PositionKeyFrame(1, PointT<float>(3, 4));
    // The copy takes the frame passed to Clone, 7, not the source's 1.
    RefCounterPtr<KeyFrame> copy = position->Clone(7);
    EXPECT_EQ(copy->GetFrame(), 7.0f);
    EXPECT_EQ(static_cast<PositionKeyFrame &>(*copy).GetValue(), PointT<float>(3, 4));

    RefCounterPtr<EffectKeyFrame> effect = new EffectKeyFrame(1, {{TimelineEffectInfo::c_Particle, "sparks"}});
    RefCounterPtr<KeyFrame> effectCopy = effect->Clone(2);
    // Emptying the source's effect list after cloning shows that the copy keeps a list of its own
    // with the one "sparks" entry.
    effect->SetEffect({});
    ASSERT_EQ(static_cast<EffectKeyFrame &>(*effectCopy).GetEffect().size(), 1u);
    EXPECT_EQ(static_cast<EffectKeyFrame &>(*effectCopy).GetEffect()[0].effect, "sparks");
}

// Counts the value-change reports of each key frame it is added to.
class CountingSink : public KeyFrameEventSink {
public:
    void OnKeyFrameValueChanged(KeyFrame &) override { ++count; }
    int count = 0;
};

// Position and rotation read the Term1 values set on the box sprite.
TEST(KeyFrameKinds, SetValueReadsTheObjectsTermAndReportsEvenWhenTheObjectIsOfAnotherKind)
{
    BoxSprite box;
    box.box->Placement().SetPosition(PointT<float>(5, 6), e_ValueTerm::Term1);
    box.box->SetRotationAngle(30, e_ValueTerm::Term1);
    RefCounterPtr<PositionKeyFrame> position = new PositionKeyFrame(0, PointT<float>(1, 1));
    RefCounterPtr<RotationKeyFrame> rotation = new RotationKeyFrame(0, 0);
    CountingSink sink;
    position->AddSink(sink);
    position->SetValue(e_ValueTerm::Term1, *box.sprite);
    EXPECT_EQ(position->GetValue(), PointT<float>(5, 6));
    rotation->SetValue(e_ValueTerm::Term1, *box.sprite);
    EXPECT_EQ(rotation->GetValue(), 30.0f);

    // A TimelineSpeed has no position to read, so the value stays (5, 6), yet the report still
    // comes: the count of 2 is the two SetValue calls on the position key frame.
    RefCounterPtr<TimelineSpeed> speed = new TimelineSpeed(2);
    position->SetValue(e_ValueTerm::Term1, *speed);
    EXPECT_EQ(position->GetValue(), PointT<float>(5, 6));
    EXPECT_EQ(sink.count, 2);
    // The sink lives on the stack while the key frame is reference-counted, so the sink is taken
    // off before it goes out of scope.
    position->RemoveSink(sink);
}

TEST(KeyFrameKinds, SpeedKeyFramesNeverLetAFrameLastZeroSeconds)
{
    RefCounterPtr<TimelineSpeed> speed = new TimelineSpeed(0);
    EXPECT_EQ(speed->GetSpeed(), 0.0f) << "the constructor stores as given";
    RefCounterPtr<SpeedKeyFrame> key = new SpeedKeyFrame(0, -3);
    // A key frame of -3 makes AnimateObject write the floor of 0.001, while SetSpeed stores 0.5
    // unchanged.
    key->AnimateObject(0, key.Get(), nullptr, e_ValueTerm::Term1, *speed);
    EXPECT_EQ(speed->GetSpeed(), 0.001f);
    speed->SetSpeed(0.5f);
    EXPECT_EQ(speed->GetSpeed(), 0.5f);
}

TEST(KeyFrameKinds, PivotStepsAtTheNextKeyFrame)
{
    // A sprite that records the pivot offset it is given, over a 1x1 box graphic.
    class PivotSprite : public TimelineSprite {
    public:
        PivotSprite() : box(new test::BoxGraphic(1, 1)) {}
        CapableGraphic & GetGraphic() const override { return *box; }
        void SetPivotOffset(const PointT<float> & offset) override { pivot = offset; }
        RefCounterPtr<test::BoxGraphic> box;
        PointT<float> pivot;
    };
    RefCounterPtr<PivotSprite> sprite = new PivotSprite;
    RefCounterPtr<PivotKeyFrame> first = new PivotKeyFrame(0, PointT<float>(1, 1));
    RefCounterPtr<PivotKeyFrame> second = new PivotKeyFrame(4, PointT<float>(9, 9));
    // Pivot does not interpolate: at 3.99, just short of the key frame at 4, the first value (1,
    // 1) holds, and at 4 it jumps to (9, 9).
    first->AnimateObject(3.99f, first.Get(), second.Get(), e_ValueTerm::Term1, *sprite);
    EXPECT_EQ(sprite->pivot, PointT<float>(1, 1));
    first->AnimateObject(4, first.Get(), second.Get(), e_ValueTerm::Term1, *sprite);
    EXPECT_EQ(sprite->pivot, PointT<float>(9, 9));
}

// Makes a sprite of 10x10 frames laid side by side in one image 10 * frames pixels wide.
class SpriteFrames : public ::testing::Test {
protected:
    RefCounterPtr<Sprite> MakeSprite(unsigned frames)
    {
        RefCounterPtr<Image> image = new Image(static_cast<int>(10 * frames), 10, e_PixelType::RGBA8);
        RefCounterPtr<Sprite> sprite;
        CreateSprite(*setup.renderer, 0, *image, frames, sprite);
        return sprite;
    }

    test::RecordingSetup setup;
};

TEST_F(SpriteFrames, ABackwardRunShowsTheNextWholeFrameUp)
{
    RefCounterPtr<Sprite> sprite = MakeSprite(6);
    RefCounterPtr<TimelineSpriteImpl> object = new TimelineSpriteImpl(*sprite, nullptr);
    EXPECT_FALSE(sprite->Placement().GetMaintainIntegerPosition());
    RefCounterPtr<TimelineObjectAnimation> tracks = new TimelineObjectAnimation(e_ValueTerm::Term1, *object);
    ASSERT_EQ(tracks->GetKeyFrames(e_KeyFrameType::SpriteFrame).size(), 2u) << "(0, 0) and (5, 5) by default";
    EXPECT_EQ(tracks->GetKeyFrames(e_KeyFrameType::SpriteFrame)[1]->GetFrame(), 5.0f);
    // Index 1 goes first: removing index 0 first would shift the other to index 0 and leave index
    // 1 out of range.
    tracks->RemoveKeyFrame(*tracks->GetKeyFrames(e_KeyFrameType::SpriteFrame)[1]);
    tracks->RemoveKeyFrame(*tracks->GetKeyFrames(e_KeyFrameType::SpriteFrame)[0]);
    // A backward run replaces the default track: frame value 5 at frame 0 down to 0 at frame 5.
    tracks->InsertKeyFrames({new SpriteFrameKeyFrame(0, 5), new SpriteFrameKeyFrame(5, 0)});

    const struct {
        float frame;
        unsigned shown;
    } steps[] = {{0, 5}, {2.5f, 3}, {4.2f, 1}, {5, 0}};
    for (const auto & step : steps) {
        tracks->SetFrame(step.frame);
        EXPECT_EQ(sprite->GetFrameIndex(), step.shown) << step.frame;
    }
    EXPECT_FLOAT_EQ(object->GetSpriteFrame(), 0.0f);
}

// A one-frame sprite offers only the four capable kinds; four frames add SpriteFrame at the end,
// five kinds in all.
TEST_F(SpriteFrames, SpriteFrameKindIsOfferedOnlyForSeveralFrames)
{
    RefCounterPtr<Sprite> single = MakeSprite(1);
    RefCounterPtr<Sprite> four = MakeSprite(4);
    std::vector<e_KeyFrameType> kinds;
    RefCounterPtr<TimelineSpriteImpl>(new TimelineSpriteImpl(*single, nullptr))->GetSupportedKeyFrameTypes(kinds);
    const std::vector<e_KeyFrameType> capable = {e_KeyFrameType::Position, e_KeyFrameType::Rotation,
                                                 e_KeyFrameType::Scale, e_KeyFrameType::Alpha};
    EXPECT_EQ(kinds, capable);
    kinds.clear();
    RefCounterPtr<TimelineSpriteImpl>(new TimelineSpriteImpl(*four, nullptr))->GetSupportedKeyFrameTypes(kinds);
    EXPECT_EQ(kinds.back(), e_KeyFrameType::SpriteFrame);
    EXPECT_EQ(kinds.size(), 5u);
}

TEST(TimelineEffects, AKeyFrameFiresOnceWhenPassedAndAgainAfterARestart)
{
    RefCounterPtr<RecordingEffect> effect = new RecordingEffect;
    RefCounterPtr<TimelineObjectAnimation> tracks = new TimelineObjectAnimation(e_ValueTerm::Term1, *effect);
    tracks->InsertKeyFrames({new EffectKeyFrame(0, {{TimelineEffectInfo::c_SoundCue, "start"}}),
                             new EffectKeyFrame(3, {{TimelineEffectInfo::c_SoundCue, "three"}})});
    // Inserting the key frames alone executes nothing while the frame is 0.
    EXPECT_TRUE(effect->executed.empty()) << "frame 0 exactly is not past the key frame";
    // The effect at 0 fires once on the way to 0.5, the one at 3 only at 3.1 and not at 3 exactly,
    // going back to 0 fires nothing, and moving on to 0.2 fires "start" again.
    const float frames[] = {0.5f, 1, 2.9f, 3, 3.1f, 6, 0, 0.2f};
    const std::vector<std::vector<std::string>> expected = {
        {"start"}, {"start"}, {"start"}, {"start"}, {"start", "three"},
        {"start", "three"}, {"start", "three"}, {"start", "three", "start"}};
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        tracks->SetFrame(frames[i]);
        EXPECT_EQ(effect->executed, expected[i]) << "frame " << frames[i];
    }
}

} // namespace
} // namespace zyn
