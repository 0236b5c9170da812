/*
 * Tests how `TimelineAnimation` and `KeyFrame` read and write XML. It covers saved layout and
 * defaults, save-load-save round trips, the text forms of values and effect types, errors thrown
 * for broken key frames, and warnings logged, rather than failures, when a key frame inside a
 * timeline does not read. It also saves and restores playback positions. The fixture gives a
 * three-frame sprite, a 10 × 10 box sprite with a single frame, and a recording effect. The object
 * animations are indexed as 0 for speed, 1 for the sprite and 2 for effects, which is the order
 * every track lookup here relies on.
 */
#include "TimelineTestObjects.h"
#include "engine/animation/KeyFrames.h"
#include "engine/animation/TimelineAnimation.h"
#include "engine/animation/TimelineSpriteImpl.h"
#include "engine/graphics/pictures/Image.h"
#include "engine/runtime/XmlFactory.h"
#include "support/LogCapture.h"
#include "support/RecordingFixture.h"
#include "support/ThrownMessage.h"
#include "support/XmlText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zyn {
namespace {

using test::ParseXml;
using test::SaveXml;
using ::testing::HasSubstr;

std::vector<std::string> ChildNames(const XmlNode & node)
{
    std::vector<std::string> names;
    // Walks the direct children in document order, so the tests also check the order in which
    // elements are written.
    for (RefCounterPtr<XmlNode> child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
        names.push_back(child->GetName());
    }
    return names;
}

RefCounterPtr<XmlNode> NewRoot(const std::string & name)
{
    RefCounterPtr<XmlNode> root;
    // The new root comes back through the out-parameter.
    XmlFactory::CreateNewRoot(name, root);
    return root;
}

std::string KeyFrameXml(const std::string & type, const std::string & value)
{
    // Every key frame built here sits at frame 1; only its type and value child vary.
    return "<KeyFrame><Type>" + type + "</Type><Frame>1</Frame>" + value + "</KeyFrame>";
}

class TimelineXml : public ::testing::Test {
protected:
    TimelineXml()
    {
        RefCounterPtr<Image> image = new Image(30, 10, e_PixelType::RGBA8);
        // A 30 × 10 image cut into three frames, so sprite frame tracks are kept for this sprite
        // but not for the single-frame box.
        CreateSprite(*setup.renderer, 0, *image, 3u, sprite);
    }

    // A timeline with a sprite and an effect object loaded from the element text.
    RefCounterPtr<TimelineAnimation> LoadTimeline(const std::string & text, TimelineSprite & object)
    {
        RefCounterPtr<TimelineAnimation> timeline = new TimelineAnimation;
        // The sprite and effect objects are attached before `Load`, which matches
        // `ObjectAnimation` elements to them by `ObjectId`.
        timeline->SetSprite(object);
        timeline->SetEffect(*effect);
        timeline->Load(*ParseXml(text));
        return timeline;
    }

    test::RecordingSetup setup;
    RefCounterPtr<Sprite> sprite;
    test::BoxSprite box;
    RefCounterPtr<test::RecordingEffect> effect = new test::RecordingEffect;
};

TEST_F(TimelineXml, ADefaultTimelineWritesOnlyItsFrameSettingsAndTracks)
{
    // No sprite or effect is attached here.
    RefCounterPtr<TimelineAnimation> timeline = new TimelineAnimation;
    RefCounterPtr<XmlNode> root = NewRoot("Timeline");
    timeline->Save(*root);
    const std::vector<std::string> names = {"FrameCount", "FrameDisplayScale", "ObjectAnimation"};
    // Loop and waits at their defaults are not written, and only one `ObjectAnimation` appears,
    // with no sprite or effect attached.
    EXPECT_EQ(ChildNames(*root), names);
    EXPECT_EQ(root->GetString("FrameCount", ""), "10");
    EXPECT_EQ(root->GetString("ObjectAnimation/KeyFrame/Type", ""), "speed");
    // The default track is one speed key frame with a frame time of 1 s.
    EXPECT_EQ(root->GetString("ObjectAnimation/KeyFrame/FrameTime", ""), "1");
}

TEST_F(TimelineXml, SaveLoadSaveGivesTheSameDocument)
{
    RefCounterPtr<TimelineSpriteImpl> object = new TimelineSpriteImpl(*sprite, nullptr);
    RefCounterPtr<TimelineAnimation> timeline = new TimelineAnimation;
    timeline->SetSprite(*object);
    timeline->SetEffect(*effect);
    timeline->SetFrameCount(12.5f);
    timeline->SetFrameDisplayScale(33.3f);
    timeline->SetLoop(true);
    timeline->SetWaitBeforeStart(0.5f, 1.25f);
    timeline->SetWaitAfterPlay(0, 3);
    // Index 0 is the speed track, 1 the sprite's and 2 the effects'.
    timeline->GetObjectAnimations()[0]->InsertKeyFrame(*new SpeedKeyFrame(4, 0.1f));
    // The two alpha key frames share frame 2, so a duplicate frame also has to survive the round
    // trip.
    timeline->GetObjectAnimations()[1]->InsertKeyFrames(
        {new PositionKeyFrame(0, PointT<float>(1.5f, -2)), new RotationKeyFrame(3, 45.25f),
         new ScaleKeyFrame(1, PointT<float>(2, 0.5f)), new AlphaKeyFrame(2, 0.3f), new AlphaKeyFrame(2, 0.7f)});
    // A frame of 1/3 has no exact decimal form, so the round trip also checks that written floats
    // read back to the same text.
    timeline->GetObjectAnimations()[2]->InsertKeyFrame(*new EffectKeyFrame(
        1.0f / 3, {{TimelineEffectInfo::c_SoundCue, "ding"}, {TimelineEffectInfo::c_Particle, "smoke"}}));

    RefCounterPtr<XmlNode> first = NewRoot("Timeline");
    timeline->Save(*first);
    const std::string saved = SaveXml(*first);
    // No sprite frame key was inserted, yet a sprite frame track is written: the three-frame
    // sprite gets its default track.
    EXPECT_THAT(saved, HasSubstr("<Type>spriteframe</Type>"));
    // Points are written as "x, y" with a comma and a space.
    EXPECT_THAT(saved, HasSubstr("<Position>1.5, -2</Position>"));
    EXPECT_THAT(saved, HasSubstr("<EffectType>particle</EffectType>"));

    RefCounterPtr<TimelineSpriteImpl> otherObject = new TimelineSpriteImpl(*sprite, nullptr);
    RefCounterPtr<test::RecordingEffect> otherEffect = new test::RecordingEffect;
    RefCounterPtr<TimelineAnimation> loaded = new TimelineAnimation;
    loaded->SetSprite(*otherObject);
    loaded->SetEffect(*otherEffect);
    loaded->Load(*first);
    RefCounterPtr<XmlNode> second = NewRoot("Timeline");
    loaded->Save(*second);
    // Comparing the second save with the first shows that loading lost or changed nothing that
    // saving writes.
    EXPECT_EQ(SaveXml(*second), saved);
}

TEST_F(TimelineXml, MissingSettingsTakeTheirDefaults)
{
    RefCounterPtr<TimelineAnimation> timeline =
        LoadTimeline("<Timeline><ObjectAnimation><KeyFrame><Type>position</Type><Frame>0</Frame>"
                     "<Position>5, 5</Position></KeyFrame></ObjectAnimation></Timeline>",
                     *box.sprite);
    // Defaults are a frame count of 10, a display scale of 20 and no loop.
    EXPECT_EQ(timeline->GetFrameCount(), 10.0f);
    EXPECT_EQ(timeline->GetFrameDisplayScale(), 20.0f);
    EXPECT_FALSE(timeline->GetLoop());
    // All three tracks exist whether or not the document names them.
    ASSERT_EQ(timeline->GetObjectAnimations().size(), 3u);
    EXPECT_TRUE(timeline->GetObjectAnimations()[1]->GetKeyFrames(e_KeyFrameType::Position).empty())
        << "an element without ObjectId matches no object";
    EXPECT_EQ(timeline->GetObjectAnimations()[0]->GetKeyFrames(e_KeyFrameType::Speed).size(), 1u)
        << "the speed object got its default key frame";
}

TEST_F(TimelineXml, OnlyTheFirstElementOfAnObjectCountsAndUnsupportedKindsAreDropped)
{
    RefCounterPtr<TimelineAnimation> timeline = LoadTimeline(
        "<Timeline><ObjectAnimation><ObjectId>TimelineSprite</ObjectId>" +
            KeyFrameXml("spriteframe", "<FrameIndex>2</FrameIndex>") + KeyFrameXml("alpha", "<Alpha>2</Alpha>") +
            "</ObjectAnimation><ObjectAnimation><ObjectId>TimelineSprite</ObjectId>" +
            KeyFrameXml("rotation", "<RotationAngle>9</RotationAngle>") +
            "</ObjectAnimation><ObjectAnimation><ObjectId>Elsewhere</ObjectId></ObjectAnimation></Timeline>",
        *box.sprite);
    // Only the first `TimelineSprite` element is read, so the rotation in the second one is never
    // seen, and "Elsewhere" matches no object.
    const TimelineObjectAnimation & tracks = *timeline->GetObjectAnimations()[1];
    // The box has one frame, so its sprite frame keys are dropped.
    EXPECT_TRUE(tracks.GetKeyFrames(e_KeyFrameType::SpriteFrame).empty()) << "one frame: no sprite frames";
    EXPECT_TRUE(tracks.GetKeyFrames(e_KeyFrameType::Rotation).empty());
    ASSERT_EQ(tracks.GetKeyFrames(e_KeyFrameType::Alpha).size(), 1u);
    // Alpha is clamped to the range 0 to 1.
    EXPECT_EQ(static_cast<AlphaKeyFrame &>(*tracks.GetKeyFrames(e_KeyFrameType::Alpha)[0]).GetValue(), 1.0f)
        << "alpha 2 reads as 1";
}

TEST_F(TimelineXml, ValueTextsAndEffectTypes)
{
    const auto load = [](const std::string & text) { return KeyFrame::Create(*ParseXml(text)); };
    // Points read with or without the space after the comma and with leading blanks.
    EXPECT_EQ(static_cast<PositionKeyFrame &>(*load(KeyFrameXml("position", "<Position>3,4</Position>"))).GetValue(),
              PointT<float>(3, 4));
    EXPECT_EQ(static_cast<ScaleKeyFrame &>(*load(KeyFrameXml("scale", "<Scale> 2, 0.5</Scale>"))).GetValue(),
              PointT<float>(2, 0.5f));
    EXPECT_EQ(static_cast<SpriteFrameKeyFrame &>(*load(KeyFrameXml("spriteframe", "<FrameIndex>7</FrameIndex>")))
                  .GetValue(),
              7);
    RefCounterPtr<KeyFrame> effects =
        load(KeyFrameXml("effect", "<Effects><Effect><EffectType>Particle</EffectType><EffectString>a</EffectString>"
                                   "</Effect><Other/><Effect><EffectType>particle</EffectType>"
                                   "<EffectString>b</EffectString></Effect></Effects>"));
    // Effect type names are case-sensitive: "Particle" reads as a sound cue, and only "particle"
    // gives `c_Particle`. The `<Other/>` child between the effects is skipped.
    const std::vector<TimelineEffectInfo> expected = {{TimelineEffectInfo::c_SoundCue, "a"},
                                                      {TimelineEffectInfo::c_Particle, "b"}};
    EXPECT_EQ(static_cast<EffectKeyFrame &>(*effects).GetEffect(), expected);
}

TEST_F(TimelineXml, BrokenKeyFramesThrowNamingTheChild)
{
    const struct {
        std::string xml;
        std::string message;
    } cases[] = {
        {KeyFrameXml("", ""), "Invalid key frame type: ."},
        {KeyFrameXml("Speed", "<FrameTime>1</FrameTime>"), "Invalid key frame type: Speed."},
        {"<KeyFrame><Frame>1</Frame></KeyFrame>", "Missing or invalid child: Type"},
        {"<KeyFrame><Type>alpha</Type><Frame>x</Frame><Alpha>1</Alpha></KeyFrame>", "Missing or invalid child: Frame"},
        {KeyFrameXml("position", "<Position>3</Position>"), "Missing or invalid child: Position"},
        {KeyFrameXml("position", "<Position>1,2,3</Position>"), "Missing or invalid child: Position"},
        {KeyFrameXml("speed", ""), "Missing or invalid child: FrameTime"},
        {KeyFrameXml("effect", ""), "Missing or invalid child: Effects"},
        {KeyFrameXml("effect", "<Effects><Effect><EffectType>cadi</EffectType></Effect></Effects>"),
         "Missing or invalid child: EffectString"},
    };
    // Only a substring is matched, since the thrown message may carry more than the child's name.
    for (const auto & c : cases) {
        const RefCounterPtr<XmlNode> node = ParseXml(c.xml);
        EXPECT_THAT(test::ThrownMessage([&] { KeyFrame::Create(*node); }), HasSubstr(c.message)) << c.xml;
    }
    // For the empty type the message is checked whole, so nothing is added to it.
    EXPECT_EQ(test::ThrownMessage([&] { KeyFrame::Create(*ParseXml(KeyFrameXml("", ""))); }),
              "Invalid key frame type: .");
}

TEST_F(TimelineXml, AKeyFrameThatDoesNotReadIsNamedAndLeftOutAndTheTimelinePlays)
{
    const struct {
        std::string objectId;
        std::string keyFrame;
        std::string fault;
    } cases[] = {
        {"TimelineSpeed", KeyFrameXml("speed", "<FrameTime>abc</FrameTime>"), "Missing or invalid child: FrameTime"},
        {"TimelineSpeed", "<KeyFrame><Type>speed</Type><Frame>abc</Frame><FrameTime>1</FrameTime></KeyFrame>",
         "Missing or invalid child: Frame"},
        {"TimelineSprite", KeyFrameXml("scael", "<Scale>2, 2</Scale>"), "Invalid key frame type: scael."},
        {"TimelineSprite", KeyFrameXml("alpha", ""), "Missing or invalid child: Alpha"},
        {"TimelineSprite", KeyFrameXml("position", "<Position>here</Position>"), "Missing or invalid child: Position"},
    };
    for (const auto & c : cases) {
        test::LogCapture log;
        const std::string xml = "<Timeline>\n<FrameCount>7</FrameCount>\n<ObjectAnimation><ObjectId>" + c.objectId +
                                "</ObjectId>\n" + KeyFrameXml("alpha", "<Alpha>0.5</Alpha>") + "\n" + c.keyFrame +
                                "</ObjectAnimation></Timeline>";
        RefCounterPtr<TimelineAnimation> timeline = LoadTimeline(xml, *box.sprite);
        // Each bad key frame gives exactly one warning, and loading goes on without throwing.
        ASSERT_EQ(log.Count(e_LogRecord::Warning), 1u) << c.keyFrame;
        EXPECT_THAT(log.Records().back().second, HasSubstr("test.xml, line 5: a KeyFrame of " + c.objectId))
            << c.keyFrame;
        EXPECT_THAT(log.Records().back().second, HasSubstr(c.fault)) << c.keyFrame;
        EXPECT_EQ(timeline->GetFrameCount(), 7.0f);
        timeline->Animate(1);
        // Whichever key frame was dropped, one second of play still advances one frame at the
        // default frame time of 1 s.
        EXPECT_FLOAT_EQ(timeline->GetFrame(), 1.0f) << "the timeline still plays: " << c.keyFrame;
    }
}

TEST_F(TimelineXml, AZeroFrameCountIsReplacedAndTheLoopReturns)
{
    test::LogCapture log;
    RefCounterPtr<TimelineAnimation> timeline =
        LoadTimeline("<Timeline><FrameCount>0</FrameCount><Loop>true</Loop></Timeline>", *box.sprite);
    // A frame count of 0 becomes 1.
    EXPECT_EQ(timeline->GetFrameCount(), 1.0f);
    // The check of the document that holds the timeline names the count, with its file and
    // line and the 1 used: the reader says no second thing.
    EXPECT_EQ(log.Count(e_LogRecord::Warning), 0u);
    timeline->Animate(10.25f);
    // With one frame of 1 s and looping on, 10.25 s is ten whole runs plus 0.25, so the frame is
    // 0.25.
    EXPECT_NEAR(timeline->GetFrame(), 0.25f, 1e-4);
}

TEST_F(TimelineXml, PositionsRoundTripAndStartFromTheirDefaults)
{
    RefCounterPtr<TimelineAnimation> timeline = new TimelineAnimation;
    timeline->SetLoop(true);
    timeline->SetWaitAfterPlay(2, 2);
    timeline->RestartAnimation();
    timeline->SetSpeedMultiplier(1.5f);
    timeline->SetReversedDirection(true);
    timeline->SetFrame(3.5f);
    RefCounterPtr<XmlNode> position = NewRoot("Position");
    timeline->SavePosition(*position);
    // Only non-default state is written here, in this order.
    const std::vector<std::string> names = {"WaitAfterPlay", "Frame", "Reversed", "SpeedMultiplier"};
    EXPECT_EQ(ChildNames(*position), names);

    RefCounterPtr<TimelineAnimation> resumed = new TimelineAnimation;
    // The loop flag is not part of the saved position, so it is set before loading.
    resumed->SetLoop(true);
    resumed->LoadPosition(*position);
    EXPECT_EQ(resumed->GetFrame(), 3.5f);
    EXPECT_TRUE(resumed->GetReversedDirection());
    EXPECT_EQ(resumed->GetSpeedMultiplier(), 1.5f);
    resumed->Animate(3);
    // At 1.5 times, 3 s is 4.5 s of timeline time. Running reversed, 3.5 of that reaches the end
    // just above frame 0, and the remaining 1 s falls inside the saved 2 s wait.
    EXPECT_NEAR(resumed->GetFrame(), 0.00001f, 1e-6) << "4.5 s at 1.5 times: 3.5 frames down to the end, then 1 s of the 2 s wait";
    EXPECT_TRUE(resumed->IsWaiting());

    // An empty position resets the frame, direction, multiplier and wait to their defaults.
    resumed->LoadPosition(*NewRoot("Position"));
    EXPECT_EQ(resumed->GetFrame(), 0.0f);
    EXPECT_FALSE(resumed->GetReversedDirection());
    EXPECT_EQ(resumed->GetSpeedMultiplier(), 1.0f);
    EXPECT_FALSE(resumed->IsWaiting());

    RefCounterPtr<TimelineAnimation> once = new TimelineAnimation;
    // Frame 10 is the default frame count, so a timeline that is not looping is already at its
    // end.
    once->LoadPosition(*ParseXml("<Position><WaitAfterPlay>5</WaitAfterPlay><Frame>10</Frame></Position>"));
    EXPECT_TRUE(once->IsAnimationOver()) << "a wait after play is ignored when not looping";
}

TEST_F(TimelineXml, ASavedMultiplierOfZeroOrBelowDoesNotFreezeTheTimeline)
{
    for (const char * value : {"0", "-2"}) {
        test::LogCapture log;
        RefCounterPtr<TimelineAnimation> timeline = new TimelineAnimation;
        timeline->LoadPosition(
            *ParseXml(std::string("<Position><SpeedMultiplier>") + value + "</SpeedMultiplier></Position>"));
        // A multiplier of zero or below is replaced by 1, with exactly one warning.
        EXPECT_EQ(timeline->GetSpeedMultiplier(), 1.0f) << value;
        EXPECT_EQ(log.Count(e_LogRecord::Warning), 1u) << value;
        timeline->Animate(2);
        // At a multiplier of 1, 2 s of play moves two frames, so the timeline is not frozen.
        EXPECT_FLOAT_EQ(timeline->GetFrame(), 2.0f) << value;
    }
}

} // namespace
} // namespace zyn
